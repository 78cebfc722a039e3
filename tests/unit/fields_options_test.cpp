/*
 * Checks how command-line arguments turn into a request, an output format, a length, an offset and
 * a file name, and which message answers arguments that cannot be used. Each row of the two tables
 * runs as a test of its own and passes its arguments, without a program name, to
 * parse_fields_options. Rows of the first table must leave the error empty before their options
 * are compared; rows of the second compare the error alone. No input is opened, so limits that
 * depend on the data are not tested here.
 */
#include "fields/options.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace recpeek {
namespace {

struct fields_option_case {
  // Becomes the test's name, so it has to be unique in its table and made of letters, digits and
  // underscores.
  const char* name;
  std::vector<const char*> arguments;
  command_request request;
  fields_format format;
  std::optional<std::size_t> length;
  // Empty means the option was not given, which differs from a given 0, as offset_alone shows.
  std::optional<std::size_t> offset;
  std::optional<std::string> file_name;
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a failing case
// instead of the struct's raw bytes.
void PrintTo(const fields_option_case& c, std::ostream* out) {
  *out << c.name;
}

class FieldsOptions : public ::testing::TestWithParam<fields_option_case> {};

TEST_P(FieldsOptions, AreTakenAsWritten) {
  const fields_option_case& c = GetParam();
  parsed_fields_options parsed = parse_fields_options(c.arguments);
  // Fatal, so a refused case shows its message and not a run of mismatched options.
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.options.request, c.request);
  EXPECT_EQ(parsed.options.format, c.format);
  EXPECT_EQ(parsed.options.length, c.length);
  EXPECT_EQ(parsed.options.offset, c.offset);
  EXPECT_EQ(parsed.options.file_name, c.file_name);
}

using enum command_request;
using enum fields_format;
constexpr std::nullopt_t none = std::nullopt;
// A repeated -L takes the last value. --help ends the parsing, so the unknown option after it is
// no error. The largest length and offset are accepted together, as each is checked against its
// own range only.
INSTANTIATE_TEST_SUITE_P(
    Table, FieldsOptions,
    ::testing::Values(
        fields_option_case{"nothing", {}, run, table, none, none, none},
        fields_option_case{"file", {"data.bin"}, run, table, none, none, "data.bin"},
        fields_option_case{"dash_is_stdin", {"-"}, run, table, none, none, none},
        fields_option_case{"length_apart", {"-L", "16", "f"}, run, table, 16, none, "f"},
        fields_option_case{"length_joined", {"-L16"}, run, table, 16, none, none},
        fields_option_case{"offset_alone", {"-o", "0"}, run, table, none, 0, none},
        fields_option_case{
            "both_after_the_file", {"f", "-o54", "-L", "304", "--csv"}, run, csv, 304, 54, "f"},
        fields_option_case{"largest", {"-L64000", "-o63999"}, run, table, 64000, 63999, none},
        fields_option_case{"porcelain", {"--porcelain"}, run, porcelain, none, none, none},
        fields_option_case{"c", {"--c"}, run, c, none, none, none},
        fields_option_case{"ksy", {"--ksy"}, run, ksy, none, none, none},
        fields_option_case{"same_format_twice", {"--csv", "--csv"}, run, csv, none, none, none},
        fields_option_case{"last_length_wins", {"-L1", "-L", "9"}, run, table, 9, none, none},
        fields_option_case{"double_dash_ends_options", {"--", "-L"}, run, table, none, none, "-L"},
        fields_option_case{
            "help_before_junk", {"--help", "--bogus"}, help, table, none, none, none},
        fields_option_case{"version", {"f", "--version"}, version, table, none, none, "f"}),
    [](const auto& info) { return std::string(info.param.name); });

struct usage_error_case {
  const char* name;
  std::vector<const char*> arguments;
  std::string error;
};

void PrintTo(const usage_error_case& c, std::ostream* out) {
  *out << c.name;
}

class FieldsUsageError : public ::testing::TestWithParam<usage_error_case> {};

TEST_P(FieldsUsageError, SaysWhatIsWrong) {
  const usage_error_case& c = GetParam();
  EXPECT_EQ(parse_fields_options(c.arguments).error, c.error);
}

// The value is appended as it was typed, so even a number too large for an integer type is quoted
// whole; one with a space gets quotes around it.
const std::string BAD_LENGTH = "-L wants a record length from 1 to 64000, not ";
const std::string BAD_OFFSET = "-o wants an offset from 0 to 63999, not ";

// The cases stand just outside the limits: 0 and 64001 for a length, 64000 for an offset. A plus
// sign is refused although the number would fit, and -1 after -o is taken as its value, not as
// another option.
INSTANTIATE_TEST_SUITE_P(
    Table, FieldsUsageError,
    ::testing::Values(
        usage_error_case{"unknown", {"--bogus"}, "unknown option --bogus"},
        usage_error_case{"two_files", {"a", "b"}, "one input at most, not also b"},
        usage_error_case{"two_formats", {"--c", "--ksy"}, "--c and --ksy do not go together"},
        usage_error_case{"length_missing", {"-L"}, "-L wants a record length"},
        usage_error_case{"offset_missing", {"f", "-o"}, "-o wants an offset"},
        usage_error_case{"length_zero", {"-L", "0"}, BAD_LENGTH + "0"},
        usage_error_case{"length_too_long", {"-L64001"}, BAD_LENGTH + "64001"},
        usage_error_case{"length_signed", {"-L+4"}, BAD_LENGTH + "+4"},
        usage_error_case{"length_not_a_number", {"-L", "16x"}, BAD_LENGTH + "16x"},
        usage_error_case{"length_huge",
                         {"-L", "99999999999999999999999"},
                         BAD_LENGTH + "99999999999999999999999"},
        usage_error_case{"offset_negative", {"-o", "-1"}, BAD_OFFSET + "-1"},
        usage_error_case{"offset_too_far", {"-o64000"}, BAD_OFFSET + "64000"},
        usage_error_case{"value_quoted_as_typed", {"-L", "1 6"}, BAD_LENGTH + "'1 6'"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace recpeek
