#include "analysis/code_length.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace recpeek {

namespace {

// Changes from the record before fall in bands: none, then 1, 2-3, 4-7, ...,
// 64-127 up, the same down, and the half-way change of 128.
constexpr std::size_t bands = 16;

struct band_table {
  std::array<std::uint8_t, 256> of{};  // the band of each change, mod 256
  std::array<double, bands> spread{};  // bits to say which change in the band
};

constexpr band_table make_bands() {
  band_table t;
  t.of[0] = 0;
  t.of[128] = 15;
  for (unsigned step = 1; step < 128; ++step) {
    unsigned k = 0;
    while ((2u << k) <= step) ++k;
    t.of[step] = static_cast<std::uint8_t>(1 + k);
    t.of[256 - step] = static_cast<std::uint8_t>(8 + k);
  }
  for (unsigned k = 0; k < 7; ++k) {
    t.spread[1 + k] = k;
    t.spread[8 + k] = k;
  }
  return t;
}

constexpr band_table band = make_bands();

std::uint8_t band_of(unsigned char now, unsigned char before) {
  return band.of[static_cast<unsigned char>(now - before)];
}

double log2_gamma(double x) {
  return std::lgamma(x) / std::log(2.0);
}

// The Krichevsky-Trofimov code length of a column's counts over the bands.
double adaptive_bits(const std::uint32_t* counts) {
  std::uint32_t total = 0;
  double bits = 0;
  for (std::size_t b = 0; b < bands; ++b) {
    if (counts[b] == 0) continue;
    total += counts[b];
    bits -= log2_gamma(counts[b] + 0.5) - log2_gamma(0.5);
    bits += counts[b] * band.spread[b];
  }
  constexpr double half_bands = bands / 2.0;
  return bits + log2_gamma(total + half_bands) - log2_gamma(half_bands);
}

double naming_bits(std::size_t length) {
  return 2.0 * std::floor(std::log2(static_cast<double>(length))) + 1.0;
}

}  // namespace

struct code_length_model::columns {
  std::size_t length = 0;
  std::vector<std::uint32_t> counts;  // bands per column, column = position mod length
  std::vector<double> plain;          // the column's bytes coded order 0
};

code_length_model::code_length_model(std::span<const unsigned char> data, bool whole)
    : data_(data), whole_(whole) {
  std::array<std::size_t, 256> counts{};
  for (unsigned char b : data) ++counts[b];
  const double n = static_cast<double>(data.size());
  for (std::size_t v = 0; v < 256; ++v)
    plain_[v] = counts[v] ? -std::log2(static_cast<double>(counts[v]) / n) : 0.0;
  plain_prefix_.resize(data.size() + 1);
  for (std::size_t i = 0; i < data.size(); ++i)
    plain_prefix_[i + 1] = plain_prefix_[i] + plain_[data[i]];
  plain_bits_ = plain_prefix_.back();
}

code_length_model::columns code_length_model::count_columns(std::size_t length, std::size_t lag,
                                                            std::size_t begin,
                                                            std::size_t end) const {
  columns counted;
  counted.length = length;
  counted.counts.assign(length * bands, 0);
  counted.plain.assign(length, 0.0);
  std::size_t column = begin % length;
  for (std::size_t i = begin; i < end; ++i) {
    ++counted.counts[column * bands + band_of(data_[i], data_[i - lag])];
    counted.plain[column] += plain_[data_[i]];
    if (++column == length) column = 0;
  }
  return counted;
}

double code_length_model::column_bits(const columns& counted, std::size_t column,
                                      bool& predicted) const {
  const double foreseen = adaptive_bits(&counted.counts[column * bands]);
  predicted = foreseen < counted.plain[column];
  return 1.0 + std::min(foreseen, counted.plain[column]);
}

record_code code_length_model::records_of(std::size_t length, std::size_t lag,
                                          std::size_t offset) const {
  const std::size_t n = data_.size();
  const std::size_t end = whole_ ? offset + (n - offset) / length * length : n;
  const std::size_t first = std::min(offset + lag, end);
  const columns counted = count_columns(length, lag, first, end);
  record_code code{length, offset, lag, 0.0, 0};
  code.bits = plain_prefix_[first] + (plain_prefix_[n] - plain_prefix_[end]) + naming_bits(length) +
              (lag == length ? 1.0 : naming_bits(lag / length));
  for (std::size_t c = 0; c < length; ++c) {
    bool predicted = false;
    code.bits += column_bits(counted, c, predicted);
    code.predicted_columns += predicted;
  }
  return code;
}

}  // namespace recpeek
