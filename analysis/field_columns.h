// The records seen as columns: for each byte position of the record, what
// its byte does over the records. Every later step of the field inference
// reads these figures rather than the bytes, except where it must decode a
// candidate field record by record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace recpeek {

// The whole records of `length` bytes from `offset` on, at most `limit` of
// them (the first ones, so that steps from record to record are kept),
// less the records of zero bytes that end the data after others.
class record_view {
 public:
  record_view(std::span<const unsigned char> data, std::size_t length, std::size_t offset,
              std::size_t limit);
  std::size_t count() const { return count_; }
  std::size_t length() const { return length_; }
  const unsigned char* record(std::size_t i) const { return base_ + i * length_; }
  unsigned char at(std::size_t i, std::size_t column) const { return base_[i * length_ + column]; }
  // The `size` bytes from `start` in record `i` as an unsigned number.
  std::uint64_t number(std::size_t i, std::size_t start, std::size_t size, bool big_endian) const;

 private:
  const unsigned char* base_ = nullptr;
  std::size_t length_ = 0;
  std::size_t count_ = 0;
};

struct column_stats {
  unsigned distinct = 0;
  unsigned char low = 0;   // smallest byte
  unsigned char high = 0;  // largest byte
  // Entropy of the byte over the records against what as many uniformly
  // random bytes would show: near 1 for a byte that takes any value, near 0
  // for one with few values.
  double fullness = 0;
  // Share of consecutive records where the byte differs, and how far it
  // moves on average (about 85 for random bytes, little for a signal).
  double change = 0;
  double mean_step = 0;
  // Counts of records whose byte is of each class.
  std::size_t zeros = 0, spaces = 0, letters = 0, digits = 0, other_printable = 0;
  std::size_t controls = 0;    // 0x01-0x1F and 0x7F
  std::size_t upper = 0;       // 0x80 and above
  std::size_t lower_case = 0;  // the letters that are small ones
  bool constant() const { return distinct == 1; }
};

std::vector<column_stats> column_statistics(const record_view& records);

// A byte that takes many values and moves little from record to record:
// a sample of a signal, a number of its own.
bool moves_as_signal(const column_stats& c);

// A byte that takes any value, and jumps about from record to record as
// random bytes do rather than moving as a signal does.
bool takes_any_value(const column_stats& c);

// How many distinct pairs the bytes of columns `a` and `b` form over the
// records: independent bytes meet in about every pairing there is room
// for, the bytes of one number in far fewer.
std::size_t distinct_pairs(const record_view& records, std::size_t a, std::size_t b);

// Whether the bytes of columns `a` and `b` pair up in at most half the
// ways the records leave room for (each value of one met with each of the
// other, or one pairing a record): the bytes of one value, not of two
// independent fields.
bool pair_up(const record_view& records, std::span<const column_stats> columns, std::size_t a,
             std::size_t b);

// Whether each value of one column goes with one value of the other, over
// records enough that independent bytes would meet in more pairings.
bool one_determines_other(const record_view& records, std::span<const column_stats> columns,
                          std::size_t a, std::size_t b);

// Whether the bytes of columns `a` and `b` go together clearly more than
// chance lets independent bytes of the same values seem to.
bool tied(const record_view& records, std::size_t a, std::size_t b);

// Whether bytes `a` and `b` leave their most common values in the same
// records, and in some: a number that is mostly one value changes all its
// varying bytes at once, where two fields change each on its own.
bool leave_usual_together(const record_view& records, std::size_t a, std::size_t b);

// Whether the bytes of columns `a` and `b` share no more than chance
// gives them, over records enough to tell.
bool no_more_than_chance(const record_view& records, std::size_t a, std::size_t b);

}  // namespace recpeek
