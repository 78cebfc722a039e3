// The ranking's verdicts on data with nothing to find, and what any answer
// must respect, whatever the bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "analysis/rank.h"
#include "tests/unit/finder_data.h"

namespace recpeek {
namespace {

using finder_data::joined;
using finder_data::random_bytes;
using finder_data::table_records;

// Table records behind a header of noise.
std::vector<unsigned char> table(std::size_t header, std::size_t length, std::size_t records) {
  // The header's size is also the offset at which the first record starts, so a test can expect
  // its own `header` argument back as the offset.
  return joined(random_bytes(header, 99), table_records(length, records));
}

struct verdict_case {
  const char* name;
  std::vector<unsigned char> data;
  ranking_verdict verdict;
};

class Verdict : public ::testing::TestWithParam<verdict_case> {};

TEST_P(Verdict, HasNoCandidatesUnlessFound) {
  const verdict_case& c = GetParam();
  const length_ranking ranking = rank_record_lengths(c.data, 5);
  EXPECT_EQ(ranking.verdict, c.verdict);
  // Checks both directions: a found verdict must bring at least one candidate, and each other
  // verdict must bring none.
  EXPECT_EQ(ranking.candidates.empty(), c.verdict != ranking_verdict::found);
}

// Lack of data outranks the other verdicts: a single 0x41 is also one repeated value, and 100
// random bytes also have no structure, yet both rows expect too_little.
INSTANTIATE_TEST_SUITE_P(
    Table, Verdict,
    ::testing::Values(
        verdict_case{"empty", {}, ranking_verdict::too_little},
        verdict_case{"one_byte", {0x41}, ranking_verdict::too_little},
        verdict_case{"five_bytes", {1, 2, 1, 2, 1}, ranking_verdict::too_little},
        verdict_case{"short_random", random_bytes(100, 1), ranking_verdict::too_little},
        verdict_case{"one_value", std::vector<unsigned char>(20000, 0), ranking_verdict::one_value},
        verdict_case{"one_value_ff", std::vector<unsigned char>(64000, 0xFF),
                     ranking_verdict::one_value},
        verdict_case{"random_64000", random_bytes(64000, 2), ranking_verdict::no_structure},
        verdict_case{"random_5000", random_bytes(5000, 3), ranking_verdict::no_structure},
        verdict_case{"table", table(0, 24, 1000), ranking_verdict::found}),
    [](const auto& info) { return std::string(info.param.name); });

// 37 is 24 + 13, so an offset of 13 would fall on the same record grid; the test accepts only the
// place where the header really ends.
TEST(Ranking, FindsTheRecordBehindAHeaderAndNotItsFields) {
  const length_ranking ranking = rank_record_lengths(table(37, 24, 1500), 5);
  ASSERT_EQ(ranking.verdict, ranking_verdict::found);
  ASSERT_FALSE(ranking.candidates.empty());
  EXPECT_EQ(ranking.candidates[0].length, 24);
  EXPECT_EQ(ranking.candidates[0].offset, 37);
}

TEST(Ranking, ListsTheRecordNextToTheExactPeriodOfRepeatingRecords) {
  // Every record the same but for a counter byte that cycles through
  // three values: the bytes repeat exactly every 3 * 20, which codes them
  // shortest; the record comes right after that period.
  const std::vector<unsigned char> fields = random_bytes(20, 6);
  std::vector<unsigned char> bytes;
  // Records 0 and 3 both start with 0, so bytes 60 apart are equal, while at a distance of 20 the
  // counter byte of each record differs from the next one's. 2000 is not a multiple of 3, so the
  // data ends two records into a period.
  for (int r = 0; r < 2000; ++r) {
    for (int b = 0; b < 20; ++b)
      bytes.push_back(b == 0 ? static_cast<unsigned char>(r % 3) : fields[b]);
  }
  const length_ranking ranking = rank_record_lengths(bytes, 5);
  // Stops the test here when there are fewer than two, since the lines below index both entries.
  ASSERT_GE(ranking.candidates.size(), 2u);
  EXPECT_EQ(ranking.candidates[0].length, 60);
  EXPECT_EQ(ranking.candidates[1].length, 20);
}

TEST(Ranking, KeepsEveryCandidateInsideTheData) {
  // Few records behind a long header, three records in 79 bytes, short noise and two alternating
  // values. An input may yield no candidates; then only the count limit is checked.
  const std::vector<std::vector<unsigned char>> inputs = {
      table(500, 300, 40), table(7, 24, 3), random_bytes(17, 4), random_bytes(63, 8),
      std::vector<unsigned char>{0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1}};
  for (const auto& data : inputs) {
    for (std::size_t count : {std::size_t{1}, std::size_t{3}, std::size_t{50}}) {
      const length_ranking ranking = rank_record_lengths(data, count);
      EXPECT_LE(ranking.candidates.size(), count);
      // Starting at 1.0 caps the first confidence at 1; after that each may equal the one before
      // it but not exceed it.
      double previous = 1.0;
      for (const length_candidate& c : ranking.candidates) {
        EXPECT_GE(c.length, 1);
        EXPECT_GE(c.offset, 0);
        // At least one whole record has to fit: in the 17-byte input, a candidate at offset 10 can
        // be at most 7 long.
        EXPECT_LE(static_cast<std::size_t>(c.offset + c.length), data.size());
        EXPECT_GE(c.confidence, 0.0);
        EXPECT_LE(c.confidence, previous);
        previous = c.confidence;
      }
    }
  }
}

TEST(Ranking, AnswersTheSameForTheSameBytes) {
  const auto data = table(10, 48, 600);
  const length_ranking first = rank_record_lengths(data, 5);
  const length_ranking second = rank_record_lengths(data, 5);
  // Equal sizes are required first because the loop indexes both lists by the first one's size.
  ASSERT_EQ(first.candidates.size(), second.candidates.size());
  for (std::size_t i = 0; i < first.candidates.size(); ++i) {
    EXPECT_EQ(first.candidates[i].length, second.candidates[i].length);
    EXPECT_EQ(first.candidates[i].offset, second.candidates[i].offset);
  }
}

}  // namespace
}  // namespace recpeek
