// Where the records of a known length begin: behind headers, before
// trailers, and with a first record unlike the rest.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "analysis/record_start.h"
#include "tests/unit/finder_data.h"

namespace recpeek {
namespace {

using namespace finder_data;

struct start_case {
  const char* name;
  std::vector<unsigned char> data;
  std::size_t length;
  unsigned tolerance;
  std::size_t start;
};

class RecordStart : public ::testing::TestWithParam<start_case> {};

TEST_P(RecordStart, IsWhereTheRecordsBegin) {
  const start_case& c = GetParam();
  EXPECT_EQ(find_record_start(c.data, c.length, {c.tolerance, true}), c.start);
}

// The first record holds no number and no name: blank where the others
// have them.
std::vector<unsigned char> blank_first_record() {
  std::vector<unsigned char> records = table_records(32, 200);
  std::fill(records.begin() + 5, records.begin() + 9, 0);
  std::fill(records.begin() + 10, records.begin() + 32, ' ');
  return records;
}

INSTANTIATE_TEST_SUITE_P(
    Table, RecordStart,
    ::testing::Values(
        start_case{"header_then_records", joined(random_bytes(97, 1), table_records(32, 200)), 32,
                   0, 97},
        // An end mark after the last record does not pull the start onto
        // the byte that would make the records reach the end.
        start_case{"end_mark_after_the_records",
                   joined(joined(random_bytes(97, 1), table_records(32, 200)), {0x1A}), 32, 0, 97},
        // The size field before the samples looks like a sample; the trend
        // of the tone does not carry back to it.
        start_case{"tone_behind_its_header", joined(random_bytes(44, 3), tone(8000)), 2, 16, 44},
        start_case{"first_record_blank", blank_first_record(), 32, 0, 0}),
    [](const ::testing::TestParamInfo<start_case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace recpeek
