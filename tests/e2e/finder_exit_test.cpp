/*
 * Runs the length finder through the shell and checks the status and messages of each table row,
 * and that the same data gets the same answer however it is handed over. The table rows go through
 * expect_exit on a fresh set of fixtures. The input test puts the program into its scripts itself,
 * since it compares the runs with each other and not with a fixed text. Both use the example
 * inventory as data with records and noise as data without.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "tests/e2e/exit_case.h"
#include "tests/e2e/process.h"
#include "tests/e2e/shell_script.h"
#include "tests/e2e/temp_dir.h"

namespace recpeek::e2e {
namespace {

// Read in binary so that no byte is translated; the scripts then work on a copy among the
// fixtures.
std::string inventory() {
  std::ifstream in(std::string(RECPEEK_SOURCE_DIR) + "/examples/inventory.dat", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Stands ahead of the table, which copies it while being initialised: the objects of one source
// file are initialised in order.
const std::string NOT_FOUND =
    "recpeek-length: no record structure found: the bytes look random or compressed\n";

// Status 1 means that the input was read but holds no records to report, 2 that the command line,
// the input, the output or the viewer failed. In the row with format characters the shell's printf
// makes the three bytes E2 80 AE, and the message must spell them as shell text that gives the
// same name back. The last row finds the program before PATH is changed, then runs a lone copy, so
// the viewer is in neither place.
const exit_case EXIT_CASES[] = {
    {"empty", "FINDER empty.bin", 1,
     "recpeek-length: the input is empty: there are no records to find\n", ""},
    {"one_byte", "FINDER one.bin", 1,
     "recpeek-length: too little data to find records in: 1 byte\n", ""},
    {"all_one_value", "FINDER same.bin", 1,
     "recpeek-length: every one of the 5000 bytes is 0x5A ('Z'): there is no record structure\n",
     ""},
    {"random", "FINDER random.bin", 1, NOT_FOUND, ""},
    {"random_piped", "cat random.bin | FINDER --porcelain", 1, NOT_FOUND, ""},
    {"directory", "FINDER subdir", 2, "recpeek-length: cannot open subdir: Is a directory\n", ""},
    {"missing_file", "FINDER 'no such.bin'", 2,
     "recpeek-length: cannot open 'no such.bin': No such file or directory\n", ""},
    {"missing_file_with_format_characters", "FINDER \"$(printf 'a\\342\\200\\256b')\"", 2,
     "recpeek-length: cannot open 'a'\"$(printf '\\342\\200\\256')\"'b': No such file or "
     "directory\n",
     ""},
    {"unreadable", "FINDER /proc/self/mem", 2,
     "recpeek-length: cannot read /proc/self/mem: Input/output error\n", ""},
    {"bad_option", "FINDER --bogus inventory.dat", 2,
     "recpeek-length: unknown option --bogus (see --help)\n", ""},
    {"bad_count", "FINDER -n 0 inventory.dat", 2,
     "recpeek-length: -n wants a count from 1 to 1000, not 0 (see --help)\n", ""},
    {"two_files", "FINDER inventory.dat one.bin", 2,
     "recpeek-length: one input at most, not also one.bin (see --help)\n", ""},
    {"help", "FINDER --help", 0, "", "Usage: recpeek-length [-n COUNT]"},
    {"version", "FINDER --version", 0, "", std::string("recpeek-length ") + RECPEEK_VERSION + "\n"},
    {"stdin_closed", "FINDER <&-", 2,
     "recpeek-length: cannot read standard input: Bad file descriptor\n", ""},
    {"report_cannot_be_written", "FINDER inventory.dat >/dev/full", 2,
     "recpeek-length: cannot write the report: No space left on device\n", ""},
    // Closed at start, it is held by /dev/null, where the report would vanish.
    {"report_to_a_closed_output", "FINDER inventory.dat >&-", 2,
     "recpeek-length: cannot write the report: standard output is closed\n", ""},
    {"porcelain_to_a_closed_output", "FINDER --porcelain inventory.dat >&-", 2,
     "recpeek-length: cannot write the report: standard output is closed\n", ""},
    // A pipe whose reader has gone: the FIFO's only reader is closed.
    {"report_to_a_closed_pipe",
     "mkfifo gone && exec 3<>gone 4>gone 3<&- && FINDER inventory.dat >&4", 2,
     "recpeek-length: cannot write the report: Broken pipe\n", ""},
    {"help_to_a_closed_output", "FINDER --help >&-", 2,
     "recpeek-length: cannot write the report: standard output is closed\n", ""},
    {"view_without_a_viewer",
     "cp \"$(command -v FINDER)\" ./alone && PATH=/nonexistent ./alone --view inventory.dat", 2,
     "recpeek-length: cannot find the viewer, recpeek, beside this program or on PATH\n", ""},
};

class FinderExit : public ::testing::TestWithParam<exit_case> {};

TEST_P(FinderExit, StatusAndMessagesAsDocumented) {
  const exit_case& c = GetParam();
  // Made anew for each row, so that what a script leaves behind, such as the FIFO or the copied
  // program, cannot affect another.
  temp_dir fixtures;
  fixtures.write_file("empty.bin", "");
  fixtures.write_file("one.bin", "A");
  // The count and the value (0x5A, 'Z') both appear in the message expected for same.bin.
  fixtures.write_file("same.bin", std::string(5000, 'Z'));
  fixtures.write_file("random.bin", noise(64000));
  fixtures.write_file("inventory.dat", inventory());
  fixtures.make_dir("subdir");
  expect_exit(c, fixtures, "FINDER", finder_command(""));
}

INSTANTIATE_TEST_SUITE_P(Inputs, FinderExit, ::testing::ValuesIn(EXIT_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// Standard input, piped or redirected, with or without "-", is read as the
// file is, and only the first 64000 bytes count.
TEST(FinderInput, EveryWayOfGivingTheDataGetsOneAnswer) {
  temp_dir fixtures;
  std::string records = inventory();
  std::string long_input;
  while (long_input.size() < 64000) long_input += records;
  long_input.resize(64000);
  fixtures.write_file("cut.dat", long_input);
  // The 6000 bytes of noise lie wholly past the first 64000, so the answer must match that for
  // cut.dat.
  fixtures.write_file("long.dat", long_input + noise(6000));
  const char* scripts[] = {
      "FINDER --porcelain cut.dat",          "FINDER --porcelain long.dat",
      "cat long.dat | FINDER --porcelain",   "FINDER --porcelain - < long.dat",
      "cat long.dat | FINDER --porcelain -",
  };
  std::string first_answer;
  for (const char* script : scripts) {
    std::string command = script;
    // Each script holds the placeholder once, so one replacement of its 6 characters is enough.
    command.replace(command.find("FINDER"), 6, finder_command(""));
    process_result result = run_process(
        {"sh", "-c", "cd " + shell_quote(fixtures.path()) + " && " + command}, utf8_environment());
    EXPECT_EQ(result.status, 0) << script << ": " << result.err;
    EXPECT_NE(result.out, "") << script;
    // The first script reads the cut file, and its output is the measure for the four after it.
    if (first_answer.empty()) first_answer = result.out;
    EXPECT_EQ(result.out, first_answer) << script;
  }
}

}  // namespace
}  // namespace recpeek::e2e
