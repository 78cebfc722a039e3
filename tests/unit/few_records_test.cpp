// Lengths of which the data holds too few records to code: found by how
// far their agreement stands above the data's typical lag, and refused where
// chance or shorter records explain it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/few_records.h"
#include "tests/unit/finder_data.h"

namespace recpeek {
namespace {

using finder_data::joined;
using finder_data::random_bytes;

constexpr std::size_t fewest_records = 8;
constexpr double luck_bits = 16;
constexpr std::size_t longest_data = 4096;

// `records` entries of `length` bytes alike but for their first `varying`
// bytes (a key, a counter), after `header` bytes of noise.
std::vector<unsigned char> entries(std::size_t header, std::size_t length, std::size_t records,
                                   std::size_t varying) {
  const std::vector<unsigned char> model = random_bytes(length, 11);
  std::vector<unsigned char> bytes = random_bytes(header, 12);
  for (std::size_t r = 0; r < records; ++r) {
    std::vector<unsigned char> entry = model;
    const std::vector<unsigned char> key =
        random_bytes(varying, static_cast<std::uint32_t>(20 + r));
    std::copy(key.begin(), key.end(), entry.begin());
    bytes = joined(bytes, entry);
  }
  return bytes;
}

// `records` entries of 8-byte numbers below 65536 (six zero bytes each),
// alike but for the first number: aligned zeros agree every 8 bytes.
std::vector<unsigned char> aligned_entries(std::size_t fields, std::size_t records) {
  const std::vector<unsigned char> low = random_bytes(2 * fields, 13);
  std::vector<unsigned char> bytes;
  for (std::size_t r = 0; r < records; ++r) {
    for (std::size_t f = 0; f < fields; ++f) {
      bytes.push_back(f == 0 ? static_cast<unsigned char>(r * 37) : low[2 * f]);
      bytes.push_back(low[2 * f + 1]);
      bytes.insert(bytes.end(), 6, 0);
    }
  }
  return bytes;
}

struct few_case {
  const char* name;
  std::vector<unsigned char> data;
  std::size_t length;  // 0: none
};

class FewRecordLength : public ::testing::TestWithParam<few_case> {};

TEST_P(FewRecordLength, FindsOnlyALengthAgreeingBeyondChance) {
  const few_case& c = GetParam();
  EXPECT_EQ(few_records_length(c.data, fewest_records, luck_bits, longest_data), c.length);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FewRecordLength,
    ::testing::Values(few_case{"two_entries", entries(0, 60, 2, 8), 60},
                      few_case{"three_entries_after_a_header", entries(25, 48, 3, 6), 48},
                      few_case{"entries_of_aligned_numbers", aligned_entries(9, 3), 72},
                      few_case{"random", random_bytes(150, 3), 0},
                      // Short records whose content repeats every ten of them: the long lag
                      // is the content's period, and the records are short enough to code.
                      few_case{"period_of_short_records", entries(0, 6, 40, 0), 0},
                      few_case{"too_short", std::vector<unsigned char>{1, 2, 1}, 0},
                      few_case{"longer_than_judged", entries(0, 3000, 2, 8), 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FewRecordLength, LeavesLengthsWithEnoughRecordsToTheCodes) {
  // Sixteen entries of 12 bytes: every length the test may answer holds
  // fewer than eight records, and each of those is a run of the entry.
  EXPECT_EQ(few_records_length(entries(0, 12, 16, 2), fewest_records, luck_bits, longest_data), 0u);
}

}  // namespace
}  // namespace recpeek
