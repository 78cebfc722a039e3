/*
 * Checks how the finder's command line becomes either a set of options or one error text. Two
 * tables drive parse_finder_options: rows that must parse, compared option by option, and rows
 * that must fail, compared by the error alone. The arguments start after the program's name, so an
 * empty list is a call with nothing. An empty error is the sign of success. A last test holds the
 * usage text to the options it has to mention.
 */
#include "length/options.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace recpeek {
namespace {

// A command line that must parse, with the value of each option afterwards. What a row does not
// set shows the defaults: report, 5 candidates, no porcelain, no file name.
struct finder_option_case {
  const char* name;
  std::vector<const char*> arguments;
  // Arguments are taken from left to right and --help ends the reading, so the unknown option and
  // the two names after it raise no error. In the other order, --bogus before --help, the error
  // wins.
  finder_action action;
  std::size_t count;
  bool porcelain;
  // Without a value for no name and for -, even after --. An empty argument is kept as a name, so
  // whether there is a name must be asked of the optional, not of the string's length.
  std::optional<std::string> file_name;
};

void PrintTo(const finder_option_case& c, std::ostream* out) {
  *out << c.name;
}

class FinderOptions : public ::testing::TestWithParam<finder_option_case> {};

TEST_P(FinderOptions, AreTakenAsWritten) {
  const finder_option_case& c = GetParam();
  parsed_finder_options parsed = parse_finder_options(c.arguments);
  // Ends the test here on an error, so a failed parse is not followed by four misleading
  // mismatches.
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.options.action, c.action);
  EXPECT_EQ(parsed.options.count, c.count);
  EXPECT_EQ(parsed.options.porcelain, c.porcelain);
  EXPECT_EQ(parsed.options.file_name, c.file_name);
}

using enum finder_action;
// The lambda makes the row's name part of the test's name, so names must be unique within the
// table and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, FinderOptions,
    ::testing::Values(
        finder_option_case{"nothing", {}, report, 5, false, {}},
        finder_option_case{"file", {"data.bin"}, report, 5, false, "data.bin"},
        finder_option_case{"dash_is_stdin", {"-"}, report, 5, false, {}},
        finder_option_case{"count_apart", {"-n", "3", "f"}, report, 3, false, "f"},
        finder_option_case{"count_joined", {"-n12", "f"}, report, 12, false, "f"},
        finder_option_case{"count_largest", {"-n", "1000"}, report, 1000, false, {}},
        finder_option_case{
            "options_after_file", {"f", "--porcelain", "-n", "2"}, report, 2, true, "f"},
        finder_option_case{"last_count_wins", {"-n1", "-n", "9"}, report, 9, false, {}},
        finder_option_case{"view", {"--view", "f"}, view, 5, false, "f"},
        finder_option_case{"double_dash_ends_options", {"--", "-n"}, report, 5, false, "-n"},
        finder_option_case{"dash_after_double_dash", {"--", "-"}, report, 5, false, {}},
        finder_option_case{"help_before_junk", {"--help", "--bogus", "a", "b"}, help, 5, false, {}},
        finder_option_case{"version", {"f", "--version"}, version, 5, false, "f"},
        finder_option_case{"empty_name_is_a_name", {""}, report, 5, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct usage_error_case {
  const char* name;
  std::vector<const char*> arguments;
  // The bare text: the program puts its own name in front and may add a hint such as (see --help)
  // behind.
  std::string error;
};

void PrintTo(const usage_error_case& c, std::ostream* out) {
  *out << c.name;
}

class FinderUsageError : public ::testing::TestWithParam<usage_error_case> {};

TEST_P(FinderUsageError, SaysWhatIsWrong) {
  const usage_error_case& c = GetParam();
  EXPECT_EQ(parse_finder_options(c.arguments).error, c.error);
}

// The count rows stand on both sides of the range 1 to 1000: 0 and 1001 fail. The argument after
// -n is its value even when it starts with a dash, as -3 does. The 23-digit count is beyond 64
// bits and must be refused, not wrapped into range. In the last row the control bytes 0x1b and
// 0x07 come out as printf octal escapes, 033 and 007, so the message cannot drive the terminal.
INSTANTIATE_TEST_SUITE_P(
    Table, FinderUsageError,
    ::testing::Values(
        usage_error_case{"unknown_long", {"--bogus"}, "unknown option --bogus"},
        usage_error_case{"unknown_short", {"-x", "f"}, "unknown option -x"},
        usage_error_case{"viewer_style_length", {"-304", "f"}, "unknown option -304"},
        usage_error_case{"two_files", {"a", "b"}, "one input at most, not also b"},
        usage_error_case{"file_and_dash", {"a", "-"}, "one input at most, not also -"},
        usage_error_case{"count_missing", {"-n"}, "-n wants a count"},
        usage_error_case{"count_zero", {"-n", "0"}, "-n wants a count from 1 to 1000, not 0"},
        usage_error_case{"count_negative", {"-n", "-3"}, "-n wants a count from 1 to 1000, not -3"},
        usage_error_case{"count_too_big", {"-n1001"}, "-n wants a count from 1 to 1000, not 1001"},
        usage_error_case{"count_overflows",
                         {"-n", "99999999999999999999999"},
                         "-n wants a count from 1 to 1000, not 99999999999999999999999"},
        usage_error_case{
            "count_with_junk", {"-n", "5x"}, "-n wants a count from 1 to 1000, not 5x"},
        usage_error_case{
            "count_with_sign", {"-n", "+5"}, "-n wants a count from 1 to 1000, not +5"},
        usage_error_case{"count_empty", {"-n", ""}, "-n wants a count from 1 to 1000, not ''"},
        usage_error_case{"error_before_help", {"--bogus", "--help"}, "unknown option --bogus"},
        usage_error_case{"porcelain_and_view",
                         {"--view", "--porcelain"},
                         "--porcelain and --view do not go together"},
        usage_error_case{"hostile_option_shown_safely",
                         {"--\x1b]0;x\x07"},
                         "unknown option '--'\"$(printf '\\033')\"']0;x'\"$(printf '\\007')\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FinderUsage, NamesEveryOption) {
  std::string usage(finder_usage());
  for (const char* option : {"-n COUNT", "--porcelain", "--view", "--help", "--version", "FILE"})
    EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace recpeek
