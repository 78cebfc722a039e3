#include "analysis/shortlist.h"

#include <algorithm>
#include <cmath>

namespace recpeek {

namespace {

constexpr std::size_t always_measured = 32;
constexpr std::size_t best_next = 16;
constexpr std::size_t best_far = 16;
// Beyond this many bytes, neighbouring bytes of text or samples are no
// longer alike.
constexpr std::size_t local_reach = 256;
constexpr std::size_t far_terms = 16;

using scored = std::pair<double, std::size_t>;

// Neighbouring lags agree alike (they compare nearly the same bytes), so
// the best of each cluster is kept and the others make room.
bool near_kept(std::size_t lag, const std::vector<std::size_t>& lags) {
  const std::size_t reach = std::max<std::size_t>(2, lag / 100);
  return std::any_of(lags.begin(), lags.end(), [&](std::size_t kept) {
    return (lag > kept ? lag - kept : kept - lag) <= reach;
  });
}

void keep_best(std::vector<scored>& by_score, std::size_t keep, std::vector<std::size_t>& lags) {
  // Clusters are a few lags wide: the best few hundred hold the best of
  // every cluster that can be kept.
  const std::size_t looked_at = std::min(by_score.size(), 64 * keep);
  const auto better = [](const scored& a, const scored& b) { return a.first > b.first; };
  if (looked_at < by_score.size()) {
    std::nth_element(by_score.begin(), by_score.begin() + static_cast<std::ptrdiff_t>(looked_at),
                     by_score.end(), better);
    by_score.resize(looked_at);
  }
  std::sort(by_score.begin(), by_score.end(), better);
  std::vector<std::size_t> kept;
  for (const scored& s : by_score) {
    if (kept.size() >= keep) break;
    if (near_kept(s.second, kept)) continue;
    kept.push_back(s.second);
    if (std::find(lags.begin(), lags.end(), s.second) == lags.end()) lags.push_back(s.second);
  }
}

// Chance levels for the lags of one sample size.
chance_levels group_chance(const lag_profile& profile, std::size_t first, std::size_t last,
                           const chance_levels& overall) {
  std::vector<double> equal;
  std::vector<double> close;
  for (std::size_t lag = first; lag <= last; ++lag) {
    equal.push_back(profile.rates[lag].equal);
    close.push_back(profile.rates[lag].close);
  }
  chance_levels group = overall;
  if (equal.size() >= 16) {
    group.equal = chance_of(equal, profile.fewest_samples);
    group.close = chance_of(close, profile.fewest_samples);
  }
  return group;
}

}  // namespace

std::vector<std::size_t> shortlist_lags(const lag_profile& profile, const chance_levels& chance) {
  const std::size_t max_lag = profile.rates.size() - 1;
  std::vector<std::size_t> lags;
  for (std::size_t lag = 1; lag <= std::min(always_measured, max_lag); ++lag) lags.push_back(lag);
  const std::size_t split = std::min(profile.short_lag_limit, max_lag);
  const chance_levels short_chance = group_chance(profile, 1, split, chance);
  const chance_levels long_chance = group_chance(profile, split + 1, max_lag, chance);
  const auto chance_for = [&](std::size_t lag) -> const chance_levels& {
    return lag <= split ? short_chance : long_chance;
  };
  // The short and the long lags are judged on samples of different sizes
  // against chance levels of their own: their scores do not compare, and
  // each keeps its own best, half the lags kept (a picture's row would
  // otherwise give way to lags reaching from its palette into its pixels).
  std::vector<scored> next;
  std::vector<scored> next_long;
  std::vector<scored> far;
  for (std::size_t lag = always_measured + 1; lag <= max_lag; ++lag) {
    const lag_rates& r = profile.rates[lag];
    const chance_levels& c = chance_for(lag);
    (lag <= split ? next : next_long)
        .emplace_back(std::max((r.equal - c.equal.level) / c.equal.spread,
                               (r.close - c.close.level) / c.close.spread),
                      lag);
  }
  // A lag with a single multiple in reach is only its own next record, which
  // the other list judges.
  for (std::size_t lag = 2; 2 * lag <= max_lag; ++lag) {
    const std::size_t first = std::max<std::size_t>(1, (local_reach + lag - 1) / lag);
    if ((first + 1) * lag > max_lag) continue;
    double sum = 0;
    double spread = 0;
    std::size_t terms = 0;
    for (std::size_t k = first; k * lag <= max_lag && terms < far_terms; ++k, ++terms) {
      const chance_levels& c = chance_for(k * lag);
      sum += (profile.rates[k * lag].equal - c.equal.level) / c.equal.spread;
    }
    if (terms == 0) continue;
    spread = std::sqrt(static_cast<double>(terms));
    far.emplace_back(sum / spread, lag);
  }
  keep_best(next, best_next / 2, lags);
  keep_best(next_long, best_next / 2, lags);
  keep_best(far, best_far, lags);
  return lags;
}

}  // namespace recpeek
