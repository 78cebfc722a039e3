// The shortlist of lags worth measuring: a lag that stands out among the
// short lags is kept however far the long lags stand out among theirs.
#include "analysis/shortlist.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace recpeek {
namespace {

constexpr std::size_t max_lag = 3000;
constexpr std::size_t short_limit = 1024;

// Rates about 0.1 with a little wander from lag to lag, raised to `rate`
// at the lags `raised` picks.
template <class Raised>
lag_profile profile_with(Raised raised, double rate) {
  lag_profile profile;
  profile.rates.resize(max_lag + 1);
  profile.fewest_samples = 4096;
  profile.short_lag_limit = short_limit;
  for (std::size_t lag = 1; lag <= max_lag; ++lag) {
    const double wander = 0.01 * static_cast<double>((lag * 7919) % 13) / 13;
    const double r = raised(lag) ? rate : 0.1 + wander;
    profile.rates[lag] = {r, r};
  }
  return profile;
}

bool listed(const std::vector<std::size_t>& lags, std::size_t lag) {
  return std::find(lags.begin(), lags.end(), lag) != lags.end();
}

TEST(Shortlist, KeepsAShortLagBesideLongLagsThatStandOutMore) {
  // Twenty long lags, each of a cluster of its own, far above the rest;
  // one short lag well above its own.
  lag_profile profile = profile_with(
      [](std::size_t lag) { return lag > short_limit + 40 && lag % 90 == 0 && lag < 2900; }, 0.9);
  profile.rates[68] = {0.3, 0.3};
  const std::vector<std::size_t> lags = shortlist_lags(profile, chance_levels{});
  EXPECT_TRUE(listed(lags, 68));
  EXPECT_TRUE(listed(lags, 1170));
}

TEST(Shortlist, KeepsEveryShortLagAndTheBestOfTheOthers) {
  lag_profile profile = profile_with([](std::size_t lag) { return lag == 500; }, 0.5);
  const std::vector<std::size_t> lags = shortlist_lags(profile, chance_levels{});
  for (std::size_t lag = 1; lag <= 32; ++lag) EXPECT_TRUE(listed(lags, lag)) << lag;
  EXPECT_TRUE(listed(lags, 500));
}

}  // namespace
}  // namespace recpeek
