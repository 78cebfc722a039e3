#include "analysis/lag_scan.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "analysis/lag_counts.h"

namespace recpeek {

namespace {

constexpr std::size_t short_lag_limit = 1024;
constexpr std::size_t short_lag_samples = 4096;
constexpr std::size_t long_lag_samples = 512;
constexpr std::size_t most_rates_judged = 4096;
// Windows of this width keep the counting loop long enough to run at full
// speed.
constexpr std::size_t window_width = 512;
// Lags scanned together, a task for a worker.
constexpr std::size_t lags_per_run = 128;

// Windows spread evenly over the positions every lag can use, so that a
// header or a trailer is no more than its share of the sample.
std::vector<lag_window> sample_windows(std::size_t usable, std::size_t samples) {
  std::vector<lag_window> result;
  if (usable <= samples) {
    result.push_back({0, usable});
    return result;
  }
  const std::size_t windows = std::max<std::size_t>(samples / window_width, 2);
  const std::size_t width = samples / windows;
  const std::size_t step = (usable - width) / (windows - 1);
  for (std::size_t w = 0; w < windows; ++w) result.push_back({w * step, w * step + width});
  return result;
}

}  // namespace

lag_profile scan_lags(std::span<const unsigned char> data, std::size_t max_lag,
                      worker_pool* workers) {
  lag_profile profile;
  profile.rates.resize(max_lag + 1);
  profile.short_lag_limit = short_lag_limit;
  if (max_lag == 0 || max_lag >= data.size()) return profile;
  const std::size_t usable = data.size() - max_lag;
  const auto short_windows = sample_windows(usable, short_lag_samples);
  const auto long_windows = sample_windows(usable, long_lag_samples);
  const auto samples_in = [](const std::vector<lag_window>& windows) {
    std::size_t samples = 0;
    for (const lag_window& w : windows) samples += w.end - w.begin;
    return samples;
  };
  const std::size_t short_samples = samples_in(short_windows);
  const std::size_t long_samples = samples_in(long_windows);
  // Each lag's rates are its own: the lags are scanned in runs, any run on
  // any worker.
  const std::size_t runs = (max_lag + lags_per_run - 1) / lags_per_run;
  const auto scan_run = [&](std::size_t run, std::size_t) {
    const std::size_t end = std::min(max_lag, (run + 1) * lags_per_run);
    for (std::size_t lag = run * lags_per_run + 1; lag <= end; ++lag) {
      const bool short_lag = lag <= short_lag_limit;
      const lag_counts counts =
          count_lag_windows(data, lag, short_lag ? short_windows : long_windows);
      const auto samples = static_cast<double>(short_lag ? short_samples : long_samples);
      profile.rates[lag] = {static_cast<double>(counts.equal) / samples,
                            static_cast<double>(counts.close) / samples};
    }
  };
  run_tasks(workers, runs, scan_run);
  profile.fewest_samples =
      std::min({usable, short_samples, max_lag > short_lag_limit ? long_samples : usable});
  return profile;
}

chance_level chance_of(std::span<const double> rates, std::size_t samples) {
  if (rates.empty()) return {};
  // The quantiles need no more than a few thousand of the rates; they are
  // picked in a scrambled order, since any fixed stride through the lags
  // would step in time with some period and see only its multiples.
  std::vector<double> picked;
  if (rates.size() <= most_rates_judged) {
    picked.assign(rates.begin(), rates.end());
  } else {
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < most_rates_judged; ++i) {
      state = state * 1664525u + 1013904223u;
      picked.push_back(rates[state % rates.size()]);
    }
  }
  const auto at = [&](double share) {
    const auto nth = picked.begin() +
                     static_cast<std::ptrdiff_t>(share * static_cast<double>(picked.size() - 1));
    std::nth_element(picked.begin(), nth, picked.end());
    return *nth;
  };
  // For normal noise the 10th and 30th percentiles lie 0.757 deviations
  // apart; the 30th sits 0.524 below the middle.
  const double low = at(0.3);
  const double lower = at(0.1);
  const double spread_from_rates = (low - lower) / 0.757;
  const double level = low + 0.524 * spread_from_rates;
  const double n = static_cast<double>(std::max<std::size_t>(samples, 1));
  const double binomial = std::sqrt(std::max(level * (1 - level), 1.0 / n) / n);
  return {level, std::max(spread_from_rates, binomial)};
}

}  // namespace recpeek
