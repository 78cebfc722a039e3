// Counts of byte values by group (a column, a pool of columns), each group
// counted afresh without clearing: a value's count holds for the group it
// was last counted in, so a group costs nothing to start.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace recpeek {

class group_counts {
 public:
  void next_group() { ++group_; }
  // Counts `b` in the group, giving how often it was counted before.
  std::uint32_t count(unsigned char b) {
    if (group_of_[b] != group_) {
      group_of_[b] = group_;
      counts_[b] = 0;
    }
    return counts_[b]++;
  }

 private:
  std::array<std::uint32_t, 256> counts_{};
  std::array<std::size_t, 256> group_of_{};
  std::size_t group_ = 1;
};

}  // namespace recpeek
