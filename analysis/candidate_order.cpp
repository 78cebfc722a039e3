#include "analysis/candidate_order.h"

#include <algorithm>
#include <map>

namespace recpeek {

namespace {

constexpr double significance_needed = 8.0;
constexpr double strength_needed = 0.005;
// A reading must beat both neighbours by this share of itself, or, where
// neighbours already agree nearly everywhere (a smooth picture one row on),
// by this share of what they still leave apart. Lag 1 has a neighbour on
// one side only, and bytes alike their neighbours fall off slowly from it
// in any data: it needs the share of itself.
constexpr double peak_margin = 0.1;
constexpr double exact_repeat = 0.95;
// A divisor whose values follow the next record's with this share of a
// lag's strength makes that lag a repeat of its records.
constexpr double waveform_share = 0.2;
// Values are close rather than equal when closeness agrees this many times
// more than equality.
constexpr double values_over_equal = 3.0;
// A divisor with this share of a multiple's strength explains it.
constexpr double divisor_share = 0.7;
// A longer, unrelated lag with this share of the best's strength goes
// first.
constexpr double longer_share = 0.8;
constexpr std::size_t neighbour_floor = 16;
// A multiple whose columns lose more than this share of their agreement
// when folded onto a divisor holds fields of its own: the divisor is part
// of its records, not the record.
constexpr double own_structure = 0.5;

std::size_t diagonal_reach(std::size_t lag) {
  return std::max<std::size_t>(2, lag / 50);
}

bool near_listed(std::size_t lag, const std::vector<ranked_lag>& listed) {
  return std::any_of(listed.begin(), listed.end(), [&](const ranked_lag& other) {
    const std::size_t gap = lag > other.lag ? lag - other.lag : other.lag - lag;
    return gap != 0 && gap <= diagonal_reach(other.lag) && other.lag >= neighbour_floor &&
           lag >= neighbour_floor;
  });
}

// A lag a few bytes from a multiple of a longer record (two rows of a
// picture less a pixel) reads that record's diagonal.
bool near_multiple(std::size_t lag, std::size_t record) {
  if (record < neighbour_floor || lag < record) return false;
  const std::size_t past = lag % record;
  return std::min(past, record - past) <= diagonal_reach(record);
}

class scorer {
 public:
  scorer(const evidence_source& evidence, std::size_t max_lag)
      : evidence_(evidence), max_lag_(max_lag) {}

  // The lag's best reading that is significant and a peak; strength 0 when
  // there is none.
  const ranked_lag& operator()(std::size_t lag) {
    const auto found = scored_.find(lag);
    if (found != scored_.end()) return found->second;
    return scored_.emplace(lag, best_reading(lag, all_kinds)).first->second;
  }

  bool significant(std::size_t lag) { return (*this)(lag).reading.strength > 0; }

  // One reading of the lag, when it is significant (peak or not).
  kind_reading reading(std::size_t lag, agreement_kind kind) {
    const kind_reading& r =
        evidence_(lag, kind == agreement_kind::column).readings[static_cast<std::size_t>(kind)];
    return r.significance >= significance_needed && r.strength >= strength_needed ? r
                                                                                  : kind_reading{};
  }
  double strength(std::size_t lag) { return (*this)(lag).reading.strength; }

  // The lag's significant reading of one kind when it stands above the
  // same reading one byte either side by half what a peak needs; strength
  // 0 otherwise.
  kind_reading rise(std::size_t lag, agreement_kind kind) {
    const kind_reading r = reading(lag, kind);
    if (r.strength <= 0 || lag < 2 || lag >= max_lag_) return {};
    const bool columns = kind == agreement_kind::column;
    const auto k = static_cast<std::size_t>(kind);
    const double beside = std::max(evidence_(lag - 1, columns).readings[k].strength,
                                   evidence_(lag + 1, columns).readings[k].strength);
    const double room = std::min(r.strength, 1.0 - beside);
    return r.strength - beside >= 0.5 * peak_margin * room ? r : kind_reading{};
  }

  // Counts the lag by a reading that is no peak: it explains a multiple.
  void admit(std::size_t lag, agreement_kind kind, const kind_reading& r) {
    ranked_lag& entry = scored_[lag];
    entry.lag = lag;
    entry.kind = kind;
    entry.reading = r;
  }

  // How much the values of a record are like those of the next, by
  // closeness: what samples of a waveform and pixels of a picture show.
  // Zero when bytes are mostly equal rather than close, or when the lag's
  // columns hold values of their own: that is text and fields.
  double value_strength(std::size_t lag) {
    const auto found = value_scored_.find(lag);
    if (found != value_scored_.end()) return found->second;
    const lag_evidence& here = evidence_(lag, true);
    const double equal = here.readings[static_cast<std::size_t>(agreement_kind::equal)].strength;
    const double columns = here.readings[static_cast<std::size_t>(agreement_kind::column)].strength;
    double strength = best_reading(lag, value_kinds).reading.strength;
    if (strength < values_over_equal * equal || columns > 0.5 * strength) strength = 0;
    value_scored_.emplace(lag, strength);
    return strength;
  }

 private:
  static constexpr unsigned all_kinds = (1u << agreement_kinds) - 1;
  static constexpr unsigned value_kinds = (1u << static_cast<unsigned>(agreement_kind::close)) |
                                          (1u << static_cast<unsigned>(agreement_kind::near));

  ranked_lag best_reading(std::size_t lag, unsigned kinds) {
    ranked_lag best;
    best.lag = lag;
    const bool with_columns = (kinds >> static_cast<unsigned>(agreement_kind::column)) & 1u;
    const lag_evidence& here = evidence_(lag, with_columns);
    for (std::size_t k = 0; k < agreement_kinds; ++k) {
      if (((kinds >> k) & 1u) == 0) continue;
      const kind_reading& r = here.readings[k];
      if (r.significance < significance_needed || r.strength < strength_needed) continue;
      if (r.strength <= best.reading.strength) continue;
      const bool columns = k == static_cast<std::size_t>(agreement_kind::column);
      const double left = lag > 1 ? evidence_(lag - 1, columns).readings[k].strength : 0.0;
      const double right = lag < max_lag_ ? evidence_(lag + 1, columns).readings[k].strength : 0.0;
      const double beside = std::max(left, right);
      const double room = lag > 1 ? std::min(r.strength, 1.0 - beside) : r.strength;
      if (r.strength - beside < peak_margin * room) continue;
      best.kind = static_cast<agreement_kind>(k);
      best.reading = r;
    }
    return best;
  }

  const evidence_source& evidence_;
  std::size_t max_lag_;
  std::map<std::size_t, ranked_lag> scored_;
  std::map<std::size_t, double> value_scored_;
};

// The record of a lag at which content repeats (a waveform's period, a
// pattern's): the divisor of two bytes or more whose values are most like
// the next record's, or a divisor of that one which explains it; or the
// lag itself when no divisor is like that. The columns of a divisor count
// for nothing here: they are only the repeating lag's own columns folded
// together.
std::size_t record_of_repeat(std::size_t lag, scorer& score);

// The smallest significant divisor (one byte aside) that carries most of
// the lag's strength and of its column structure, or the lag itself. Where
// content repeats exactly, every multiple of its period holds columns of
// its own, and folding tells nothing: there strength alone decides.
std::size_t explaining_divisor(std::size_t lag, scorer& score, const fold_source& fold,
                               const std::vector<ranked_lag>& listed, bool repeating) {
  const auto folds_onto = [&](std::size_t d) { return repeating || fold(lag, d) < own_structure; };
  // A record already listed that explains the lag leaves nothing to place;
  // found first, it spares folding the lag onto every divisor.
  if (!repeating) {
    std::vector<std::size_t> placed;
    for (const ranked_lag& r : listed) {
      if (r.lag < lag && lag % r.lag == 0) placed.push_back(r.lag);
    }
    std::sort(placed.begin(), placed.end());
    for (std::size_t q : placed) {
      if (folds_onto(q)) return q;
    }
  }
  const ranked_lag& multiple = score(lag);
  for (std::size_t d = 2; d * 2 <= lag; ++d) {
    if (lag % d != 0 || !score.significant(d)) continue;
    // The divisor's own best reading, or its reading of the kind the
    // multiple stands on: a run of like lags beside the divisor may keep
    // that reading from being a peak, but it is the same agreement.
    const double same_kind = score.reading(d, multiple.kind).strength;
    if (std::max(score.strength(d), same_kind) >= divisor_share * multiple.reading.strength &&
        folds_onto(d))
      return d;
  }
  // A divisor that is no clear peak (text agrees with itself at every short
  // lag nearly alike) is still the record when it rises above its
  // neighbours by half as much, agrees more than the multiple and the
  // multiple folds onto it: the multiple is then only runs of it.
  for (std::size_t d = 2; !repeating && d * 2 <= lag; ++d) {
    if (lag % d != 0 || score.significant(d)) continue;
    const kind_reading r = score.rise(d, multiple.kind);
    if (r.strength > multiple.reading.strength && folds_onto(d)) {
      score.admit(d, multiple.kind, r);
      return d;
    }
  }
  return lag;
}

std::size_t record_of_repeat(std::size_t lag, scorer& score) {
  // The divisor of two bytes or more whose values are most like the next
  // record's.
  std::size_t frame = lag;
  double frame_strength = 0;
  for (std::size_t d = 2; d * 2 <= lag; ++d) {
    if (lag % d == 0 && score.value_strength(d) > frame_strength) {
      frame = d;
      frame_strength = score.value_strength(d);
    }
  }
  if (frame == lag) return lag;
  const bool repeats = score.strength(lag) >= exact_repeat;
  if (!repeats && frame_strength < waveform_share * score.strength(lag)) return lag;
  // Other divisors, no multiples of the frame, that hold more structure
  // of their own make it a record with fields, not a waveform.
  for (std::size_t d = 2; d * 2 <= lag; ++d) {
    if (lag % d == 0 && d % frame != 0 && score.strength(d) > frame_strength / divisor_share) {
      return lag;
    }
  }
  for (std::size_t d = 2; d < frame; ++d) {
    if (frame % d == 0 && score.value_strength(d) >= divisor_share * frame_strength) return d;
  }
  return frame;
}

}  // namespace

std::vector<ranked_lag> order_candidates(const std::vector<std::size_t>& candidates,
                                         const evidence_source& evidence, const fold_source& fold,
                                         std::size_t max_lag, std::size_t count) {
  scorer score(evidence, max_lag);
  std::vector<std::size_t> peaks;
  for (std::size_t lag : candidates) {
    if (lag == 0 || lag > max_lag) continue;
    if (std::find(peaks.begin(), peaks.end(), lag) != peaks.end()) continue;
    if (score.significant(lag)) peaks.push_back(lag);
  }
  std::stable_sort(peaks.begin(), peaks.end(), [&](std::size_t a, std::size_t b) {
    return score.strength(a) > score.strength(b);
  });
  std::vector<ranked_lag> listed;
  const auto list = [&](std::size_t lag) {
    const bool there = std::any_of(listed.begin(), listed.end(),
                                   [&](const ranked_lag& r) { return r.lag == lag; });
    if (there || near_listed(lag, listed)) return;
    listed.push_back(score(lag));
  };
  if (peaks.empty()) return listed;
  bool repeat_decided = false;
  const std::size_t record = record_of_repeat(peaks[0], score);
  if (record != peaks[0]) {
    list(record);
    repeat_decided = true;
  }
  std::vector<std::size_t> runs_of_listed;
  for (std::size_t lag : peaks) {
    const std::size_t divisor = explaining_divisor(lag, score, fold, listed, repeat_decided);
    const bool placed = std::any_of(listed.begin(), listed.end(),
                                    [&](const ranked_lag& r) { return r.lag == divisor; });
    if (!repeat_decided && divisor != lag && placed) runs_of_listed.push_back(lag);
    list(divisor);
    list(lag);
  }
  if (!repeat_decided && listed.size() > 1) {
    const ranked_lag best = listed[0];
    for (std::size_t i = 1; i < std::min<std::size_t>(listed.size(), 3); ++i) {
      const ranked_lag other = listed[i];
      // A multiple goes first only when it holds fields the best does not.
      const bool unrelated = other.lag % best.lag != 0 && !near_multiple(other.lag, best.lag);
      const bool longer_first =
          unrelated ? other.reading.strength >= longer_share * best.reading.strength
                    : other.reading.strength >= divisor_share * best.reading.strength &&
                          fold(other.lag, best.lag) >= own_structure;
      if (other.lag > best.lag && longer_first) {
        listed.erase(listed.begin() + static_cast<std::ptrdiff_t>(i));
        listed.insert(listed.begin(), other);
        break;
      }
    }
  }
  // A multiple that folds onto a record already listed is only runs of it:
  // it is tried after the lags that may hold records of their own.
  if (!listed.empty()) {
    std::stable_partition(listed.begin() + 1, listed.end(), [&](const ranked_lag& r) {
      return std::find(runs_of_listed.begin(), runs_of_listed.end(), r.lag) == runs_of_listed.end();
    });
  }
  const auto single =
      std::find_if(listed.begin(), listed.end(), [](const ranked_lag& r) { return r.lag == 1; });
  if (single != listed.end() && !(repeat_decided && single == listed.begin())) {
    const ranked_lag one = *single;
    listed.erase(single);
    listed.push_back(one);
  }
  if (listed.size() > count) listed.resize(count);
  return listed;
}

}  // namespace recpeek
