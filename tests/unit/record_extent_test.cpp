// Where records stop: exactly at the end of a table that other bytes
// follow, at the end of the last whole record otherwise.
#include "analysis/record_extent.h"

#include <gtest/gtest.h>

#include "tests/unit/finder_data.h"

namespace recpeek {
namespace {

TEST(RecordsEnd, AtTheLastEntryOfATableThatStringsFollow) {
  for (std::size_t entries : {20, 50, 137, 300, 700, 1500}) {
    const auto data = finder_data::table_then_strings(entries);
    EXPECT_EQ(records_end(data, 24, 32, true), 32 + 24 * entries) << entries << " entries";
  }
}

TEST(RecordsEnd, AtTheLastWholeRecordWhenTheRecordsFillTheData) {
  for (std::size_t records : {1, 2, 3, 40, 2000}) {
    for (std::size_t tail : {0, 5}) {
      auto data = finder_data::table_records(32, records);
      data.resize(data.size() + tail, 'x');
      EXPECT_EQ(records_end(data, 32, 0, true), 32 * records)
          << records << " records, tail " << tail;
    }
  }
  const auto tone = finder_data::tone(20000);
  EXPECT_EQ(records_end(tone, 2, 0, false), tone.size());
}

TEST(RecordsEnd, NoWholeRecordEndsAtTheOffset) {
  const auto data = finder_data::table_records(32, 3);
  EXPECT_EQ(records_end(data, 200, 10, true), 10u);
  EXPECT_EQ(records_end(data, 32, 500, true), data.size());
}

}  // namespace
}  // namespace recpeek
