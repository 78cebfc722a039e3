#include "analysis/start_refinement.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace recpeek {

namespace {

#include "analysis/header_alignment.inc"

// Changes are told by their band: none, then 1, 2-3, 4-7, ... up or down.
constexpr std::size_t bands = 17;
// Records after the starts compared that the columns are learnt from, at
// the least.
constexpr std::size_t learning_records = 8;
// Starts are compared within a record of the guess, and within this many
// bytes of it for shorter records (samples, pixels, rows behind a palette
// or a header longer than they are); fitted on the development set.
constexpr std::size_t shortest_reach = 512;
// Bytes the columns are learnt from, at most (the records nearest the
// starts stand for them best).
constexpr std::size_t learning_bytes = 16384;
// Up to this length the values of each column are counted in a table;
// longer records have few enough in the bytes learnt from to look through.
constexpr std::size_t tabled_length = 2048;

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

// log2 of the counts a column can reach, and of them plus a half.
struct log_tables {
  std::vector<double> whole;
  std::vector<double> half;
  explicit log_tables(std::size_t largest) : whole(largest + 1, 0), half(largest + 1, 0) {
    for (std::size_t k = 0; k <= largest; ++k) {
      whole[k] = k == 0 ? 0 : std::log2(static_cast<double>(k));
      half[k] = std::log2(static_cast<double>(k) + 0.5);
    }
  }
};

enum class coding { plain, value, change };

// Bits saved byte by byte: clear when the total stands this many standard
// errors above nothing.
constexpr double clear_saving = 3;

struct saving {
  double sum = 0;
  double squares = 0;
  std::size_t count = 0;
  // `times` bytes that save `bits` each.
  void add(double bits, std::size_t times = 1) {
    const auto k = static_cast<double>(times);
    sum += k * bits;
    squares += k * bits * bits;
    count += times;
  }
  bool clear() const {
    if (count < 2 || sum <= 0) return false;
    const double mean = sum / static_cast<double>(count);
    const double variance = std::max(0.0, squares / static_cast<double>(count) - mean * mean);
    return sum > clear_saving * std::sqrt(variance * static_cast<double>(count));
  }
};

// Each column's bytes as the records learnt from show them: their values
// (mixed with the data's shares, so that a value the column never showed
// still has its chance), the bands of their changes from the record
// before, or neither.
class column_model {
 public:
  column_model(std::span<const unsigned char> data, std::size_t length, std::size_t begin,
               std::size_t end, const std::array<double, 256>& share,
               const std::array<double, 256>& plain)
      : data_(data), length_(length), begin_(begin), end_(end), share_(share), plain_(plain) {
    records_ = std::vector<std::uint32_t>(length, 0);
    distinct_ = std::vector<std::uint32_t>(length, 0);
    changes_.assign(length * bands, 0);
    if (length <= tabled_length) values_.assign(length * 256, 0);
    // The column and value of each count in the table, once each.
    std::vector<std::uint32_t> shown;
    for (std::size_t i = begin, c = begin % length; i < end; ++i, c = c + 1 == length ? 0 : c + 1) {
      ++records_[c];
      ++changes_[c * bands + band_of(data[i], data[i - length])];
      if (values_.empty()) continue;
      const std::size_t key = c * 256 + data[i];
      if (values_[key]++ == 0) {
        ++distinct_[c];
        shown.push_back(static_cast<std::uint32_t>(key));
      }
    }
    if (values_.empty()) {
      std::vector<unsigned char> column;
      for (std::size_t c = 0; c < length; ++c) {
        column.clear();
        for (std::size_t j = first_of(c); j < end; j += length) column.push_back(data[j]);
        std::sort(column.begin(), column.end());
        distinct_[c] =
            static_cast<std::uint32_t>(std::unique(column.begin(), column.end()) - column.begin());
      }
    }
    logs_ = log_tables(256 + *std::max_element(records_.begin(), records_.end()) + bands + 1);
    // Each column codes the way that the records learnt from, each left
    // out of what it is coded by, code shortest, where it saves beyond the
    // noise of its bytes (a column no better than its bytes' shares tells
    // nothing of where records begin, and its chance gains would).
    // Bytes of one value in one column save alike: the table's columns
    // are judged value by value.
    std::vector<saving> by_value(length), by_change(length);
    for (const std::uint32_t key : shown) {
      const std::size_t c = key / 256;
      const auto v = static_cast<unsigned char>(key % 256);
      by_value[c].add(plain_bits(v) - value_bits_of(v, c, values_[key], 1), values_[key]);
    }
    for (std::size_t i = begin, c = begin % length; i < end; ++i, c = c + 1 == length ? 0 : c + 1) {
      const double plain = plain_bits(data[i]);
      if (values_.empty()) by_value[c].add(plain - value_bits(i, c, 1));
      by_change[c].add(plain - change_bits(i, c, 1));
    }
    codings_.resize(length);
    firsts_.resize(length);
    for (std::size_t c = 0; c < length; ++c) {
      const bool value = by_value[c].clear();
      const bool change = by_change[c].clear();
      firsts_[c] = value ? coding::value : coding::plain;
      codings_[c] =
          change && (!value || by_change[c].sum > by_value[c].sum) ? coding::change : firsts_[c];
    }
  }

  double plain_bits(unsigned char v) const { return plain_[v]; }

  // Byte i coded in its column c, `after_record` when the bytes one length
  // before it are a record.
  double bits(std::size_t i, std::size_t c, bool after_record) const {
    switch (after_record ? codings_[c] : firsts_[c]) {
      case coding::value:
        return value_bits(i, c, 0);
      case coding::change:
        return change_bits(i, c, 0);
      case coding::plain:
        break;
    }
    return plain_bits(data_[i]);
  }

 private:
  double value_bits(std::size_t i, std::size_t c, std::uint32_t self) const {
    const unsigned char v = data_[i];
    std::uint32_t count = 0;
    if (!values_.empty()) {
      count = values_[c * 256 + v];
    } else {
      for (std::size_t j = first_of(c); j < end_; j += length_) count += data_[j] == v;
    }
    return value_bits_of(v, c, count, self);
  }

  // Value v in column c, which the records learnt from show `count` times.
  double value_bits_of(unsigned char v, std::size_t c, std::uint32_t count,
                       std::uint32_t self) const {
    // A value the column has not shown escapes to the data's shares, as
    // often as the column has shown new values (so a column of many values
    // expects more).
    const std::uint32_t others = count - self;
    const std::uint32_t distinct =
        std::max<std::uint32_t>(1, distinct_[c] - (others == 0 ? self : 0));
    const double denominator = logs_.whole[records_[c] - self + distinct];
    return denominator - std::log2(others + distinct * share_[v]);
  }

  // The first byte of column c learnt from.
  std::size_t first_of(std::size_t c) const {
    return begin_ + (c + length_ - begin_ % length_) % length_;
  }

  double change_bits(std::size_t i, std::size_t c, std::uint32_t self) const {
    const std::size_t b = band_of(data_[i], data_[i - length_]);
    return logs_.half[records_[c] - self + bands / 2] - logs_.half[changes_[c * bands + b] - self] +
           width_bits(b);
  }

  std::span<const unsigned char> data_;
  std::size_t length_;
  std::size_t begin_;
  std::size_t end_;
  const std::array<double, 256>& share_;
  const std::array<double, 256>& plain_;
  std::vector<std::uint32_t> records_;
  std::vector<std::uint32_t> distinct_;
  std::vector<std::uint32_t> changes_;
  std::vector<std::uint16_t> values_;  // at most learning_bytes in all
  std::vector<coding> codings_;
  std::vector<coding> firsts_;
  log_tables logs_{0};
};

}  // namespace

std::size_t refine_record_start(std::span<const unsigned char> data, std::size_t length,
                                std::size_t guess, bool whole) {
  const std::size_t n = data.size();
  if (length == 0) return guess;
  const std::size_t reach = std::max(length, shortest_reach);
  const std::size_t low = guess > reach ? guess - reach : 0;
  const std::size_t high = guess + reach;
  // The columns are learnt from the records after every start compared.
  const std::size_t learnt_from = high + length;
  if (learnt_from + learning_records * length > n) return guess;
  const std::size_t learnt_to =
      std::min(n, learnt_from + std::max(learning_bytes, learning_records * length));

  std::array<double, 256> share{};
  {
    std::array<std::uint32_t, 256> counts{};
    for (unsigned char b : data) ++counts[b];
    for (std::size_t v = 0; v < 256; ++v)
      share[v] = (counts[v] + 0.5) / (static_cast<double>(n) + 128.0);
  }
  std::array<double, 256> plain{};
  for (std::size_t v = 0; v < 256; ++v) plain[v] = -std::log2(share[v]);
  const column_model model(data, length, learnt_from, learnt_to, share, plain);

  // A header or a trailer is coded byte by byte, learning its own shares
  // as it goes (Krichevsky-Trofimov over the 256 values), so that bytes
  // which recur in it, such as a header's zeros, cost less each time but
  // pay for being learnt.
  const auto learnt_bits = [](std::array<std::uint32_t, 256>& counts, std::size_t& seen,
                              unsigned char v) {
    const double bits = -std::log2((counts[v] + 0.5) / (static_cast<double>(seen) + 128.0));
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
  // Bits over [low, high + length): each byte in its column as a first
  // record, and in its column after a record; and over the last record's
  // bytes, as a trailer less after a record.
  const std::size_t span = high + length - low;
  std::vector<double> first_sum(span + 1, 0), after_sum(span + 1, 0);
  for (std::size_t k = 0, c = low % length; k < span; ++k, c = c + 1 == length ? 0 : c + 1) {
    const std::size_t i = low + k;
    const double first = model.bits(i, c, false);
    first_sum[k + 1] = first_sum[k] + first;
    after_sum[k + 1] = after_sum[k] + (i >= length ? model.bits(i, c, true) : first);
  }
  const std::size_t tail = n - length;
  std::vector<double> tail_gain(length + 1, 0);
  if (whole) {
    std::array<std::uint32_t, 256> counts{};
    std::size_t seen = 0;
    for (std::size_t k = length, c = n % length; k-- > 0;) {
      const std::size_t i = tail + k;
      c = c == 0 ? length - 1 : c - 1;  // the column of byte i
      tail_gain[k] = tail_gain[k + 1] + learnt_bits(counts, seen, data[i]) - model.bits(i, c, true);
    }
  }
  const auto bits_from = [&](std::size_t o) {
    const std::size_t k = o - low;
    double bits = header_bits[o] + (first_sum[k + length] - first_sum[k]) +
                  (after_sum[span] - after_sum[k + length]);
    if (whole) {
      const std::size_t end = o + (n - o) / length * length;
      bits += tail_gain[end - tail];
      // Naming the trailer's length, when there is one.
      if (end != n) bits += 1 + std::log2(static_cast<double>(length));
    }
    // Naming the header's length (Elias gamma), less what its alignment
    // makes likelier: a header is made of fields, so it more often ends on
    // a multiple of 2, 4 or 8 than chance would have it.
    bits += 2 * std::floor(std::log2(static_cast<double>(o + 1))) + 1;
    const auto divisor = static_cast<std::size_t>(o == 0 ? 64 : std::countr_zero(o));
    bits -= header_alignment_bits[std::min(divisor, header_alignment_bits.size() - 1)];
    return bits;
  };
  std::size_t best = guess;
  double best_bits = bits_from(guess);
  for (std::size_t o = low; o <= high; ++o) {
    const double bits = bits_from(o);
    if (bits < best_bits) {
      best = o;
      best_bits = bits;
    }
  }
  return best;
}

}  // namespace recpeek
