#include "analysis/lag_counts.h"

#include <algorithm>

namespace recpeek {

namespace {

// Narrow counters in lanes: within one block a byte lane counts below 256
// and a 16-bit lane sums below 65536, so they never wrap, and the loop is a
// plain compare-and-add the vectoriser knows.
constexpr std::size_t lanes = 32;
constexpr std::size_t block = 255 * lanes;
static_assert(255 * 128 < 65536);

template <bool with_distance>
void count_block(const unsigned char* a, const unsigned char* b, std::size_t length,
                 lag_counts& counts) {
  unsigned char equal[lanes] = {};
  unsigned char close[lanes] = {};
  unsigned short distance[lanes] = {};
  std::size_t i = 0;
  for (; i + lanes <= length; i += lanes) {
    for (std::size_t j = 0; j < lanes; ++j) {
      const unsigned char x = a[i + j];
      const unsigned char y = b[i + j];
      equal[j] += x == y;
      close[j] += static_cast<unsigned char>(x - y + close_distance) <= 2 * close_distance;
      if constexpr (with_distance) {
        distance[j] +=
            std::min(static_cast<unsigned char>(x - y), static_cast<unsigned char>(y - x));
      }
    }
  }
  for (std::size_t j = 0; j < lanes; ++j) {
    counts.equal += equal[j];
    counts.close += close[j];
    counts.distance += distance[j];
  }
  for (; i < length; ++i) {
    const unsigned char x = a[i];
    const unsigned char y = b[i];
    counts.equal += x == y;
    counts.close += static_cast<unsigned char>(x - y + close_distance) <= 2 * close_distance;
    if constexpr (with_distance) {
      counts.distance +=
          std::min(static_cast<unsigned char>(x - y), static_cast<unsigned char>(y - x));
    }
  }
}

}  // namespace

lag_counts count_lag(std::span<const unsigned char> data, std::size_t lag, std::size_t begin,
                     std::size_t end, bool with_distance) {
  lag_counts counts;
  const unsigned char* base = data.data();
  for (std::size_t at = begin; at < end; at += block) {
    const std::size_t length = std::min(block, end - at);
    if (with_distance) {
      count_block<true>(base + at, base + at + lag, length, counts);
    } else {
      count_block<false>(base + at, base + at + lag, length, counts);
    }
  }
  return counts;
}

}  // namespace recpeek
