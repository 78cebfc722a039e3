#include "analysis/field_roles.h"

#include "analysis/field_numbers.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace recpeek {
namespace {

std::vector<std::uint64_t> values_of(const record_view& records, const field& f) {
  std::vector<std::uint64_t> values(records.count());
  for (std::size_t i = 0; i < values.size(); ++i)
    values[i] = records.number(i, f.start, f.size, is_big_endian(f.type));
  return values;
}

// Each pair of the bits that vary is set together about as often as their
// own shares predict, and the values are spread over the bits rather than
// counting up from zero.
bool bits_independent(const std::vector<std::uint64_t>& sorted_distinct,
                      const std::vector<std::uint64_t>& values) {
  std::uint64_t ever = 0, always = ~std::uint64_t{0};
  for (const std::uint64_t v : sorted_distinct) {
    ever |= v;
    always &= v;
  }
  const std::uint64_t varying = ever & ~always;
  std::vector<unsigned> bits;
  for (unsigned b = 0; b < 64; ++b)
    if (varying >> b & 1) bits.push_back(b);
  if (bits.size() < 2) return false;
  // Values 0..k use every low bit; flags leave gaps between their bits.
  if (sorted_distinct.back() < 2 * sorted_distinct.size()) return false;
  const auto n = static_cast<double>(values.size());
  std::vector<double> share(bits.size());
  for (std::size_t k = 0; k < bits.size(); ++k) {
    std::size_t set = 0;
    for (const std::uint64_t v : values) set += v >> bits[k] & 1;
    share[k] = static_cast<double>(set) / n;
  }
  for (std::size_t a = 0; a < bits.size(); ++a)
    for (std::size_t b = a + 1; b < bits.size(); ++b) {
      std::size_t both = 0;
      for (const std::uint64_t v : values) both += (v >> bits[a] & 1) & (v >> bits[b] & 1);
      const double expected = share[a] * share[b];
      if (std::abs(static_cast<double>(both) / n - expected) > 0.05 + 0.5 * expected) return false;
    }
  return true;
}

}  // namespace

field_role role_of(const record_view& records, const field& f) {
  if (!is_unsigned_integer(f.type) && !is_signed_integer(f.type)) return f.role;
  if (f.role != field_role::none) return f.role;
  const std::vector<std::uint64_t> values = values_of(records, f);
  if (steps_evenly(records, number_span{f.start, f.size, is_big_endian(f.type)}))
    return field_role::counter;
  std::vector<std::uint64_t> distinct = values;
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  if (distinct.size() < 2) return field_role::none;
  const bool repeats = distinct.size() * 4 <= values.size();
  if (repeats && distinct.size() <= 64 && bits_independent(distinct, values))
    return field_role::flags;
  if (repeats && distinct.size() <= 16) return field_role::enumeration;
  return field_role::none;
}

}  // namespace recpeek
