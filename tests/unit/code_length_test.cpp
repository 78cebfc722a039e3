// The code length of records: bytes that follow the records without their
// structure must not cost the records their saving.
#include "analysis/code_length.h"

#include <gtest/gtest.h>

#include "tests/unit/finder_data.h"

namespace recpeek {
namespace {

constexpr std::size_t header = 32;
constexpr std::size_t entries = 700;
constexpr std::size_t table_end = header + entries * 24;

TEST(CodeLength, ATableKeepsItsSavingWhenOtherBytesFollowIt) {
  const auto data = finder_data::table_then_strings(entries);
  ASSERT_GT(data.size(), 3 * table_end);
  code_length_model whole(data, true);
  const record_code code = whole.records_to_their_end(24, header);

  const auto table = std::span(data).first(table_end);
  code_length_model alone(table, true);
  const double table_saving = alone.plain_bits() - alone.records_of(24, 24, header).bits;
  ASSERT_GT(table_saving, 10000);
  // The strings are coded byte by byte either way; only choosing where the
  // records end costs more, and the end falls on one of a few points.
  EXPECT_GT(whole.plain_bits() - code.bits, 0.8 * table_saving);
  EXPECT_GT(code.end + data.size() / 8, table_end);
  EXPECT_LT(code.end, table_end + data.size() / 8);
}

TEST(CodeLength, RecordsThatFillTheDataEndWithIt) {
  for (std::size_t records : {3, 40, 2000}) {
    const auto data = finder_data::table_records(32, records);
    code_length_model model(data, true);
    EXPECT_EQ(model.records_to_their_end(32, 0).end, data.size()) << records << " records";
  }
}

// A length's columns are walked for the codings asked so far, or for all
// those expected: coded alone, again after another lag, or expected under
// both, it codes the same from any offset.
TEST(CodeLength, ALengthCodesAlikeOnceAndAgain) {
  const auto data = finder_data::table_records(32, 400);
  for (std::size_t offset : {0, 5, 37}) {
    code_length_model once(data, true);
    const double first = once.records_of(32, 64, offset).bits;
    code_length_model again(data, true);
    again.records_of(32, 32, offset);
    EXPECT_EQ(again.records_of(32, 64, offset).bits, first) << "offset " << offset;
    code_length_model expected(data, true);
    expected.expect_coding(32, 32, offset);
    expected.expect_coding(32, 64, offset);
    EXPECT_EQ(expected.records_of(32, 64, offset).bits, first) << "offset " << offset;
  }
}

// A band of a column can be counted more times than 16 bits hold only in
// data longer than 65535 bytes: such data codes twice its half's length,
// as the same bytes do in two halves.
TEST(CodeLength, DataLongerThanSixteenBitsCountsItsColumnsInFull) {
  const auto noise = finder_data::random_bytes(100000, 3);
  std::vector<unsigned char> data(noise.size(), 0);
  for (std::size_t i = 0; i < data.size(); ++i)
    if (noise[i] < 26) data[i] = noise[(i * 7) % noise.size()];
  const auto half = std::span(data).first(data.size() / 2);
  code_length_model whole(data, true);
  code_length_model halved(half, true);
  const double ratio = whole.records_of(1, 1, 0).bits / halved.records_of(1, 1, 0).bits;
  EXPECT_NEAR(ratio, 2.0, 0.05);
}

}  // namespace
}  // namespace recpeek
