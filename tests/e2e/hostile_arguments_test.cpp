/*
 * Gives the viewer odd command lines and compares the whole screen that results: either
 * hexadecimal rows with a status line, or the refusal message with its exit status. Each table
 * entry becomes one test, run in a session that holds two files, f and -16. The second is there so
 * that a word that looks like a length can also be opened as a name.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/e2e/fixture_data.h"
#include "tests/e2e/session.h"
#include "tests/e2e/shell_script.h"

namespace recpeek::e2e {
namespace {

struct arguments_case {
  const char* name;
  std::string arguments;  // shell text
  screen expected;
};

// GoogleTest finds this by argument type and prints the case's name in place of the object's raw
// bytes.
void PrintTo(const arguments_case& c, std::ostream* out) {
  *out << c.name;
}

screen refusal(const std::string& name) {
  return padded(
      {"before-marker", "recpeek: couldn't open " + name + " for read, aborting", "rc=255"});
}

// f holds 48 counting bytes; the file named -16 holds 16.
const arguments_case ARGUMENTS_CASES[] = {
    {"length_beyond_any_integer", "-99999999999999999999 f",
     viewer_screen({hex_row("   0: ", counting_values(0, 24))}, status_line("f", 32767, 0))},
    {"letters_after_the_length", "-12abc f",
     viewer_screen(
         {hex_row("   0: ", counting_values(0, 12)), hex_row("   C: ", counting_values(12, 12)),
          hex_row("  18: ", counting_values(24, 12)), hex_row("  24: ", counting_values(36, 12))},
         status_line("f", 12, 0))},
    {"zero_length_is_a_name", "-0 f", refusal("-0")},
    {"lone_dash_is_a_name", "- f", refusal("-")},
    {"double_dash_is_a_name", "--5 f", refusal("--5")},
    {"empty_argument", "''", refusal("")},
    {"second_length_is_the_name_of_a_missing_file", "-8 -17 f", refusal("-17")},
    {"second_length_is_the_name", "-8 -16 f",
     viewer_screen(
         {hex_row("   0: ", counting_values(0, 8)), hex_row("   8: ", counting_values(8, 8))},
         status_line("-16", 8, 0))},
    {"arguments_after_the_name_are_ignored", "-24 f no-such-file ''",
     viewer_screen(
         {hex_row("   0: ", counting_values(0, 24)), hex_row("  18: ", counting_values(24, 24))},
         status_line("f", 24, 0))},
};

class HostileArguments : public ::testing::TestWithParam<arguments_case> {};

TEST_P(HostileArguments, AreReadAsDocumented) {
  const arguments_case& c = GetParam();
  // With 48 bytes in f, a length of 12 makes four rows, labelled 0, C, 18 and 24 in hexadecimal.
  // Standard output is discarded, so the expected screen has to reach the pane another way.
  session s(
      {{"f", counting_bytes(48)}, {"-16", counting_bytes(16)}},
      reporting_status("echo before-marker\n" + recpeek_command(c.arguments) + " >/dev/null"));
  EXPECT_TRUE(s.shows(c.expected));
}

INSTANTIATE_TEST_SUITE_P(CommandLines, HostileArguments, ::testing::ValuesIn(ARGUMENTS_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace recpeek::e2e
