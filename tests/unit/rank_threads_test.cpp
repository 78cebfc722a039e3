// The ranking shares its work among threads without changing an answer:
// every candidate, offset and confidence is the serial run's, bit for bit.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "analysis/rank.h"
#include "tests/unit/finder_data.h"

namespace recpeek {
namespace {

using namespace finder_data;

// Frames of `channels` 24-bit samples, each channel a slow wave of its own
// with a little noise: the codings of many lengths, each walked long.
std::vector<unsigned char> frames(std::size_t channels, std::size_t count) {
  const std::vector<unsigned char> noise = random_bytes(channels * count, 7);
  std::vector<unsigned char> bytes;
  for (std::size_t i = 0; i < count; ++i) {
    for (std::size_t c = 0; c < channels; ++c) {
      const auto v =
          static_cast<std::int32_t>((i * (c + 3) * 97) % 60000) + noise[i * channels + c];
      for (int b = 0; b < 3; ++b) bytes.push_back(static_cast<unsigned char>(v >> (8 * b)));
    }
  }
  return bytes;
}

struct threads_case {
  const char* name;
  std::vector<unsigned char> data;
};

class Threads : public ::testing::TestWithParam<threads_case> {};

TEST_P(Threads, GiveTheSerialAnswers) {
  const std::vector<unsigned char>& data = GetParam().data;
  const length_ranking serial = rank_record_lengths(data, 1000, {.threads = 1, .file_size = {}});
  for (std::size_t threads : {2u, 3u, 4u}) {
    const length_ranking shared =
        rank_record_lengths(data, 1000, {.threads = threads, .file_size = {}});
    EXPECT_EQ(shared.verdict, serial.verdict) << threads << " threads";
    ASSERT_EQ(shared.candidates.size(), serial.candidates.size()) << threads << " threads";
    for (std::size_t i = 0; i < serial.candidates.size(); ++i) {
      EXPECT_EQ(shared.candidates[i].length, serial.candidates[i].length) << threads << ", " << i;
      EXPECT_EQ(shared.candidates[i].offset, serial.candidates[i].offset) << threads << ", " << i;
      EXPECT_EQ(shared.candidates[i].confidence, serial.candidates[i].confidence)
          << threads << ", " << i;
    }
  }
  EXPECT_EQ(rank_record_lengths(data, 5).candidates.size(),
            std::min<std::size_t>(serial.candidates.size(), 5));
}

INSTANTIATE_TEST_SUITE_P(
    Table, Threads,
    ::testing::Values(
        threads_case{"table_behind_header", joined(random_bytes(45, 3), table_records(40, 1500))},
        threads_case{"tone", tone(30000)},
        threads_case{"seven_channels_behind_header", joined(random_bytes(58, 4), frames(7, 3000))},
        threads_case{"small_table", table_records(24, 40)},
        threads_case{"random", random_bytes(64000, 5)}),
    [](const ::testing::TestParamInfo<threads_case>& info) { return info.param.name; });

}  // namespace
}  // namespace recpeek
