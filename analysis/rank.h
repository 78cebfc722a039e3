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
  found,          // at least one candidate; the best comes first
  too_little,     // not enough bytes to tell records apart
  one_value,      // every byte is the same: nothing to line up
  no_structure,   // random or compressed bytes
  varying_lines,  // text whose lines vary in length
  mostly_zeros,   // nearly every byte is 0x00, and the rest fit no records
  irregular,      // neither random nor text, but nothing repeats at a fixed length
};

// Below this confidence the best length is more likely wrong than right,
// and the report says the structure is weak.
inline constexpr double weak_confidence = 0.5;

struct length_ranking {
  ranking_verdict verdict = ranking_verdict::no_structure;
  // Best first, at most the count asked for; empty unless `found`.
  std::vector<length_candidate> candidates;
};

// Ranks the record lengths that `data` could be made of. Every candidate
// lies within the data: 1 <= length, offset + length <= data.size(); the
// same bytes always give the same answer.
//
// How: every lag up to a third of the data is looked at cheaply (how often
// a byte equals, or is within 2 of, the byte one lag later, on a spread
// sample of positions); the short lags, the lags agreeing best with the
// next record and the lags whose far multiples agree best are then
// measured on a larger sample in four ways: equal bytes one record later,
// close values, values nearer than chance (waveforms, pictures), and equal
// bytes in the same column of any two records (fields), each against what
// unrelated bytes of this same data give, taken from the lags that show
// nothing. A lag counts by the strongest of these that is far beyond
// chance for data of this size and stands clearly above the same reading
// one byte either side. Then: a divisor carrying most of a multiple's
// strength goes first, unless the multiple's columns lose much of their
// agreement when folded onto the divisor's (fields of its own: then the
// multiple goes first); multiples that fold onto a record already listed
// follow the lags that may hold records of their own; where content repeats (a waveform's period),
// a divisor whose values follow the next record's closely (a frame) is the record; a longer lag
// that no shorter one divides and nearly as strong (an image row with padding, beside its pixel)
// goes first; one-byte records come last; lags a byte or two from one listed are dropped. The
// offset is where bytes begin to fit their columns in the next few records, each column with its
// own tolerance, preferring a start from which the records tile the data to its end.
//
// Verdicts: `too_little` for fewer than 16 bytes, or for fewer than 192
// with nothing significant in them; `one_value` when every byte (two or
// more) is the same; `no_structure` when no lag agrees beyond chance;
// `found` otherwise. Confidence: 0 at the edge of significance, towards 1
// far beyond it, halved when the next candidate is as strong as the best;
// the others follow in order, each at most its share of the best.
length_ranking rank_record_lengths(std::span<const unsigned char> data, std::size_t count);

// The offset the ranking gives `length` when no related length is placed
// before it: where its records begin. 0 when the data holds fewer than
// three such records.
std::size_t record_start_for(std::span<const unsigned char> data, std::size_t length);

}  // namespace recpeek
