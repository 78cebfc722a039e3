/*
 * Turns evidence about lags into a short list of candidates, strongest first. Weak ones are
 * dropped, the rest sorted by strength, and each is listed after the smaller divisor that explains
 * it, if there is one. Duplicates and close neighbours of a listed lag are left out.
 */
#include "finder/candidate_order.h"

#include <algorithm>
#include <cstdlib>

namespace recpeek {

namespace {

constexpr double significance_needed = 8.0;
constexpr double strength_needed = 0.01;
// A divisor with this share of a multiple's strength explains it.
constexpr double divisor_share = 0.85;
constexpr std::size_t neighbour_floor = 16;
constexpr std::size_t neighbour_reach = 2;

// With 64 listed, 62 and 66 are refused and 67 is not. Below 16 a small gap is a real difference,
// so 12 and 13 can both stay.
bool near_listed(std::size_t lag, const std::vector<std::size_t>& listed) {
  return std::any_of(listed.begin(), listed.end(), [&](std::size_t other) {
    const std::size_t gap = lag > other ? lag - other : other - lag;
    return gap != 0 && gap <= neighbour_reach && std::min(lag, other) >= neighbour_floor;
  });
}

// The smallest significant divisor that explains most of the lag's
// strength, or the lag itself.
std::size_t explaining_divisor(const lag_evidence& multiple, const evidence_source& evidence) {
  // Goes up from 2, so the smallest divisor wins; a multiple of strength 0.60 needs one of at
  // least 0.51.
  for (std::size_t d = 2; d * 2 <= multiple.lag; ++d) {
    if (multiple.lag % d != 0) continue;
    const lag_evidence& divisor = evidence(d);
    if (is_significant(divisor) && divisor.strength >= divisor_share * multiple.strength) return d;
  }
  return multiple.lag;
}

}  // namespace

bool is_significant(const lag_evidence& evidence) {
  return evidence.significance >= significance_needed && evidence.strength >= strength_needed;
}

std::vector<std::size_t> order_candidates(std::vector<lag_evidence> candidates,
                                          const evidence_source& evidence, std::size_t count) {
  std::erase_if(candidates, [](const lag_evidence& e) { return !is_significant(e); });
  // Stable, so candidates of equal strength keep the order they came in.
  std::stable_sort(
      candidates.begin(), candidates.end(),
      [](const lag_evidence& a, const lag_evidence& b) { return a.strength > b.strength; });
  std::vector<std::size_t> listed;
  const auto list = [&](std::size_t lag) {
    if (listed.size() >= count) return;
    if (std::find(listed.begin(), listed.end(), lag) != listed.end()) return;
    if (near_listed(lag, listed)) return;
    listed.push_back(lag);
  };
  for (const lag_evidence& candidate : candidates) {
    // The divisor goes first to rank above its multiple. Without one, both calls pass the same lag
    // and the second adds nothing.
    list(explaining_divisor(candidate, evidence));
    list(candidate.lag);
  }
  return listed;
}

}  // namespace recpeek
