#include "finder/record_start.h"

#include <algorithm>
#include <vector>

#include "finder/lag_counts.h"

namespace recpeek {

namespace {

bool agree(unsigned char a, unsigned char b, bool by_closeness) {
  if (!by_closeness) return a == b;
  return static_cast<unsigned char>(a - b + close_distance) <= 2 * close_distance;
}

// Agreement is summed over blocks of this many positions: the stretch only
// needs to be found to within a block, the exact start comes after.
constexpr std::size_t block = 16;

// The start of the stretch where bytes agree with the next record more
// often than halfway between chance and the overall rate (the largest-sum
// run of agreement minus that threshold), to within a block.
std::size_t agreeing_stretch_start(std::span<const unsigned char> data, std::size_t length,
                                   const record_agreement& agreement) {
  const std::size_t pairs = data.size() - length;
  const std::size_t blocks = pairs / block;
  if (blocks == 0) return 0;
  std::vector<unsigned> agreeing(blocks);
  std::size_t total = 0;
  for (std::size_t b = 0; b < blocks; ++b) {
    const lag_counts counts = count_lag(data, length, b * block, (b + 1) * block);
    agreeing[b] = static_cast<unsigned>(agreement.by_closeness ? counts.close : counts.equal);
    total += agreeing[b];
  }
  const double rate = static_cast<double>(total) / static_cast<double>(blocks * block);
  const double threshold =
      block * (agreement.chance + 0.5 * std::max(0.0, rate - agreement.chance));
  double best = 0;
  double running = 0;
  std::size_t running_start = 0;
  std::size_t best_start = 0;
  for (std::size_t b = 0; b < blocks; ++b) {
    if (running <= 0) {
      running = 0;
      running_start = b;
    }
    running += agreeing[b] - threshold;
    if (running > best) {
      best = running;
      best_start = running_start;
    }
  }
  return best_start * block;
}

}  // namespace

std::size_t find_record_start(std::span<const unsigned char> data, std::size_t length,
                              const record_agreement& agreement) {
  const std::size_t n = data.size();
  if (length == 0 || n < 2 * length) return 0;
  const std::size_t rough = agreeing_stretch_start(data, length, agreement);
  const std::size_t later_records =
      std::clamp<std::size_t>((n - rough) / length, 2, 4) - 1;  // 1 to 3
  if (n < (later_records + 1) * length) return std::min(rough, n - length);
  const std::size_t last_checkable = n - later_records * length;  // exclusive
  // How well byte i agrees with its column in the next few records.
  const auto fit = [&](std::size_t i) {
    std::size_t agreeing = 0;
    for (std::size_t k = 1; k <= later_records; ++k) {
      agreeing += agree(data[i], data[i + k * length], agreement.by_closeness);
    }
    return static_cast<double>(agreeing) / static_cast<double>(later_records);
  };
  // Columns that agree strongly speak for the boundary; columns that agree
  // no more than chance in the records say nothing either way.
  std::vector<double> column_fit(length, 0);
  std::vector<std::size_t> column_seen(length, 0);
  const std::size_t sample_begin = std::min(rough + length, last_checkable);
  const std::size_t sample_end = std::min(last_checkable, sample_begin + 32 * length);
  for (std::size_t i = sample_begin; i < sample_end; ++i) {
    column_fit[i % length] += fit(i);
    ++column_seen[i % length];
  }
  std::vector<double> threshold(length, 1.0);
  for (std::size_t c = 0; c < length; ++c) {
    if (column_seen[c] == 0) continue;
    const double mean = column_fit[c] / static_cast<double>(column_seen[c]);
    threshold[c] = 0.5 * (mean + agreement.chance);
  }
  const std::size_t reach = std::max(length, 2 * block);
  const std::size_t low = rough >= reach ? rough - reach : 0;
  const std::size_t high = std::min({rough + reach, last_checkable, n - length});
  if (high <= low) return std::min(rough, n - length);
  // score[o] = sum over [o, high) of fit minus threshold: how much the
  // records gain by starting at o.
  std::vector<double> score(high - low + 1, 0);
  for (std::size_t i = high; i-- > low;) {
    score[i - low] = score[i - low + 1] + fit(i) - threshold[i % length];
  }
  constexpr double tiling_bonus = 1.0;
  std::size_t best = rough;
  double best_score = -1e300;
  for (std::size_t o = low; o < high; ++o) {
    const double s = score[o - low] + ((n - o) % length == 0 ? tiling_bonus : 0.0);
    if (s > best_score) {
      best_score = s;
      best = o;
    }
  }
  return best;
}

}  // namespace recpeek
