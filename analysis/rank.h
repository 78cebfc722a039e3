// Finding the record length and start offset of fixed-record data: a pure
// function from bytes to ranked candidates, with no I/O.
#pragma once

#include <cstddef>
#include <optional>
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
// same bytes always give the same answer, and the first candidate, its
// offset and its confidence do not depend on `count`.
//
// Proposing: every lag up to a third of the data is looked at cheaply (how
// often a byte equals, or is within 2 of, the byte one lag later, on a
// spread sample of positions); the short lags and the lags agreeing best
// with the next record or with far records are measured further and put in
// a first order, whose best gives the start of the records (where bytes
// begin to fit their columns in the next few records, then moved to the
// start near it under which the data codes shortest:
// analysis/start_refinement.h). The lag of the scan's list that the code
// length below codes shortest on the first 4096 bytes follows the order's
// best (a smooth picture's row is no peak of agreement: the lags beside it
// agree nearly as well). Where no lag stands
// out to the scan, or the family of its best (below) saves no more than
// luck gives, the lag of the scan's list that the code length below codes
// shortest on the first stretch of the data leads instead, if it saves more
// than luck gives.
//
// Deciding: one criterion chooses between that best length L, its divisors
// (every one up to 32, L/2 ... L/8, those the scan lists) and its multiples
// (2L ... 4L, those listed): the number of bits the data takes when coded
// as records of each length (analysis/code_length.h). Each byte after the
// first records is coded in its column, from its change since the byte one
// lag before, from its value, or plainly, whichever is shortest for the
// column, every column paying for what it learns; the lag is the first
// length or a multiple of it in the family (the record before; content that
// repeats; a picture's row above), the same for all the lengths compared.
// So a multiple wins only when its sub-records differ in their columns
// (alternating record types), a divisor only when its columns merge without
// loss; a one-byte coding, foreseeing from that lag, gives the lag (a grey
// picture's row). Every length is judged on at least 8 of its records (a
// period of the data may foresee its divisors from fewer). Where a multiple
// of L codes shortest, its own divisors are coded under the same lag too
// (fifteen lines of text after a 5-byte lead: the line is a part of the
// fifteen, not of the five). Ties go to the shorter length. A best length of another
// family (a pixel beside a padded row) keeps the first order's place; the
// chosen length is followed by the length of another family when that codes
// shorter, the order's first, the best coding of a
// divisor of the chosen length (its frame or pixel), the other codings of the
// chosen length's family by their code length, then the order's other candidates.
//
// Found or not: the best coding must save more bits than luck gives (by
// Kraft's inequality, k bits on at most 2^-k of all data, with log2 of the
// hypotheses it was chosen among paid: the lags the scan listed and the
// codings compared); otherwise the verdict says what the data is.
// Confidence: a logistic model over the code lengths' evidence and the
// products of its terms, fitted on a development set of files with known
// records (analysis/length_confidence.h);
// the others follow in order, each at most its share of the best's saving.
//
// Verdicts: `too_little` for fewer than 16 bytes, or for fewer than 192
// with nothing found in them; `one_value` when every byte (two or more) is
// the same; else, when no record structure is found, `mostly_zeros`,
// `varying_lines`, `no_structure` (random or compressed) or `irregular`
// (analysis/no_record_kind.h); `found` otherwise.
length_ranking rank_record_lengths(std::span<const unsigned char> data, std::size_t count);

struct ranking_options {
  // The threads the ranking may share its work among, the caller's
  // included: 1 runs it all on the caller's; 0 chooses by the data's size
  // and the processors. The answers are the same for every number.
  std::size_t threads = 0;
  // The size of the file whose first bytes the data holds, where it is
  // known (a regular file): records that run to its end place the start.
  // Unknown, data shorter than the load limit is taken for a whole file.
  std::optional<std::size_t> file_size;
};
length_ranking rank_record_lengths(std::span<const unsigned char> data, std::size_t count,
                                   const ranking_options& options);

// The offset the ranking gives `length` when no related length is placed
// before it: where its records begin. 0 when the data holds fewer than
// three such records. `file_size` as in ranking_options.
std::size_t record_start_for(std::span<const unsigned char> data, std::size_t length,
                             std::optional<std::size_t> file_size = std::nullopt);

}  // namespace recpeek
