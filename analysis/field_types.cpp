#include "analysis/field_types.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace recpeek {

field_type integer_type(std::size_t size, bool big_endian, bool is_signed) {
  switch (size) {
    case 1:
      return is_signed ? field_type::i8 : field_type::u8;
    case 2:
      if (big_endian) return is_signed ? field_type::i16be : field_type::u16be;
      return is_signed ? field_type::i16le : field_type::u16le;
    case 4:
      if (big_endian) return is_signed ? field_type::i32be : field_type::u32be;
      return is_signed ? field_type::i32le : field_type::u32le;
    default:
      if (big_endian) return is_signed ? field_type::i64be : field_type::u64be;
      return is_signed ? field_type::i64le : field_type::u64le;
  }
}

bool mostly_big_endian(const std::vector<field>& fields) {
  long vote = 0;
  for (const field& f : fields)
    if (f.size > 1 && numeric_size(f.type) == f.size) vote += is_big_endian(f.type) ? 1 : -1;
  return vote > 0;
}

namespace {

// The widest empty stretch between the distinct values in order.
std::uint64_t widest_gap(std::vector<std::uint64_t> values) {
  std::sort(values.begin(), values.end());
  std::uint64_t widest = 0;
  for (std::size_t i = 1; i < values.size(); ++i)
    widest = std::max(widest, values[i] - values[i - 1]);
  return widest;
}

}  // namespace

field_type signedness_of(const record_view& records, const field& f) {
  if (!is_unsigned_integer(f.type) || records.count() == 0) return f.type;
  const bool big = is_big_endian(f.type);
  const unsigned bits = static_cast<unsigned>(f.size * 8);
  const std::uint64_t sign = std::uint64_t{1} << (bits - 1);
  std::uint64_t low = UINT64_MAX, high = 0;
  std::int64_t signed_low = INT64_MAX, signed_high = INT64_MIN;
  // A code or two at the top of the range (all ones for "none") is no sign
  // of signed numbers; several distinct negative values are.
  std::vector<std::uint64_t> negative_values;
  double signed_steps = 0, unsigned_steps = 0;
  std::uint64_t previous = records.number(0, f.start, f.size, big);
  // The values in unsigned order, and with the sign bit flipped, in signed
  // order.
  std::vector<std::uint64_t> unsigned_order, signed_order;
  for (std::size_t i = 0; i < records.count(); ++i) {
    const std::uint64_t v = records.number(i, f.start, f.size, big);
    unsigned_order.push_back(v);
    signed_order.push_back(v ^ sign);
    const auto s = static_cast<std::int64_t>((v ^ sign) - sign);
    if (s < 0 && negative_values.size() < 3 &&
        std::find(negative_values.begin(), negative_values.end(), v) == negative_values.end())
      negative_values.push_back(v);
    const auto previous_signed = static_cast<std::int64_t>((previous ^ sign) - sign);
    signed_steps += std::fabs(static_cast<double>(s) - static_cast<double>(previous_signed));
    unsigned_steps += std::fabs(static_cast<double>(v) - static_cast<double>(previous));
    previous = v;
    low = std::min(low, v);
    high = std::max(high, v);
    signed_low = std::min(signed_low, s);
    signed_high = std::max(signed_high, s);
  }
  if (signed_low >= 0) return f.type;
  // Differences of the extremes as unsigned numbers cannot overflow.
  const std::uint64_t signed_spread =
      static_cast<std::uint64_t>(signed_high) - static_cast<std::uint64_t>(signed_low);
  // One or two negatives are a reading that dips below zero, not codes at the top
  // of the range, when they lie no further from zero than the positives do
  // and the readings keep to a quarter of the range.
  // (The lowest's distance from zero is taken unsigned: it may be the
  // most negative number.)
  const std::uint64_t lowest_below_zero = std::uint64_t{0} - static_cast<std::uint64_t>(signed_low);
  if (negative_values.size() <= 2 && signed_high > 0 &&
      lowest_below_zero <= static_cast<std::uint64_t>(signed_high) && signed_spread < sign / 2)
    return integer_type(f.size, big, true);
  if (negative_values.size() < 3) return f.type;
  // Values that are all negative read signed sit at the very top of the
  // unsigned range: small negative quantities, unless they count up there.
  if (signed_high < 0 && lowest_below_zero < sign / 8 && f.role != field_role::counter)
    return integer_type(f.size, big, true);
  // A signal round zero moves in small steps read signed, and jumps
  // between the ends of the range read unsigned.
  if (signed_steps * 2 < unsigned_steps) return integer_type(f.size, big, true);
  // Numbers round zero leave a hole in the middle of the unsigned range,
  // between the small positive ones and the negative ones.
  const std::uint64_t unsigned_gap = widest_gap(std::move(unsigned_order));
  if (unsigned_gap > (high - low) / 8 && unsigned_gap > 2 * widest_gap(std::move(signed_order)))
    return integer_type(f.size, big, true);
  return signed_spread < (high - low) / 4 ? integer_type(f.size, big, true) : f.type;
}

}  // namespace recpeek
