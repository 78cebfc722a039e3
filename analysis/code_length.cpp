#include "analysis/code_length.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>

namespace recpeek {

namespace {

// Changes from the record before fall in bands: none, then 1, 2-3, 4-7, ...,
// 64-127 up, the same down, and the half-way change of 128.
constexpr std::size_t bands = 16;
constexpr std::size_t stride = 2 * bands;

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

// The band is told by yes-or-no questions, each learnt on its own: a change
// or none, up or down, then halves of the bands left. A column pays only for
// the questions its bytes raise, so one that never changes costs about
// half a bit per doubling of its records, and a multiple's repeated columns
// cost little more than the record's.
struct question {
  std::uint8_t first, split, end;  // the bands [first, split) against [split, end)
};

constexpr std::array<question, bands - 1> questions = {{{0, 1, 16},
                                                        {1, 8, 16},
                                                        {1, 4, 8},
                                                        {1, 2, 4},
                                                        {2, 3, 4},
                                                        {4, 6, 8},
                                                        {4, 5, 6},
                                                        {6, 7, 8},
                                                        {8, 12, 16},
                                                        {8, 10, 12},
                                                        {8, 9, 10},
                                                        {10, 11, 12},
                                                        {12, 14, 16},
                                                        {12, 13, 14},
                                                        {14, 15, 16}}};

// log2 Gamma(x), x large.
double stirling_log2_gamma(double x) {
  constexpr double half_log_two_pi = 0.91893853320467274178;
  return ((x - 0.5) * std::log(x) - x + half_log_two_pi + 1.0 / (12.0 * x)) / std::log(2.0);
}

double naming_bits(std::size_t length) {
  return 2.0 * std::floor(std::log2(static_cast<double>(length))) + 1.0;
}

}  // namespace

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
  log2_count_.resize(data.size() + 1);
  for (std::size_t k = 1; k <= data.size(); ++k) log2_count_[k] = std::log2(static_cast<double>(k));
  // Small counts by the recurrences of Gamma; larger ones by Stirling's
  // series, as exact as a bit's fraction needs.
  for (std::size_t k = 0; k + 1 < tabled; ++k) {
    kt_symbol_[k + 1] = kt_symbol_[k] + std::log2(static_cast<double>(k) + 0.5);
    kt_pair_[k + 1] = kt_pair_[k] + std::log2(static_cast<double>(k) + 1.0);
  }
}

void code_length_model::count_columns(columns& counted, std::size_t lag, std::size_t begin,
                                      std::size_t end) const {
  const std::size_t length = counted.length;
  std::size_t column = begin % length;
  for (std::size_t i = begin; i < end; column = 0) {
    const std::size_t stop = std::min(end, i + (length - column));
    std::uint32_t* counts = &counted.counts[column * stride];
    double* plain = &counted.plain[column];
    for (; i < stop; ++i, counts += stride, ++plain) {
      ++counts[band_of(data_[i], data_[i - lag])];
      ++counts[bands + band.of[data_[i]]];
      *plain += plain_[data_[i]];
    }
  }
}

namespace {

constexpr std::size_t no_byte = static_cast<std::size_t>(-1);

// The last byte before `x` of column `column` of records of `length` from
// `offset`, or none.
std::size_t last_before(std::size_t length, std::size_t offset, std::size_t column, std::size_t x) {
  if (x <= offset) return no_byte;
  const std::size_t back = ((x - 1) % length + length - column) % length;
  if (x - 1 < offset + back) return no_byte;
  return x - 1 - back;
}

}  // namespace

// Each byte of a column is one of the values the column has shown, in
// proportion to how often it has shown it, or a new one, told by its share
// of the data: after t bytes, a value shown c times costs log2 (t + 1) / c
// bits and a new one log2 (t + 1) bits more than its share (a Chinese
// restaurant process of concentration 1). A column of a few values (codes,
// flags, padding, mostly zero fields) pays for each value once.
code_length_model::shown_walk code_length_model::start_walk(std::size_t first) {
  column_values_.next_group();
  return {first};
}

template <class Visit>
void code_length_model::walk_shown(shown_walk& walk, std::size_t length, std::size_t stop,
                                   Visit&& visit) {
  const unsigned char* bytes = data_.data();
  const double* log2_count = log2_count_.data();
  double bits = walk.bits;
  std::uint32_t t = walk.bytes;
  std::size_t i = walk.next;
  for (; i < stop; i += length) {
    const unsigned char v = bytes[i];
    const std::uint32_t seen = column_values_.count(v);
    bits += log2_count[++t] + (seen ? -log2_count[seen] : plain_[v]);
    visit(i, bits);
  }
  walk = {i, bits, t};
}

void code_length_model::code_shown_values(columns& counted, std::size_t offset, std::size_t begin,
                                          std::size_t end) {
  const std::size_t length = counted.length;
  const auto sums_before = [&](std::size_t x) -> const shown_sums* {
    const auto found = std::find_if(shown_.begin(), shown_.end(), [&](const shown_sums& s) {
      return s.length == length && s.offset == offset && s.before == x;
    });
    return found == shown_.end() ? nullptr : &*found;
  };
  if (!sums_before(begin) || !sums_before(end)) {
    // One walk along each column serves every point it is wanted at, those
    // expected included.
    std::vector<std::size_t> points{begin, end};
    for (const shown_point& p : expected_)
      if (p.length == length && p.offset == offset) points.push_back(p.before);
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    std::erase_if(points, [&](std::size_t x) { return sums_before(x) != nullptr; });
    walk_columns(length, offset, points);
  }
  const shown_sums& from = *sums_before(begin);
  const shown_sums& to = *sums_before(end);
  counted.shown.resize(length);
  for (std::size_t c = 0; c < length; ++c)
    counted.shown[c] = static_cast<double>(to.sums[c]) - static_cast<double>(from.sums[c]);
}

void code_length_model::walk_columns(std::size_t length, std::size_t offset,
                                     const std::vector<std::size_t>& points) {
  const std::size_t first = shown_.size();
  for (std::size_t x : points) shown_.push_back({length, offset, x, std::vector<float>(length, 0)});
  const auto nothing = [](std::size_t, double) {};
  for (std::size_t c = 0; c < length; ++c) {
    shown_walk walk;
    bool started = false;
    for (std::size_t k = 0; k < points.size(); ++k) {
      // Later points end later along the column (or at the same byte).
      const std::size_t last = last_before(length, offset, c, points[k]);
      if (last == no_byte) continue;
      if (!started) {
        // Column c is the bytes at c mod the length: its first from `offset`.
        walk = start_walk(offset + (last - offset) % length);
        started = true;
      }
      walk_shown(walk, length, last + 1, nothing);
      shown_[first + k].sums[c] = static_cast<float>(walk.bits);
    }
  }
}

// A yes-or-no question answered a times one way and b the other costs
// pair_bits(a + b) - answer_bits(a) - answer_bits(b) bits.
double code_length_model::answer_bits(std::uint32_t k) const {
  if (k < tabled) return kt_symbol_[k];
  constexpr double log2_gamma_half = 0.82574806444624727;  // log2 sqrt(pi)
  return stirling_log2_gamma(k + 0.5) - log2_gamma_half;
}

double code_length_model::pair_bits(std::uint32_t k) const {
  if (k < tabled) return kt_pair_[k];
  return stirling_log2_gamma(k + 1.0);
}

// The code length of a column's bands, each question answered with a
// Krichevsky-Trofimov estimate, the steps within each band coded plainly.
// A question no byte raises adds exactly nothing, and nor does a band that
// is empty or told without a step: skipping them leaves every sum as it was.
double code_length_model::adaptive_bits(const std::uint32_t* counts) const {
  std::array<std::uint32_t, bands + 1> below{};  // counts of the bands before each
  double bits = 0;
  for (std::size_t b = 0; b < bands; ++b) {
    below[b + 1] = below[b] + counts[b];
    if (counts[b] != 0 && band.spread[b] != 0) bits += counts[b] * band.spread[b];
  }
  // The questions in their order, each one's bands known when compiling.
  const auto ask = [&]<std::size_t q>(std::integral_constant<std::size_t, q>) {
    constexpr question asked = questions[q];
    const std::uint32_t no = below[asked.split] - below[asked.first];
    const std::uint32_t yes = below[asked.end] - below[asked.split];
    if (no + yes != 0) bits += pair_bits(no + yes) - answer_bits(no) - answer_bits(yes);
  };
  [&]<std::size_t... q>(std::index_sequence<q...>) {
    (ask(std::integral_constant<std::size_t, q>{}), ...);
  }
  (std::make_index_sequence<questions.size()>{});
  return bits;
}

// Each column is coded its cheapest way: order 0, from the values it has
// shown, by its change bands or by its value bands. Which way each column
// takes is told by a Krichevsky-Trofimov estimate over the four, learnt
// along the columns, so that a record of many columns coded alike pays
// little for saying so (a table entry of many fields that repeat, a wide
// row), and one of columns coded every way pays about two bits a column.
double code_length_model::columns_bits(const columns& counted, std::size_t& predicted) const {
  constexpr std::size_t ways = 4;
  std::array<std::uint32_t, ways> taken{};
  double bits = 0;
  predicted = 0;
  for (std::size_t c = 0; c < counted.length; ++c) {
    const std::uint32_t* counts = &counted.counts[c * stride];
    // Unforeseen first: a tie does not count a column as foreseen.
    const std::array<double, ways> cost{counted.plain[c], counted.shown[c], adaptive_bits(counts),
                                        adaptive_bits(counts + bands)};
    const auto way =
        static_cast<std::size_t>(std::min_element(cost.begin(), cost.end()) - cost.begin());
    ++taken[way];
    bits += cost[way];
    predicted += way >= 2;
  }
  // log2 Gamma(n + ways/2) / Gamma(ways/2), less each way's count's estimate.
  bits += pair_bits(static_cast<std::uint32_t>(counted.length + 1));
  for (std::uint32_t k : taken) bits -= answer_bits(k);
  return bits;
}

// Judging an end costs a pass over the columns: the number of ends is
// bounded so that the passes cost less than counting the bytes.
std::size_t code_length_model::end_choices(std::size_t records, std::size_t bytes,
                                           std::size_t lag) {
  return std::clamp<std::size_t>(std::min(records / records_per_end, bytes / (32 * lag)), 1,
                                 most_ends);
}

std::pair<std::size_t, std::size_t> code_length_model::records_span(std::size_t lag,
                                                                    std::size_t offset) const {
  const std::size_t n = data_.size();
  const std::size_t last = whole_ ? offset + (n - offset) / lag * lag : n;
  return {std::min(offset + lag, last), last};
}

void code_length_model::expect_coding(std::size_t length, std::size_t lag, std::size_t offset) {
  const auto [first, last] = records_span(lag, offset);
  expected_.push_back({length, offset, first});
  expected_.push_back({length, offset, last});
}

record_code code_length_model::records_of(std::size_t length, std::size_t lag, std::size_t offset) {
  return records_foreseen(lag, std::span(&length, 1), offset).front();
}

record_code code_length_model::records_to_their_end(std::size_t length, std::size_t offset) {
  const std::size_t n = data_.size();
  const auto [first, last] = records_span(length, offset);
  const std::size_t records = (last - first) / length;
  const std::size_t ends = end_choices(records, n, length);
  if (ends == 1) return records_of(length, length, offset);
  std::vector<std::size_t> end_at(ends);
  for (std::size_t k = 0; k < ends; ++k) {
    end_at[k] = k + 1 == ends ? last : first + (records * (k + 1) / ends) * length;
    expected_.push_back({length, offset, first});
    expected_.push_back({length, offset, end_at[k]});
  }
  counted_.length = length;
  counted_.counts.assign(length * stride, 0);
  counted_.plain.assign(length, 0.0);
  record_code best{};
  record_code at_last{};
  for (std::size_t k = 0, begin = first; k < ends; begin = end_at[k], ++k) {
    count_columns(counted_, length, begin, end_at[k]);
    code_shown_values(counted_, offset, first, end_at[k]);
    record_code code{length, offset,   length, plain_prefix_[n] - plain_prefix_[end_at[k]],
                     0,      end_at[k]};
    code.bits += columns_bits(counted_, code.predicted_columns);
    if (k == 0 || code.bits < best.bits) best = code;
    if (k + 1 == ends) at_last = code;
  }
  // Data that no records explain (random bytes) codes shortest with the
  // fewest records in columns: records end early only where they save.
  if (best.bits >= plain_prefix_[n] - plain_prefix_[first]) best = at_last;
  best.bits +=
      plain_prefix_[first] + std::log2(static_cast<double>(ends)) + naming_bits(length) + 1.0;
  return best;
}

std::vector<record_code> code_length_model::records_foreseen(std::size_t lag,
                                                             std::span<const std::size_t> lengths,
                                                             std::size_t offset) {
  const auto [first, last] = records_span(lag, offset);
  counted_.length = lag;
  counted_.counts.assign(lag * stride, 0);
  counted_.plain.assign(lag, 0.0);
  count_columns(counted_, lag, first, last);
  const double outside = plain_prefix_[first] + (plain_prefix_[data_.size()] - plain_prefix_[last]);
  // Longest first, each folded from the shortest multiple of it folded
  // already: columns are positions mod the length, so a column of `length`
  // merges the columns of any multiple that it divides.
  // The folded columns are kept from one hypothesis to the next, their
  // buffers reused: fresh ones for every length cost more than folding.
  // The lag's own length codes the counted columns themselves (only their
  // counts are folded from, never the sums of their shown values).
  std::vector<std::size_t> order(lengths.begin(), lengths.end());
  std::sort(order.begin(), order.end(), std::greater<>());
  if (folded_.size() < order.size()) folded_.resize(order.size());
  std::vector<columns*> coded(order.size());
  std::vector<record_code> codes;
  for (std::size_t k = 0; k < order.size(); ++k) {
    const std::size_t length = order[k];
    columns* from = &counted_;
    for (std::size_t j = 0; j < k; ++j)
      if (coded[j]->length % length == 0 && coded[j]->length < from->length) from = coded[j];
    if (from->length != length) {
      fold(*from, length, folded_[k]);
      from = &folded_[k];
    }
    coded[k] = from;
    columns& merged = *from;
    code_shown_values(merged, offset, first, last);
    record_code code{length, offset, lag, 0.0, 0, last};
    code.bits = outside + naming_bits(length) + (lag == length ? 1.0 : naming_bits(lag / length));
    code.bits += columns_bits(merged, code.predicted_columns);
    codes.push_back(code);
  }
  return codes;
}

void code_length_model::fold(const columns& from, std::size_t length, columns& merged) {
  // The first `length` columns are copied, the rest added on: the same
  // sums as adding all of them to zeros, without clearing first.
  merged.length = length;
  merged.counts.assign(from.counts.begin(),
                       from.counts.begin() + static_cast<std::ptrdiff_t>(length * stride));
  merged.plain.assign(from.plain.begin(), from.plain.begin() + static_cast<std::ptrdiff_t>(length));
  for (std::size_t c = length, into = 0; c < from.length; ++c) {
    std::uint32_t* to = &merged.counts[into * stride];
    const std::uint32_t* part = &from.counts[c * stride];
    for (std::size_t b = 0; b < stride; ++b) to[b] += part[b];
    merged.plain[into] += from.plain[c];
    if (++into == length) into = 0;
  }
}

}  // namespace recpeek
