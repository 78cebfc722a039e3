// Where the fields between the text fields begin and end: constant runs,
// numbers read whole (times, floats, integers of 2, 4 or 8 bytes in
// either byte order), single bytes, and runs of bytes that take any value.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "analysis/field_columns.h"
#include "analysis/field_layout.h"

namespace recpeek {

// The byte order most numbers of the record have, once a first reading
// has shown it.
enum class usual_order { unknown, little, big };

// The fields that tile [start, end) of the record, left to right: at each
// position the widest number that reads whole, else a constant run, else
// one byte. Integers come out unsigned; counters and times have their role
// (and a time its unit), other integers none yet. Where the usual order
// is known, integers other than counters and times keep to it, and a float
// of the other order loses to one of the usual order at its exponent byte.
std::vector<field> segment_numbers(const record_view& records,
                                   std::span<const column_stats> columns, std::size_t start,
                                   std::size_t end, usual_order usual);

// The time or float of 8 or 4 bytes that starts at `start` and ends by
// `end`, if one reads there (`usual` as above).
std::optional<field> float_or_time_at(const record_view& records,
                                      std::span<const column_stats> columns, std::size_t start,
                                      std::size_t end, usual_order usual);

// The integer at `start` that counts in even steps and ends by `end`:
// big-endian from its varying top byte, little-endian as wide as the bytes
// that still step evenly together and vary.
std::optional<field> counter_at(const record_view& records, std::span<const column_stats> columns,
                                std::size_t start, std::size_t end);

}  // namespace recpeek
