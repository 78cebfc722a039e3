#include "analysis/field_boundaries.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "analysis/field_numbers.h"
#include "analysis/field_types.h"

namespace recpeek {
namespace {

constexpr std::array<bool, 2> byte_orders{false, true};

constexpr std::size_t fewest_for_numbers = 8;

// The byte order is known from a first reading and `big` is not it.
bool against(usual_order usual, bool big) {
  return usual != usual_order::unknown && big != (usual == usual_order::big);
}

field_type float_type(std::size_t size, bool big_endian) {
  if (size == 4) return big_endian ? field_type::f32be : field_type::f32le;
  return big_endian ? field_type::f64be : field_type::f64le;
}

// Human numbers written as floats have few digits; bits that are not a
// float of that width read as many.
constexpr double short_digits = 6.0;

bool reads_as_integer(const record_view& records, std::span<const column_stats> columns,
                      const number_span& at) {
  return integer_extent(records, columns, at).has_value();
}

// The low half of a double widened from a narrower number: its bytes
// next to the high half vary, the mantissa ending in zero bits there, and
// those below them are zero in every record. A small number beside a
// float ends in bits that vary.
bool short_mantissa(const record_view& records, std::span<const column_stats> columns,
                    const number_span& low) {
  const auto column_at = [&](std::size_t k) {
    return low.big_endian ? low.start + k : low.start + low.size - 1 - k;
  };
  std::size_t k = 0;
  while (k < low.size && !columns[column_at(k)].constant()) ++k;
  if (k == 0) return false;
  unsigned char ever = 0;
  for (std::size_t i = 0; i < records.count(); ++i) ever |= records.at(i, column_at(k - 1));
  if ((ever & 0x03) != 0) return false;
  for (; k < low.size; ++k)
    if (!columns[column_at(k)].constant() || columns[column_at(k)].low != 0) return false;
  return true;
}

// An eight-byte float whose more significant half is itself a float is
// two fields, or a number beside a float, when the other half reads as a
// number of its own or the half float is the one of few digits.
bool halves_read_better(const record_view& records, std::span<const column_stats> columns,
                        const number_span& at) {
  const number_span high{at.big_endian ? at.start : at.start + 4, 4, at.big_endian};
  const number_span low{at.big_endian ? at.start + 4 : at.start, 4, at.big_endian};
  if (!reads_as_float(records, high)) return false;
  if (reads_as_float(records, low)) return true;
  // Packed records put the next float anywhere: one whose sign and
  // exponent lie in the low half, right after the high one.
  if (at.big_endian)
    for (std::size_t d = 1; d < 4 && at.start + 8 + d <= columns.size(); ++d)
      if (reads_as_float(records, number_span{at.start + 4 + d, 4, true})) return true;
  // The low half of a double is all mantissa: its bytes vary together, or
  // none of them does (a short decimal or a whole number).
  std::size_t varying = 0;
  for (std::size_t c = low.start; c < low.start + 4; ++c) varying += !columns[c].constant();
  if (varying != 0 && varying != 4 && !short_mantissa(records, columns, low)) return true;
  // A double whose low half is zero in every record is a short number
  // (a half, a whole number); one of many digits is a float beside zeros.
  if (varying == 0 && float_digits(records, at) > 8) return true;
  if (reads_as_integer(records, columns, low) ||
      reads_as_integer(records, columns, number_span{low.start, 4, !low.big_endian}))
    return true;
  const double half_digits = float_digits(records, high);
  return half_digits <= short_digits && half_digits + 2 < float_digits(records, at);
}

// The mantissa of a float varies from its top down, below any bytes that
// stay the same for a reading of small spread; only the bytes under the
// varying ones stay the same beside them (a short decimal, a whole
// number). A byte that stays between bytes that vary is a field's edge.
bool mantissa_has_hole(std::span<const column_stats> columns, const number_span& at) {
  bool varied = false, stopped = false;
  for (std::size_t k = 1; k < at.size; ++k) {
    const bool varies =
        !columns[at.big_endian ? at.start + k : at.start + at.size - 1 - k].constant();
    if (varies && stopped) return true;
    if (!varies && varied) stopped = true;
    varied = varied || varies;
  }
  return false;
}

// The lowest byte of the mantissa that varies holds its most varied
// digits: a float's values that differ differ there, less the low bits
// that are zero in every value (a short number), so that it takes about
// as many values as the float does, as far as its bits allow. The bytes
// of small numbers read as a float's mantissa keep to few values there
// while the float's values are many.
bool low_mantissa_varied(const record_view& records, std::span<const column_stats> columns,
                         const number_span& at) {
  // Bytes of the mantissa alone, the exponent's bits not among them.
  const std::size_t mantissa_bytes = at.size - 2;
  std::size_t k = 0;
  const auto column_at = [&](std::size_t significance) {
    return at.big_endian ? at.start + at.size - 1 - significance : at.start + significance;
  };
  while (k < mantissa_bytes && columns[column_at(k)].constant()) ++k;
  if (k == mantissa_bytes) return true;
  unsigned ever = 0;
  for (std::size_t i = 0; i < records.count(); ++i) ever |= records.at(i, column_at(k));
  const double room = static_cast<double>(256u >> std::countr_zero(ever));
  const double seen = columns[column_at(k)].distinct;
  if (4.0 * seen >= room) return true;
  std::vector<std::uint64_t> values(records.count());
  for (std::size_t i = 0; i < records.count(); ++i)
    values[i] = records.number(i, at.start, at.size, at.big_endian);
  std::sort(values.begin(), values.end());
  const auto distinct =
      static_cast<double>(std::unique(values.begin(), values.end()) - values.begin());
  if (4.0 * seen >= room * (1.0 - std::exp(-distinct / room))) return true;
  constexpr double few_decimals = 3;
  return float_digits(records, at) <= short_digits || float_decimals(records, at) <= few_decimals;
}

// Packed records put a float anywhere, and the bytes before it read with
// its top as a float of many digits: a float of short digits of either
// width that starts within the first half of this one, in the same byte
// order, is the field.
bool short_float_shortly_after(const record_view& records, const number_span& at, std::size_t end) {
  if (float_digits(records, at) <= short_digits) return false;
  for (std::size_t d = 1; d <= at.size / 2; ++d)
    for (const std::size_t size : {8, 4}) {
      const number_span later{at.start + d, size, at.big_endian};
      if (later.start + size <= end && reads_as_float(records, later) &&
          float_digits(records, later) <= short_digits)
        return true;
    }
  return false;
}

// Measurements, prices and samples as doubles keep to about eight binary
// orders of magnitude or fewer.
constexpr double widest_exponents = 3.5;

std::optional<field> float_at(const record_view& records, std::span<const column_stats> columns,
                              std::size_t start, std::size_t size, std::size_t end,
                              usual_order usual) {
  for (const bool big : byte_orders) {
    const number_span at{start, size, big};
    // Values that vary do so in the high bits of the mantissa; a double of
    // small spread about its mean, in the byte below them.
    const bool high_mantissa_varies =
        !columns[big ? start + 1 : start + size - 2].constant() ||
        (size == 8 && !columns[big ? start + 2 : start + 5].constant());
    if (!high_mantissa_varies) continue;
    if (mantissa_has_hole(columns, at)) continue;
    if (!reads_as_float(records, at)) continue;
    // Where most numbers of the record are big-endian, a little-endian
    // float loses to a big-endian one that starts at its exponent.
    if (!big && usual == usual_order::big && start + 2 * size - 1 <= end &&
        reads_as_float(records, number_span{start + size - 1, size, true}))
      continue;
    if (size == 8 && (exponent_entropy(records, at) > widest_exponents ||
                      halves_read_better(records, columns, at)))
      continue;
    if (short_float_shortly_after(records, at, end) || !low_mantissa_varied(records, columns, at))
      continue;
    return field{start, size, float_type(size, big), field_role::none};
  }
  return std::nullopt;
}

// A float out of line loses to one of the same size at the aligned
// position inside it.
std::optional<field> aligned_float_at(const record_view& records,
                                      std::span<const column_stats> columns, std::size_t start,
                                      std::size_t size, std::size_t end, usual_order usual) {
  auto f = float_at(records, columns, start, size, end, usual);
  if (!f || start % size == 0) return f;
  const std::size_t aligned = start + size - start % size;
  if (aligned + size <= columns.size() &&
      float_at(records, columns, aligned, size, columns.size(), usual))
    return std::nullopt;
  return f;
}

// Nearly every value is at least the one before, as times logged in order.
bool runs_forward(const record_view& records, const number_span& at) {
  std::size_t forward = 0;
  for (std::size_t i = 1; i < records.count(); ++i)
    forward += records.number(i, at.start, at.size, at.big_endian) >=
               records.number(i - 1, at.start, at.size, at.big_endian);
  return forward * 10 >= (records.count() - 1) * 9;
}

// The seconds of a time move from record to record; finer units may be
// whole seconds or milliseconds scaled up, which leaves the lowest byte
// the same, but not the lowest two. A byte above them moves too over the
// records: high bytes that never change may be any constant that happens
// to lie in the range, beside a byte of its own.
bool low_bytes_move(std::span<const column_stats> columns, const number_span& at) {
  const std::size_t moving = at.size == 8 ? 2 : 1;
  const auto column = [&](std::size_t k) -> const column_stats& {
    return columns[at.big_endian ? at.start + at.size - 1 - k : at.start + k];
  };
  std::size_t low = 0;
  while (low < moving && column(low).constant()) ++low;
  if (low == moving) return false;
  for (std::size_t k = low + 1; k < at.size; ++k)
    if (!column(k).constant()) return true;
  return false;
}

// The most significant byte that varies moves far less from record to
// record than every varying byte below it, as the high bytes of a time
// logged in order do while its low bytes run round.
bool slowest_at_top(std::span<const column_stats> columns, const number_span& at) {
  const auto column = [&](std::size_t k) -> const column_stats& {
    return columns[at.big_endian ? at.start + at.size - 1 - k : at.start + k];
  };
  std::size_t top = at.size - 1;
  while (top > 0 && column(top).constant()) --top;
  // It changes only when the bytes below run round, and those all vary
  // but for the zeros of a coarser unit at the bottom.
  if (top == 0 || column(top).change >= 0.5) return false;
  std::size_t low = 0;
  while (low < top && column(low).constant()) ++low;
  for (std::size_t k = low; k < top; ++k)
    if (column(k).constant() || column(top).mean_step * 4 >= column(k).mean_step) return false;
  return true;
}

// Four bytes out of line whose top byte stays the same, as a time's does
// over days, read as no integer; they are a clock only if their lowest
// varying byte takes about as many values as the one above it, as the
// seconds do: a small code there is the field before.
bool clock_of_constant_top(std::span<const column_stats> columns, const number_span& at) {
  const auto column = [&](std::size_t k) -> const column_stats& {
    return columns[at.big_endian ? at.start + at.size - 1 - k : at.start + k];
  };
  if (!column(at.size - 1).constant()) return false;
  std::size_t low = 0;
  while (low < at.size && column(low).constant()) ++low;
  return low + 1 < at.size && 2 * column(low).distinct > column(low + 1).distinct;
}

std::optional<field> time_at(const record_view& records, std::span<const column_stats> columns,
                             std::size_t start, std::size_t size) {
  for (const bool big : byte_orders) {
    const number_span at{start, size, big};
    const auto unit = reads_as_time(records, at);
    // Out of line, the bytes must read as one integer, or, for eight bytes
    // in packed records, as a clock: running forward, its top byte moving
    // slowest.
    // Seconds logged out of order take about any value in their low byte.
    if (!unit || !low_bytes_move(columns, at) ||
        (*unit == time_unit::seconds && columns[big ? start + size - 1 : start].fullness < 0.3 &&
         !runs_forward(records, at)) ||
        (start % size != 0 && !reads_as_integer(records, columns, at) &&
         !((size == 8 || clock_of_constant_top(columns, at)) && slowest_at_top(columns, at) &&
           runs_forward(records, at))))
      continue;
    // Positive four-byte floats read as times in seconds of some years too:
    // they are times only when they run forward, as logged times do, and
    // the floats would have many digits.
    const number_span seconds{big ? start + size - 4 : start, 4, big};
    if (*unit == time_unit::seconds && reads_as_float(records, seconds) &&
        (float_digits(records, seconds) <= short_digits || !runs_forward(records, at)))
      return std::nullopt;
    return field{start, size, integer_type(size, big, false), field_role::time, *unit};
  }
  return std::nullopt;
}

// A count that steps evenly through dates is a time logged at a fixed
// interval: counts start far lower. Out of line, its top bytes must read
// as the top of one integer, not as bytes of another field.
field as_time_if_dated(const record_view& records, std::span<const column_stats> columns, field f,
                       std::size_t end) {
  // A little-endian count of few steps in two bytes is narrower than the
  // time whose top bytes stay the same above it.
  if (f.size == 2 && !is_big_endian(f.type) && f.start + 4 <= end) {
    const field wide = as_time_if_dated(
        records, columns, field{f.start, 4, integer_type(4, false, false), f.role}, end);
    if (wide.role == field_role::time) return wide;
  }
  if (f.size < 4) return f;
  const number_span at{f.start, f.size, is_big_endian(f.type)};
  const auto unit = reads_as_time(records, at);
  if (!unit || (f.start % f.size != 0 && !reads_as_integer(records, columns, at))) return f;
  f.role = field_role::time;
  f.unit = *unit;
  return f;
}

// An aligned integer whose low half or more takes any value and whose top
// bytes are zero in every record: a quantity of a wide range.
bool zero_topped(const record_view& records, std::span<const column_stats> columns,
                 const number_span& at) {
  std::size_t k = 0;
  const auto column = [&](std::size_t i) {
    return columns[at.big_endian ? at.start + at.size - 1 - i : at.start + i];
  };
  while (k < at.size && !column(k).constant() && column(k).fullness >= 0.55) ++k;
  if (k * 2 < at.size || k == at.size) return false;
  // The bytes below the top one that varies carry into it.
  for (std::size_t i = 0; i + 1 < k; ++i) {
    const std::size_t c = at.big_endian ? at.start + at.size - 1 - i : at.start + i;
    if (!runs_round(records, columns[c], c)) return false;
  }
  // Read the other way round the top varying byte would be the low one.
  if (column(k - 1).fullness > column(0).fullness + 0.05) return false;
  // Big-endian, the top of a range that is no power of 256 may take few
  // values after the zeros: a byte of its own there would follow bytes
  // that never change, where nothing needs padding.
  if (at.big_endian && k + 1 < at.size && !column(k).constant()) ++k;
  for (std::size_t i = k; i < at.size; ++i)
    if (!column(i).constant() || column(i).low != 0) return false;
  return true;
}

// The lowest bit of the byte in `column` is the same in every record.
bool lowest_bit_stays(const record_view& records, std::size_t column) {
  for (std::size_t i = 1; i < records.count(); ++i)
    if (((records.at(i, column) ^ records.at(0, column)) & 1) != 0) return false;
  return true;
}

// An aligned integer whose low byte or bytes stay the same (multiples of a
// block size, or one less), more bytes above them vary, the highest of
// them less than the lowest, and the top bytes are zero: a block address.
// Blocks are larger than the bytes that stay show: the lowest bit above
// them stays too. A small number of its own there, between the top of
// another and padding, takes odd and even values.
bool constant_bottomed(const record_view& records, std::span<const column_stats> columns,
                       const number_span& at) {
  const auto column = [&](std::size_t i) -> const column_stats& {
    return columns[at.big_endian ? at.start + at.size - 1 - i : at.start + i];
  };
  std::size_t k = 0;
  while (k < at.size && column(k).constant()) ++k;
  const std::size_t low = k;
  while (k < at.size && !column(k).constant()) ++k;
  if (low == 0 || k - low < 2 || k - low <= low || k == at.size) return false;
  if (column(k - 1).fullness >= column(low).fullness) return false;
  for (std::size_t i = k; i < at.size; ++i)
    if (!column(i).constant() || column(i).low != 0) return false;
  return lowest_bit_stays(records, at.big_endian ? at.start + at.size - 1 - low : at.start + low);
}

// A float or a time starts within [start + 1, end): the bytes before it
// are not the low bytes of a number of their own.
bool float_or_time_within(const record_view& records, std::span<const column_stats> columns,
                          std::size_t start, std::size_t end, usual_order usual) {
  for (std::size_t s = start + 1; s < end; ++s)
    if (float_or_time_at(records, columns, s, columns.size(), usual)) return true;
  return false;
}

// A number starts inside a run of constant bytes at `at`: an aligned one
// whose low bytes are zero in every record, or a big-endian double whose
// sign and exponent stay the same and whose mantissa varies right after.
bool number_inside_constant(const record_view& records, std::span<const column_stats> columns,
                            std::size_t at, std::size_t end, usual_order usual);

// A counter starts inside the integer of `size` bytes at `start`: the
// bytes of a number that is no counter itself never step evenly, so the
// integer's high bytes are that counter's.
bool counter_within(const record_view& records, std::span<const column_stats> columns,
                    std::size_t start, std::size_t size) {
  for (std::size_t s = start + 1; s < start + size; ++s)
    if (counter_at(records, columns, s, start + size)) return true;
  return false;
}

std::optional<field> whole_number_at(const record_view& records,
                                     std::span<const column_stats> columns, std::size_t start,
                                     std::size_t end, usual_order usual) {
  if (auto f = counter_at(records, columns, start, end))
    return as_time_if_dated(records, columns, *f, end);
  if (auto f = float_or_time_at(records, columns, start, end, usual)) return f;
  for (const std::size_t size : {8, 4}) {
    if (start + size > end || start % size != 0) continue;
    for (const bool big : byte_orders) {
      // After random bytes, the record's other byte order reads their end
      // over the padding that follows as a number.
      if (against(usual, big) && start > 0 && takes_any_value(columns[start - 1])) continue;
      const number_span at{start, size, big};
      if ((zero_topped(records, columns, at) || constant_bottomed(records, columns, at)) &&
          !float_or_time_within(records, columns, start, start + size, usual) &&
          !counter_within(records, columns, start, size))
        return field{start, size, integer_type(size, big, false), field_role::none};
    }
  }
  return std::nullopt;
}

// Out of line, an integer of `size` bytes at `start` loses to one of the
// same size at the aligned position inside it, in the record's usual byte
// order once that is known: C places numbers aligned, and a byte before
// them is a field of its own.
bool aligned_integer_within(const record_view& records, std::span<const column_stats> columns,
                            std::size_t start, std::size_t size, usual_order usual) {
  if (start % size == 0) return false;
  const std::size_t aligned = start + size - start % size;
  if (aligned + size > columns.size()) return false;
  for (const bool big : byte_orders) {
    if (against(usual, big)) continue;
    const auto needed = integer_extent(records, columns, number_span{aligned, size, big});
    if (needed && *needed * 2 > size) return true;
  }
  return false;
}

// A float or a time that ends by `end` starts at a position aligned to
// four bytes inside the integer of `size` bytes at `start`: that
// integer's high bytes are its.
bool aligned_float_or_time_within(const record_view& records, std::span<const column_stats> columns,
                                  std::size_t start, std::size_t size, std::size_t end,
                                  usual_order usual) {
  for (std::size_t s = start + 1; s < start + size; ++s)
    if (s % 4 == 0 && float_or_time_at(records, columns, s, end, usual)) return true;
  return false;
}

// The widest integer at `start` that needs more than half its bytes, in
// the record's usual byte order once a first reading has shown it: the
// integers of a record keep to one order, and one of the other order is
// as often the bytes of two fields read across.
std::optional<field> integer_at(const record_view& records, std::span<const column_stats> columns,
                                std::size_t start, std::size_t end, usual_order usual) {
  for (const std::size_t size : {8, 4, 2}) {
    if (start + size > end) continue;
    for (const bool big : byte_orders) {
      if (against(usual, big)) continue;
      const auto needed = integer_extent(records, columns, number_span{start, size, big});
      if (needed && *needed * 2 > size &&
          !aligned_integer_within(records, columns, start, size, usual) &&
          !aligned_float_or_time_within(records, columns, start, size, end, usual) &&
          !counter_within(records, columns, start, size))
        return field{start, size, integer_type(size, big, false), field_role::none};
    }
  }
  return std::nullopt;
}

bool number_inside_constant(const record_view& records, std::span<const column_stats> columns,
                            std::size_t at, std::size_t end, usual_order usual) {
  if (at % 4 == 0 && whole_number_at(records, columns, at, end, usual)) return true;
  if (at + 1 >= end || columns[at + 1].constant()) return false;
  const auto f = float_or_time_at(records, columns, at, end, usual);
  return f && f->size == 8 && is_float(f->type) && is_big_endian(f->type);
}

// An integer whose top bytes stay the same in this file: those bytes as a
// constant, beside the narrowest integer that holds the bytes that vary.
// Read wider, the integer could not be told from a narrower one and the
// padding after it (before it, big-endian).
std::vector<field> without_constant_top(std::span<const column_stats> columns, const field& f) {
  // A time is read whole: its width goes with its unit.
  if (f.size < 2 || numeric_size(f.type) == 0 || is_float(f.type) || f.role == field_role::time)
    return {f};
  const bool big = is_big_endian(f.type);
  const auto column = [&](std::size_t k) -> const column_stats& {
    return columns[big ? f.start + f.size - 1 - k : f.start + k];
  };
  std::size_t varying = f.size;
  while (varying > 0 && column(varying - 1).constant()) --varying;
  std::size_t size = 1;
  while (size < varying) size *= 2;
  if (size >= f.size) return {f};
  field low = f;
  low.size = size;
  low.type = integer_type(size, big, false);
  if (!big)
    return {low, field{f.start + size, f.size - size, field_type::constant, field_role::none}};
  low.start = f.start + f.size - size;
  return {field{f.start, f.size - size, field_type::constant, field_role::none}, low};
}

}  // namespace

// The integer at `start` that counts in even steps: big-endian from its
// varying top byte, little-endian as wide as the bytes that still step
// evenly together and vary.
std::optional<field> counter_at(const record_view& records, std::span<const column_stats> columns,
                                std::size_t start, std::size_t end) {
  const auto varies = [&](std::size_t from, std::size_t to) {
    for (std::size_t c = from; c < to; ++c)
      if (!columns[c].constant()) return true;
    return false;
  };
  for (const std::size_t size : {2, 4, 8}) {
    if (start + size > end) break;
    // Out of line, a count held in the last byte alone is as well the
    // low byte of a little-endian one aligned there.
    if (start % size != 0 && !varies(start, start + size - 1)) continue;
    if (varies(start + size - 1, start + size) &&
        steps_evenly(records, number_span{start, size, true}))
      return field{start, size, integer_type(size, true, false), field_role::counter};
  }
  if (!steps_evenly(records, number_span{start, 1, false})) return std::nullopt;
  std::size_t size = 1;
  while (size < 8 && start + 2 * size <= end && varies(start + size, start + 2 * size) &&
         steps_evenly(records, number_span{start, 2 * size, false}))
    size *= 2;
  return field{start, size, integer_type(size, false, false), field_role::counter};
}

std::optional<field> float_or_time_at(const record_view& records,
                                      std::span<const column_stats> columns, std::size_t start,
                                      std::size_t end, usual_order usual) {
  for (const std::size_t size : {8, 4}) {
    if (start + size > end) continue;
    if (auto f = time_at(records, columns, start, size)) return f;
    if (auto f = aligned_float_at(records, columns, start, size, end, usual)) return f;
  }
  return std::nullopt;
}

std::vector<field> segment_numbers(const record_view& records,
                                   std::span<const column_stats> columns, std::size_t start,
                                   std::size_t end, usual_order usual) {
  std::vector<field> fields;
  // Too few records show no number: only what stays and what changes.
  const bool numbers = records.count() >= fewest_for_numbers;
  std::size_t s = start;
  while (s < end) {
    std::optional<field> f;
    if (numbers) f = whole_number_at(records, columns, s, end, usual);
    // A big-endian integer whose top byte stays zero in this file starts
    // on that byte, not after a constant, unless a float or a time starts
    // after it.
    if (!f && numbers && columns[s].constant())
      if (const auto g = integer_at(records, columns, s, end, usual);
          g && !float_or_time_within(records, columns, s, s + g->size, usual))
        f = g;
    if (!f && columns[s].constant()) {
      std::size_t e = s + 1;
      while (e < end && columns[e].constant() &&
             !(numbers && number_inside_constant(records, columns, e, end, usual)))
        ++e;
      f = field{s, e - s, field_type::constant, field_role::none};
    }
    if (!f && numbers) f = integer_at(records, columns, s, end, usual);
    if (!f && !numbers) {
      std::size_t e = s + 1;
      while (e < end && !columns[e].constant()) ++e;
      f = field{s, e - s, field_type::bytes, field_role::none};
    }
    if (!f) f = field{s, 1, field_type::u8, field_role::none};
    for (const field& part : without_constant_top(columns, *f)) fields.push_back(part);
    s += f->size;
  }
  return fields;
}

}  // namespace recpeek
