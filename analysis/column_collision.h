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

// Whether records of `length` bytes hold more than records of `part` bytes,
// a divisor of it: bytes in the same column of two records, against bytes
// in two columns of the longer records that the shorter ones would put in
// one column (columns a multiple of `part` apart). When the longer records
// are only runs of the shorter ones, the two agree alike; when the columns
// so folded together are different fields, the same column agrees more.
struct fold_collision {
  double same_column = 0;   // rate of equal bytes, same column, two records
  double folded = 0;        // rate of equal bytes, columns folded together
  std::size_t sampled = 0;  // bytes it was judged on
};

fold_collision folded_columns(std::span<const unsigned char> data, std::size_t length,
                              std::size_t part, std::size_t sampled_bytes);

// The share of the longer records' column agreement beyond `chance` that
// folding them into the shorter ones loses: near 0 when the shorter records
// explain the longer, towards 1 when the folded columns agree no better
// than chance.
double share_lost_by_folding(const fold_collision& fold, double chance);

// The same for two bytes drawn anywhere: the level columns are measured
// against.
collision_rate byte_collision(std::span<const unsigned char> data);

}  // namespace recpeek
