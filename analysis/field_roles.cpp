#include "analysis/field_roles.h"

#include "analysis/field_numbers.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace recpeek {
namespace {

std::vector<std::uint64_t> values_of(const record_view& records, const number_span& at) {
  std::vector<std::uint64_t> values(records.count());
  for (std::size_t i = 0; i < values.size(); ++i)
    values[i] = records.number(i, at.start, at.size, at.big_endian);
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
  // A run of consecutive values (0..k, or 'A'..'Z') uses every low bit;
  // flags leave gaps between their combinations.
  if (sorted_distinct.back() - sorted_distinct.front() < 2 * sorted_distinct.size()) return false;
  const auto n = static_cast<double>(values.size());
  std::vector<std::size_t> set(bits.size());
  std::vector<double> share(bits.size());
  for (std::size_t k = 0; k < bits.size(); ++k) {
    for (const std::uint64_t v : values) set[k] += v >> bits[k] & 1;
    share[k] = static_cast<double>(set[k]) / n;
  }
  for (std::size_t a = 0; a < bits.size(); ++a)
    for (std::size_t b = a + 1; b < bits.size(); ++b) {
      std::size_t both = 0;
      for (const std::uint64_t v : values) both += (v >> bits[a] & 1) & (v >> bits[b] & 1);
      const double expected = share[a] * share[b];
      if (std::abs(static_cast<double>(both) / n - expected) > 0.05 + 0.5 * expected) return false;
      // Two bits set in the very same records are one code's, not two
      // flags (a rare one passes the test above by its small share).
      if (both == set[a] && both == set[b]) return false;
    }
  return true;
}

std::vector<std::uint64_t> sorted_distinct(std::vector<std::uint64_t> values) {
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  return values;
}

// Values that come back, each in three records on average or more: a
// code, not a quantity, and enough of them to test the bits apart.
bool repeats(const std::vector<std::uint64_t>& distinct, const std::vector<std::uint64_t>& values) {
  return distinct.size() >= 2 && distinct.size() * 3 <= values.size();
}

}  // namespace

bool reads_as_flags(const record_view& records, const number_span& at) {
  const std::vector<std::uint64_t> values = values_of(records, at);
  const std::vector<std::uint64_t> distinct = sorted_distinct(values);
  return repeats(distinct, values) && distinct.size() <= 64 && bits_independent(distinct, values);
}

field_role role_of(const record_view& records, const field& f) {
  if (!is_unsigned_integer(f.type) && !is_signed_integer(f.type)) return f.role;
  if (f.role != field_role::none) return f.role;
  const number_span at{f.start, f.size, is_big_endian(f.type)};
  if (steps_evenly(records, at)) return field_role::counter;
  if (reads_as_flags(records, at)) return field_role::flags;
  const std::vector<std::uint64_t> values = values_of(records, at);
  const std::vector<std::uint64_t> distinct = sorted_distinct(values);
  // Few values, each met twice on average or more: a code. Flags must
  // repeat more to show that their bits are independent.
  if (distinct.size() >= 2 && distinct.size() * 2 <= values.size() && distinct.size() <= 16)
    return field_role::enumeration;
  return field_role::none;
}

}  // namespace recpeek
