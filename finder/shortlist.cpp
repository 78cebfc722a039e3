/*
 * Picks promising lags from the scanned rates. Short lags are always in; others qualify by their
 * own rate or by the mean rate of their multiples. Both scores count deviations above chance, and
 * keep_best adds the top of each to one shared list.
 */
#include "finder/shortlist.h"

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

void keep_best(std::vector<scored>& by_score, std::size_t keep, std::vector<std::size_t>& lags) {
  keep = std::min(keep, by_score.size());
  std::partial_sort(by_score.begin(), by_score.begin() + static_cast<std::ptrdiff_t>(keep),
                    by_score.end(),
                    [](const scored& a, const scored& b) { return a.first > b.first; });
  for (std::size_t i = 0; i < keep; ++i) {
    // The two scores cover overlapping lags, so one may be listed already. It is skipped without a
    // replacement, so fewer than keep may be added.
    if (std::find(lags.begin(), lags.end(), by_score[i].second) == lags.end()) {
      lags.push_back(by_score[i].second);
    }
  }
}

}  // namespace

std::vector<std::size_t> shortlist_lags(const lag_profile& profile, const chance_levels& chance) {
  const std::size_t max_lag = profile.rates.size() - 1;
  std::vector<std::size_t> lags;
  for (std::size_t lag = 1; lag <= std::min(always_measured, max_lag); ++lag) lags.push_back(lag);
  std::vector<scored> next;
  std::vector<scored> far;
  for (std::size_t lag = always_measured + 1; lag <= max_lag; ++lag) {
    const lag_rates& r = profile.rates[lag];
    next.emplace_back(std::max((r.equal - chance.equal.level) / chance.equal.spread,
                               (r.close - chance.close.level) / chance.close.spread),
                      lag);
  }
  for (std::size_t lag = 2; lag <= max_lag; ++lag) {
    // The first multiple at or beyond local_reach: for lag 100 that is 3, so the rates at 300, 400
    // and so on are averaged.
    const std::size_t first = std::max<std::size_t>(1, (local_reach + lag - 1) / lag);
    double sum = 0;
    std::size_t terms = 0;
    for (std::size_t k = first; k * lag <= max_lag && terms < far_terms; ++k, ++terms) {
      sum += profile.rates[k * lag].equal;
    }
    if (terms == 0) continue;
    // If the rates vary independently, a mean of 16 scatters a quarter as much as one, so modest
    // agreement repeated at many multiples can still score high.
    const double spread = chance.equal.spread / std::sqrt(static_cast<double>(terms));
    far.emplace_back((sum / static_cast<double>(terms) - chance.equal.level) / spread, lag);
  }
  keep_best(next, best_next, lags);
  keep_best(far, best_far, lags);
  return lags;
}

}  // namespace recpeek
