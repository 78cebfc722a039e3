// How alike bytes in the same column of different records are: the
// evidence of fields in fixed columns, free of the runs and smooth stretches
// that make neighbouring bytes agree whatever the record length.
#pragma once

#include <cstddef>
#include <span>

namespace recpeek {

struct collision_rate {
  double rate = 0;          // chance that two records agree in a column
  std::size_t sampled = 0;  // bytes it was judged on
};

// The share of pairs of records (all pairs, not only neighbours) that hold
// the same byte in the same column, for records of `length` bytes; judged
// on a spread-out sample of records and columns. For a lag that is no record
// length it is the data's own chance of two bytes being equal.
// About `sampled_bytes` bytes are looked at.
collision_rate column_collision(std::span<const unsigned char> data, std::size_t length,
                                std::size_t sampled_bytes);

// The same for two bytes drawn anywhere: the level columns are measured
// against.
collision_rate byte_collision(std::span<const unsigned char> data);

}  // namespace recpeek
