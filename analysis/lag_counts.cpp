/*
 * Compares each byte with the one a lag later and totals the equal pairs, the close pairs and, on
 * request, the distances. Ranges are cut into blocks small enough for narrow per-lane counters,
 * which are then added to the wide totals, while bytes that don't fill a row of lanes are counted
 * singly. Short sets of windows share one set of lanes.
 */
#include "analysis/lag_counts.h"

#include <algorithm>

namespace recpeek {

namespace {

// Narrow counters in lanes: within one block a byte lane counts below 256
// and a 16-bit lane sums below 65536, so they never wrap, and the loop is a
// plain compare-and-add the vectoriser knows.
constexpr std::size_t lanes = 32;
// 255 rounds of 32 bytes, 8160 in all, so a byte lane gains at most 255.
constexpr std::size_t block = 255 * lanes;
// A distance round the circle is at most 128, so a lane's sum stays within 32640.
static_assert(255 * 128 < 65536);

struct lane_counts {
  unsigned char equal[lanes] = {};
  unsigned char close[lanes] = {};
  unsigned short distance[lanes] = {};
};

// Counts the whole lanes' worth of [0, length) into `into`, giving how far
// it counted.
template <bool with_distance>
std::size_t count_lanes(const unsigned char* a, const unsigned char* b, std::size_t length,
                        lane_counts& into) {
  // Adds to what the lanes already hold, so several calls may share them while their rounds total
  // 255 or fewer. Up to 31 bytes are left to the caller.
  std::size_t i = 0;
  for (; i + lanes <= length; i += lanes) {
    for (std::size_t j = 0; j < lanes; ++j) {
      const unsigned char x = a[i + j];
      const unsigned char y = b[i + j];
      into.equal[j] += x == y;
      // Adding 2 before the cast to a byte turns differences of -2 to 2 into 0 to 4, so one
      // unsigned comparison tests both sides. For 0xFF and 0x01 the sum is 256, which wraps to 0
      // and counts as close.
      into.close[j] += static_cast<unsigned char>(x - y + close_distance) <= 2 * close_distance;
      if constexpr (with_distance) {
        // Both differences wrap to a byte and the smaller is the way round the circle: 250 and 4
        // give 246 and 10, so 10.
        into.distance[j] +=
            std::min(static_cast<unsigned char>(x - y), static_cast<unsigned char>(y - x));
      }
    }
  }
  return i;
}

void add_lanes(const lane_counts& lane, lag_counts& counts) {
  for (std::size_t j = 0; j < lanes; ++j) {
    counts.equal += lane.equal[j];
    counts.close += lane.close[j];
    counts.distance += lane.distance[j];
  }
}

template <bool with_distance>
void count_one_by_one(const unsigned char* a, const unsigned char* b, std::size_t length,
                      lag_counts& counts) {
  for (std::size_t i = 0; i < length; ++i) {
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

template <bool with_distance>
void count_block(const unsigned char* a, const unsigned char* b, std::size_t length,
                 lag_counts& counts) {
  // Fresh zeroed lanes for each block keep the wrap limit.
  lane_counts lane;
  const std::size_t counted = count_lanes<with_distance>(a, b, length, lane);
  add_lanes(lane, counts);
  count_one_by_one<with_distance>(a + counted, b + counted, length - counted, counts);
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

lag_counts count_lag_windows(std::span<const unsigned char> data, std::size_t lag,
                             std::span<const lag_window> windows) {
  lag_counts counts;
  std::size_t total = 0;
  for (const lag_window& w : windows) total += w.end - w.begin;
  // At 8160 bytes or fewer, the windows' whole rounds total at most 255 however they are divided.
  // Above that, count_lag restarts the lanes for each block.
  if (total > block) {
    for (const lag_window& w : windows) {
      const lag_counts part = count_lag(data, lag, w.begin, w.end, false);
      counts.equal += part.equal;
      counts.close += part.close;
    }
    return counts;
  }
  // Within one block the lanes never wrap: they are added up once for
  // all the windows.
  const unsigned char* base = data.data();
  lane_counts lane;
  for (const lag_window& w : windows) {
    const std::size_t length = w.end - w.begin;
    const std::size_t counted =
        count_lanes<false>(base + w.begin, base + w.begin + lag, length, lane);
    // The tail goes straight into the wide totals, so it takes no room in the shared lanes.
    count_one_by_one<false>(base + w.begin + counted, base + w.begin + lag + counted,
                            length - counted, counts);
  }
  add_lanes(lane, counts);
  return counts;
}

}  // namespace recpeek
