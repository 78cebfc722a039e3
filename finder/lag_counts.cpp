#include "finder/lag_counts.h"

#include <algorithm>

namespace recpeek {

namespace {

// Byte-wide counters in lanes: one block stays below 256 per lane, so they
// never wrap, and the loop is a plain compare-and-add the vectoriser knows.
constexpr std::size_t lanes = 32;
constexpr std::size_t block = 255 * lanes;

void count_block(const unsigned char* a, const unsigned char* b, std::size_t length,
                 lag_counts& counts) {
  unsigned char equal[lanes] = {};
  unsigned char close[lanes] = {};
  std::size_t i = 0;
  for (; i + lanes <= length; i += lanes) {
    for (std::size_t j = 0; j < lanes; ++j) {
      const unsigned char x = a[i + j];
      const unsigned char y = b[i + j];
      equal[j] += x == y;
      close[j] += static_cast<unsigned char>(x - y + close_distance) <= 2 * close_distance;
    }
  }
  for (std::size_t j = 0; j < lanes; ++j) {
    counts.equal += equal[j];
    counts.close += close[j];
  }
  for (; i < length; ++i) {
    counts.equal += a[i] == b[i];
    counts.close += static_cast<unsigned char>(a[i] - b[i] + close_distance) <= 2 * close_distance;
  }
}

}  // namespace

lag_counts count_lag(std::span<const unsigned char> data, std::size_t lag, std::size_t begin,
                     std::size_t end) {
  lag_counts counts;
  const unsigned char* base = data.data();
  for (std::size_t at = begin; at < end; at += block) {
    count_block(base + at, base + at + lag, std::min(block, end - at), counts);
  }
  return counts;
}

}  // namespace recpeek
