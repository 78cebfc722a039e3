#include "analysis/column_collision.h"

#include "analysis/group_counts.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace recpeek {

namespace {

constexpr std::size_t most_columns = 64;
constexpr std::size_t record_runs = 4;
constexpr std::size_t folded_residues = 16;
constexpr std::size_t folded_columns_each = 16;

}  // namespace

collision_rate column_collision(std::span<const unsigned char> data, std::size_t length,
                                std::size_t sampled_bytes) {
  if (length == 0 || data.size() < 2 * length) return {};
  const std::size_t records = data.size() / length;
  const std::size_t column_stride = std::max<std::size_t>(1, length / most_columns);
  const std::size_t columns = (length + column_stride - 1) / column_stride;
  // Runs of consecutive records, spread over the data: a stride through
  // the records could step in time with a longer period and see only some
  // of its columns.
  const std::size_t wanted = std::clamp<std::size_t>(sampled_bytes / columns, 2, records);
  const std::size_t runs = std::min(record_runs, wanted / 2);
  const std::size_t run_length = wanted / runs;
  const std::size_t run_step = runs > 1 ? (records - run_length) / (runs - 1) : 0;
  group_counts seen;
  std::uint64_t agreeing_pairs = 0;
  std::uint64_t pairs = 0;
  std::size_t sampled = 0;
  for (std::size_t column = 0; column < length; column += column_stride) {
    const auto for_each_byte = [&](auto&& visit) {
      for (std::size_t run = 0; run < runs; ++run) {
        const std::size_t first = run * run_step;
        for (std::size_t r = first; r < first + run_length; ++r) visit(data[r * length + column]);
      }
    };
    seen.next_group();
    for_each_byte([&](unsigned char b) { agreeing_pairs += seen.count(b); });
    const std::uint64_t count = runs * run_length;
    pairs += count * (count - 1) / 2;
    sampled += runs * run_length;
  }
  return {pairs > 0 ? static_cast<double>(agreeing_pairs) / static_cast<double>(pairs) : 0,
          sampled};
}

fold_collision folded_columns(std::span<const unsigned char> data, std::size_t length,
                              std::size_t part, std::size_t sampled_bytes) {
  if (part == 0 || length < 2 * part || length % part != 0 || data.size() < 2 * length) return {};
  const std::size_t records = data.size() / length;
  const std::size_t per_residue = length / part;
  // A spread of residues, and of the columns within each, so that each
  // residue's pool is judged on columns from all over the record.
  const std::size_t residues = std::min(part, folded_residues);
  const std::size_t columns = std::min(per_residue, folded_columns_each);
  const std::size_t rows =
      std::clamp<std::size_t>(sampled_bytes / (residues * columns), 2, records);
  // Runs of consecutive records: nearby records of pictures and waveforms
  // are alike, and that likeness belongs to the column.
  const std::size_t runs = std::min(record_runs, rows / 2);
  const std::size_t run_length = rows / runs;
  const std::size_t run_step = runs > 1 ? (records - run_length) / (runs - 1) : 0;
  // Where each sampled row starts, worked out once for every column.
  std::vector<std::size_t> row_starts(runs * run_length);
  for (std::size_t r = 0; r < row_starts.size(); ++r)
    row_starts[r] = ((r / run_length) * run_step + r % run_length) * length;
  // The agreeing pairs are counted, not summed in any order: the columns
  // go two at a time, each pool in two halves whose pairs across are
  // counted from their counts at the end, so that no byte's count waits on
  // the one before (runs of one value are common).
  std::array<group_counts, 2> column_seen;
  std::array<group_counts, 2> pool_seen;
  std::uint64_t same_agree = 0;
  std::uint64_t same_pairs = 0;
  std::uint64_t pool_agree = 0;
  std::uint64_t pool_pairs = 0;
  const auto column_of = [&](std::size_t residue, std::size_t j) {
    return residue + (j * per_residue / columns) * part;
  };
  for (std::size_t i = 0; i < residues; ++i) {
    const std::size_t residue = i * part / residues;
    pool_seen[0].next_group();
    pool_seen[1].next_group();
    std::size_t j = 0;
    for (; j + 2 <= columns; j += 2) {
      const unsigned char* first = data.data() + column_of(residue, j);
      const unsigned char* second = data.data() + column_of(residue, j + 1);
      column_seen[0].next_group();
      column_seen[1].next_group();
      for (const std::size_t row : row_starts) {
        const unsigned char a = first[row];
        const unsigned char b = second[row];
        same_agree += column_seen[0].count(a) + column_seen[1].count(b);
        pool_agree += pool_seen[0].count(a) + pool_seen[1].count(b);
      }
    }
    if (j < columns) {
      const unsigned char* last = data.data() + column_of(residue, j);
      column_seen[0].next_group();
      for (const std::size_t row : row_starts) {
        const unsigned char a = last[row];
        same_agree += column_seen[0].count(a);
        pool_agree += pool_seen[0].count(a);
      }
    }
    for (unsigned v = 0; v < 256; ++v) {
      const auto b = static_cast<unsigned char>(v);
      pool_agree += std::uint64_t{pool_seen[0].counted(b)} * pool_seen[1].counted(b);
    }
    same_pairs += columns * (runs * run_length * (runs * run_length - 1) / 2);
    const std::uint64_t pooled = runs * run_length * columns;
    pool_pairs += pooled * (pooled - 1) / 2;
  }
  const std::uint64_t cross_pairs = pool_pairs - same_pairs;
  if (same_pairs == 0 || cross_pairs == 0) return {};
  return {static_cast<double>(same_agree) / static_cast<double>(same_pairs),
          static_cast<double>(pool_agree - same_agree) / static_cast<double>(cross_pairs),
          residues * columns * runs * run_length};
}

double share_lost_by_folding(const fold_collision& fold, double chance) {
  // Columns agreeing no better than chance have no structure to lose.
  const double beyond_chance = fold.same_column - chance;
  if (fold.sampled == 0 || beyond_chance <= 0) return 0;
  return std::clamp((fold.same_column - fold.folded) / beyond_chance, 0.0, 1.0);
}

collision_rate byte_collision(std::span<const unsigned char> data) {
  if (data.size() < 2) return {};
  std::array<double, 256> seen{};
  for (unsigned char b : data) seen[b] += 1;
  double agreeing_pairs = 0;
  for (double c : seen) agreeing_pairs += c * (c - 1) / 2;
  const double n = static_cast<double>(data.size());
  return {agreeing_pairs / (n * (n - 1) / 2), data.size()};
}

}  // namespace recpeek
