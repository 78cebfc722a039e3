/*
 * Turns raw bytes into ranked record lengths in narrowing stages. A scan gives agreement rates for
 * lags up to a third of the data, and those same rates set the chance levels. Lags that stand out
 * are measured on all the data through evidence_memo, which order_candidates also queries for
 * further lags. What remains gets a confidence from its strength and significance, and a start
 * offset.
 */
#include "finder/rank.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "finder/candidate_order.h"
#include "finder/lag_evidence.h"
#include "finder/lag_scan.h"
#include "finder/record_start.h"

namespace recpeek {

namespace {

// Fewer bytes than this cannot show even a two-byte record beyond doubt.
constexpr std::size_t fewest_bytes = 16;
// Below this, finding nothing says more about the size than the data.
constexpr std::size_t small_data = 192;
// Lags short enough to be samples or pixels are always looked at closely:
// their agreement is often modest but they matter most.
constexpr std::size_t always_measured = 16;
// How many of the best-looking longer lags are measured on all the data.
constexpr std::size_t shortlist = 48;

bool all_one_value(std::span<const unsigned char> data) {
  return std::all_of(data.begin(), data.end(), [&](unsigned char b) { return b == data[0]; });
}

// Measures a lag the first time it is asked for and keeps the answer. The slots are allocated up
// front and never resized, so returned references stay valid as long as the memo does. Lags above
// max_lag have no slot and must not be asked for.
class evidence_memo {
 public:
  evidence_memo(std::span<const unsigned char> data, const chance_levels& chance,
                std::size_t max_lag)
      : data_(data), chance_(chance), measured_(max_lag + 1) {}

  const lag_evidence& operator()(std::size_t lag) {
    auto& slot = measured_[lag];
    if (!slot) slot = measure_lag(data_, lag, chance_);
    return *slot;
  }

 private:
  std::span<const unsigned char> data_;
  chance_levels chance_;
  std::vector<std::optional<lag_evidence>> measured_;
};

std::vector<std::size_t> lags_worth_measuring(const lag_profile& profile,
                                              const chance_levels& chance) {
  const std::size_t max_lag = profile.rates.size() - 1;
  std::vector<std::pair<double, std::size_t>> by_score;
  for (std::size_t lag = always_measured + 1; lag <= max_lag; ++lag) {
    const lag_rates& r = profile.rates[lag];
    // Counted in spreads above chance, so that equality and closeness, which have different chance
    // levels, can be compared: a rate of 0.10 against a level of 0.04 and a spread of 0.01 scores
    // 6.
    const double score = std::max((r.equal - chance.equal.level) / chance.equal.spread,
                                  (r.close - chance.close.level) / chance.close.spread);
    by_score.emplace_back(score, lag);
  }
  const std::size_t keep = std::min(shortlist, by_score.size());
  std::partial_sort(by_score.begin(), by_score.begin() + static_cast<std::ptrdiff_t>(keep),
                    by_score.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<std::size_t> lags;
  // Lag 1 is left out here because rank_record_lengths tries it only as a last resort. With 16
  // bytes max_lag is 5, so the list is just 2 to 5.
  for (std::size_t lag = 2; lag <= std::min(always_measured, max_lag); ++lag) lags.push_back(lag);
  for (std::size_t i = 0; i < keep; ++i) lags.push_back(by_score[i].second);
  return lags;
}

// 0 at the significance needed, approaching 1 when agreement is far beyond
// anything chance gives.
double sureness(const lag_evidence& evidence) {
  // A significance of 16 gives 1 - exp(-1), about 0.63; at 8 or below the result is 0.
  return std::clamp(1.0 - std::exp(-(evidence.significance - 8.0) / 8.0), 0.0, 1.0);
}

// Expects the entries in their final order, since the first is scored by its lead over the others
// and the rest by their share of its strength. With strengths 0.8 and 0.6 and full sureness, the
// lead is 0.25, so the first gets 0.625 and the second 0.5 * 0.75 = 0.375.
std::vector<double> confidences(const std::vector<const lag_evidence*>& listed) {
  std::vector<double> result;
  if (listed.empty()) return result;
  const double best = listed[0]->strength;
  double runner_up = 0;
  for (std::size_t i = 1; i < listed.size(); ++i)
    runner_up = std::max(runner_up, listed[i]->strength);
  // The first entry need not be the strongest, as a divisor may be listed before its multiple; the
  // clamp then makes the lead 0 rather than negative.
  const double lead = best > 0 ? std::clamp(1.0 - runner_up / best, 0.0, 1.0) : 0.0;
  result.push_back(sureness(*listed[0]) * (0.5 + 0.5 * lead));
  for (std::size_t i = 1; i < listed.size(); ++i) {
    const double share = best > 0 ? std::min(1.0, listed[i]->strength / best) : 0.0;
    // Capping at the previous value keeps confidences from rising down the list, even where a
    // later entry is stronger or surer.
    result.push_back(std::min(result.back(), sureness(*listed[i]) * 0.5 * share));
  }
  return result;
}

}  // namespace

length_ranking rank_record_lengths(std::span<const unsigned char> data, std::size_t count) {
  length_ranking ranking;
  if (data.size() < 2) {
    ranking.verdict = ranking_verdict::too_little;
    return ranking;
  }
  // Comes before the size check, so ten equal bytes are reported as one value and not as too
  // little data.
  if (all_one_value(data)) {
    ranking.verdict = ranking_verdict::one_value;
    return ranking;
  }
  if (data.size() < fewest_bytes) {
    ranking.verdict = ranking_verdict::too_little;
    return ranking;
  }
  // A third leaves room for at least three whole records of any length considered.
  const std::size_t max_lag = data.size() / 3;
  const lag_profile profile = scan_lags(data, max_lag);
  std::vector<double> equal_rates;
  std::vector<double> close_rates;
  for (std::size_t lag = 1; lag <= max_lag; ++lag) {
    equal_rates.push_back(profile.rates[lag].equal);
    close_rates.push_back(profile.rates[lag].close);
  }
  chance_levels chance;
  chance.samples = profile.fewest_samples;
  chance.equal = chance_of(equal_rates, chance.samples);
  chance.close = chance_of(close_rates, chance.samples);

  evidence_memo evidence(data, chance, max_lag);
  std::vector<lag_evidence> candidates;
  for (std::size_t lag : lags_worth_measuring(profile, chance)) candidates.push_back(evidence(lag));
  const evidence_source source = [&](std::size_t lag) -> const lag_evidence& {
    return evidence(lag);
  };
  // At least one is asked for, because an empty order is taken below to mean that nothing was
  // found.
  std::vector<std::size_t> order =
      order_candidates(candidates, source, std::max<std::size_t>(count, 1));
  // A one-byte record (8-bit samples, grey pixels) is reported only when
  // nothing longer is there.
  if (order.empty() && is_significant(evidence(1))) order.push_back(1);
  if (order.empty()) {
    ranking.verdict =
        data.size() < small_data ? ranking_verdict::too_little : ranking_verdict::no_structure;
    return ranking;
  }
  ranking.verdict = ranking_verdict::found;
  order.resize(std::min(order.size(), count));
  std::vector<const lag_evidence*> listed;
  // The pointers refer to the memo's own slots, so further lookups do not disturb them.
  for (std::size_t lag : order) listed.push_back(&evidence(lag));
  const std::vector<double> confidence = confidences(listed);
  for (std::size_t i = 0; i < listed.size(); ++i) {
    const lag_evidence& e = *listed[i];
    // The start search needs the chance level of the same kind of agreement that the lag was
    // judged by.
    const double level = e.by_closeness ? chance.close.level : chance.equal.level;
    const std::size_t offset = find_record_start(data, e.lag, {e.by_closeness, level});
    ranking.candidates.push_back(
        {static_cast<int>(e.lag), static_cast<int>(offset), confidence[i]});
  }
  return ranking;
}

}  // namespace recpeek
