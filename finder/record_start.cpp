#include "finder/record_start.h"

#include <algorithm>
#include <vector>

namespace recpeek {

namespace {

bool agree(unsigned char a, unsigned char b, unsigned tolerance) {
  return static_cast<unsigned char>(a - b + tolerance) <= 2 * tolerance;
}

// Agreement between two bytes drawn at random from the data.
double chance_agreement(std::span<const unsigned char> data, unsigned tolerance) {
  std::vector<double> share(256, 0);
  for (unsigned char b : data) share[b] += 1;
  for (double& s : share) s /= static_cast<double>(data.size());
  double chance = 0;
  for (unsigned u = 0; u < 256; ++u) {
    for (unsigned d = 0; d <= 2 * tolerance; ++d)
      chance += share[u] * share[(u + 256 + d - tolerance) % 256];
  }
  return chance;
}

// Agreement is summed over blocks of this many positions: the stretch only
// needs to be found to within a block, the exact start comes after.
constexpr std::size_t block = 16;

// The start of the stretch where bytes agree with the next record more
// often than halfway between chance and the overall rate (the largest-sum
// run of agreement minus that threshold), to within a block.
std::size_t agreeing_stretch_start(std::span<const unsigned char> data, std::size_t length,
                                   unsigned tolerance, double chance) {
  const std::size_t pairs = data.size() - length;
  const std::size_t blocks = pairs / block;
  if (blocks == 0) return 0;
  std::vector<unsigned> agreeing(blocks);
  std::size_t total = 0;
  for (std::size_t b = 0; b < blocks; ++b) {
    unsigned count = 0;
    for (std::size_t i = b * block; i < (b + 1) * block; ++i)
      count += agree(data[i], data[i + length], tolerance);
    agreeing[b] = count;
    total += count;
  }
  const double rate = static_cast<double>(total) / static_cast<double>(blocks * block);
  const double threshold = block * (chance + 0.5 * std::max(0.0, rate - chance));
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
  const unsigned tolerance = agreement.tolerance;
  const double chance = chance_agreement(data, tolerance);
  const std::size_t rough = agreeing_stretch_start(data, length, tolerance, chance);
  const std::size_t later_records = std::clamp<std::size_t>((n - rough) / length, 2, 9) - 1;
  const std::size_t last_checkable = n - later_records * length;  // exclusive
  // How well byte i agrees with its column in the next few records.
  const auto fit = [&](std::size_t i) {
    std::size_t agreeing = 0;
    for (std::size_t k = 1; k <= later_records; ++k) {
      agreeing += agree(data[i], data[i + k * length], tolerance);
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
  std::vector<double> threshold(length, chance);
  for (std::size_t c = 0; c < length; ++c) {
    if (column_seen[c] == 0) continue;
    const double mean = column_fit[c] / static_cast<double>(column_seen[c]);
    threshold[c] = 0.5 * (mean + chance);
  }
  const std::size_t reach = length + 2 * block;
  const std::size_t low = rough >= reach ? rough - reach : 0;
  const std::size_t high = std::min({rough + reach, last_checkable, n - length});
  if (high <= low) return std::min(rough, n - length);
  // gain[o - low] = sum over [o, high) of fit minus threshold: what the
  // records gain by starting at o.
  std::vector<double> gain(high - low + 1, 0);
  for (std::size_t i = high; i-- > low;) {
    gain[i - low] = gain[i - low + 1] + fit(i) - threshold[i % length];
  }
  std::size_t best = low;
  for (std::size_t o = low; o < high; ++o) {
    if (gain[o - low] > gain[best - low]) best = o;
  }
  // Starts that gain nearly as much: columns that agree no better than
  // chance cannot place the boundary, so among them the one from which the
  // records tile the data to its end is taken, else the earliest.
  constexpr double tie = 0.25;
  std::size_t earliest = best;
  std::size_t tiling = n;
  for (std::size_t o = low; o < high; ++o) {
    if (gain[o - low] < gain[best - low] - tie) continue;
    earliest = std::min(earliest, o);
    if ((n - o) % length != 0) continue;
    const auto distance = [&](std::size_t x) { return x > best ? x - best : best - x; };
    if (tiling == n || distance(o) <= distance(tiling)) tiling = o;
  }
  return tiling != n ? tiling : earliest;
}

}  // namespace recpeek
