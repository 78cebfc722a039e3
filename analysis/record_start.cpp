#include "analysis/record_start.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace recpeek {

namespace {

constexpr std::size_t later_records = 8;
constexpr std::size_t later_close_records = 2;
// Starts whose shortfall from the best is within this much plus the noise
// of the bytes between fit as well.
constexpr double tie = 0.5;
constexpr double tiling_share = 0.25;
// The share of records that may fit their columns worse than a record
// taken for a header.
constexpr double lowest_share = 0.03;

unsigned distance(unsigned char a, unsigned char b) {
  return std::min(static_cast<unsigned char>(a - b), static_cast<unsigned char>(b - a));
}

// The k-th smallest of `values` (from 0), which it reorders: sorted by
// insertion when there are as few as a long record's column holds, where a
// selection costs more to set up than to run.
std::uint8_t kth_smallest(std::span<std::uint8_t> values, std::size_t k) {
  if (values.size() <= 32) {
    for (std::size_t i = 1; i < values.size(); ++i) {
      const std::uint8_t v = values[i];
      std::size_t j = i;
      for (; j > 0 && values[j - 1] > v; --j) values[j] = values[j - 1];
      values[j] = v;
    }
  } else {
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k), values.end());
  }
  return values[k];
}

// Shares of the byte values, summed round the circle, so that the share
// of any arc of values is one difference.
class value_shares {
 public:
  explicit value_shares(std::span<const unsigned char> data) {
    // Four counts a value, taken in turn, so that runs of one value do not
    // wait on each other.
    std::array<std::array<std::uint32_t, 256>, 4> counts{};
    std::size_t i = 0;
    for (; i + 4 <= data.size(); i += 4) {
      for (std::size_t j = 0; j < 4; ++j) ++counts[j][data[i + j]];
    }
    for (; i < data.size(); ++i) ++counts[0][data[i]];
    const double total = static_cast<double>(data.size());
    for (std::size_t v = 0; v < 3 * 256; ++v) {
      const std::size_t b = v % 256;
      const double count = counts[0][b] + counts[1][b] + counts[2][b] + counts[3][b];
      cumulative_[v + 1] = cumulative_[v] + count / total;
    }
  }

  // The chance that a byte drawn anywhere lies within `reach` of v.
  double within(unsigned char v, unsigned reach) const {
    if (reach >= 128) return 1.0;
    const std::size_t centre = v + 256u;
    return cumulative_[centre + reach + 1] - cumulative_[centre - reach];
  }

 private:
  std::array<double, 3 * 256 + 1> cumulative_{};  // three times round
};

}  // namespace

std::size_t find_record_start(std::span<const unsigned char> data, std::size_t length,
                              const record_agreement& agreement) {
  const std::size_t n = data.size();
  if (length == 0 || n < 3 * length) return 0;
  const unsigned tolerance = agreement.tolerance;
  // Each byte is compared with its column in the next few records: near
  // records stand for the columns best, since pictures and sound change
  // along the data while neighbouring rows and samples stay alike; where
  // values are only close, not equal, only the very next records are like
  // them.
  const std::size_t later =
      std::min(tolerance == 0 ? later_records : later_close_records, n / length - 2);
  // Where values are only close, one record more is kept in reach after
  // the zone, for columns foreseen from a trend.
  const std::size_t ahead = later + (tolerance != 0 ? 1 : 0);
  const std::size_t zone = std::min(n / 2, n - ahead * length);
  // Each column has its own reach: the distance from its bytes to the same
  // column in the next records that nine in ten stay within, near the start
  // (where the records follow any header; pictures and sound change further
  // on). Samples of a loud waveform move far between records; bytes all
  // over the range have a reach of most of it, and fit a stranger as well.
  const std::size_t sampled = std::min(
      {zone, std::max<std::size_t>(4096, 16 * length), std::max<std::size_t>(16384, 2 * length)});
  std::vector<unsigned> reach(length, 0);
  // A column whose values move smoothly from record to record (a waveform)
  // is foreseen better by carrying the trend of two records back than by
  // the value of one: `trend` marks the columns where that reach is less
  // than half (fields that merely count up gain little from it).
  // One byte a flag, not one bit: read for every byte compared.
  std::vector<unsigned char> trend(length, 0);
  const auto foreseen = [&](std::size_t i, std::size_t k, bool ahead, bool along) {
    const std::size_t j = ahead ? i + k * length : i - k * length;
    if (!along) return data[j];
    const int step = int{data[j]} - int{data[ahead ? j + length : j - length]};
    return static_cast<unsigned char>(int{data[j]} + static_cast<int>(k) * step);
  };
  if (tolerance != 0) {
    // One column's distances after another, in one buffer: long records
    // have many columns of few bytes each.
    std::vector<std::uint8_t> distances(later * ((sampled + length - 1) / length));
    for (const bool along : {false, true}) {
      for (std::size_t c = 0; c < std::min(sampled, length); ++c) {
        std::size_t found = 0;
        for (std::size_t i = c; i < sampled; i += length) {
          for (std::size_t k = 1; k <= later; ++k) {
            distances[found++] =
                static_cast<std::uint8_t>(distance(data[i], foreseen(i, k, true, along)));
          }
        }
        const std::uint8_t within =
            kth_smallest(std::span(distances).first(found), (found - 1) * 9 / 10);
        if (!along) {
          reach[c] = within;
        } else if (2 * within < reach[c]) {
          reach[c] = within;
          trend[c] = 1;
        }
      }
    }
  }
  // Byte i, of column c.
  const auto fit = [&](std::size_t i, std::size_t c) {
    const unsigned r = reach[c];
    const bool along = trend[c] != 0;
    std::size_t agreeing = 0;
    for (std::size_t k = 1; k <= later; ++k)
      agreeing += distance(data[i], foreseen(i, k, true, along)) <= r;
    return static_cast<double>(agreeing) / static_cast<double>(later);
  };
  // The fit of every byte looked at, worked out once.
  const std::size_t typical_span = std::min(zone, std::max<std::size_t>(8192, sampled));
  std::vector<float> fits(typical_span);
  for (std::size_t i = 0, c = 0; i < typical_span; ++i, c = c + 1 == length ? 0 : c + 1) {
    fits[i] = static_cast<float>(fit(i, c));
  }
  const auto fit_of = [&](std::size_t i, std::size_t c) {
    return i < typical_span ? static_cast<double>(fits[i]) : fit(i, c);
  };
  // For each column: how well its bytes fit, and how well a byte drawn
  // anywhere would fit the same records (judged on the next two). Their
  // midpoint tells a record's byte from a stranger's; columns where the two
  // are alike (bytes all over the range) tell nothing.
  const value_shares shares(data);
  const std::size_t judged = std::min<std::size_t>(later, 2);
  std::vector<double> own(length, 0);
  std::vector<double> stranger(length, 0);
  std::vector<std::size_t> seen(length, 0);
  for (std::size_t i = 0, c = 0; i < sampled; ++i, c = c + 1 == length ? 0 : c + 1) {
    own[c] += fit_of(i, c);
    double s = 0;
    for (std::size_t k = 1; k <= judged; ++k)
      s += shares.within(foreseen(i, k, true, trend[c]), reach[c]);
    stranger[c] += s / static_cast<double>(judged);
    ++seen[c];
  }
  std::vector<double> threshold(length, 0);
  std::vector<double> noise(length, 0);
  std::vector<double> strangers(length, 0);
  std::vector<unsigned char> telling(length, 0);
  for (std::size_t c = 0; c < length; ++c) {
    if (seen[c] == 0) continue;
    const double o = own[c] / static_cast<double>(seen[c]);
    const double x = stranger[c] / static_cast<double>(seen[c]);
    threshold[c] = 0.5 * (o + x);
    strangers[c] = x;
    noise[c] = threshold[c] * (1 - threshold[c]) / static_cast<double>(later);
    telling[c] = o > x + 0.1;
  }
  // sum[i] = the sum over [0, i) of each telling byte's fit less its
  // column's threshold: positive where bytes look like records. Filled as
  // far as it is looked at.
  std::vector<double> sum(1, 0.0);
  sum.reserve(typical_span + 1);
  std::size_t next_column = 0;  // the column of the next byte to add
  const auto sum_to = [&](std::size_t i) {
    i = std::min(i, zone);
    while (sum.size() <= i) {
      const std::size_t at = sum.size() - 1;
      const std::size_t c = next_column;
      next_column = c + 1 == length ? 0 : c + 1;
      sum.push_back(sum.back() + (telling[c] ? fit_of(at, c) - threshold[c] : 0.0));
    }
    return sum[i];
  };
  // The records begin where bytes first fit for a stretch of a few records
  // as well as half the data's average: a header is a prefix that does not
  // fit, while a stretch that fits poorly later on (an edge in a picture,
  // a change in the sound) is no header.
  const std::size_t stretch = std::clamp<std::size_t>(2 * length, 64, 4096);
  const double typical = sum_to(typical_span) / static_cast<double>(typical_span);
  std::size_t rough = 0;
  while (rough + stretch < zone &&
         (sum_to(rough + stretch) - sum_to(rough)) < 0.5 * typical * static_cast<double>(stretch)) {
    ++rough;
  }
  // Near there, the start is where the bytes after it fit better than the
  // bytes before it by the most.
  const std::size_t horizon = std::clamp<std::size_t>(4 * length, 64, 4096);
  const auto contrast = [&](std::size_t o) {
    const std::size_t after = std::min(zone, o + horizon);
    const std::size_t before = o > horizon ? o - horizon : 0;
    const double at = sum_to(o);
    return (sum_to(after) - at) - (at - sum_to(before));
  };
  const std::size_t low = rough > length ? rough - length : 0;
  const std::size_t high = std::min(zone, rough + stretch);
  std::size_t best = low;
  double best_contrast = contrast(low);
  for (std::size_t o = low + 1; o < high; ++o) {
    const double c = contrast(o);
    if (c > best_contrast) {
      best = o;
      best_contrast = c;
    }
  }
  // Starts within a record of the best whose shortfall lies within the
  // noise of the bytes between fit as well (columns that agree no better
  // than chance cannot place the boundary): from those, one from which the
  // records tile the data to its end is taken; else the very start, when it
  // fits as well; else the last start that fits best, where the first byte
  // that fits its column is.
  const std::size_t first = best >= length - 1 ? best - (length - 1) : 0;
  const std::size_t last = std::min(zone - 1, best + (length - 1));
  std::vector<double> allowance(last - first + 1, tie);
  double variance = 0;
  for (std::size_t o = best, c = best % length; o-- > first;) {
    c = c == 0 ? length - 1 : c - 1;  // the column of byte o
    if (telling[c]) variance += noise[c];
    allowance[o - first] = tie + 4 * std::sqrt(variance);
  }
  variance = 0;
  for (std::size_t o = best + 1, c = best % length; o <= last; ++o) {
    if (telling[c]) variance += noise[c];  // byte o - 1
    allowance[o - first] = tie + 4 * std::sqrt(variance);
    c = c + 1 == length ? 0 : c + 1;
  }
  std::size_t tiling = n;
  std::size_t latest_best = best;
  for (std::size_t o = first; o <= last; ++o) {
    const double c = contrast(o);
    if (c >= best_contrast - 1e-9) latest_best = o;
    // Records that tile the data to its end are strong evidence of their
    // own: such a start may fall short of the best by a share of it.
    const double tiling_allowance = std::max(allowance[o - first], tiling_share * best_contrast);
    if (!agreement.whole || c < best_contrast - tiling_allowance || (n - o) % length != 0) continue;
    const auto distance = [&](std::size_t x) { return x > best ? x - best : best - x; };
    if (tiling == n || distance(o) < distance(tiling)) tiling = o;
  }
  // Records from the best start that stop short of the end leave some
  // bytes over: when they fit their columns in the records
  // before them worse than records do, they are a trailer, and the tiling
  // start only looks better because the trailer happens to fill its last
  // record. Only a clear misfit says so.
  if (tiling != n && tiling != latest_best) {
    double left_over = 0;
    double left_over_noise = 0;
    for (std::size_t i = n - (n - latest_best) % length, c = i % length; i < n;
         ++i, c = c + 1 == length ? 0 : c + 1) {
      if (!telling[c]) continue;
      std::size_t agreeing = 0;
      for (std::size_t k = 1; k <= later; ++k)
        agreeing += distance(data[i], foreseen(i, k, false, trend[c])) <= reach[c];
      left_over += static_cast<double>(agreeing) / static_cast<double>(later) - threshold[c];
      left_over_noise += noise[c];
    }
    if (left_over < -2 * std::sqrt(left_over_noise)) tiling = n;
  }
  std::size_t start = latest_best;
  if (tiling != n) {
    start = tiling;
  } else if (first == 0 && contrast(0) >= best_contrast - allowance[0]) {
    start = 0;
  }
  // A record that fits its columns less well than most is still a record:
  // whole records before the start are taken back in while each fits its
  // columns closer to the lowest few in a hundred of the records after it
  // than to strangers. A header fits like strangers.
  if (start >= length) {
    std::vector<double> record_fits;
    for (std::size_t r = start; r + length <= std::min(zone, start + sampled); r += length) {
      record_fits.push_back(sum_to(r + length) - sum_to(r));
    }
    if (record_fits.size() >= 8) {
      const auto at =
          record_fits.begin() + static_cast<std::ptrdiff_t>(record_fits.size() * lowest_share);
      std::nth_element(record_fits.begin(), at, record_fits.end());
      const double lowest = *at;
      // Where even the worst records fit no better than strangers would
      // (short records, samples), the spread tells nothing.
      double stranger_record = 0;
      double record_noise = 0;
      for (std::size_t c = 0; c < length; ++c) {
        if (!telling[c]) continue;
        stranger_record += strangers[c] - threshold[c];
        record_noise += noise[c];
      }
      // Where the lowest records stand clear of strangers beyond the noise
      // of a record, a record fits closer to them than to strangers;
      // otherwise only as well as them.
      const double floor = lowest - stranger_record > 4 * std::sqrt(record_noise)
                               ? 0.5 * (lowest + stranger_record)
                               : std::max(lowest, stranger_record);
      while (start >= length && sum_to(start) - sum_to(start - length) >= floor) start -= length;
    }
  }
  return std::min(start, n - length);
}

}  // namespace recpeek
