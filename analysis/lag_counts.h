// Counting how often a byte agrees with the byte a fixed lag later: the
// inner loop of the record-length search, written so the compiler can
// vectorise it.
#pragma once

#include <cstddef>
#include <span>

namespace recpeek {

// Two bytes are close when they differ by at most this much, counted round
// the byte circle so that 0xFF and 0x00 (a signed value crossing zero) are
// close too.
inline constexpr unsigned close_distance = 2;
// Loud waveforms move further between samples: near enough to tell a
// record from a header.
inline constexpr unsigned near_distance = 16;

struct lag_counts {
  std::size_t equal = 0;     // data[i] == data[i + lag]
  std::size_t close = 0;     // within close_distance, equal ones included
  std::size_t distance = 0;  // sum of the distances round the circle, 0 to 128 each
};

// Counts over the positions i in [begin, end); the caller keeps
// end + lag <= data.size(). Leaving out the distances makes it faster.
lag_counts count_lag(std::span<const unsigned char> data, std::size_t lag, std::size_t begin,
                     std::size_t end, bool with_distance = true);

// Positions [begin, end) of the data.
struct lag_window {
  std::size_t begin = 0;
  std::size_t end = 0;
};

// The equal and close counts over all the windows, as the sums of
// count_lag over each, without distances.
lag_counts count_lag_windows(std::span<const unsigned char> data, std::size_t lag,
                             std::span<const lag_window> windows);

}  // namespace recpeek
