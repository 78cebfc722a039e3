// Counts of byte values by group (a column, a pool of columns), each group
// counted afresh without clearing: a value's count holds for the group it
// was last counted in, so a group costs nothing to start.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

namespace recpeek {

class group_counts {
 public:
  void next_group() { base_ += group_span; }
  // Counts `b` in the group, giving how often it was counted before.
  // Without a branch: whether a value is new to the group follows the
  // data, which no predictor foresees.
  std::uint32_t count(unsigned char b) {
    const std::uint64_t before = std::max(entries_[b], base_);
    entries_[b] = before + 1;
    return static_cast<std::uint32_t>(before - base_);
  }
  // How often `b` was counted in the group.
  std::uint32_t counted(unsigned char b) const {
    return static_cast<std::uint32_t>(std::max(entries_[b], base_) - base_);
  }

 private:
  // A value's entry is the base of the group it was last counted in plus
  // its count there: an entry below the group's base is an earlier group's,
  // a count of 0. No group counts 2^32 bytes, nor does any user start 2^32
  // groups.
  static constexpr std::uint64_t group_span = std::uint64_t{1} << 32;
  std::array<std::uint64_t, 256> entries_{};
  std::uint64_t base_ = group_span;
};

}  // namespace recpeek
