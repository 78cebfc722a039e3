#include "analysis/rank.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <thread>
#include <unordered_map>
#include <utility>

#include "analysis/candidate_order.h"
#include "analysis/code_length.h"
#include "analysis/column_collision.h"
#include "analysis/few_records.h"
#include "analysis/lag_counts.h"
#include "analysis/lag_evidence.h"
#include "analysis/lag_scan.h"
#include "analysis/length_confidence.h"
#include "analysis/no_record_kind.h"
#include "analysis/record_start.h"
#include "analysis/shortlist.h"
#include "analysis/start_refinement.h"
#include "analysis/worker_pool.h"
#include "viewer/view_state.h"

namespace recpeek {

namespace {

// Fewer bytes than this cannot show even a two-byte record beyond doubt.
constexpr std::size_t fewest_bytes = 16;
// Below this, finding nothing says more about the size than the data.
constexpr std::size_t small_data = 192;
// Bytes looked at to tell whether a multiple holds more than its divisor.
constexpr std::size_t fold_sample = 12288;
// Candidates put in order before the code length judges the best one's
// relatives; more would only be listed, never change the best.
constexpr std::size_t ordered = 5;
constexpr std::size_t largest_multiple = 4;
// Divisors are tried up to this length (samples, pixels, fields) and as
// halves, thirds, ... eighths of the best; other divisors are tried when
// the scan lists them.
constexpr std::size_t smallest_parts = 32;
// A multiple of the best is tried while the data holds this many of it:
// fewer records cannot show columns of their own.
constexpr std::size_t multiple_records = 8;
// Parts and multiples of the best that no scan listed are guessed only while
// this many fit: past that they cost more time than they ever win.
constexpr std::size_t guessed_records = 16;
// Below this many bytes every coding is cheap: the multiples the scan lists
// are tried while `multiple_records` fit (a table of 56-byte entries of
// 8-byte fields, a few hundred bytes long).
constexpr std::size_t cheap_bytes = 16384;
// Where the scan finds no lag, short lags are coded on this many bytes.
constexpr std::size_t fallback_bytes = 16384;
// Where it finds one, the lags it lists are coded on this many, for a
// length that codes shortest without standing out to the scan (a smooth
// picture's row agrees nearly as well one pixel either side).
constexpr std::size_t second_opinion_bytes = 4096;
// A coding shorter by k bits than the plain one happens by luck to at most
// 2^-k of all data (more than one guess was tried: each costs its share).
constexpr double luck_bits = 16;

// The longest multiple of the best that the scan lists and the code length
// tries, for data of `bytes` bytes.
std::size_t longest_listed_multiple(std::size_t bytes) {
  return bytes / (bytes < cheap_bytes ? multiple_records : guessed_records);
}

bool related(std::size_t a, std::size_t b) {
  return a % b == 0 || b % a == 0;
}

// The lengths the code length chooses among: the best of the order, its
// divisors up to 32 and down to an eighth of it, its small multiples, the
// divisors (these no longer than `max_lag`) and the first four long
// multiples the scan lists (these no longer than `max_listed`), and any
// related length the order lists.
std::vector<std::size_t> family_of(std::size_t best, const std::vector<ranked_lag>& order,
                                   const std::vector<std::size_t>& shortlist, std::size_t max_lag,
                                   std::size_t max_listed) {
  std::vector<std::size_t> family;
  for (std::size_t d = 1; d <= std::min(best, smallest_parts); ++d) {
    if (best % d == 0) family.push_back(d);
  }
  family.push_back(best);
  for (std::size_t k = 2; k <= largest_multiple * 2 && k <= best; ++k) {
    if (best % k == 0 && best / k <= max_lag) family.push_back(best / k);
  }
  for (std::size_t k = 2; k <= largest_multiple && k * best <= max_lag; ++k)
    family.push_back(k * best);
  for (const ranked_lag& r : order)
    if (related(r.lag, best)) family.push_back(r.lag);
  // The first few long lags the scan lists that are multiples of the best
  // (a table entry of 8-byte fields, a row of pixels, past 4 times the
  // best): more cost time on every smooth picture and rarely win.
  std::size_t listed_multiples = 0;
  for (std::size_t lag : shortlist) {
    if (lag < best && best % lag == 0 && lag <= max_lag) family.push_back(lag);
    if (lag > smallest_parts && lag > best && lag % best == 0 && lag <= max_listed &&
        listed_multiples < largest_multiple) {
      family.push_back(lag);
      ++listed_multiples;
    }
  }
  std::sort(family.begin(), family.end());
  family.erase(std::unique(family.begin(), family.end()), family.end());
  return family;
}

// The cheapest coding of each length of the family, each byte foreseen from
// a lag of the family that it divides and that is no shorter than the scan's
// first length (the record before; content repeating at a period; a
// picture's row above): comparing lengths under the same lag, a multiple
// wins only by columns of its own, a divisor only by merging columns
// without loss.
std::vector<record_code> cheapest(code_length_model& model, const std::vector<std::size_t>& family,
                                  std::size_t first, std::size_t offset, std::size_t coded) {
  std::vector<code_length_model::foreseeing> codings;
  for (std::size_t lag : family) {
    // Fewer records than this foresee too little to tell lengths apart (the
    // first length foresees its divisors whatever its count: a period
    // longer than an eighth of the data).
    if (offset + (lag == first ? 2 : multiple_records) * lag > coded) continue;
    // A divisor is foreseen from the first length's lag, not its own next
    // record: that compares it with the first length fairly.
    if (lag < first) continue;
    std::vector<std::size_t> lengths;
    for (std::size_t length : family) {
      if (length > lag || lag % length != 0) continue;
      // Too few records show too little of their columns to tell lengths
      // apart (the first length is coded whatever its count).
      if (length != first && offset + multiple_records * length > coded) continue;
      lengths.push_back(length);
      model.expect_coding(length, lag, offset);
    }
    if (!lengths.empty()) codings.push_back({lag, std::move(lengths)});
  }
  std::vector<record_code> best;
  for (const std::vector<record_code>& coded : model.records_foreseen(codings, offset)) {
    for (const record_code& code : coded) {
      const auto same = std::find_if(best.begin(), best.end(),
                                     [&](const record_code& b) { return b.length == code.length; });
      if (same == best.end())
        best.push_back(code);
      else if (code.bits < same->bits)
        *same = code;
    }
  }
  return best;
}

// The order's first length of another family than `lead`'s, or none.
std::vector<ranked_lag>::const_iterator first_of_another_family(
    const std::vector<ranked_lag>& order, std::size_t lead) {
  return std::find_if(order.begin(), order.end(),
                      [&](const ranked_lag& r) { return !related(r.lag, lead); });
}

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
  // Measures the lags not measured yet, their columns too, side by side:
  // each lag's evidence is the data's alone.
  void measure_all(const std::vector<std::size_t>& lags, std::size_t max_lag,
                   worker_pool& workers) {
    std::vector<std::size_t> unmeasured;
    for (std::size_t lag : lags)
      if (lag != 0 && lag <= max_lag && !measured_.contains(lag) &&
          std::find(unmeasured.begin(), unmeasured.end(), lag) == unmeasured.end())
        unmeasured.push_back(lag);
    std::vector<lag_evidence> found(unmeasured.size());
    workers.run(unmeasured.size(), [&](std::size_t i, std::size_t) {
      found[i] = measure_lag(data_, unmeasured[i], chance_);
      measure_columns(data_, chance_, found[i]);
    });
    for (std::size_t i = 0; i < unmeasured.size(); ++i)
      measured_.emplace(unmeasured[i], std::move(found[i]));
  }
  const lag_evidence* known(std::size_t lag) const {
    const auto found = measured_.find(lag);
    return found == measured_.end() ? nullptr : &found->second;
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

// What unrelated bytes of this data agree by, each level found apart
// from the others, side by side on `workers` if any.
chance_levels chance_in(std::span<const unsigned char> data, const lag_profile& profile,
                        std::size_t max_lag, worker_pool* workers = nullptr) {
  chance_levels chance;
  chance.samples = profile.fewest_samples;
  enum level : std::size_t { equal, close, nearness, collision, levels };
  run_tasks(workers, levels, [&](std::size_t task, std::size_t) {
    if (task == equal || task == close) {
      std::vector<double> rates;
      rates.reserve(max_lag);
      for (std::size_t lag = 1; lag <= max_lag; ++lag)
        rates.push_back(task == equal ? profile.rates[lag].equal : profile.rates[lag].close);
      (task == equal ? chance.equal : chance.close) = chance_of(rates, chance.samples);
    } else if (task == nearness) {
      chance.nearness = chance_nearness(data, max_lag);
    } else {
      chance.collision = byte_collision(data).rate;
    }
  });
  return chance;
}

// The lag up to which the first stretch of the data codes shortest as
// records, if it saves more than luck gives; 0 otherwise. Judged on the first
// stretch only, for speed: every lag on the same bytes.
std::size_t shortest_coded_lag(std::span<const unsigned char> data,
                               const std::vector<std::size_t>& shortlist,
                               std::size_t judged_bytes) {
  const auto judged = data.first(std::min(data.size(), judged_bytes));
  code_length_model first_part(
      judged, judged.size() == data.size() && data.size() < static_cast<std::size_t>(LOAD_LIMIT));
  record_code found{};
  for (std::size_t lag : shortlist) {
    if (lag < 2 || multiple_records * lag > judged.size()) continue;
    const record_code code = first_part.records_of(lag, lag, 0);
    if (found.length == 0 || code.bits < found.bits) found = code;
  }
  const double guesses = std::log2(static_cast<double>(std::max<std::size_t>(shortlist.size(), 1)));
  return found.length && first_part.plain_bits() - found.bits >= luck_bits + guesses ? found.length
                                                                                     : 0;
}

// The size of the file whose first bytes the data holds: the one given,
// else the data's own where it is shorter than the load limit; data as long
// as that is most likely the first part of a longer file, whose end is not
// known.
std::optional<std::size_t> known_file_size(std::span<const unsigned char> data,
                                           std::optional<std::size_t> given) {
  if (given) return std::max(*given, data.size());
  if (data.size() < static_cast<std::size_t>(LOAD_LIMIT)) return data.size();
  return std::nullopt;
}

std::size_t place_records(std::span<const unsigned char> data, std::size_t length,
                          const lag_evidence& evidence, std::optional<std::size_t> file_size) {
  const bool whole = file_size == data.size();
  const std::size_t guess = find_record_start(data, length, {boundary_tolerance(evidence), whole});
  return refine_record_start(data, length, guess, file_size);
}

// Data this long or shorter is judged for lengths too long to code (every
// lag compared: a few milliseconds at most).
constexpr std::size_t few_records_bytes = 4096;
// The agreement test answered on 4 development files, 3 of them rightly, and
// on none without records: the rule of succession, (3 + 1) / (4 + 2).
constexpr double few_records_confidence = 4.0 / 6.0;

// What the ranking says when no length codes shorter than the plain bytes:
// a length too long for its few records to be coded may still agree with
// itself beyond chance (two or three table entries); otherwise what the
// data is. Text whose lines vary repeats its phrases at any lag: it keeps
// its verdict.
length_ranking without_coded_records(std::span<const unsigned char> data, std::size_t count,
                                     const chance_levels& chance,
                                     std::optional<std::size_t> file_size) {
  length_ranking ranking;
  const ranking_verdict kind = kind_without_records(data);
  ranking.verdict = data.size() < small_data ? ranking_verdict::too_little : kind;
  if (kind == ranking_verdict::varying_lines) return ranking;
  const std::size_t length =
      few_records_length(data, multiple_records, luck_bits, few_records_bytes);
  if (length == 0) return ranking;
  ranking.verdict = ranking_verdict::found;
  if (count == 0) return ranking;
  const std::size_t offset =
      place_records(data, length, measure_lag(data, length, chance), file_size);
  ranking.candidates.push_back(
      {static_cast<int>(length), static_cast<int>(offset), few_records_confidence});
  return ranking;
}

}  // namespace

std::size_t record_start_for(std::span<const unsigned char> data, std::size_t length,
                             std::optional<std::size_t> file_size) {
  if (length == 0 || data.size() < fewest_bytes || length > data.size() / 3) return 0;

  const std::size_t max_lag = data.size() / 3;
  const chance_levels chance = chance_in(data, scan_lags(data, max_lag), max_lag);
  return place_records(data, length, measure_lag(data, length, chance),
                       known_file_size(data, file_size));
}

namespace {

// Below this many bytes the codings take less time than starting threads.
constexpr std::size_t shared_bytes = 16384;
// The codings' walks come a dozen at a time: more threads mostly wait.
constexpr std::size_t most_threads = 4;

std::size_t helpers_for(std::size_t bytes, const ranking_options& options) {
  std::size_t threads = options.threads;
  if (threads == 0)
    threads = bytes < shared_bytes
                  ? 1
                  : std::min<std::size_t>(std::thread::hardware_concurrency(), most_threads);
  return threads > 1 ? threads - 1 : 0;
}

length_ranking ranked(std::span<const unsigned char> data, std::size_t count,
                      const ranking_options& options,
                      std::array<double, confidence_features>* evidence_of_best) {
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
  // Started first, the threads are ready by the time the codings want them.
  worker_pool workers(helpers_for(data.size(), options));
  const std::size_t max_lag = data.size() / 3;
  const lag_profile profile = scan_lags(data, max_lag, &workers);
  const chance_levels chance = chance_in(data, profile, max_lag, &workers);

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
  const std::vector<std::size_t> shortlist = shortlist_lags(profile, chance);
  // The order weighs every listed lag, columns and all.
  evidence.measure_all(shortlist, max_lag, workers);
  std::vector<ranked_lag> order = order_candidates(shortlist, source, fold, max_lag, ordered);
  // Where no lag stands out to the scan, or the scan's best explains
  // nothing, the code length may still see columns (samples whose values
  // wander, sparse fields): the shortest coding among the lags the scan
  // lists leads instead.
  bool fell_back = order.empty();
  if (order.empty() && data.size() >= small_data) {
    const std::size_t lag = shortest_coded_lag(data, shortlist, fallback_bytes);
    if (lag) order.push_back({lag, agreement_kind::equal, {}});
  }
  const std::optional<std::size_t> file_size = known_file_size(data, options.file_size);
  if (order.empty()) return without_coded_records(data, count, chance, file_size);
  // The lag the code length prefers among those the scan lists is tried
  // beside the order's best: of its family, it is judged with it; of
  // another, it is the first other candidate.
  // The lead's start, needed first below, is found beside the second
  // opinion, the coding model, and the start of the order's first length
  // of another family (which the family's coding is weighed against unless
  // the second opinion puts one of its own before it): each is the data's
  // alone.
  const std::size_t first_lead = order.front().lag;
  const lag_evidence& first_lead_evidence = evidence(first_lead, false);
  const bool second_opinion = !fell_back && data.size() >= small_data;
  const auto first_other = first_of_another_family(order, first_lead);
  const std::size_t other_lag =
      first_other != order.end() && multiple_records * first_other->lag <= data.size()
          ? first_other->lag
          : 0;
  const lag_evidence* other_evidence = other_lag ? &evidence(other_lag, false) : nullptr;
  std::size_t first_lead_start = 0;
  std::size_t other_start = 0;
  std::size_t second_lag = 0;
  std::optional<code_length_model> built;
  enum side_task : std::size_t {
    lead_start,
    coding_model,
    other_family,
    second_coding,
    side_tasks
  };
  run_tasks(&workers, side_tasks, [&](std::size_t task, std::size_t) {
    if (task == lead_start)
      first_lead_start = place_records(data, first_lead, first_lead_evidence, file_size);
    else if (task == coding_model)
      built.emplace(data, data.size() < static_cast<std::size_t>(LOAD_LIMIT), &workers);
    else if (task == other_family && other_lag)
      other_start = place_records(data, other_lag, *other_evidence, file_size);
    else if (task == second_coding && second_opinion)
      second_lag = shortest_coded_lag(data, shortlist, second_opinion_bytes);
  });
  if (second_lag && std::none_of(order.begin(), order.end(),
                                 [&](const ranked_lag& r) { return r.lag == second_lag; }))
    order.insert(order.begin() + 1, {second_lag, agreement_kind::equal, {}});
  code_length_model& model = *built;
  // Each length's start is found once, however many times it is listed.
  std::map<std::size_t, std::size_t> starts{{first_lead, first_lead_start}};
  if (other_lag) starts.emplace(other_lag, other_start);
  const auto start_of = [&](std::size_t lag) {
    const auto known = starts.find(lag);
    if (known != starts.end()) return known->second;
    return starts.emplace(lag, place_records(data, lag, evidence(lag, false), file_size))
        .first->second;
  };
  std::size_t lead = 0;
  std::size_t start = 0;
  std::vector<record_code> codes;
  std::size_t family_codes = 0;  // the codes of the lead's family, before any of another
  for (;;) {
    lead = order.front().lag;
    start = start_of(lead);
    const std::size_t coded = data.size();
    const std::vector<std::size_t> family =
        family_of(lead, order, shortlist, data.size() / guessed_records,
                  longest_listed_multiple(data.size()));
    // The length of another family coded after the family's, its start
    // known, has its columns walked with theirs.
    const auto other = first_of_another_family(order, lead);
    if (other != order.end() && starts.contains(other->lag) &&
        starts[other->lag] + multiple_records * other->lag <= coded)
      model.expect_coding(other->lag, other->lag, starts[other->lag]);
    codes = cheapest(model, family, lead, start, coded);
    // Bytes with no column structure of their own, foreseen from a longer lag
    // (a grey picture's row above): that lag is the record.
    const auto shortest_first = [&] {
      for (record_code& code : codes)
        if (code.length == 1) code.length = code.lag;
      std::sort(codes.begin(), codes.end(), [](const record_code& a, const record_code& b) {
        return a.bits != b.bits ? a.bits < b.bits : a.length < b.length;
      });
      std::vector<std::size_t> seen;
      std::erase_if(codes, [&](const record_code& code) {
        if (std::find(seen.begin(), seen.end(), code.length) != seen.end()) return true;
        seen.push_back(code.length);
        return false;
      });
    };
    shortest_first();
    // A multiple of the lead coding shortest, its own parts are coded under
    // the same lag: fifteen lines of text may code shorter than the five
    // bytes that led, and the line is a part of the fifteen, not of the five.
    if (!codes.empty() && codes.front().length > lead) {
      const std::size_t chosen = codes.front().length;
      std::vector<std::size_t> parts;
      for (std::size_t part : family_of(chosen, order, shortlist, data.size() / guessed_records,
                                        longest_listed_multiple(data.size()))) {
        if (part > 1 && part < chosen && chosen % part == 0 &&
            std::none_of(codes.begin(), codes.end(),
                         [&](const record_code& code) { return code.length == part; }))
          parts.push_back(part);
      }
      if (!parts.empty()) {
        for (const record_code& code : model.records_foreseen(codes.front().lag, parts, start))
          codes.push_back(code);
        shortest_first();
      }
    }
    // The order's best length of another family (a picture's pixel beside its
    // padded row) stays where the order puts it; its coding only tells how
    // clear the family's lead is.
    family_codes = codes.size();
    for (const ranked_lag& r : order) {
      if (related(r.lag, lead)) continue;
      if (multiple_records * r.lag <= coded && !codes.empty()) {
        const std::size_t offset = start_of(r.lag);
        if (offset + multiple_records * r.lag <= coded)
          codes.push_back(model.records_of(r.lag, r.lag, offset));
      }
      break;
    }
    // The lead was chosen among the scan's list, as the fallback's is: both
    // pay for the choice.
    const double guesses = std::log2(static_cast<double>(shortlist.size() + codes.size()));
    if (!codes.empty() && model.plain_bits() - codes.front().bits >= luck_bits + guesses) break;
    if (!fell_back && data.size() >= small_data) {
      fell_back = true;
      const std::size_t lag = shortest_coded_lag(data, shortlist, fallback_bytes);
      if (lag && lag != lead) {
        order.assign(1, {lag, agreement_kind::equal, {}});
        continue;
      }
    }
    return without_coded_records(data, count, chance, file_size);
  }
  if (evidence_of_best)
    *evidence_of_best = confidence_evidence(codes, model.plain_bits(), data.size(), lead);
  const std::vector<double> confidence = confidences(codes, model.plain_bits(), data.size(), lead);
  // The code length's best first, then the order's first other candidate,
  // the best coding of a part of the best, the other codings of the best's
  // family, and the order's other candidates.
  const std::size_t chosen = codes.front().length;
  std::vector<std::pair<std::size_t, double>> listed{{chosen, confidence.front()}};
  const auto list = [&](std::size_t length) {
    if (std::any_of(listed.begin(), listed.end(), [&](const auto& l) { return l.first == length; }))
      return;
    double c = 0;
    for (std::size_t i = 0; i < codes.size(); ++i)
      if (codes[i].length == length) c = confidence[i];
    if (c == 0) c = confidence.back() * 0.5;
    listed.emplace_back(length, std::min(c, listed.back().second));
  };
  const auto other = std::find_if(order.begin(), order.end(),
                                  [&](const ranked_lag& r) { return r.lag != chosen; });
  // A length of another family that codes shorter than the chosen one is
  // the first other answer: the order's place went against the criterion.
  if (family_codes < codes.size() && codes.back().bits < codes.front().bits)
    list(codes.back().length);
  if (other != order.end()) list(other->lag);
  // A period or a row chosen, its best-coded part (the frame, the pixel) is
  // the likeliest other answer.
  for (std::size_t i = 1; i < family_codes; ++i) {
    if (chosen % codes[i].length == 0) {
      list(codes[i].length);
      break;
    }
  }
  // The rest of the family by its code length: a table's entry may code
  // longer than its 8-byte fields and still be what the reader wants.
  for (std::size_t i = 1; i < family_codes; ++i) list(codes[i].length);
  for (const ranked_lag& r : order) list(r.lag);
  ranking.verdict = ranking_verdict::found;
  listed.resize(std::min(listed.size(), count));
  // The lengths related to none listed before them (nor placed at the
  // lead's start) find starts of their own below: those are found first,
  // side by side, each from the data alone.
  std::vector<std::size_t> own_starts;
  for (std::size_t i = 0; i < listed.size(); ++i) {
    const std::size_t lag = listed[i].first;
    const bool own =
        i == 0 ? lag != lead
               : !(related(lag, lead) && start + lag <= data.size()) &&
                     std::none_of(listed.begin(), listed.begin() + static_cast<std::ptrdiff_t>(i),
                                  [&](const auto& l) { return related(lag, l.first); });
    if (own && !starts.contains(lag)) own_starts.push_back(lag);
  }
  std::vector<std::size_t> found_starts(own_starts.size());
  run_tasks(&workers, own_starts.size(), [&](std::size_t i, std::size_t) {
    const lag_evidence* known = evidence.known(own_starts[i]);
    found_starts[i] = place_records(
        data, own_starts[i], known ? *known : measure_lag(data, own_starts[i], chance), file_size);
  });
  for (std::size_t i = 0; i < own_starts.size(); ++i)
    starts.emplace(own_starts[i], found_starts[i]);
  for (const auto& entry : listed) {
    const std::size_t lag = entry.first;
    // A multiple or a divisor of a length already placed reads the same
    // records behind the same header: its start is that one's.
    const auto placed_related = std::find_if(
        ranking.candidates.begin(), ranking.candidates.end(), [&](const length_candidate& c) {
          return related(lag, static_cast<std::size_t>(c.length));
        });
    std::size_t offset = 0;
    if (ranking.candidates.empty() && lag != lead) {
      // The chosen length finds its own start: a divisor's columns may fit
      // the header's last bytes where the lead's do not, or the other way.
      offset = start_of(lag);
    } else if (related(lag, lead) && start + lag <= data.size()) {
      offset = start;
    } else if (placed_related != ranking.candidates.end() &&
               static_cast<std::size_t>(placed_related->offset) + lag <= data.size()) {
      offset = static_cast<std::size_t>(placed_related->offset);
    } else {
      offset = start_of(lag);
    }
    ranking.candidates.push_back({static_cast<int>(lag), static_cast<int>(offset), entry.second});
  }
  return ranking;
}

}  // namespace

length_ranking rank_record_lengths(std::span<const unsigned char> data, std::size_t count) {
  return ranked(data, count, {}, nullptr);
}

length_ranking rank_record_lengths(std::span<const unsigned char> data, std::size_t count,
                                   const ranking_options& options) {
  return ranked(data, count, options, nullptr);
}

std::array<double, confidence_features> best_length_evidence(std::span<const unsigned char> data) {
  std::array<double, confidence_features> evidence{};
  ranked(data, 1, {}, &evidence);
  return evidence;
}

}  // namespace recpeek
