#include "analysis/field_columns.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace recpeek {

record_view::record_view(std::span<const unsigned char> data, std::size_t length,
                         std::size_t offset, std::size_t limit)
    : length_(length) {
  if (length == 0 || offset >= data.size()) return;
  base_ = data.data() + offset;
  count_ = std::min((data.size() - offset) / length, limit);
  // Zero bytes that fill the data up to a block size after the last
  // record are no records.
  const auto zero = [&](std::size_t i) {
    return std::all_of(record(i), record(i) + length, [](unsigned char b) { return b == 0; });
  };
  std::size_t kept = count_;
  while (kept > 2 && zero(kept - 1)) --kept;
  if (kept < count_ && !zero(kept - 1)) count_ = kept;
}

std::uint64_t record_view::number(std::size_t i, std::size_t start, std::size_t size,
                                  bool big_endian) const {
  const unsigned char* p = record(i) + start;
  std::uint64_t value = 0;
  for (std::size_t k = 0; k < size; ++k) value = (value << 8) | p[big_endian ? k : size - 1 - k];
  return value;
}

namespace {

// What `n` uniformly random bytes are expected to show: the entropy of
// their expected number of distinct values.
double uniform_entropy(std::size_t n) {
  const double distinct = 256.0 * (1.0 - std::pow(1.0 - 1.0 / 256.0, static_cast<double>(n)));
  return std::log2(std::max(distinct, 2.0));
}

std::size_t& class_count(column_stats& s, unsigned char b) {
  if (b == 0) return s.zeros;
  if (b == ' ') return s.spaces;
  if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) return s.letters;
  if (b >= '0' && b <= '9') return s.digits;
  if (b > ' ' && b < 0x7F) return s.other_printable;
  if (b >= 0x80) return s.upper;
  return s.controls;
}

}  // namespace

std::vector<column_stats> column_statistics(const record_view& records) {
  const std::size_t n = records.count();
  std::vector<column_stats> columns(records.length());
  if (n == 0) return columns;
  const double full = uniform_entropy(n);
  std::array<std::size_t, 256> histogram{};
  for (std::size_t c = 0; c < records.length(); ++c) {
    histogram.fill(0);
    column_stats& s = columns[c];
    std::size_t changes = 0;
    std::size_t steps = 0;
    unsigned char previous = records.at(0, c);
    for (std::size_t i = 0; i < n; ++i) {
      const unsigned char b = records.at(i, c);
      ++histogram[b];
      changes += b != previous;
      steps += static_cast<std::size_t>(b > previous ? b - previous : previous - b);
      previous = b;
    }
    double entropy = 0;
    bool first = true;
    for (unsigned v = 0; v < 256; ++v) {
      const std::size_t k = histogram[v];
      if (k == 0) continue;
      ++s.distinct;
      if (first) s.low = static_cast<unsigned char>(v);
      first = false;
      s.high = static_cast<unsigned char>(v);
      const double p = static_cast<double>(k) / static_cast<double>(n);
      entropy -= p * std::log2(p);
      class_count(s, static_cast<unsigned char>(v)) += k;
      if (v >= 'a' && v <= 'z') s.lower_case += k;
    }
    s.fullness = std::min(1.0, entropy / full);
    s.change = n > 1 ? static_cast<double>(changes) / static_cast<double>(n - 1) : 0.0;
    s.mean_step = n > 1 ? static_cast<double>(steps) / static_cast<double>(n - 1) : 0.0;
  }
  return columns;
}

bool moves_as_signal(const column_stats& c) {
  return c.fullness >= 0.5 && c.mean_step * 8 < static_cast<double>(c.high - c.low);
}

bool takes_any_value(const column_stats& c) {
  return c.fullness >= 0.8 && c.mean_step >= 40;
}

std::size_t distinct_pairs(const record_view& records, std::size_t a, std::size_t b) {
  std::vector<bool> seen(65536);
  std::size_t pairs = 0;
  for (std::size_t i = 0; i < records.count(); ++i) {
    const unsigned pair = static_cast<unsigned>(records.at(i, a)) << 8 | records.at(i, b);
    pairs += !seen[pair];
    seen[pair] = true;
  }
  return pairs;
}

bool pair_up(const record_view& records, std::span<const column_stats> columns, std::size_t a,
             std::size_t b) {
  const std::size_t room =
      std::min(records.count(), std::size_t{columns[a].distinct} * columns[b].distinct);
  return distinct_pairs(records, a, b) * 2 <= room;
}

bool one_determines_other(const record_view& records, std::span<const column_stats> columns,
                          std::size_t a, std::size_t b) {
  const std::size_t distinct_a = columns[a].distinct;
  const std::size_t distinct_b = columns[b].distinct;
  if (records.count() < 2 * distinct_a * distinct_b) return false;
  return distinct_pairs(records, a, b) == std::max(distinct_a, distinct_b);
}

namespace {

// The mutual information, in bits, of the bytes of columns `a` and `b`
// over the records, with those of `b` taken `shift` records later (round
// the end): shifted, the pairs keep each byte's values but lose any tie
// between them, which is what chance alone gives as many records. The
// pairs are counted in `joint` (65536 zeros, left zeros again).
double information(const record_view& records, std::size_t a, std::size_t b, std::size_t shift,
                   std::vector<std::uint32_t>& joint) {
  const std::size_t n = records.count();
  if (n == 0) return 0;
  std::array<std::size_t, 256> count_a{}, count_b{};
  std::vector<unsigned> pairs;
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned x = records.at(i, a);
    const unsigned y = records.at((i + shift) % n, b);
    ++count_a[x];
    ++count_b[y];
    if (joint[x << 8 | y]++ == 0) pairs.push_back(x << 8 | y);
  }
  const double total = static_cast<double>(n);
  double bits = 0;
  for (const unsigned pair : pairs) {
    const double k = joint[pair];
    bits += k / total *
            std::log2(k * total / static_cast<double>(count_a[pair >> 8] * count_b[pair & 0xFF]));
    joint[pair] = 0;
  }
  return bits;
}

// The G statistic of a table of `cells` counts over `n` records: 2 N ln 2
// times the information the table's two sides share.
double g_statistic(double bits, std::size_t n) {
  return 2 * static_cast<double>(n) * std::log(2.0) * bits;
}

// Whether chance would reach `g` with the table's degrees of freedom only
// four standard deviations out.
bool beyond_chance(double g, double freedom) {
  return g > freedom + 4 * std::sqrt(2 * freedom);
}

std::size_t distinct_values(const record_view& records, std::size_t column) {
  std::array<bool, 256> seen{};
  std::size_t count = 0;
  for (std::size_t i = 0; i < records.count(); ++i) {
    count += !seen[records.at(i, column)];
    seen[records.at(i, column)] = true;
  }
  return count;
}

unsigned char most_common(const record_view& records, std::size_t column) {
  std::array<std::size_t, 256> counts{};
  for (std::size_t i = 0; i < records.count(); ++i) ++counts[records.at(i, column)];
  return static_cast<unsigned char>(std::max_element(counts.begin(), counts.end()) -
                                    counts.begin());
}

// The information shared by whether each byte holds its most common value
// (a number that is mostly zero has both bytes zero together, whatever
// its other values, each seen once or twice).
double usual_values_information(const record_view& records, std::size_t a, std::size_t b) {
  const unsigned char usual_a = most_common(records, a);
  const unsigned char usual_b = most_common(records, b);
  std::array<double, 4> cells{};
  for (std::size_t i = 0; i < records.count(); ++i)
    ++cells[(records.at(i, a) == usual_a ? 2u : 0u) + (records.at(i, b) == usual_b ? 1u : 0u)];
  const double n = static_cast<double>(records.count());
  double bits = 0;
  for (unsigned k = 0; k < 4; ++k) {
    if (cells[k] == 0) continue;
    const double side_a = cells[k & 2u] + cells[(k & 2u) + 1];
    const double side_b = cells[k & 1u] + cells[(k & 1u) + 2];
    bits += cells[k] / n * std::log2(cells[k] * n / (side_a * side_b));
  }
  return bits;
}

// Shifts spread over the records, far from the neighbours a sorted or
// logged file makes alike.
constexpr std::size_t shifts = 8;

struct chance_figures {
  double mean = 0;
  double spread = 0;  // standard deviation
};

// The information chance gives the bytes of `a` and `b`: over the columns
// paired across records shifted apart.
chance_figures chance_information(const record_view& records, std::size_t a, std::size_t b,
                                  std::vector<std::uint32_t>& joint) {
  const std::size_t n = records.count();
  std::array<double, shifts> bits{};
  for (std::size_t k = 0; k < shifts; ++k)
    bits[k] = information(records, a, b, (k + 1) * n / (shifts + 1), joint);
  chance_figures f;
  for (const double x : bits) f.mean += x / shifts;
  for (const double x : bits) f.spread += (x - f.mean) * (x - f.mean) / (shifts - 1);
  f.spread = std::sqrt(f.spread);
  return f;
}

}  // namespace

bool leave_usual_together(const record_view& records, std::size_t a, std::size_t b) {
  const unsigned char usual_a = most_common(records, a);
  const unsigned char usual_b = most_common(records, b);
  std::size_t apart = 0;
  std::size_t unusual = 0;
  for (std::size_t i = 0; i < records.count(); ++i) {
    apart += (records.at(i, a) == usual_a) != (records.at(i, b) == usual_b);
    unusual += records.at(i, a) != usual_a;
  }
  return apart == 0 && unusual > 0;
}

bool tied(const record_view& records, std::size_t a, std::size_t b) {
  const std::size_t n = records.count();
  if (beyond_chance(g_statistic(usual_values_information(records, a, b), n), 1)) return true;
  if (n <= shifts) return false;
  std::vector<std::uint32_t> joint(65536);
  const double bits = information(records, a, b, 0, joint);
  if (bits <= 2 * chance_information(records, a, b, joint).mean) return false;
  const double freedom = static_cast<double>(distinct_values(records, a) - 1) *
                         static_cast<double>(distinct_values(records, b) - 1);
  return beyond_chance(g_statistic(bits, n), freedom);
}

bool no_more_than_chance(const record_view& records, std::size_t a, std::size_t b) {
  if (records.count() <= shifts) return false;
  std::vector<std::uint32_t> joint(65536);
  const chance_figures chance = chance_information(records, a, b, joint);
  return information(records, a, b, 0, joint) <= chance.mean + 2 * chance.spread;
}

}  // namespace recpeek
