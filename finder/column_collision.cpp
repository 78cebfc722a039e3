/*
 * Estimates how often two bytes agree, either within a column across records or anywhere in the
 * data. Both functions count how often each byte value occurs and derive the equal pairs from
 * that, so no two bytes are compared directly. The rate is returned with the number of bytes
 * behind it.
 */
#include "finder/column_collision.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace recpeek {

namespace {

constexpr std::size_t most_columns = 64;
constexpr std::size_t record_runs = 4;

}  // namespace

collision_rate column_collision(std::span<const unsigned char> data, std::size_t length,
                                std::size_t sampled_bytes) {
  if (length == 0 || data.size() < 2 * length) return {};
  const std::size_t records = data.size() / length;
  // For 200-byte records the stride is 3, which gives 67 columns.
  const std::size_t column_stride = std::max<std::size_t>(1, length / most_columns);
  const std::size_t columns = (length + column_stride - 1) / column_stride;
  // Runs of consecutive records, spread over the data: a stride through
  // the records could step in time with a longer period and see only some
  // of its columns.
  const std::size_t wanted = std::clamp<std::size_t>(sampled_bytes / columns, 2, records);
  const std::size_t runs = std::min(record_runs, wanted / 2);
  const std::size_t run_length = wanted / runs;
  // Since runs * run_length never exceeds records, the step is at least run_length: runs do not
  // overlap, and the last one ends within the data.
  const std::size_t run_step = runs > 1 ? (records - run_length) / (runs - 1) : 0;
  std::array<std::uint32_t, 256> seen{};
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
    // A byte pairs with each equal one before it, so 7, 7, 7 adds 0 + 1 + 2 = 3.
    for_each_byte([&](unsigned char b) { agreeing_pairs += seen[b]++; });
    for_each_byte([&](unsigned char b) { seen[b] = 0; });
    const std::uint64_t count = runs * run_length;
    pairs += count * (count - 1) / 2;
    sampled += runs * run_length;
  }
  return {pairs > 0 ? static_cast<double>(agreeing_pairs) / static_cast<double>(pairs) : 0,
          sampled};
}

collision_rate byte_collision(std::span<const unsigned char> data) {
  if (data.size() < 2) return {};
  std::array<double, 256> seen{};
  for (unsigned char b : data) seen[b] += 1;
  double agreeing_pairs = 0;
  // Three equal bytes among four make 3 of 6 pairs, a rate of 0.5.
  for (double c : seen) agreeing_pairs += c * (c - 1) / 2;
  const double n = static_cast<double>(data.size());
  return {agreeing_pairs / (n * (n - 1) / 2), data.size()};
}

}  // namespace recpeek
