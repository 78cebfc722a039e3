#include "analysis/lag_evidence.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/column_collision.h"
#include "analysis/lag_counts.h"

namespace recpeek {

namespace {

// Positions compared per lag: enough for rates good to a few parts in a
// thousand, few enough to measure a hundred lags in well under a
// millisecond.
constexpr std::size_t sampled_positions = 8192;
constexpr std::size_t sample_windows = 4;
constexpr std::size_t nearness_lags = 24;
constexpr std::size_t first_column_sample = 3072;
constexpr std::size_t column_sample = 12288;
constexpr double hint_of_columns = 3.0;

struct judged {
  double strength = 0;
  double significance = 0;
};

judged judge(double rate, const chance_level& chance, std::size_t judged_on, std::size_t pairs) {
  const double level = std::clamp(chance.level, 0.0, 1.0 - 1e-9);
  const double n = static_cast<double>(std::max<std::size_t>(pairs, 1));
  const double binomial = std::sqrt(std::max(level * (1 - level), 1.0 / n) / n);
  // The lag-to-lag spread was seen on another sample size; scaled to this
  // one it is the same sampling noise, unless the data wanders more than
  // that, which the binomial floor cannot know about.
  const double scaled = chance.spread * std::sqrt(static_cast<double>(judged_on) / n);
  return {(rate - level) / (1 - level), (rate - level) / std::max(binomial, scaled)};
}

// Counts over up to sampled_positions positions in windows spread evenly
// over those the lag can use.
lag_counts sample_lag(std::span<const unsigned char> data, std::size_t lag, std::size_t& pairs) {
  const std::size_t usable = data.size() - lag;
  if (usable <= sampled_positions) {
    pairs = usable;
    return count_lag(data, lag, 0, usable);
  }
  const std::size_t width = sampled_positions / sample_windows;
  const std::size_t step = (usable - width) / (sample_windows - 1);
  lag_counts total;
  for (std::size_t w = 0; w < sample_windows; ++w) {
    const lag_counts part = count_lag(data, lag, w * step, w * step + width);
    total.equal += part.equal;
    total.close += part.close;
    total.distance += part.distance;
  }
  pairs = width * sample_windows;
  return total;
}

double nearness_of(const lag_counts& counts, std::size_t pairs) {
  return 1.0 - static_cast<double>(counts.distance) / (128.0 * static_cast<double>(pairs));
}

}  // namespace

chance_level chance_nearness(std::span<const unsigned char> data, std::size_t max_lag) {
  std::vector<double> nearness;
  std::size_t fewest = data.size();
  const std::size_t first = std::max<std::size_t>(max_lag / 2, 1);
  for (std::size_t i = 0; i < nearness_lags; ++i) {
    // Lags from half the largest to the largest, at an odd stride so that
    // they are not all multiples of one short period.
    const std::size_t lag = first + (i * 2 + 1) * (max_lag - first) / (2 * nearness_lags) + (i % 2);
    if (lag == 0 || lag >= data.size()) continue;
    std::size_t pairs = 0;
    const lag_counts counts = sample_lag(data, lag, pairs);
    fewest = std::min(fewest, pairs);
    nearness.push_back(nearness_of(counts, pairs));
  }
  return chance_of(nearness, fewest);
}

lag_evidence measure_lag(std::span<const unsigned char> data, std::size_t lag,
                         const chance_levels& chance) {
  lag_evidence evidence;
  evidence.lag = lag;
  if (lag == 0 || lag >= data.size()) return evidence;
  std::size_t pairs = 0;
  const lag_counts next = sample_lag(data, lag, pairs);
  const double n = static_cast<double>(pairs);
  const auto at = [&](agreement_kind kind) -> kind_reading& {
    return evidence.readings[static_cast<std::size_t>(kind)];
  };
  const auto store = [&](agreement_kind kind, judged value) {
    at(kind) = {std::max(0.0, value.strength), value.significance};
  };
  store(agreement_kind::equal,
        judge(static_cast<double>(next.equal) / n, chance.equal, chance.samples, pairs));
  store(agreement_kind::close,
        judge(static_cast<double>(next.close) / n, chance.close, chance.samples, pairs));
  store(agreement_kind::near,
        judge(nearness_of(next, pairs), chance.nearness, chance.samples, pairs));
  return evidence;
}

void measure_columns(std::span<const unsigned char> data, const chance_levels& chance,
                     lag_evidence& evidence) {
  evidence.columns_measured = true;
  if (evidence.lag == 0 || evidence.lag >= data.size()) return;
  // No lag-to-lag spread here: columns of a lag that is no record length
  // hold a fair sample of all bytes, whatever the data. A small sample
  // first: most lags show nothing, and only those that show a hint are
  // worth a closer look.
  collision_rate columns = column_collision(data, evidence.lag, first_column_sample);
  if (columns.sampled == 0) return;
  judged value = judge(columns.rate, {chance.collision, 0}, 1, columns.sampled);
  if (value.significance >= hint_of_columns) {
    columns = column_collision(data, evidence.lag, column_sample);
    value = judge(columns.rate, {chance.collision, 0}, 1, columns.sampled);
  }
  evidence.readings[static_cast<std::size_t>(agreement_kind::column)] = {
      std::max(0.0, value.strength), value.significance};
}

}  // namespace recpeek
