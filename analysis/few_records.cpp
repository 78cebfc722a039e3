#include "analysis/few_records.h"

#include "analysis/lag_counts.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace recpeek {

namespace {

// How surprising `equal` agreements of `pairs` are where each pair agrees
// with probability `chance`, in bits: the Chernoff bound on the binomial
// tail, never above the exact tail's surprise: the test errs towards chance.
double surprise_bits(std::size_t equal, std::size_t pairs, double chance) {
  const double n = static_cast<double>(pairs);
  const double q = static_cast<double>(equal) / n;
  if (q <= chance) return 0;
  double divergence = q * std::log(q / chance);
  if (q < 1) divergence += (1 - q) * std::log((1 - q) / (1 - chance));
  return n * divergence / std::log(2.0);
}

}  // namespace

std::size_t few_records_length(std::span<const unsigned char> data, std::size_t fewest_records,
                               double luck_bits, std::size_t longest_data) {
  const std::size_t n = data.size();
  if (n < 4 || n > longest_data || fewest_records == 0) return 0;
  const std::size_t longest = n / 2;
  const std::size_t shortest = std::max<std::size_t>(2, n / fewest_records + 1);
  if (shortest > longest) return 0;
  std::vector<std::size_t> equal(longest + 1, 0);
  std::vector<double> rates;
  rates.reserve(longest);
  for (std::size_t lag = 1; lag <= longest; ++lag) {
    const std::size_t same = count_lag(data, lag, 0, n - lag, false).equal;
    equal[lag] = same;
    rates.push_back(static_cast<double>(same) / static_cast<double>(n - lag));
  }
  const auto middle = rates.begin() + static_cast<std::ptrdiff_t>(rates.size() / 2);
  std::nth_element(rates.begin(), middle, rates.end());
  // A lag that never agrees would make any agreement infinitely surprising:
  // one agreement in the data is the least chance gives.
  const double chance = std::max(*middle, 1.0 / static_cast<double>(n));
  if (chance >= 1) return 0;
  const double needed = luck_bits + std::log2(static_cast<double>(longest - shortest + 1));
  const auto bits_at = [&](std::size_t lag) { return surprise_bits(equal[lag], n - lag, chance); };
  const auto rate_at = [&](std::size_t lag) {
    return static_cast<double>(equal[lag]) / static_cast<double>(n - lag);
  };
  std::size_t found = 0;
  double best = needed;
  for (std::size_t lag = shortest; lag <= longest; ++lag) {
    if (bits_at(lag) >= best) {
      best = bits_at(lag);
      found = lag;
    }
  }
  // A part of the length that agrees beyond chance and at least as often
  // says the data has shorter records, which the codes judged and did not
  // confirm: the long lag is then content repeating over them, not a record.
  // (The fields of an entry agree beyond chance too, aligned zeros, but less
  // often than whole entries do.)
  for (std::size_t part = 2; found && 2 * part <= found; ++part)
    if (found % part == 0 && bits_at(part) >= needed && rate_at(part) >= rate_at(found)) return 0;
  return found;
}

}  // namespace recpeek
