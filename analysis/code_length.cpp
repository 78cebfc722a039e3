#include "analysis/code_length.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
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

// Each question is followed by those within its first part of the bands,
// then by those within its second: the order of a walk down the halves.
constexpr bool asked_down_the_halves(std::size_t q, std::size_t first, std::size_t end) {
  if (end - first < 2) return true;
  if (q >= questions.size() || questions[q].first != first || questions[q].end != end) return false;
  const std::size_t split = questions[q].split;
  return asked_down_the_halves(q + 1, first, split) &&
         asked_down_the_halves(q + (split - first), split, end);
}
static_assert(asked_down_the_halves(0, 0, bands));

// log2 Gamma(x), x large.
double stirling_log2_gamma(double x) {
  constexpr double half_log_two_pi = 0.91893853320467274178;
  return ((x - 0.5) * std::log(x) - x + half_log_two_pi + 1.0 / (12.0 * x)) / std::log(2.0);
}

double naming_bits(std::size_t length) {
  return 2.0 * std::floor(std::log2(static_cast<double>(length))) + 1.0;
}

}  // namespace

code_length_model::code_length_model(std::span<const unsigned char> data, bool whole,
                                     worker_pool* workers)
    : spaces_(workers ? workers->workers() : 1), data_(data), whole_(whole), workers_(workers) {
  std::array<std::size_t, 256> counts{};
  for (unsigned char b : data) ++counts[b];
  const double n = static_cast<double>(data.size());
  for (std::size_t v = 0; v < 256; ++v)
    plain_[v] = counts[v] ? -std::log2(static_cast<double>(counts[v]) / n) : 0.0;
  double sum = 0;
  for (std::size_t i = 0; i <= data.size(); ++i) {
    if (i % plain_mark_step == 0) plain_marks_.push_back(sum);
    if (i < data.size()) sum += plain_[data[i]];
  }
  plain_bits_ = sum;
  log2_count_.resize(data.size() + 1);
  for (std::size_t k = 1; k <= data.size(); ++k) log2_count_[k] = std::log2(static_cast<double>(k));
  // Small counts by the recurrences of Gamma; larger ones by Stirling's
  // series, as exact as a bit's fraction needs.
  for (std::size_t k = 0; k + 1 < tabled; ++k) {
    kt_symbol_[k + 1] = kt_symbol_[k] + std::log2(static_cast<double>(k) + 0.5);
    kt_pair_[k + 1] = kt_pair_[k] + std::log2(static_cast<double>(k) + 1.0);
  }
}

double code_length_model::plain_before(std::size_t i) const {
  double sum = plain_marks_[i / plain_mark_step];
  for (std::size_t j = i / plain_mark_step * plain_mark_step; j < i; ++j) sum += plain_[data_[j]];
  return sum;
}

template <class Count>
void code_length_model::count_columns(columns<Count>& counted, std::size_t lag, std::size_t begin,
                                      std::size_t end) const {
  const std::size_t length = counted.length;
  std::size_t column = begin % length;
  for (std::size_t i = begin; i < end; column = 0) {
    const std::size_t stop = std::min(end, i + (length - column));
    Count* counts = &counted.counts[column * stride];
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
code_length_model::shown_walk code_length_model::start_walk(std::size_t first,
                                                            group_counts& values) {
  values.next_group();
  return {first, 0, 0, &values};
}

void code_length_model::walk_shown(shown_walk& a, std::size_t stop_a, shown_walk& b,
                                   std::size_t stop_b, std::size_t length) {
  const unsigned char* bytes = data_.data();
  const double* log2_count = log2_count_.data();
  const auto step = [&](std::size_t& i, std::uint32_t& t, double& bits, group_counts& values) {
    const unsigned char v = bytes[i];
    const std::uint32_t seen = values.count(v);
    // The choice made on bits, not by a branch: whether a value was shown
    // before follows the data, which no predictor foresees.
    const std::uint64_t shown_before = seen != 0 ? ~std::uint64_t{0} : 0;
    const std::uint64_t chosen = (std::bit_cast<std::uint64_t>(-log2_count[seen]) & shown_before) |
                                 (std::bit_cast<std::uint64_t>(plain_[v]) & ~shown_before);
    bits += log2_count[++t] + std::bit_cast<double>(chosen);
    i += length;
  };
  std::size_t i_a = a.next;
  std::size_t i_b = b.next;
  std::uint32_t t_a = a.bytes;
  std::uint32_t t_b = b.bytes;
  double bits_a = a.bits;
  double bits_b = b.bits;
  for (; i_a < stop_a && i_b < stop_b;) {
    step(i_a, t_a, bits_a, *a.values);
    step(i_b, t_b, bits_b, *b.values);
  }
  while (i_a < stop_a) step(i_a, t_a, bits_a, *a.values);
  while (i_b < stop_b) step(i_b, t_b, bits_b, *b.values);
  a = {i_a, bits_a, t_a, a.values};
  b = {i_b, bits_b, t_b, b.values};
}

code_length_model::shown_between code_length_model::code_shown_values(std::size_t length,
                                                                      std::size_t offset,
                                                                      std::size_t begin,
                                                                      std::size_t end) {
  if (!sums_before(length, offset, begin) || !sums_before(length, offset, end))
    walk_wanted(length, offset, {begin, end});
  return {sums_before(length, offset, begin)->sums.data(),
          sums_before(length, offset, end)->sums.data()};
}

const code_length_model::shown_sums* code_length_model::sums_before(std::size_t length,
                                                                    std::size_t offset,
                                                                    std::size_t x) const {
  const auto found = std::find_if(shown_.begin(), shown_.end(), [&](const shown_sums& s) {
    return s.length == length && s.offset == offset && s.before == x;
  });
  return found == shown_.end() ? nullptr : &*found;
}

void code_length_model::walk_wanted(std::size_t length, std::size_t offset,
                                    std::vector<std::size_t> points) {
  // One walk along each column serves every point it is wanted at, those
  // expected included; every coding expected is walked with this one, so
  // that the walks, independent of each other, share the workers.
  struct walk {
    std::size_t length;
    std::size_t offset;
    std::vector<std::size_t> points;
    std::size_t first_sums = 0;
  };
  std::vector<walk> walks{{length, offset, std::move(points)}};
  for (const shown_point& p : expected_) {
    const auto same = std::find_if(walks.begin(), walks.end(), [&](const walk& w) {
      return w.length == p.length && w.offset == p.offset;
    });
    if (same == walks.end())
      walks.push_back({p.length, p.offset, {p.before}});
    else
      same->points.push_back(p.before);
  }
  std::erase_if(walks, [&](walk& w) {
    std::sort(w.points.begin(), w.points.end());
    w.points.erase(std::unique(w.points.begin(), w.points.end()), w.points.end());
    std::erase_if(w.points,
                  [&](std::size_t x) { return sums_before(w.length, w.offset, x) != nullptr; });
    return w.points.empty();
  });
  // The sums are all in place before any worker writes to them.
  for (walk& w : walks) {
    w.first_sums = shown_.size();
    for (std::size_t x : w.points)
      shown_.push_back({w.length, w.offset, x, std::vector<float>(w.length, 0)});
  }
  // Each walk's columns in as many parts as there are workers, each part's
  // sums its own.
  const std::size_t workers = workers_ ? workers_->workers() : 1;
  if (column_values_.size() < workers) column_values_.resize(workers);
  struct part {
    const walk* walked;
    std::size_t begin;
    std::size_t end;
  };
  std::vector<part> parts;
  for (const walk& w : walks) {
    const std::size_t pairs = (w.length + walked_together - 1) / walked_together;
    const std::size_t cuts = std::min(workers, pairs);
    for (std::size_t k = 0; k < cuts; ++k)
      parts.push_back({&w, std::min(w.length, pairs * k / cuts * walked_together),
                       std::min(w.length, pairs * (k + 1) / cuts * walked_together)});
  }
  const auto walk_part = [&](std::size_t i, std::size_t worker) {
    const part& p = parts[i];
    walk_columns(p.walked->length, p.walked->offset, p.walked->points, p.begin, p.end,
                 p.walked->first_sums, column_values_[worker]);
  };
  run_tasks(workers_, parts.size(), walk_part);
}

void code_length_model::walk_columns(std::size_t length, std::size_t offset,
                                     const std::vector<std::size_t>& points,
                                     std::size_t first_column, std::size_t end_column,
                                     std::size_t first_sums,
                                     std::array<group_counts, walked_together>& values) {
  // Two columns at a time, each with counts of its own: their sums do not
  // wait on each other.
  for (std::size_t c = first_column; c < end_column; c += walked_together) {
    const std::size_t walked = std::min(walked_together, end_column - c);
    std::array<shown_walk, walked_together> walks{};
    std::array<bool, walked_together> started{};
    for (std::size_t k = 0; k < points.size(); ++k) {
      // A column not walked to this point stops where it is.
      std::array<std::size_t, walked_together> stops{};
      for (std::size_t w = 0; w < walked; ++w) {
        // Later points end later along the column (or at the same byte).
        const std::size_t last = last_before(length, offset, c + w, points[k]);
        if (last == no_byte) continue;
        if (!started[w]) {
          // Column c is the bytes at c mod the length: its first from `offset`.
          walks[w] = start_walk(offset + (last - offset) % length, values[w]);
          started[w] = true;
        }
        stops[w] = last + 1;
      }
      walk_shown(walks[0], stops[0], walks[1], stops[1], length);
      for (std::size_t w = 0; w < walked; ++w)
        if (stops[w] != 0) shown_[first_sums + k].sums[c + w] = static_cast<float>(walks[w].bits);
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
template <class Count>
double code_length_model::adaptive_bits(const Count* counts) const {
  std::array<std::uint32_t, bands + 1> below{};  // counts of the bands before each
  double bits = 0;
  for (std::size_t b = 0; b < bands; ++b) {
    below[b + 1] = below[b] + counts[b];
    if (counts[b] != 0 && band.spread[b] != 0) bits += counts[b] * band.spread[b];
  }
  // The questions in their order, each one's bands known when compiling.
  // A question no byte raises leaves unraised the questions within its
  // bands, which follow it in the order: they are skipped with it.
  const auto ask = [&]<std::size_t q>(const auto& self, std::integral_constant<std::size_t, q>) {
    constexpr question asked = questions[q];
    const std::uint32_t no = below[asked.split] - below[asked.first];
    const std::uint32_t yes = below[asked.end] - below[asked.split];
    if (no + yes == 0) return;
    bits += pair_bits(no + yes) - answer_bits(no) - answer_bits(yes);
    if constexpr (asked.split - asked.first > 1)
      self(self, std::integral_constant<std::size_t, q + 1>{});
    if constexpr (asked.end - asked.split > 1)
      self(self, std::integral_constant<std::size_t, q + (asked.split - asked.first)>{});
  };
  ask(ask, std::integral_constant<std::size_t, 0>{});
  return bits;
}

// Each column is coded its cheapest way: order 0, from the values it has
// shown, by its change bands or by its value bands.
template <class Count>
code_length_model::column_way code_length_model::cheapest_way(const columns<Count>& counted,
                                                              std::size_t column,
                                                              double shown) const {
  const Count* counts = &counted.counts[column * stride];
  // Unforeseen first: a tie does not count a column as foreseen.
  const std::array<double, ways> cost{counted.plain[column], shown, adaptive_bits(counts),
                                      adaptive_bits(counts + bands)};
  const auto way = std::min_element(cost.begin(), cost.end());
  return {*way, static_cast<unsigned char>(way - cost.begin())};
}

// Which way each column takes is told by a Krichevsky-Trofimov estimate
// over the four, learnt along the columns, so that a record of many columns
// coded alike pays little for saying so (a table entry of many fields that
// repeat, a wide row), and one of columns coded every way pays about two
// bits a column. Long records' columns are shared among the workers, and
// their bits summed in the columns' order whoever found them.
template <class Count>
void code_length_model::add_columns_bits(const columns<Count>& counted, const shown_between& shown,
                                         record_code& code, worker_pool* workers,
                                         std::vector<column_way>& found) const {
  const std::size_t length = counted.length;
  const std::size_t parts = std::min(workers ? workers->workers() : 1, length / columns_per_part);
  found.resize(length);
  if (parts < 2) {
    for (std::size_t c = 0; c < length; ++c) found[c] = cheapest_way(counted, c, shown.of(c));
  } else {
    run_tasks(workers, parts, [&](std::size_t part, std::size_t) {
      for (std::size_t c = length * part / parts; c < length * (part + 1) / parts; ++c)
        found[c] = cheapest_way(counted, c, shown.of(c));
    });
  }
  std::array<std::uint32_t, ways> taken{};
  double bits = 0;
  for (const column_way& column : found) {
    ++taken[column.way];
    bits += column.bits;
    code.predicted_columns += column.way >= 2;
  }
  // log2 Gamma(n + ways/2) / Gamma(ways/2), less each way's count's estimate.
  bits += pair_bits(static_cast<std::uint32_t>(length + 1));
  for (std::uint32_t k : taken) bits -= answer_bits(k);
  code.bits += bits;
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

bool code_length_model::narrow() const {
  return data_.size() <= std::numeric_limits<std::uint16_t>::max();
}

record_code code_length_model::records_to_their_end(std::size_t length, std::size_t offset) {
  return narrow() ? to_their_end_with(spaces_.front().narrow, length, offset)
                  : to_their_end_with(spaces_.front().wide, length, offset);
}

template <class Count>
record_code code_length_model::to_their_end_with(counting<Count>& kept, std::size_t length,
                                                 std::size_t offset) {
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
  columns<Count>& counted = kept.counted;
  counted.length = length;
  counted.counts.assign(length * stride, 0);
  counted.plain.assign(length, 0.0);
  record_code best{};
  record_code at_last{};
  for (std::size_t k = 0, begin = first; k < ends; begin = end_at[k], ++k) {
    count_columns(counted, length, begin, end_at[k]);
    const shown_between shown = code_shown_values(length, offset, first, end_at[k]);
    record_code code{length, offset,   length, plain_before(n) - plain_before(end_at[k]),
                     0,      end_at[k]};
    add_columns_bits(counted, shown, code, workers_, spaces_.front().ways);
    if (k == 0 || code.bits < best.bits) best = code;
    if (k + 1 == ends) at_last = code;
  }
  // Data that no records explain (random bytes) codes shortest with the
  // fewest records in columns: records end early only where they save.
  if (best.bits >= plain_before(n) - plain_before(first)) best = at_last;
  best.bits +=
      plain_before(first) + std::log2(static_cast<double>(ends)) + naming_bits(length) + 1.0;
  return best;
}

std::vector<record_code> code_length_model::records_foreseen(std::size_t lag,
                                                             std::span<const std::size_t> lengths,
                                                             std::size_t offset) {
  coding_space& space = spaces_.front();
  return narrow() ? foreseen_with(space.narrow, space.ways, workers_, lag, lengths, offset)
                  : foreseen_with(space.wide, space.ways, workers_, lag, lengths, offset);
}

std::vector<std::vector<record_code>> code_length_model::records_foreseen(
    std::span<const foreseeing> codings, std::size_t offset) {
  std::vector<std::vector<record_code>> codes(codings.size());
  const std::size_t workers = workers_ ? workers_->workers() : 1;
  if (codings.size() < 2 || workers < 2) {
    for (std::size_t i = 0; i < codings.size(); ++i)
      codes[i] = records_foreseen(codings[i].lag, codings[i].lengths, offset);
    return codes;
  }
  // Every sum of shown values the codings read is walked first, in one
  // batch: the codings then only read them.
  for (const foreseeing& coding : codings) {
    const auto [first, last] = records_span(coding.lag, offset);
    for (std::size_t length : coding.lengths) code_shown_values(length, offset, first, last);
  }
  run_tasks(workers_, codings.size(), [&](std::size_t i, std::size_t worker) {
    coding_space& space = spaces_[worker];
    const foreseeing& coding = codings[i];
    codes[i] =
        narrow()
            ? foreseen_with(space.narrow, space.ways, nullptr, coding.lag, coding.lengths, offset)
            : foreseen_with(space.wide, space.ways, nullptr, coding.lag, coding.lengths, offset);
  });
  return codes;
}

// Each length is folded from the shortest multiple of it coded before it,
// or from the lag's counted columns: that choice depends on the lengths
// alone, and so does how long each buffer is wanted.
std::vector<code_length_model::fold_step> code_length_model::fold_steps(
    std::size_t lag, const std::vector<std::size_t>& order) {
  std::vector<fold_step> steps(order.size());
  for (std::size_t k = 0; k < order.size(); ++k) {
    std::size_t from = fold_step::counted;
    std::size_t from_length = lag;
    for (std::size_t j = 0; j < k; ++j) {
      if (order[j] % order[k] == 0 && order[j] < from_length) {
        from = j;
        from_length = order[j];
      }
    }
    const std::size_t from_buffer = from == fold_step::counted ? from : steps[from].buffer;
    steps[k].from = from_buffer;
    steps[k].buffer = from_length == order[k] ? from_buffer : k;
    steps[k].last_use = k;
    if (from_buffer != fold_step::counted) steps[from_buffer].last_use = k;
  }
  return steps;
}

template <class Count>
std::vector<record_code> code_length_model::foreseen_with(counting<Count>& kept,
                                                          std::vector<column_way>& ways,
                                                          worker_pool* workers, std::size_t lag,
                                                          std::span<const std::size_t> lengths,
                                                          std::size_t offset) {
  // Named, not bound: lambdas below take them (clang 14 cannot capture a
  // structured binding).
  const std::pair<std::size_t, std::size_t> coded = records_span(lag, offset);
  const std::size_t first = coded.first;
  const std::size_t last = coded.second;
  columns<Count>& counted = kept.counted;
  counted.length = lag;
  counted.counts.assign(lag * stride, 0);
  counted.plain.assign(lag, 0.0);
  count_columns(counted, lag, first, last);
  const double outside = plain_before(first) + (plain_before(data_.size()) - plain_before(last));
  // Longest first, each folded from the shortest multiple of it folded
  // already: columns are positions mod the length, so a column of `length`
  // merges the columns of any multiple that it divides.
  // The folded columns' buffers are reused from one length to the next:
  // fresh ones for every length cost more than folding.
  // The lag's own length codes the counted columns themselves (only their
  // counts are folded from, never the sums of their shown values).
  std::vector<std::size_t> order(lengths.begin(), lengths.end());
  std::sort(order.begin(), order.end(), std::greater<>());
  const std::vector<fold_step> steps = fold_steps(lag, order);
  const auto code_of = [&](std::size_t length, const columns<Count>& merged, worker_pool* on,
                           std::vector<column_way>& found) {
    const shown_between shown = code_shown_values(length, offset, first, last);
    record_code code{length, offset, lag, 0.0, 0, last};
    code.bits = outside + naming_bits(length) + (lag == length ? 1.0 : naming_bits(lag / length));
    add_columns_bits(merged, shown, code, on, found);
    return code;
  };
  if (workers && workers->workers() > 1 && order.size() > 2) {
    // Every sum of shown values the lengths read is walked first, in one
    // batch: the lengths then only read them.
    for (std::size_t length : order) code_shown_values(length, offset, first, last);
    std::vector<record_code> codes = in_waves(counted, order, steps, code_of);
    kept = {};
    return codes;
  }
  std::vector<columns<Count>>& folded = kept.folded;
  if (folded.size() < order.size()) folded.resize(order.size());
  // A buffer that no later length folds from takes the next fold: the
  // folds of a long lag fill megabytes, which cost more to fault in than
  // to fold.
  std::vector<std::size_t> free_slots(folded.size());
  for (std::size_t slot = 0; slot < folded.size(); ++slot) free_slots[slot] = slot;
  std::vector<std::size_t> slot_of(order.size());
  const auto columns_of = [&](std::size_t buffer) {
    return buffer == fold_step::counted ? &counted : &folded[slot_of[buffer]];
  };
  std::vector<record_code> codes;
  for (std::size_t k = 0; k < order.size(); ++k) {
    const std::size_t length = order[k];
    columns<Count>* from = columns_of(steps[k].from);
    if (steps[k].buffer == k) {
      const auto roomiest =
          std::max_element(free_slots.begin(), free_slots.end(), [&](std::size_t a, std::size_t b) {
            return folded[a].counts.capacity() < folded[b].counts.capacity();
          });
      slot_of[k] = *roomiest;
      free_slots.erase(roomiest);
      fold(*from, length, folded[slot_of[k]]);
      from = &folded[slot_of[k]];
    }
    for (std::size_t b = 0; b <= k; ++b)
      if (steps[b].buffer == b && steps[b].last_use == k) free_slots.push_back(slot_of[b]);
    codes.push_back(code_of(length, *from, workers, ways));
  }
  kept = {};
  return codes;
}

template <class Count, class Coder>
std::vector<record_code> code_length_model::in_waves(const columns<Count>& counted,
                                                     const std::vector<std::size_t>& order,
                                                     const std::vector<fold_step>& steps,
                                                     const Coder& code_of) {
  std::vector<record_code> codes(order.size());
  // The lag's own columns first, long records' columns shared.
  for (std::size_t k = 0; k < order.size(); ++k)
    if (steps[k].buffer == fold_step::counted)
      codes[k] = code_of(order[k], counted, workers_, spaces_.front().ways);
  // A length is folded, into a buffer of its own, from the same columns as
  // when the lengths go one after another, in the wave after those.
  std::vector<std::size_t> wave(order.size(), 0);
  std::vector<std::size_t> last_wave(order.size(), 0);  // of a buffer's readers
  std::size_t waves = 0;
  for (std::size_t k = 0; k < order.size(); ++k) {
    if (steps[k].buffer == fold_step::counted) continue;
    if (steps[k].from != fold_step::counted) {
      wave[k] = wave[steps[k].from] + 1;
      last_wave[steps[k].from] = std::max(last_wave[steps[k].from], wave[k]);
    }
    last_wave[k] = std::max(last_wave[k], wave[k]);
    waves = std::max(waves, wave[k] + 1);
  }
  std::vector<columns<Count>> own(order.size());
  const auto buffer = [&](std::size_t b) -> const columns<Count>& {
    return b == fold_step::counted ? counted : own[b];
  };
  for (std::size_t w = 0; w < waves; ++w) {
    std::vector<std::size_t> coded;
    for (std::size_t k = 0; k < order.size(); ++k)
      if (steps[k].buffer != fold_step::counted && wave[k] == w) coded.push_back(k);
    run_tasks(workers_, coded.size(), [&](std::size_t i, std::size_t worker) {
      const std::size_t k = coded[i];
      if (steps[k].buffer == k) fold(buffer(steps[k].from), order[k], own[k]);
      codes[k] = code_of(order[k], buffer(steps[k].buffer), nullptr, spaces_[worker].ways);
    });
    // A buffer no later wave reads is given back.
    for (std::size_t k = 0; k < order.size(); ++k)
      if (steps[k].buffer == k && last_wave[k] == w) own[k] = {};
  }
  return codes;
}

template <class Count>
void code_length_model::fold(const columns<Count>& from, std::size_t length,
                             columns<Count>& merged) {
  // The first `length` columns are copied, the rest added on: the same
  // sums as adding all of them to zeros, without clearing first.
  merged.length = length;
  merged.counts.assign(from.counts.begin(),
                       from.counts.begin() + static_cast<std::ptrdiff_t>(length * stride));
  merged.plain.assign(from.plain.begin(), from.plain.begin() + static_cast<std::ptrdiff_t>(length));
  for (std::size_t c = length, into = 0; c < from.length; ++c) {
    Count* to = &merged.counts[into * stride];
    const Count* part = &from.counts[c * stride];
    for (std::size_t b = 0; b < stride; ++b) to[b] += part[b];
    merged.plain[into] += from.plain[c];
    if (++into == length) into = 0;
  }
}

}  // namespace recpeek
