// Whether a few bytes of the records read as one number: an integer whose
// bytes grow less varied towards its most significant end, a float whose
// values are of plausible size, or a Unix time.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "analysis/field_columns.h"
#include "analysis/field_layout.h"

namespace recpeek {

struct number_span {
  std::size_t start = 0;
  std::size_t size = 0;
  bool big_endian = false;
};

// How many of the bytes of an integer at `at` vary, counted from its least
// significant end (a byte that only copies the sign of the one below it
// counts as varying), when the bytes read as one: each byte below the
// most significant varying one takes almost any value over its whole
// range, that one takes clearly fewer (by more than few records leave to
// chance; or, jumping about, keeps to part of its range read signed) and
// close together, and the constant bytes above it are zero or all ones
// (or, in eight bytes, the one right above may be anything). nullopt when they do not read as one
// integer of at least two varying bytes, or of one and its sign copied.
std::optional<std::size_t> integer_extent(const record_view& records,
                                          std::span<const column_stats> columns,
                                          const number_span& at);

// Whether the byte in `column` (its figures `c`) runs round as a byte
// below the top one of a quantity does: over nearly its whole range, read
// unsigned and signed, or keeping to the few values of a code.
bool runs_round(const record_view& records, const column_stats& c, std::size_t column);

// The float of `at.size` (4 or 8) bytes: nearly every value zero or of a
// size measurements and prices have, several values, not all zero.
bool reads_as_float(const record_view& records, const number_span& at);

// The entropy in bits of the exponents of the values read as floats:
// people's numbers keep to a few binary orders of magnitude; random bytes
// under a constant top byte spread over every exponent the bits below it
// allow.
double exponent_entropy(const record_view& records, const number_span& at);

// The mean count of significant digits in the shortest decimal form of the
// values read as floats: people's numbers are short, misread bits long.
double float_digits(const record_view& records, const number_span& at);

// The mean count of decimal places in the shortest decimal form of the
// values read as floats, a value too large for the float to hold every
// whole number below it counting as many: prices and readings keep to a
// few places at any size.
double float_decimals(const record_view& records, const number_span& at);

// The unit of a Unix time between 1990 and 2040 that every value of the
// unsigned integer at `at` is, seconds for 4 bytes, any unit for 8; nullopt
// when there is none or the values do not vary.
std::optional<time_unit> reads_as_time(const record_view& records, const number_span& at);

// Every record holds the one before plus the same step, not zero, at this
// width (a narrow counter wraps round).
bool steps_evenly(const record_view& records, const number_span& at);

}  // namespace recpeek
