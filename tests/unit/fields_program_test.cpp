/*
 * Runs the whole program inside the test process and checks its exit status, its output and its
 * messages. The fixture's run() fills a fields_io with streams, a ranking, an inference and a
 * terminal test, and hands it to run_fields, so the answers the program works with are fixed here.
 * Status 0 stands for a report, 1 for input without usable records, and 2 for bad usage, a refused
 * terminal or a failed write. The streams belong to the fixture and outlast a single run, so tests
 * that call run() in a loop replace the error stream before each round.
 */
#include "fields/program.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/unit/program_streams.h"

namespace recpeek {
namespace {

// Stand-ins for the ranking, so that what the program does with an answer
// is tested whatever the ranking finds.

length_ranking rank_eights_after_three(std::span<const unsigned char>, std::size_t,
                                       const ranking_options&) {
  return {ranking_verdict::found, {{8, 3, 0.9}}};
}

// Tells by its answer how much data it was given: records a tenth as long.
length_ranking rank_tenths(std::span<const unsigned char> data, std::size_t,
                           const ranking_options&) {
  // The offset 0 is relative to the data passed in. With -o 10 and 100 bytes the ranking sees 90
  // and answers length 9, and the program has to report offset 10.
  return {ranking_verdict::found, {{static_cast<int>(data.size() / 10), 0, 0.9}}};
}

// Tells by its answer how long it was told the file is: records a tenth as
// long, or of one byte when it was not told.
length_ranking rank_tenths_of_the_file(std::span<const unsigned char>, std::size_t,
                                       const ranking_options& options) {
  return {ranking_verdict::found,
          {{static_cast<int>(options.file_size.value_or(10) / 10), 0, 0.9}}};
}

length_ranking rank_one_value(std::span<const unsigned char>, std::size_t, const ranking_options&) {
  return {ranking_verdict::one_value, {}};
}

length_ranking rank_nothing(std::span<const unsigned char>, std::size_t, const ranking_options&) {
  return {ranking_verdict::no_structure, {}};
}

// The inference's stand-in: a little-endian counter, then text.
field_layout infer_counter_and_text(std::span<const unsigned char>, std::size_t length,
                                    std::size_t offset) {
  field_layout layout{length, offset, {}};
  // A record of one byte gets a single field, whose type is changed to u8 below because a u16le
  // needs two bytes; one of two bytes gets the counter alone.
  layout.fields.push_back(
      {0, std::min<std::size_t>(length, 2), field_type::u16le, field_role::counter});
  if (length > 2) layout.fields.push_back({2, length - 2, field_type::text, field_role::none});
  if (length < 2) layout.fields.front().type = field_type::u8;
  return layout;
}

// `count` records of `length` bytes: a counter from 1, then "name" and the
// counter's last digit, NUL-padded.
std::string counted_records(std::size_t count, std::size_t length) {
  std::string bytes;
  for (std::size_t i = 1; i <= count; ++i) {
    std::string record{static_cast<char>(i & 0xFF), static_cast<char>(i >> 8)};
    record += "name" + std::to_string(i % 10);
    // The counter, name and digit take 7 bytes, so a length of 8 adds one NUL, while a length of 5
    // cuts the text to nam.
    record.resize(length, '\0');
    bytes += record;
  }
  return bytes;
}

class FieldsProgram : public program_streams {
 protected:
  // The default ranking finds nothing, so a test that passes no ranking gets a report only if its
  // options make one unnecessary.
  int run(std::vector<const char*> arguments, const std::string& standard_input,
          length_ranking_function rank = rank_nothing) {
    fields_io io;
    io.standard_input = input_of(standard_input);
    // Taken from the fixture at each call, so a test can put another stream in its place before it
    // runs the program.
    io.standard_output = output_;
    io.standard_error = errors_;
    io.rank = rank;
    io.infer = infer_counter_and_text;
    io.is_terminal = is_terminal_;
    io.standard_output_closed = output_closed_;
    return run_fields(arguments, io);
  }

  // Answers no by default, so the results do not depend on whether the tests are started from a
  // terminal.
  terminal_test is_terminal_ = [](std::FILE*) { return false; };
  bool output_closed_ = false;
};

TEST_F(FieldsProgram, TakesTheRankingsBestWithoutOptions) {
  EXPECT_EQ(run({"--porcelain"}, "abc" + counted_records(10, 8), rank_eights_after_three), 0);
  EXPECT_EQ(output(), "8\t3\n0\t2\tu16le\tcounter\n2\t6\ttext\t-\n");
  EXPECT_EQ(errors(), "");
}

TEST_F(FieldsProgram, LengthAloneStartsAtZeroAndAsksNoRanking) {
  // If the ranking were asked, its no_structure would end the run with status 1 and no output.
  EXPECT_EQ(run({"--porcelain", "-L", "5"}, counted_records(4, 5), rank_nothing), 0);
  EXPECT_EQ(output().substr(0, 4), "5\t0\n");
}

TEST_F(FieldsProgram, OffsetAloneTakesTheLengthRankedAfterIt) {
  EXPECT_EQ(run({"--porcelain", "-o", "10"}, std::string(100, 'x'), rank_tenths), 0);
  EXPECT_EQ(output().substr(0, 5), "9\t10\n") << "the ranking sees the data from the offset on";
}

// The ranking is told how far the file runs past the bytes read, from
// where it is asked to look: its records may run to the end.
TEST_F(FieldsProgram, TheRankingIsToldTheFileSizeFromTheOffsetOn) {
  // The file has 80010 bytes, 80000 of them from the offset on, which gives records of 8000. The
  // size of the block read, or the size counted from the start of the file, would give another
  // length.
  EXPECT_EQ(run({"--porcelain", "-o", "10"}, std::string(80010, 'x'), rank_tenths_of_the_file), 0);
  EXPECT_EQ(output().substr(0, 8), "8000\t10\n");
}

TEST_F(FieldsProgram, ReportsForPeopleByDefault) {
  EXPECT_EQ(run({"-L8"}, counted_records(3, 8)), 0);
  EXPECT_EQ(output(),
            "records of 8 bytes from offset 0: 3 whole records in the 24 bytes read\n"
            "\n"
            "field  start  size  type   role     values\n"
            "f0         0     2  u16le  counter  1..3, 3 distinct: 1, 2, 3\n"
            "f2         2     6  text   -        3 distinct, longest \"name1\": \"name1\", "
            "\"name2\", \"name3\"\n");
}

struct edge_case {
  const char* name;
  std::vector<const char*> arguments;
  std::string input;
  int status;
  // The output has to begin with this; if it is empty, nothing at all may be written.
  std::string out_start;
  // Compared whole, so an empty string means that no message may appear.
  std::string err;
};

void PrintTo(const edge_case& c, std::ostream* out) {
  *out << c.name;
}

// The first 64000 bytes hold 8000 of these records and 1000 lie beyond. It has to be defined
// before EDGE_CASES, which copies it: objects at namespace scope are initialized in the order of
// their definitions.
const std::string LONG_INPUT = counted_records(9000, 8);  // 72000 bytes

// Two A bytes read as u16le are 0x4141, or 16705. An offset of 100 is already beyond 100 bytes,
// since the last byte is at 99. A record of 64000 bytes from offset 1 would end one byte past the
// first block, so it is refused although the input has 72000. A short last record brings a message
// but leaves the status at 0.
const edge_case EDGE_CASES[] = {
    {"one_record", {"-L8", "--csv"}, counted_records(1, 8), 0, "f0,f2\n1,name1\n", ""},
    {"two_records", {"-L8", "--csv"}, counted_records(2, 8), 0, "f0,f2\n1,name1\n2,name2\n", ""},
    {"all_records_equal",
     {"-L4"},
     std::string(12, 'A'),
     0,
     "records of 4 bytes from offset 0: 3 whole records in the 12 bytes read\n\n"
     "field  start  size  type   role     values\n"
     "f0         0     2  u16le  counter  always 16705\n"
     "f2         2     2  text   -        always \"AA\"\n",
     ""},
    {"one_byte_records", {"-L", "1", "--csv"}, "\x01\x02\x03", 0, "f0\n1\n2\n3\n", ""},
    {"last_record_short",
     {"-L8", "--csv"},
     counted_records(2, 8) + "xyz",
     0,
     "f0,f2\n1,name1\n2,name2\n",
     "recpeek-fields: the last record is short: 3 of 8 bytes, not decoded\n"},
    {"header_skipped",
     {"-L8", "-o2", "--csv"},
     "HH" + counted_records(2, 8),
     0,
     "f0,f2\n1,name1\n2,name2\n",
     ""},
    {"length_beyond_the_data",
     {"-L", "200"},
     std::string(100, 'x'),
     1,
     "",
     "recpeek-fields: no whole record of 200 bytes from offset 0 within the input's 100 bytes\n"},
    {"record_beyond_the_data",
     {"-L", "60", "-o", "50"},
     std::string(100, 'x'),
     1,
     "",
     "recpeek-fields: no whole record of 60 bytes from offset 50 within the input's 100 bytes\n"},
    {"offset_beyond_the_data",
     {"-o", "100"},
     std::string(100, 'x'),
     1,
     "",
     "recpeek-fields: offset 100 is beyond the input's 100 bytes: there are no records after "
     "it\n"},
    {"record_beyond_the_first_block",
     {"-L", "64000", "-o", "1"},
     LONG_INPUT,
     1,
     "",
     "recpeek-fields: no whole record of 64000 bytes from offset 1 within the first 64000 "
     "bytes\n"},
    {"empty_input",
     {},
     "",
     1,
     "",
     "recpeek-fields: the input is empty: there are no records to find\n"},
    {"empty_input_with_a_length",
     {"-L4"},
     "",
     1,
     "",
     "recpeek-fields: the input is empty: there are no records to find\n"},
    {"no_structure",
     {},
     "random enough",
     1,
     "",
     "recpeek-fields: no record structure found: the bytes look random or compressed\n"},
    {"usage_error",
     {"-L", "x"},
     "",
     2,
     "",
     "recpeek-fields: -L wants a record length from 1 to 64000, not x (see --help)\n"},
    {"help", {"--help", "-L", "x"}, "", 0, "Usage: recpeek-fields [-L LENGTH]", ""},
    {"version", {"--version"}, "", 0, std::string("recpeek-fields ") + RECPEEK_VERSION + "\n", ""},
};

// FieldsProgram already brings in GoogleTest's Test class, so just the parameter interface is
// added; TestWithParam would bring in Test a second time.
class FieldsProgramEdge : public FieldsProgram, public ::testing::WithParamInterface<edge_case> {};

TEST_P(FieldsProgramEdge, StatusOutputAndMessage) {
  const edge_case& c = GetParam();
  EXPECT_EQ(run(c.arguments, c.input), c.status);
  if (c.out_start.empty())
    EXPECT_EQ(output(), "");
  else
    EXPECT_EQ(output().substr(0, c.out_start.size()), c.out_start);
  EXPECT_EQ(errors(), c.err);
}

INSTANTIATE_TEST_SUITE_P(Inputs, FieldsProgramEdge, ::testing::ValuesIn(EDGE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FieldsProgram, OneValueSaysWhichByte) {
  // The verdict comes with an empty list, so the program has to take the 0x00 of its message from
  // the data.
  EXPECT_EQ(run({}, std::string(50, '\0'), rank_one_value), 1);
  EXPECT_EQ(errors(),
            "recpeek-fields: every one of the 50 bytes is 0x00: there is no record structure\n");
}

// The layout is inferred from the first block, but the CSV holds every
// record of the input.
TEST_F(FieldsProgram, CsvDecodesTheWholeInput) {
  EXPECT_EQ(run({"-L8", "--csv"}, LONG_INPUT), 0);
  const std::string csv = output();
  // One header line and 9000 rows. The last counter, 9000, ends in 0, hence name0.
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 9001);
  EXPECT_TRUE(csv.ends_with("\n9000,name0\n")) << csv.substr(csv.size() - 40);
  EXPECT_EQ(errors(), "");
}

// Standard input a terminal: refused unless named "-", before a byte of
// it is read.
TEST_F(FieldsProgram, RefusesATerminalAsDataUnlessAskedWithDash) {
  const std::string refusal =
      "recpeek-fields: will not read the data from a terminal: name a FILE, or - to type it all "
      "the same\n"
      "Usage: recpeek-fields [-L LENGTH] [-o OFFSET] [--porcelain | --c | --ksy | --csv] "
      "[--help] [--version] [FILE | -]\n";
  // A bare - counts as asking for standard input even after --, which ends the options.
  const struct {
    std::vector<const char*> arguments;
    int status;
    bool refused;
  } cases[] = {
      {{"-L4"}, FIELDS_TROUBLE, true},
      {{"-L4", "--csv"}, FIELDS_TROUBLE, true},
      {{"-L4", "-"}, FIELDS_FOUND, false},
      {{"-L4", "--", "-"}, FIELDS_FOUND, false},
  };
  is_terminal_ = [](std::FILE*) { return true; };
  for (const auto& c : cases) {
    std::fclose(errors_);
    // A fresh stream for each round, so that errors() holds the messages of this run alone.
    errors_ = std::tmpfile();
    EXPECT_EQ(run(c.arguments, "typed"), c.status) << c.arguments.size();
    EXPECT_EQ(errors(), c.refused ? refusal : "");
    if (c.refused) {
      // Position 0 shows that the refusal came before anything was read.
      EXPECT_EQ(std::ftell(input_), 0) << "read from the terminal";
    }
  }
}

TEST_F(FieldsProgram, AFailedWriteIsNoReport) {
  for (const char* format : {"--porcelain", "--csv", "--c", "--ksy"}) {
    // Linux's /dev/full fails each write with "No space left on device". A report this short stays
    // in the stream's buffer until it is flushed, so the program has to check the flush as well as
    // the writes before it returns 0.
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    std::fclose(output_);
    output_ = full;
    std::fclose(errors_);
    errors_ = std::tmpfile();
    EXPECT_EQ(run({"-L8", format}, counted_records(3, 8)), 2) << format;
    EXPECT_EQ(errors(), "recpeek-fields: cannot write the report: No space left on device\n")
        << format;
  }
}

// A standard output closed at start has /dev/null in its place, which
// takes every write: no format may pass that for a report.
TEST_F(FieldsProgram, AStandardOutputClosedAtStartIsNoReport) {
  output_closed_ = true;
  // --help is in the list because its text goes to standard output as well and must not end in
  // status 0 when nobody can get it.
  for (const char* format : {"--porcelain", "--csv", "--c", "--ksy", "--help"}) {
    std::fclose(errors_);
    errors_ = std::tmpfile();
    EXPECT_EQ(run({"-L8", format}, counted_records(3, 8)), 2) << format;
    // The output stream is not replaced between rounds, so this also shows that no earlier format
    // wrote to it.
    EXPECT_EQ(output(), "") << format;
    EXPECT_EQ(errors(), "recpeek-fields: cannot write the report: standard output is closed\n")
        << format;
  }
}

}  // namespace
}  // namespace recpeek
