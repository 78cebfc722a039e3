#include "analysis/rank.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include <utility>

#include "analysis/candidate_order.h"
#include "analysis/column_collision.h"
#include "analysis/lag_counts.h"
#include "analysis/lag_evidence.h"
#include "analysis/lag_scan.h"
#include "analysis/record_start.h"
#include "analysis/shortlist.h"
#include "viewer/view_state.h"

namespace recpeek {

namespace {

// Fewer bytes than this cannot show even a two-byte record beyond doubt.
constexpr std::size_t fewest_bytes = 16;
// Below this, finding nothing says more about the size than the data.
constexpr std::size_t small_data = 192;
// Bytes looked at to tell whether a multiple holds more than its divisor.
constexpr std::size_t fold_sample = 12288;

bool all_one_value(std::span<const unsigned char> data) {
  return std::all_of(data.begin(), data.end(), [&](unsigned char b) { return b == data[0]; });
}

class evidence_memo {
 public:
  evidence_memo(std::span<const unsigned char> data, const chance_levels& chance)
      : data_(data), chance_(chance) {}

  const lag_evidence& operator()(std::size_t lag, bool with_columns) {
    auto found = measured_.find(lag);
    if (found == measured_.end())
      found = measured_.emplace(lag, measure_lag(data_, lag, chance_)).first;
    if (with_columns && !found->second.columns_measured)
      measure_columns(data_, chance_, found->second);
    return found->second;
  }

 private:
  std::span<const unsigned char> data_;
  chance_levels chance_;
  std::unordered_map<std::size_t, lag_evidence> measured_;
};

// The strictest comparison that still sees most of the agreement: exact
// bytes place a boundary best, but samples and pixels rarely repeat
// exactly.
unsigned boundary_tolerance(const lag_evidence& evidence) {
  const auto strength = [&](agreement_kind kind) {
    return evidence.readings[static_cast<std::size_t>(kind)].strength;
  };
  const double best = std::max({strength(agreement_kind::equal), strength(agreement_kind::close),
                                strength(agreement_kind::near)});
  if (strength(agreement_kind::equal) >= 0.5 * best) return 0;
  if (strength(agreement_kind::close) >= 0.5 * best) return close_distance;
  return near_distance;
}

// 0 at the significance needed, approaching 1 when agreement is far beyond
// anything chance gives.
double sureness(const kind_reading& reading) {
  return std::clamp(1.0 - std::exp(-(reading.significance - 8.0) / 8.0), 0.0, 1.0);
}

// The best is as sure as its agreement is beyond chance, less as the next
// comes near it; the others follow in order, by their share of the best.
std::vector<double> confidences(const std::vector<ranked_lag>& listed) {
  std::vector<double> result;
  if (listed.empty()) return result;
  const double best = listed[0].reading.strength;
  double runner_up = 0;
  for (std::size_t i = 1; i < listed.size(); ++i) {
    runner_up = std::max(runner_up, listed[i].reading.strength);
  }
  const double lead = best > 0 ? std::clamp(1.0 - runner_up / best, 0.0, 1.0) : 0.0;
  result.push_back(sureness(listed[0].reading) * (0.5 + 0.5 * lead));
  for (std::size_t i = 1; i < listed.size(); ++i) {
    const double share = best > 0 ? std::min(1.0, listed[i].reading.strength / best) : 0.0;
    result.push_back(std::min(result.back(), sureness(listed[i].reading) * 0.5 * share));
  }
  return result;
}

// What unrelated bytes of this data agree by.
chance_levels chance_in(std::span<const unsigned char> data, const lag_profile& profile,
                        std::size_t max_lag) {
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
  chance.nearness = chance_nearness(data, max_lag);
  chance.collision = byte_collision(data).rate;
  return chance;
}

// Data as long as the load limit is most likely the first part of a longer
// file, whose records need not end where the data does.
std::size_t place_records(std::span<const unsigned char> data, std::size_t length,
                          const lag_evidence& evidence) {
  const bool whole = data.size() < static_cast<std::size_t>(LOAD_LIMIT);
  return find_record_start(data, length, {boundary_tolerance(evidence), whole});
}

}  // namespace

std::size_t record_start_for(std::span<const unsigned char> data, std::size_t length) {
  if (length == 0 || data.size() < fewest_bytes || length > data.size() / 3) return 0;
  const std::size_t max_lag = data.size() / 3;
  const chance_levels chance = chance_in(data, scan_lags(data, max_lag), max_lag);
  return place_records(data, length, measure_lag(data, length, chance));
}

length_ranking rank_record_lengths(std::span<const unsigned char> data, std::size_t count) {
  length_ranking ranking;
  if (data.size() < 2) {
    ranking.verdict = ranking_verdict::too_little;
    return ranking;
  }
  if (all_one_value(data)) {
    ranking.verdict = ranking_verdict::one_value;
    return ranking;
  }
  if (data.size() < fewest_bytes) {
    ranking.verdict = ranking_verdict::too_little;
    return ranking;
  }
  const std::size_t max_lag = data.size() / 3;
  const lag_profile profile = scan_lags(data, max_lag);
  const chance_levels chance = chance_in(data, profile, max_lag);

  evidence_memo evidence(data, chance);
  const evidence_source source = [&](std::size_t lag, bool with_columns) -> const lag_evidence& {
    return evidence(lag, with_columns);
  };
  std::map<std::pair<std::size_t, std::size_t>, double> folded;
  const fold_source fold = [&](std::size_t length, std::size_t part) {
    const auto found = folded.find({length, part});
    if (found != folded.end()) return found->second;
    const double lost =
        share_lost_by_folding(folded_columns(data, length, part, fold_sample), chance.collision);
    folded.emplace(std::pair{length, part}, lost);
    return lost;
  };
  std::vector<ranked_lag> order = order_candidates(shortlist_lags(profile, chance), source, fold,
                                                   max_lag, std::max<std::size_t>(count, 1));
  if (order.empty()) {
    ranking.verdict =
        data.size() < small_data ? ranking_verdict::too_little : ranking_verdict::no_structure;
    return ranking;
  }
  ranking.verdict = ranking_verdict::found;
  order.resize(std::min(order.size(), count));
  const std::vector<double> confidence = confidences(order);
  for (std::size_t i = 0; i < order.size(); ++i) {
    const std::size_t lag = order[i].lag;
    // A multiple or a divisor of a length already placed reads the same
    // records behind the same header: its start is that one's.
    const auto related = std::find_if(ranking.candidates.begin(), ranking.candidates.end(),
                                      [&](const length_candidate& c) {
                                        const auto placed = static_cast<std::size_t>(c.length);
                                        return lag % placed == 0 || placed % lag == 0;
                                      });
    std::size_t offset = 0;
    if (related != ranking.candidates.end() &&
        static_cast<std::size_t>(related->offset) + lag <= data.size()) {
      offset = static_cast<std::size_t>(related->offset);
    } else {
      offset = place_records(data, lag, evidence(lag, false));
    }
    ranking.candidates.push_back({static_cast<int>(lag), static_cast<int>(offset), confidence[i]});
  }
  return ranking;
}

}  // namespace recpeek
