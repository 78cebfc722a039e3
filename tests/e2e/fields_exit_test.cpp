/*
 * Runs the fields program through the shell on good, empty, random and unopenable input, with
 * outputs that are closed, full or without a reader, and with bad options, and checks status and
 * messages. Each row of the table becomes one test, which builds all the fixture files in a new
 * temporary directory and leaves the run and the comparison to expect_exit. The counts and byte
 * totals in the table follow from the sizes of those fixtures, so the two must change together.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "tests/e2e/exit_case.h"
#include "tests/e2e/shell_script.h"
#include "tests/e2e/temp_dir.h"

namespace recpeek::e2e {
namespace {

// Records of 12 bytes: a counter, then a name.
std::string records(std::size_t count) {
  std::string bytes;
  for (std::uint32_t i = 0; i < count; ++i) {
    // The low 16 bits of the counter, low byte first, then two zero bytes. The braces keep the
    // zeros, where a C string would end at the first.
    bytes += std::string{static_cast<char>(i), static_cast<char>(i >> 8), 0, 0};
    // The remainder keeps the number at three digits, 100 to 999, so the name takes 8 bytes and
    // the record 12; i = 900 gives item-100 again.
    bytes += "item-" + std::to_string(100 + i % 900);
  }
  return bytes;
}

// Status 1 goes with input that was read but yields no records, 2 with a bad command line or a
// failed read or write. Where a script ends in `| wc -l`, the status is that of wc. The counts are
// one line more than the whole records: 10001 for 10000, 21 for 20. The FIFO is first opened for
// both reading and writing, as opening it for writing alone would wait for a reader.
const exit_case EXIT_CASES[] = {
    {"found", "FIELDS --porcelain -L 12 records.bin", 0, "", "12\t0\n0\t"},
    {"piped", "cat records.bin | FIELDS --porcelain -L12 -", 0, "", "12\t0\n0\t"},
    {"csv_of_a_long_pipe", "cat long.bin | FIELDS --csv -L 12 | wc -l", 0, "", "10001\n"},
    {"csv_short_last_record", "FIELDS --csv -L 12 short.bin | wc -l", 0,
     "recpeek-fields: the last record is short: 5 of 12 bytes, not decoded\n", "21\n"},
    {"empty", "FIELDS empty.bin", 1,
     "recpeek-fields: the input is empty: there are no records to find\n", ""},
    {"random", "FIELDS random.bin", 1,
     "recpeek-fields: no record structure found: the bytes look random or compressed\n", ""},
    {"length_beyond_the_data", "FIELDS -L 2000 records.bin", 1,
     "recpeek-fields: no whole record of 2000 bytes from offset 0 within the input's 1200 "
     "bytes\n",
     ""},
    {"offset_beyond_the_data", "FIELDS -o 5000 -L 12 records.bin", 1,
     "recpeek-fields: no whole record of 12 bytes from offset 5000 within the input's 1200 "
     "bytes\n",
     ""},
    {"directory", "FIELDS subdir", 2, "recpeek-fields: cannot open subdir: Is a directory\n", ""},
    {"missing_file", "FIELDS 'no such.bin'", 2,
     "recpeek-fields: cannot open 'no such.bin': No such file or directory\n", ""},
    {"unreadable", "FIELDS /proc/self/mem", 2,
     "recpeek-fields: cannot read /proc/self/mem: Input/output error\n", ""},
    {"stdin_closed", "FIELDS <&-", 2,
     "recpeek-fields: cannot read standard input: Bad file descriptor\n", ""},
    {"report_cannot_be_written", "FIELDS -L 12 records.bin >/dev/full", 2,
     "recpeek-fields: cannot write the report: No space left on device\n", ""},
    // A pipe whose reader has gone: the FIFO's only reader is closed.
    {"report_to_a_closed_pipe",
     "mkfifo gone && exec 3<>gone 4>gone 3<&- && FIELDS -L 12 records.bin >&4", 2,
     "recpeek-fields: cannot write the report: Broken pipe\n", ""},
    {"csv_to_a_closed_pipe",
     "mkfifo gone && exec 3<>gone 4>gone 3<&- && FIELDS --csv -L 12 long.bin >&4", 2,
     "recpeek-fields: cannot write the report: Broken pipe\n", ""},
    {"report_to_a_closed_output", "FIELDS -L 12 records.bin >&-", 2,
     "recpeek-fields: cannot write the report: standard output is closed\n", ""},
    {"csv_to_a_closed_output", "FIELDS --csv -L 12 long.bin >&-", 2,
     "recpeek-fields: cannot write the report: standard output is closed\n", ""},
    {"csv_cannot_be_written", "FIELDS --csv -L 12 long.bin >/dev/full", 2,
     "recpeek-fields: cannot write the report: No space left on device\n", ""},
    {"bad_option", "FIELDS --bogus records.bin", 2,
     "recpeek-fields: unknown option --bogus (see --help)\n", ""},
    {"bad_length", "FIELDS -L 0 records.bin", 2,
     "recpeek-fields: -L wants a record length from 1 to 64000, not 0 (see --help)\n", ""},
    {"two_formats", "FIELDS --csv --c records.bin", 2,
     "recpeek-fields: --csv and --c do not go together (see --help)\n", ""},
    {"two_files", "FIELDS records.bin empty.bin", 2,
     "recpeek-fields: one input at most, not also empty.bin (see --help)\n", ""},
    {"help", "FIELDS --help", 0, "", "Usage: recpeek-fields [-L LENGTH]"},
    {"version", "FIELDS --version", 0, "", std::string("recpeek-fields ") + RECPEEK_VERSION + "\n"},
};

class FieldsExit : public ::testing::TestWithParam<exit_case> {};

TEST_P(FieldsExit, StatusAndMessagesAsDocumented) {
  const exit_case& c = GetParam();
  temp_dir fixtures;
  fixtures.write_file("empty.bin", "");
  fixtures.write_file("random.bin", noise(64000));
  fixtures.write_file("records.bin", records(100));
  fixtures.write_file("long.bin", records(10000));
  // 20 whole records and 5 bytes over, 245 in all.
  fixtures.write_file("short.bin", records(20) + "12345");
  fixtures.make_dir("subdir");
  expect_exit(c, fixtures, "FIELDS", fields_command(""));
}

INSTANTIATE_TEST_SUITE_P(Inputs, FieldsExit, ::testing::ValuesIn(EXIT_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace recpeek::e2e
