#include "finder/lag_evidence.h"

#include <algorithm>
#include <cmath>

#include "finder/lag_counts.h"

namespace recpeek {

namespace {

struct judged {
  double strength = 0;
  double significance = 0;
};

judged judge(double rate, const chance_level& chance, std::size_t sampled, std::size_t pairs) {
  const double level = std::clamp(chance.level, 0.0, 1.0 - 1e-9);
  const double n = static_cast<double>(pairs);
  const double binomial = std::sqrt(std::max(level * (1 - level), 1.0 / n) / n);
  // The lag-to-lag spread was seen on the smaller sample; scaled to all the
  // data it is the same sampling noise, unless the data wanders more than
  // that, which the binomial floor cannot know about.
  const double scaled = chance.spread * std::sqrt(static_cast<double>(sampled) / n);
  return {(rate - level) / (1 - level), (rate - level) / std::max(binomial, scaled)};
}

}  // namespace

lag_evidence measure_lag(std::span<const unsigned char> data, std::size_t lag,
                         const chance_levels& chance) {
  lag_evidence evidence;
  evidence.lag = lag;
  if (lag == 0 || lag >= data.size()) return evidence;
  const std::size_t pairs = data.size() - lag;
  const lag_counts counts = count_lag(data, lag, 0, pairs);
  const double n = static_cast<double>(pairs);
  const judged equal =
      judge(static_cast<double>(counts.equal) / n, chance.equal, chance.samples, pairs);
  const judged close =
      judge(static_cast<double>(counts.close) / n, chance.close, chance.samples, pairs);
  const bool by_closeness = close.strength > equal.strength;
  const judged& best = by_closeness ? close : equal;
  evidence.strength = std::max(0.0, best.strength);
  evidence.significance = best.significance;
  evidence.by_closeness = by_closeness;
  return evidence;
}

}  // namespace recpeek
