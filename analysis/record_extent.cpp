#include "analysis/record_extent.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "analysis/code_length.h"

namespace recpeek {

namespace {

// Each column's bytes, learnt on the records surely inside the table: by
// value, or by change from the record before, whichever costs its bytes
// less there.
class column_model {
 public:
  column_model(std::span<const unsigned char> data, std::size_t length, std::size_t from,
               std::size_t to)
      : data_(data), length_(length), values_(length), changes_(length), by_change_(length) {
    std::array<std::size_t, 256> all{};
    for (unsigned char b : data) ++all[b];
    for (std::size_t v = 0; v < 256; ++v)
      plain_[v] = all[v] ? -std::log2(static_cast<double>(all[v]) / data.size()) : 0.0;
    for (std::size_t at = from; at < to; ++at) {
      ++values_[(at - from) % length][data[at]];
      ++changes_[(at - from) % length][change(at)];
    }
    records_ = static_cast<double>((to - from) / length);
    for (std::size_t c = 0; c < length; ++c) {
      double by_value = 0, by_change = 0;
      for (std::size_t v = 0; v < 256; ++v) {
        by_value += values_[c][v] * cost(values_[c][v], static_cast<unsigned char>(v));
        by_change += changes_[c][v] * cost(changes_[c][v], static_cast<unsigned char>(v));
      }
      by_change_[c] = by_change < by_value;
    }
  }

  // Bits the record at `at` saves under its columns over the bytes coded
  // byte by byte.
  double saving(std::size_t at) const {
    double bits = 0;
    for (std::size_t c = 0; c < length_; ++c) {
      const std::size_t i = at + c;
      const unsigned char symbol = by_change_[c] ? change(i) : data_[i];
      const std::size_t seen = by_change_[c] ? changes_[c][symbol] : values_[c][symbol];
      bits += plain_[data_[i]] - cost(seen, symbol);
    }
    return bits;
  }

 private:
  unsigned char change(std::size_t at) const {
    return static_cast<unsigned char>(data_[at] - data_[at - length_]);
  }
  // A value seen before costs its share of the column; a new one the
  // escape from it, then its share of the data (as method C of PPM).
  double cost(std::size_t seen, unsigned char value) const {
    return seen ? -std::log2(static_cast<double>(seen) / (records_ + 1.0))
                : std::log2(records_ + 1.0) + plain_[value];
  }

  std::span<const unsigned char> data_;
  std::size_t length_;
  std::vector<std::array<std::size_t, 256>> values_, changes_;
  std::vector<bool> by_change_;
  std::array<double, 256> plain_{};
  double records_ = 0;
};

}  // namespace

std::size_t records_end(std::span<const unsigned char> data, std::size_t length, std::size_t offset,
                        bool whole) {
  if (length == 0 || offset + length > data.size()) return std::min(offset, data.size());
  const std::size_t last = offset + (data.size() - offset) / length * length;
  if (offset + 2 * length > data.size()) return last;
  code_length_model model(data, whole);
  const std::size_t coarse = model.records_to_their_end(length, offset).end;
  if (coarse >= last) return last;
  // The code length ends the records at one of a few points; the record
  // where they stop lies within a step of it. Learnt on the records before
  // that step, each record of the step either side adds its saving, and the
  // records end where the sum is highest.
  const std::size_t from = offset + length;
  const std::size_t records = (last - from) / length;
  const std::size_t step =
      (records / code_length_model::end_choices(records, data.size(), length) + 1) * length;
  const std::size_t sure = std::max(from + length, coarse > step ? coarse - step : 0);
  if (sure >= coarse) return std::clamp(coarse, offset + 2 * length, last);
  const column_model columns(data, length, from, sure);
  const std::size_t until = std::min(last, coarse + step);
  double sum = 0, best = 0;
  std::size_t end = sure;
  for (std::size_t at = sure; at + length <= until; at += length) {
    sum += columns.saving(at);
    if (sum > best) {
      best = sum;
      end = at + length;
    }
  }
  return std::clamp(end, offset + 2 * length, last);
}

}  // namespace recpeek
