// How many bits the data takes when coded as fixed-length records, against
// coding it byte by byte: the criterion that decides between record lengths
// and places their start.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "analysis/group_counts.h"
#include "analysis/worker_pool.h"

namespace recpeek {

// The cost of the data read as records of `length` bytes from `offset`.
struct record_code {
  std::size_t length = 0;
  std::size_t offset = 0;
  std::size_t lag = 0;  // each byte foreseen from the one this far before
  double bits = 0;      // the whole data, the cost of naming the hypothesis included
  // Columns coded from the record before them rather than byte by byte.
  std::size_t predicted_columns = 0;
  std::size_t end = 0;  // where the records stop; bytes after it are coded byte by byte
};

// Coding under one hypothesis (L, o), each byte foreseen from the byte P
// bytes before it (P a multiple of L: the record before, or a period):
// - the bytes before o + P (a header and the first P bytes of records) and
//   any bytes after the last record (a trailer: the rest of a whole file
//   after its last whole record, or whatever follows a table) are coded
//   byte by byte, each by its share of the data (order 0); where the
//   records end may be part of the hypothesis, chosen among up to 16
//   evenly spread points for the shortest code, log2 of their number paid;
// - every later byte belongs to a column, its place in the record, and each
//   column is coded one way, whichever is shortest: byte by byte as above;
//   by its change from the byte P before; by its value; or from the values
//   it has shown before. Which way each column takes is told in the order
//   of the columns by a Krichevsky-Trofimov estimate over the four ways
//   (about 2 bits a column when the ways are mixed, far less when most
//   columns take the same one: many fields alike). A change or a value is
//   told by its band (none, 1, 2-3, 4-7, ... up or down) through yes-or-no
//   questions, each learnt with a Krichevsky-Trofimov estimate, so that a
//   column pays for what it learns (about half a bit per doubling of its
//   records for each question its bytes raise), then by its step within
//   the band, plainly. A value shown before is told by how often the column
//   has shown it, a new one by its share of the data (so a column of a few
//   values, text padded with spaces, a mostly zero field, pays for each
//   value once);
// - naming the length costs about 2 log2 L bits, and a longer P as many
//   again for P / L.
// A column that always repeats costs a few bits; one that shows nothing
// saves nothing and pays only its choice. Under the same P, a multiple kL
// learns each column k times, so it wins only when its sub-records differ
// (alternating record types); a divisor L/k merges columns, so it wins
// only when they change alike.
class code_length_model {
 public:
  // `whole`: the data is a whole file, not its first part. With `workers`,
  // the columns' walks are shared among them (the same codes either way).
  code_length_model(std::span<const unsigned char> data, bool whole,
                    worker_pool* workers = nullptr);

  // The data coded byte by byte, order 0.
  double plain_bits() const { return plain_bits_; }

  // The data read as records of `length` bytes from `offset`, each byte
  // foreseen from the one `lag` bytes before (a multiple of `length`: the
  // record before, or, where content repeats, its period). The records
  // run to the end of the data, as the ranking compares lengths.
  record_code records_of(std::size_t length, std::size_t lag, std::size_t offset);

  // The records of `length` bytes from `offset`, each foreseen from the
  // record before, ending where they code shortest (below): the end is
  // part of the hypothesis.
  record_code records_to_their_end(std::size_t length, std::size_t offset);

  // Says that `length` will be coded from `offset` under `lag`: the
  // columns are then walked once for every coding expected (the codes are
  // the same either way).
  void expect_coding(std::size_t length, std::size_t lag, std::size_t offset);

  // How many points the records of `lag` bytes may end at, for `records`
  // of them after the first in `bytes` of data: evenly spread, the last
  // the end of the last record.
  static std::size_t end_choices(std::size_t records, std::size_t bytes, std::size_t lag);

  // The same for each of `lengths`, divisors of `lag`, all over the same
  // bytes (those from the first `lag` bytes of records on), from one count.
  std::vector<record_code> records_foreseen(std::size_t lag, std::span<const std::size_t> lengths,
                                            std::size_t offset);

  // A lag and the lengths coded under it.
  struct foreseeing {
    std::size_t lag = 0;
    std::vector<std::size_t> lengths;
  };
  // records_foreseen for each of `codings` in turn, the codings side by
  // side on the workers (the same codes either way).
  std::vector<std::vector<record_code>> records_foreseen(std::span<const foreseeing> codings,
                                                         std::size_t offset);

 private:
  // A band's count is at most the bytes of a column: 16 bits hold it for
  // data of up to 65535 bytes (as much as is ever loaded), in half the
  // memory, which for long lags costs more to fault in than to count.
  template <class Count>
  struct columns {
    std::size_t length = 0;
    // Per column (position mod length): the bands of the changes from the
    // byte foreseeing it, then the bands of the values themselves (changes
    // from 0).
    std::vector<Count> counts;
    std::vector<double> plain;  // the column's bytes coded order 0
  };
  // The counts of one coding, its lengths sharing the buffers, which are
  // given back when it ends: what is done between codings (placing
  // starts) then reuses their memory instead of faulting in more.
  template <class Count>
  struct counting {
    columns<Count> counted;
    std::vector<columns<Count>> folded;
  };
  bool narrow() const;
  // Adds the bytes [begin, end) to the counts of `counted`'s columns.
  template <class Count>
  void count_columns(columns<Count>& counted, std::size_t lag, std::size_t begin,
                     std::size_t end) const;
  // How the k-th of the lengths (longest first) coded under a lag gets
  // its columns: folded from `from` into a buffer of its own (`buffer` is
  // k) or the very columns of `from` (`buffer` is `from`), a buffer last
  // wanted by the length `last_use`.
  struct fold_step {
    static constexpr std::size_t counted = static_cast<std::size_t>(-1);  // the lag's own
    std::size_t from = counted;
    std::size_t buffer = counted;
    std::size_t last_use = 0;
  };
  static std::vector<fold_step> fold_steps(std::size_t lag, const std::vector<std::size_t>& order);
  // `merged` becomes `from` folded to `length` columns.
  template <class Count>
  static void fold(const columns<Count>& from, std::size_t length, columns<Count>& merged);
  // Where the records may end: one point for every this many records, at
  // most this many points.
  static constexpr std::size_t records_per_end = 4;
  static constexpr std::size_t most_ends = 16;
  // Each column's bytes in [begin, end) coded from the values it has
  // shown: the difference of its sums at the two points.
  struct shown_between {
    const float* from;
    const float* to;
    double of(std::size_t column) const {
      return static_cast<double>(to[column]) - static_cast<double>(from[column]);
    }
  };
  shown_between code_shown_values(std::size_t length, std::size_t offset, std::size_t begin,
                                  std::size_t end);
  template <class Count>
  double adaptive_bits(const Count* counts) const;
  // A column's cheapest coding: its bits and which of the `ways` it is
  // (0 order 0, 1 the values shown, 2 change bands, 3 value bands).
  static constexpr std::size_t ways = 4;
  struct column_way {
    double bits;
    unsigned char way;
  };
  template <class Count>
  column_way cheapest_way(const columns<Count>& counted, std::size_t column, double shown) const;
  // Adds the bits of every column of `counted`, the ways they take told, to
  // `code`, and counts those foreseen from the byte a lag before; the
  // columns of a long record shared among `workers`, if any, their ways
  // kept in `found`.
  template <class Count>
  void add_columns_bits(const columns<Count>& counted, const shown_between& shown,
                        record_code& code, worker_pool* workers,
                        std::vector<column_way>& found) const;
  static constexpr std::size_t columns_per_part = 1024;
  // What a coding writes as it goes: its counts, and each column's way.
  struct coding_space {
    counting<std::uint16_t> narrow;
    counting<std::uint32_t> wide;
    std::vector<column_way> ways;
  };
  // One for each worker, the caller's first; never resized, as a coding
  // holds on to the caller's.
  std::vector<coding_space> spaces_;
  // Codes the lengths under `lag` in `space`, with `workers` for its long
  // records (none when the coding is one task among others).
  template <class Count>
  std::vector<record_code> foreseen_with(counting<Count>& kept, std::vector<column_way>& ways,
                                         worker_pool* workers, std::size_t lag,
                                         std::span<const std::size_t> lengths, std::size_t offset);
  template <class Count>
  record_code to_their_end_with(counting<Count>& kept, std::size_t length, std::size_t offset);
  // The lengths of `order` (longest first) coded from `counted` as
  // `steps` fold them, side by side in waves: each wave the lengths folded
  // from the columns the waves before folded. `code_of` codes one length.
  template <class Count, class Coder>
  std::vector<record_code> in_waves(const columns<Count>& counted,
                                    const std::vector<std::size_t>& order,
                                    const std::vector<fold_step>& steps, const Coder& code_of);

  std::span<const unsigned char> data_;
  bool whole_;
  std::array<double, 256> plain_{};  // bits of each byte value, order 0
  // The bits of the first i bytes, order 0, summed byte by byte: kept at
  // every so many bytes and summed on from there, in a few pages rather
  // than a double for every byte.
  double plain_before(std::size_t i) const;
  static constexpr std::size_t plain_mark_step = 1024;
  std::vector<double> plain_marks_;  // plain_before(k * plain_mark_step)
  double plain_bits_ = 0;
  double answer_bits(std::uint32_t k) const;  // log2 Gamma(k + 1/2) / Gamma(1/2)
  double pair_bits(std::uint32_t k) const;    // log2 Gamma(k + 1)
  static constexpr std::size_t tabled = 1024;
  std::array<double, tabled> kt_symbol_{};
  std::array<double, tabled> kt_pair_{};
  std::vector<double> log2_count_;  // log2 k for every count k a column can reach
  // The bits of a column's bytes coded from the values it has shown,
  // summed along the column up to its last byte before `before`: the
  // codings of a length under every lag need them at a few points only.
  struct shown_sums {
    std::size_t length = 0;
    std::size_t offset = 0;
    std::size_t before = 0;
    std::vector<float> sums;  // by column
  };
  std::vector<shown_sums> shown_;
  struct shown_point {
    std::size_t length = 0;
    std::size_t offset = 0;
    std::size_t before = 0;
  };
  std::vector<shown_point> expected_;
  const shown_sums* sums_before(std::size_t length, std::size_t offset, std::size_t x) const;
  // Walks each column of `length` from `offset` once, keeping its sums
  // before each of `points`, and so every coding expected that lacks sums.
  void walk_wanted(std::size_t length, std::size_t offset, std::vector<std::size_t> points);
  // Where the records of `lag` from `offset` are coded: from the second
  // record to the end of the last.
  std::pair<std::size_t, std::size_t> records_span(std::size_t lag, std::size_t offset) const;
  // A column's bytes coded from the values it has shown, up to `next`.
  struct shown_walk {
    std::size_t next = 0;  // the column's next byte
    double bits = 0;       // the bits of its bytes before
    std::uint32_t bytes = 0;
    group_counts* values = nullptr;  // the values the column has shown
  };
  shown_walk start_walk(std::size_t first, group_counts& values);
  // Walks two columns on, each up to its stop, side by side.
  void walk_shown(shown_walk& a, std::size_t stop_a, shown_walk& b, std::size_t stop_b,
                  std::size_t length);
  static constexpr std::size_t walked_together = 2;
  // Walks the columns [first_column, end_column) of `length` from
  // `offset`, keeping their sums before each of `points` (ascending) in the
  // sums from `first_sums` on.
  void walk_columns(std::size_t length, std::size_t offset, const std::vector<std::size_t>& points,
                    std::size_t first_column, std::size_t end_column, std::size_t first_sums,
                    std::array<group_counts, walked_together>& values);
  worker_pool* workers_;
  // The values of the columns each worker walks.
  std::vector<std::array<group_counts, walked_together>> column_values_;
};

}  // namespace recpeek
