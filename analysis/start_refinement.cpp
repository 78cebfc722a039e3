#include "analysis/start_refinement.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace recpeek {

namespace {

#include "analysis/header_alignment.inc"

// Changes are told by their band: none, then 1, 2-3, 4-7, ... up or down.
constexpr std::size_t bands = 17;
// The records after a byte that its column is learnt from, at most, and
// at least: near records stand for the column best, as pictures and sound
// change along the data, and a few hundred of them tell a header's bytes
// from a record's (fitted on the development set).
constexpr std::size_t learning_records = 512;
// At least this many, and no start is compared that leaves fewer after it:
// a few records at the end of a text, a paragraph repeated, would code as
// records behind a header as long as the text.
constexpr std::size_t fewest_learning_records = 8;
// The bytes the columns are learnt from, at most, where that leaves more
// than the fewest records.
constexpr std::size_t learning_bytes = 16384;
// Starts are compared up to a record past the guess, and up to this many
// bytes past it for shorter records (samples, pixels); every start before
// the guess is compared too, so that a guess that took loud or busy first
// records for a header does not keep them out.
constexpr std::size_t shortest_reach = 512;
// Starts are compared up to here however early the guess: a long header of
// text padded with spaces or zeros agrees with itself a record later, and
// the guess can fall inside it.
constexpr std::size_t longest_header = 8192;
// A header's (or trailer's) code: each byte value starts with
// header_pseudo_count in its shares, far less than one, as headers show
// few values (zeros, spaces, a few letters and numbers), each of them
// many times; and a header costs header_byte_bits a byte beyond that
// code, which learns whatever its bytes are and so codes a smooth or busy
// first stretch of records about as well as their columns do. Both are
// fitted on the development set by tests/length_sets/fit_start_refinement.py.
#include "analysis/start_refinement_constants.inc"

std::size_t band_of(unsigned char a, unsigned char b) {
  const int x = static_cast<signed char>(static_cast<unsigned char>(a - b));
  if (x == 0) return 0;
  const unsigned m = static_cast<unsigned>(x < 0 ? -x : x);
  const auto k = static_cast<std::size_t>(std::bit_width(m));  // 1..8
  return x > 0 ? k : 8 + k;
}

// The bits of the step within a band: its width.
double width_bits(std::size_t band) {
  if (band == 0) return 0;
  const std::size_t k = band > 8 ? band - 8 : band;
  return static_cast<double>(k - 1);
}

// log2 of the counts a window can reach: itself, plus a half, plus half a
// count for each band.
struct count_logs {
  std::vector<double> whole, half, banded;
  explicit count_logs(std::size_t largest)
      : whole(largest + 1), half(largest + 1), banded(largest + 1) {
    for (std::size_t k = 0; k <= largest; ++k) {
      const auto x = static_cast<double>(k);
      whole[k] = std::log2(x);
      half[k] = std::log2(x + 0.5);
      banded[k] = std::log2(x + 0.5 * bands);
    }
  }
};

// One column's last few records: their values and the bands of their
// changes to the record after each, counted, and what each of them cost
// under each coding.
class column_window {
 public:
  explicit column_window(const count_logs& logs) : logs_(logs) {}
  void add(unsigned char value, int band, const std::array<double, 3>& costs) {
    if (values_[value]++ == 0) ++distinct_;
    if (band >= 0) {
      ++bands_[static_cast<std::size_t>(band)];
      ++banded_;
    }
    for (std::size_t k = 0; k < 3; ++k) sums_[k] += costs[k];
    ++size_;
  }
  void remove(unsigned char value, int band, const std::array<double, 3>& costs) {
    if (--values_[value] == 0) --distinct_;
    if (band >= 0) {
      --bands_[static_cast<std::size_t>(band)];
      --banded_;
    }
    for (std::size_t k = 0; k < 3; ++k) sums_[k] -= costs[k];
    --size_;
  }
  std::size_t size() const { return size_; }

  // A value the records have not shown escapes to the data's shares, as
  // often as they have shown new values.
  double value_bits(unsigned char v, double share) const {
    const std::size_t d = std::max<std::size_t>(distinct_, 1);
    return logs_.whole[size_ + d] - std::log2(values_[v] + static_cast<double>(d) * share);
  }
  double change_bits(std::size_t band) const {
    return logs_.banded[banded_] - logs_.half[bands_[band]] + width_bits(band);
  }
  // The coding under which the records in the window cost least.
  std::size_t cheapest() const {
    return static_cast<std::size_t>(std::min_element(sums_.begin(), sums_.end()) - sums_.begin());
  }

 private:
  const count_logs& logs_;
  std::array<std::uint16_t, 256> values_{};
  std::array<std::uint16_t, bands> bands_{};
  std::size_t distinct_ = 0;
  std::size_t banded_ = 0;
  std::size_t size_ = 0;
  std::array<double, 3> sums_{};
};

// Codings of a record's byte: by the data's shares, by its value among its
// column's, by its change from the record after it.
enum coding : std::size_t { plain, value, change };

}  // namespace

std::size_t refine_record_start(std::span<const unsigned char> data, std::size_t length,
                                std::size_t guess, std::optional<std::size_t> file_size) {
  const std::size_t n = data.size();
  const bool whole = file_size == n;
  if (length == 0 || guess + fewest_learning_records * length > n) return guess;
  const std::size_t learnt =
      std::clamp(learning_bytes / length, fewest_learning_records, learning_records);
  const std::size_t reach = std::max(length, shortest_reach);
  const std::size_t high =
      std::min(std::max(guess + reach, longest_header), n - fewest_learning_records * length);
  // Record bytes from `covered` on cost the same under every start
  // compared, but for the last record, which a trailer may take.
  const std::size_t covered = high + length;

  std::array<double, 256> share{};
  std::array<double, 256> plain_bits{};
  {
    std::array<std::uint32_t, 256> counts{};
    for (unsigned char b : data) ++counts[b];
    for (std::size_t v = 0; v < 256; ++v) {
      share[v] = (counts[v] + 0.5) / (static_cast<double>(n) + 128.0);
      plain_bits[v] = -std::log2(share[v]);
    }
  }

  // Each record's byte is coded by its column in the records after it, as
  // those records code best; swept from the end of the stretch looked at
  // back to its start, column by column, so that each byte's window is the
  // one before it less its farthest record.
  // A byte's costs are wanted again only when it leaves its column's
  // window, `learnt` records later in the sweep: a ring of that many per
  // column keeps them, where one for every byte swept would cost the
  // memory (and its page faults) of the whole stretch.
  const std::size_t swept = std::min(n, covered + learnt * length);
  std::vector<std::array<double, 3>> recent(learnt);
  // Each byte's record bits first, summed in place into record_sum after.
  std::vector<double> record_sum(covered + 1, 0);
  const auto band_at = [&](std::size_t i) {
    return i + length < n ? static_cast<int>(band_of(data[i], data[i + length])) : -1;
  };
  const count_logs logs(2 * learnt + 1);
  for (std::size_t c = 0; c < length && c < swept; ++c) {
    column_window window(logs);
    const std::size_t top = c + (swept - 1 - c) / length * length;
    for (std::size_t i = top, step = 0;; i -= length, ++step) {
      const unsigned char v = data[i];
      const int band = band_at(i);
      std::array<double, 3>& cost = recent[step % learnt];
      // The slot's last byte, `learnt` records after this one, leaves the
      // window below once this one is priced, and is read before then.
      const std::array<double, 3> leaving = cost;
      cost[plain] = plain_bits[v];
      if (window.size() == 0) {
        cost[value] = cost[change] = cost[plain];
      } else {
        cost[value] = window.value_bits(v, share[v]);
        cost[change] = band >= 0 ? window.change_bits(static_cast<std::size_t>(band)) : cost[plain];
      }
      if (i < covered) record_sum[i + 1] = cost[window.size() == 0 ? plain : window.cheapest()];
      if (i < length) break;
      window.add(v, band, cost);
      const std::size_t farthest = i + learnt * length;
      if (farthest < swept) window.remove(data[farthest], band_at(farthest), leaving);
    }
  }
  for (std::size_t i = 0; i < covered; ++i) record_sum[i + 1] += record_sum[i];

  // A header or a trailer is coded byte by byte, learning its own shares
  // as it goes (a Dirichlet estimate over the 256 values), so that bytes
  // which recur in it, such as a header's zeros, cost less each time but
  // pay for being learnt.
  const auto learnt_bits = [](std::array<std::uint32_t, 256>& counts, std::size_t& seen,
                              unsigned char v) {
    const double bits = -std::log2((counts[v] + header_pseudo_count) /
                                   (static_cast<double>(seen) + 256 * header_pseudo_count));
    ++counts[v];
    ++seen;
    return bits;
  };
  std::vector<double> header_bits(high + 1, 0);
  {
    std::array<std::uint32_t, 256> counts{};
    std::size_t seen = 0;
    for (std::size_t i = 0; i < high; ++i)
      header_bits[i + 1] = header_bits[i] + learnt_bits(counts, seen, data[i]);
  }
  // In a whole file the bytes after the last whole record are a trailer:
  // tail_gain[k] is what the last k bytes cost more as one than as
  // records, each coded by its column in the records before it.
  const std::size_t tail = n - length;
  std::vector<double> tail_gain(length + 1, 0);
  if (whole) {
    std::array<std::uint32_t, 256> counts{};
    std::size_t seen = 0;
    for (std::size_t k = length; k-- > 0;) {
      const std::size_t i = tail + k;
      column_window window(logs);
      const std::array<double, 3> none{};
      for (std::size_t r = 1; r <= learnt && r * length <= i; ++r) {
        const std::size_t j = i - r * length;
        window.add(data[j], j >= length ? static_cast<int>(band_of(data[j], data[j - length])) : -1,
                   none);
      }
      const double as_record =
          std::min({plain_bits[data[i]], window.value_bits(data[i], share[data[i]]),
                    window.change_bits(band_of(data[i], data[i - length]))});
      tail_gain[k] = tail_gain[k + 1] + learnt_bits(counts, seen, data[i]) - as_record;
    }
  }
  // Naming the bytes left over after the last whole record, where the
  // file's end is known: nothing when the records reach it, else that
  // there are some and which of `length` counts.
  const double left_over_bits = 1 + std::log2(static_cast<double>(length));
  // `left` is what start o leaves after the file's last whole record.
  const auto bits_from = [&](std::size_t o, std::size_t left) {
    double bits = header_bits[o] + (record_sum[covered] - record_sum[o]);
    // A line's newline is its own: a header of lines ends with one, which
    // is named as the last byte of a record before the first, by its
    // column, where that codes it shorter.
    if (o > 0 && data[o - 1] == '\n')
      bits += std::min(0.0,
                       (record_sum[o] - record_sum[o - 1]) - (header_bits[o] - header_bits[o - 1]));
    if (whole) bits += tail_gain[length - left];
    if (file_size && left != 0) bits += left_over_bits;
    // Naming the header's length, at a chance of 1 / (2 (o + 1)^2): the
    // bits of Elias gamma without its steps, which charge a header of
    // 2^k - 1 bytes two bits more than one a byte shorter. Less what its
    // alignment makes likelier: a header is made of fields, so it more
    // often ends on a multiple of 2, 4 or 8 than chance would have it.
    bits +=
        2 * std::log2(static_cast<double>(o + 1)) + 1 + header_byte_bits * static_cast<double>(o);
    const auto divisor = static_cast<std::size_t>(o == 0 ? 64 : std::countr_zero(o));
    bits -= header_alignment_bits[std::min(divisor, header_alignment_bits.size() - 1)];
    return bits;
  };
  // A byte later, a byte fewer is left, round the record.
  std::size_t left = file_size.value_or(n) % length;
  std::size_t best = 0;
  double best_bits = bits_from(0, left);
  for (std::size_t o = 1; o <= high; ++o) {
    left = left == 0 ? length - 1 : left - 1;
    const double bits = bits_from(o, left);
    if (bits < best_bits) {
      best = o;
      best_bits = bits;
    }
  }
  return best;
}

}  // namespace recpeek
