#include "analysis/field_numbers.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

namespace recpeek {
namespace {

// Byte `k` of the number, 0 being the least significant.
std::size_t column_of(const number_span& at, std::size_t k) {
  return at.big_endian ? at.start + at.size - 1 - k : at.start + k;
}

// Byte k repeats the sign of byte k-1 in every record.
bool copies_sign(const record_view& records, const number_span& at, std::size_t k) {
  const std::size_t here = column_of(at, k);
  const std::size_t below = column_of(at, k - 1);
  for (std::size_t i = 0; i < records.count(); ++i) {
    const unsigned char expected = records.at(i, below) >= 0x80 ? 0xFF : 0x00;
    if (records.at(i, here) != expected) return false;
  }
  return true;
}

double decoded(const record_view& records, std::size_t i, const number_span& at) {
  const std::uint64_t raw = records.number(i, at.start, at.size, at.big_endian);
  if (at.size == 4) return std::bit_cast<float>(static_cast<std::uint32_t>(raw));
  return std::bit_cast<double>(raw);
}

bool plausible_float(double x, std::size_t size) {
  if (x == 0) return true;
  if (!std::isfinite(x)) return false;
  const double magnitude = std::fabs(x);
  // Integers misread as floats land far out, text read as floats too; the
  // narrower float is met more often by chance, so its range is tighter.
  if (size == 4) return magnitude >= 1e-6 && magnitude <= 1e10;
  return magnitude >= 1e-30 && magnitude <= 1e30;
}

std::size_t significant_digits(const char* begin, const char* end) {
  std::size_t digits = 0;
  std::size_t pending_zeros = 0;
  bool leading = true;
  for (const char* p = begin; p < end && *p != 'e'; ++p) {
    if (*p < '0' || *p > '9') continue;
    if (*p == '0') {
      if (!leading) ++pending_zeros;
      continue;
    }
    leading = false;
    digits += pending_zeros + 1;
    pending_zeros = 0;
  }
  return digits;
}

// The top varying byte and the one below it meet in about every pairing
// of their values, where the records are many enough to show it: the
// bytes of two fields side by side. Values that run through several top
// bytes pair each with few of the byte below, or with any.
bool independent_top(const record_view& records, std::span<const column_stats> columns,
                     const number_span& at, std::size_t top) {
  const std::size_t high = column_of(at, top);
  const std::size_t below = column_of(at, top - 1);
  const std::size_t room = std::size_t{columns[high].distinct} * columns[below].distinct;
  constexpr double any_value = 0.8;
  if (room < 4 || room * 4 > records.count() || columns[below].fullness >= any_value) return false;
  return distinct_pairs(records, high, below) * 10 >= room * 9;
}

// How far apart the values of a byte lie: the width of the narrowest range
// that holds them, read unsigned or, round zero, signed.
unsigned value_span(const record_view& records, std::size_t column) {
  std::array<bool, 256> seen{};
  for (std::size_t i = 0; i < records.count(); ++i) seen[records.at(i, column)] = true;
  const auto range = [&](unsigned flip) {
    unsigned low = 255, high = 0;
    for (unsigned b = 0; b < 256; ++b)
      if (seen[b ^ flip]) {
        low = std::min(low, b);
        high = std::max(high, b);
      }
    return high - low + 1;
  };
  return std::min(range(0x00), range(0x80));
}

// The top byte of a quantity steps through its values one by one as the
// bytes below carry into it: they lie close together. A flag bit or a code
// there jumps (0x00 and 0x40 only): as many records over that range would
// have shown far more values.
bool top_values_scattered(const record_view& records, double span, unsigned distinct) {
  const double expected = span * (1.0 - std::exp(-static_cast<double>(records.count()) / span));
  return distinct * 6 < expected;
}

}  // namespace

// A byte below the top one of a quantity carries into it: values that
// cross from one top value to the next pass through both ends of its
// range, so that it spans nearly all of it, read unsigned and signed. Two
// fields side by side need not: a byte of 0..100 below another that varies
// is a field of its own, and so is the top byte of a sample round zero
// below the next channel. Codes of few values (flags, an enum) keep to
// theirs. The slack is an
// eighth of the range at either end, or what few records leave to chance.
bool runs_round(const record_view& records, const column_stats& c, std::size_t column) {
  constexpr unsigned code_values = 16;
  if (c.distinct <= code_values) return true;
  const double n = static_cast<double>(records.count());
  const double slack = std::max(32.0, 8.0 * 256.0 / (n + 1));
  // Read unsigned first: most bytes that run round show it there at once.
  if (c.high - c.low < 255.0 - 2 * slack) return false;
  return value_span(records, column) >= 256.0 - 2 * slack;
}

std::optional<std::size_t> integer_extent(const record_view& records,
                                          std::span<const column_stats> columns,
                                          const number_span& at) {
  // Bytes above `top` that only repeat the sign of the one below.
  std::size_t top = at.size - 1;
  while (top > 0 && !columns[column_of(at, top)].constant() && copies_sign(records, at, top)) --top;
  const std::size_t varying_to = top;
  const bool sign_copied = top + 1 < at.size && !columns[column_of(at, top + 1)].constant();
  while (top > 0 && columns[column_of(at, top)].constant()) --top;
  // One varying byte and its sign copied above it: a small signed number.
  if (top == 0) return sign_copied && top == varying_to ? std::optional(at.size) : std::nullopt;
  for (std::size_t k = top + 1; k <= varying_to; ++k) {
    const column_stats& c = columns[column_of(at, k)];
    // A high byte that stays the same in this file: zero or all ones, or,
    // right above the varying ones of a number of four bytes or more,
    // anything (no type holds the three below it).
    const bool sign_like = c.low == 0x00 || c.low == 0xFF;
    if (!sign_like && !(k == top + 1 && at.size >= 4)) return std::nullopt;
  }
  double lowest = 1.0;
  for (std::size_t k = 0; k < top; ++k) {
    const column_stats& c = columns[column_of(at, k)];
    if (c.constant() || c.fullness < 0.55 || !runs_round(records, c, column_of(at, k)))
      return std::nullopt;
    lowest = std::min(lowest, c.fullness);
  }
  // Few records leave the entropy of a byte uncertain: the top byte must
  // stand out from the noise.
  const double margin = std::max(0.1, 1.0 / std::sqrt(static_cast<double>(records.count())));
  // A wide range round zero fills its top byte about as well as the bytes
  // below, but keeps it to part of its values, read signed, and jumps
  // about them as random values do (about half the mean step of random
  // bytes); the top of each channel of a signal moves in small steps.
  const column_stats& high = columns[column_of(at, top)];
  const unsigned span = value_span(records, column_of(at, top));
  constexpr double jumping = 40;
  if (high.fullness > lowest - margin && (span * 4 > 3 * 256 || high.mean_step < jumping))
    return std::nullopt;
  if (top_values_scattered(records, span, high.distinct)) return std::nullopt;
  if (independent_top(records, columns, at, top)) return std::nullopt;
  const std::size_t needed = sign_copied ? at.size : top + 1;
  return needed;
}

double exponent_entropy(const record_view& records, const number_span& at) {
  const std::size_t n = records.count();
  std::vector<std::size_t> counts(at.size == 4 ? 256 : 2048);
  const unsigned shift = at.size == 4 ? 23 : 52;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint64_t raw = records.number(i, at.start, at.size, at.big_endian);
    ++counts[(raw >> shift) & (counts.size() - 1)];
  }
  double entropy = 0;
  for (const std::size_t k : counts) {
    if (k == 0) continue;
    const double p = static_cast<double>(k) / static_cast<double>(n);
    entropy -= p * std::log2(p);
  }
  return entropy;
}

bool reads_as_float(const record_view& records, const number_span& at) {
  const std::size_t n = records.count();
  const std::size_t allowed = n / 20;
  std::size_t implausible = 0;
  std::size_t zeros = 0;
  double first = 0;
  bool varies = false;
  for (std::size_t i = 0; i < n; ++i) {
    const double x = decoded(records, i, at);
    if (!plausible_float(x, at.size) && ++implausible > allowed) return false;
    zeros += x == 0;
    if (i == 0) first = x;
    varies = varies || x != first;
  }
  return varies && zeros * 5 < n * 4;
}

double float_digits(const record_view& records, const number_span& at) {
  const std::size_t n = records.count();
  if (n == 0) return 0;
  std::size_t total = 0;
  std::array<char, 64> text{};
  for (std::size_t i = 0; i < n; ++i) {
    const double x = decoded(records, i, at);
    const auto result =
        at.size == 4 ? std::to_chars(text.data(), text.data() + text.size(), static_cast<float>(x))
                     : std::to_chars(text.data(), text.data() + text.size(), x);
    total += significant_digits(text.data(), result.ptr);
  }
  return static_cast<double>(total) / static_cast<double>(n);
}

double float_decimals(const record_view& records, const number_span& at) {
  const std::size_t n = records.count();
  if (n == 0) return 0;
  // Whole numbers from here on are no longer all held.
  const double whole_limit = at.size == 4 ? 0x1p24 : 0x1p53;
  constexpr double many = 20;
  double total = 0;
  std::array<char, 64> text{};
  for (std::size_t i = 0; i < n; ++i) {
    const double x = decoded(records, i, at);
    if (x == 0) continue;
    if (!std::isfinite(x) || std::fabs(x) >= whole_limit) {
      total += many;
      continue;
    }
    const auto result =
        at.size == 4 ? std::to_chars(text.data(), text.data() + text.size(), static_cast<float>(x))
                     : std::to_chars(text.data(), text.data() + text.size(), x);
    const double digits = static_cast<double>(significant_digits(text.data(), result.ptr));
    total += std::max(0.0, digits - 1 - std::floor(std::log10(std::fabs(x))));
  }
  return total / static_cast<double>(n);
}

bool steps_evenly(const record_view& records, const number_span& at) {
  const std::size_t n = records.count();
  if (n < 3) return false;
  const std::uint64_t mask =
      at.size >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * at.size)) - 1;
  std::uint64_t previous = records.number(0, at.start, at.size, at.big_endian);
  const std::uint64_t step =
      (records.number(1, at.start, at.size, at.big_endian) - previous) & mask;
  if (step == 0) return false;
  for (std::size_t i = 1; i < n; ++i) {
    const std::uint64_t v = records.number(i, at.start, at.size, at.big_endian);
    if (((v - previous) & mask) != step) return false;
    previous = v;
  }
  return true;
}

namespace {

// A clock's values either run mostly forward (the way from record to
// record is not much longer than their range), or, taken in any order,
// spread over their range so that the byte below the top one that varies
// takes about as many values as random bytes would (lower bytes may not:
// a time in milliseconds made from whole seconds keeps to multiples of 8
// in its low byte). The bytes of other fields that happen to read as
// dates in range do neither: small codes side by side step through the
// top byte in a few records each.
bool behaves_as_clock(const record_view& records, const number_span& at, std::uint64_t low,
                      std::uint64_t high) {
  const std::size_t n = records.count();
  double way = 0;
  std::uint64_t previous = records.number(0, at.start, at.size, at.big_endian);
  for (std::size_t i = 1; i < n; ++i) {
    const std::uint64_t v = records.number(i, at.start, at.size, at.big_endian);
    way += static_cast<double>(v > previous ? v - previous : previous - v);
    previous = v;
  }
  constexpr double forward_slack = 3;
  if (way <= forward_slack * static_cast<double>(high - low)) return true;
  const auto column = [&](std::size_t significance) {
    return at.big_endian ? at.start + at.size - 1 - significance : at.start + significance;
  };
  std::size_t top = at.size - 1;
  while (top > 0 && (low >> (8 * top)) == (high >> (8 * top))) --top;
  const double uniform = 256.0 * (1.0 - std::exp(-static_cast<double>(n) / 256.0));
  if (top == 0) return true;
  std::array<bool, 256> seen{};
  unsigned distinct = 0;
  for (std::size_t i = 0; i < n; ++i) {
    bool& s = seen[records.at(i, column(top - 1))];
    distinct += s ? 0 : 1;
    s = true;
  }
  return distinct * 2 >= uniform;
}

}  // namespace

std::optional<time_unit> reads_as_time(const record_view& records, const number_span& at) {
  constexpr std::uint64_t from = 631152000;  // 1990-01-01
  constexpr std::uint64_t to = 2208988800;   // 2040-01-01
  constexpr std::array<std::pair<time_unit, std::uint64_t>, 4> units{{
      {time_unit::seconds, 1},
      {time_unit::milliseconds, 1000},
      {time_unit::microseconds, 1000000},
      {time_unit::nanoseconds, 1000000000},
  }};
  const std::size_t n = records.count();
  if (n < 2) return std::nullopt;
  std::uint64_t low = UINT64_MAX;
  std::uint64_t high = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint64_t v = records.number(i, at.start, at.size, at.big_endian);
    low = std::min(low, v);
    high = std::max(high, v);
  }
  if (low == high) return std::nullopt;
  for (const auto& [unit, scale] : units) {
    if (at.size == 4 && unit != time_unit::seconds) break;
    if (low >= from * scale && high <= to * scale) {
      if (!behaves_as_clock(records, at, low, high)) break;
      return unit;
    }
  }
  return std::nullopt;
}

}  // namespace recpeek
