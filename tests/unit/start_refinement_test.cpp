// The exact start of records of a known length near a first guess: the
// start under which the data codes shortest.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/start_refinement.h"
#include "tests/unit/finder_data.h"

namespace recpeek {
namespace {

using namespace finder_data;

// Lines of 40 characters, an M, 38 characters of text and a newline,
// behind a title line of another length.
std::vector<unsigned char> lines_behind_a_title(const std::string& title) {
  std::vector<unsigned char> data;
  data.insert(data.end(), title.begin(), title.end());
  const std::vector<unsigned char> text = random_bytes(400 * 38, 7);
  for (std::size_t line = 0; line < 400; ++line) {
    data.push_back('M');
    for (std::size_t k = 0; k < 38; ++k)
      data.push_back(static_cast<unsigned char>(33 + text[line * 38 + k] % 60));
    data.push_back('\n');
  }
  return data;
}

// A header of 4-byte big-endian fields holding small numbers, its last
// field 0, then the first part of a longer run of 24-bit samples in 32
// bits (a loud tone, the low byte always 0): the header's last byte fits the
// zero column as well as any record's does.
std::vector<unsigned char> wide_samples_behind_fields() {
  const std::vector<unsigned char> numbers = random_bytes(21, 9);
  std::vector<unsigned char> data(88, 0);
  for (std::size_t field = 0; field < numbers.size(); ++field) data[4 * field + 3] = numbers[field];
  for (std::size_t i = 0; i < 4000; ++i) {
    const auto v = static_cast<std::int32_t>(3000000 * std::sin(0.05 * static_cast<double>(i) + 1));
    for (int shift : {16, 8, 0}) data.push_back(static_cast<unsigned char>(v >> shift));
    data.push_back(0);
  }
  return data;
}

// Two blocks of 80-column text cards, padded with spaces, before binary
// records: the padding agrees with itself a record later, so a first guess
// may fall anywhere in it.
std::vector<unsigned char> records_behind_text_cards() {
  std::vector<unsigned char> data;
  for (int card = 0; card < 12; ++card) {
    std::string text = "KEY" + std::to_string(card) + "    = " + std::to_string(card * 37);
    text.resize(80, ' ');
    data.insert(data.end(), text.begin(), text.end());
  }
  data.resize(5760, ' ');
  return joined(data, table_records(40, 600));
}

// A header of a sound file's fields (tags, sizes, rates: few distinct
// byte values, several of them repeated) before a busy tone, loud from its
// first sample: that sample's bytes are new to the header, and cost more
// there than in their columns.
std::vector<unsigned char> busy_tone_behind_fields() {
  std::vector<unsigned char> data;
  const auto text = [&](const std::string& tag) {
    for (const char c : tag) data.push_back(static_cast<unsigned char>(c));
  };
  const auto number = [&](std::uint32_t value, int bytes) {
    for (int b = 0; b < bytes; ++b) data.push_back(static_cast<unsigned char>(value >> (8 * b)));
  };
  const std::uint32_t samples = 8000;
  text("RIFF");
  number(36 + 2 * samples, 4);
  text("WAVEfmt ");
  for (const auto& [value, bytes] :
       {std::pair{16u, 4}, {1u, 2}, {1u, 2}, {8000u, 4}, {16000u, 4}, {2u, 2}, {16u, 2}})
    number(value, bytes);
  text("data");
  number(2 * samples, 4);
  for (std::uint32_t i = 0; i < samples; ++i)
    number(static_cast<std::uint16_t>(
               static_cast<std::int16_t>(20000 * std::sin(1.7 * static_cast<double>(i) + 1))),
           2);
  return data;
}

// A name padded with zeros to 76 bytes before 56-byte records whose last
// six bytes are zero: the first part of a longer file, in which a start on
// the padding's last zeros (at 72, where a header more often ends) fits the
// records as well as the true one.
std::vector<unsigned char> records_behind_zero_padding() {
  std::vector<unsigned char> data(76, 0);
  const std::string name = "YARROW991";
  // Byte by byte: mingw's g++ -O3 sees an overflow in a range copy here.
  for (std::size_t i = 0; i < name.size(); ++i) data[i] = static_cast<unsigned char>(name[i]);
  const std::vector<unsigned char> values = random_bytes(300 * 46, 11);
  for (std::size_t r = 0; r < 300; ++r) {
    for (int b = 0; b < 4; ++b) data.push_back(static_cast<unsigned char>(r >> (8 * b)));
    for (std::size_t k = 0; k < 46; ++k) data.push_back(values[r * 46 + k] | 1);
    data.insert(data.end(), 6, 0);
  }
  return data;
}

struct refinement_case {
  const char* name;
  std::vector<unsigned char> data;
  std::size_t length;
  std::size_t guess;
  std::size_t start;
  // The bytes of the file past the data, where its size is known (none: the
  // data is the whole file).
  std::optional<std::size_t> beyond = 0;
};

class StartRefinement : public ::testing::TestWithParam<refinement_case> {};

TEST_P(StartRefinement, IsTheExactStart) {
  const refinement_case& c = GetParam();
  const std::optional<std::size_t> file_size =
      c.beyond ? std::optional(c.data.size() + *c.beyond) : std::nullopt;
  EXPECT_EQ(refine_record_start(c.data, c.length, c.guess, file_size), c.start);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StartRefinement,
    ::testing::Values(
        refinement_case{"header_guessed_late", joined(random_bytes(97, 1), table_records(32, 200)),
                        32, 101, 97},
        refinement_case{"header_guessed_early", joined(random_bytes(97, 1), table_records(32, 200)),
                        32, 90, 97},
        refinement_case{"right_guess_kept", joined(random_bytes(97, 1), table_records(32, 200)), 32,
                        97, 97},
        // An end mark after the last record does not pull the start onto
        // the bytes that would make the records reach the end (two bytes, so
        // that both starts are odd and the header's alignment favours
        // neither).
        refinement_case{"end_mark_after_the_records",
                        joined(joined(random_bytes(97, 1), table_records(32, 200)), {0x1A, 0x1A}),
                        32, 99, 97},
        refinement_case{"tone_behind_its_header", joined(random_bytes(44, 3), tone(8000)), 2, 40,
                        44},
        refinement_case{"lines_behind_a_title", lines_behind_a_title("begin 644 table.txt\n"), 40,
                        30, 20},
        // The title's newline ends it, though a byte earlier the records
        // would begin with their newline column as well, the header would
        // be a byte shorter and even, and a trailer of short lines would
        // take the newline at the other end as readily.
        refinement_case{"newline_ends_an_odd_title",
                        joined(lines_behind_a_title("begin 644 some_tables.text\n"),
                               {'2', '\n', '`', '\n', 'e', 'n', 'd', '\n'}),
                        40, 30, 27},
        // Where the data cannot place the boundary, the header ends on a
        // multiple of 4 rather than a byte before it.
        refinement_case{"zero_column_after_aligned_fields", wide_samples_behind_fields(), 4, 80, 88,
                        std::nullopt},
        // Where the file goes on past the data, the records that run to
        // its end place the start.
        refinement_case{"zero_padding_records_run_to_the_end", records_behind_zero_padding(), 56,
                        76, 76, 56 * 1700},
        refinement_case{"header_far_past_an_early_guess", records_behind_text_cards(), 40, 40,
                        5760},
        refinement_case{"busy_tone_behind_fields", busy_tone_behind_fields(), 2, 52, 44},
        // Too few records after the starts to learn their columns from.
        refinement_case{"too_few_records", joined(random_bytes(97, 1), table_records(32, 4)), 32,
                        90, 90}),
    [](const ::testing::TestParamInfo<refinement_case>& info) {
      return std::string(info.param.name);
    });

// The data alone cannot place the start behind the padding: it falls on
// the padding's zeros, which of them as the platform's rounding has it.
TEST(StartRefinementFileSize, ZeroPaddingOfUnknownSizeIsAmbiguous) {
  const std::vector<unsigned char> data = records_behind_zero_padding();
  const std::size_t start = refine_record_start(data, 56, 76, std::nullopt);
  EXPECT_GE(start, 70u);
  EXPECT_LT(start, 76u);
}

// A few records at the end of a long stretch of other bytes are too few to
// tell a header from records: whatever the start, at least as many records
// as the columns are learnt from follow it (a text with a repeated
// paragraph at its end is no header and six records).
TEST(StartRefinementReach, LeavesEnoughRecordsToJudge) {
  for (const std::size_t length : {24, 50, 134}) {
    for (const std::size_t records : {4, 6, 7}) {
      const std::vector<unsigned char> data = joined(
          random_bytes(900, static_cast<std::uint32_t>(length)), table_records(length, records));
      for (const std::size_t guess : {0, 100, 300}) {
        if (guess + 8 * length > data.size()) continue;
        const std::size_t start = refine_record_start(data, length, guess, data.size());
        EXPECT_LE(start + 8 * length, data.size())
            << "length " << length << ", " << records << " records, guess " << guess;
      }
    }
  }
}

}  // namespace
}  // namespace recpeek
