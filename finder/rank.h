// Finding the record length and start offset of fixed-record data: a pure
// function from bytes to ranked candidates, with no I/O.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace recpeek {

struct length_candidate {
  int length = 0;     // bytes per record, at least 1
  int offset = 0;     // position of the first byte of the first whole record
  double confidence;  // 0 to 1; the best candidate has the highest
};

enum class ranking_verdict {
  found,         // at least one candidate; the best comes first
  too_little,    // not enough bytes to tell records apart
  one_value,     // every byte is the same: nothing to line up
  no_structure,  // random or compressed bytes
};

struct length_ranking {
  ranking_verdict verdict = ranking_verdict::no_structure;
  // Best first, at most the count asked for; empty unless `found`.
  std::vector<length_candidate> candidates;
};

// Ranks the record lengths that `data` could be made of. Every candidate
// lies within the data: 1 <= length, offset + length <= data.size().
length_ranking rank_record_lengths(std::span<const unsigned char> data, std::size_t count);

}  // namespace recpeek
