#include <gtest/gtest.h>

#include <ostream>

#include "tests/e2e/session.h"
#include "tests/e2e/shell_script.h"

namespace recpeek::e2e {
namespace {

struct open_error_case {
  const char* name;
  std::string before;  // shell text in front of the viewer's name
  std::string arguments;
  std::string message;
};

void PrintTo(const open_error_case& c, std::ostream* out) {
  *out << c.name;
}

class OpenError : public ::testing::TestWithParam<open_error_case> {};

// Standard output goes nowhere, so the message on the pane came by
// standard error; and the screen above it is left alone.
TEST_P(OpenError, ReportsOnStandardErrorWithStatus255) {
  const open_error_case& c = GetParam();
  session s({{"count.bin", "0123456789abcdef"}},
            "mkdir subdir\n" + reporting_status("echo before-marker\n" + c.before +
                                                recpeek_command(c.arguments) + " >/dev/null"));
  EXPECT_TRUE(s.shows(padded({"before-marker", c.message, "rc=255"})));
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, OpenError,
    ::testing::Values(open_error_case{"missing_file", "", "no-such.bin",
                                      "recpeek: couldn't open no-such.bin for read, aborting"},
                      open_error_case{"missing_file_after_length", "", "-8 no-such.bin",
                                      "recpeek: couldn't open no-such.bin for read, aborting"},
                      open_error_case{"directory", "", "subdir",
                                      "recpeek: couldn't open subdir for read, aborting"},
                      open_error_case{"current_directory", "", ".",
                                      "recpeek: couldn't open . for read, aborting"},
                      open_error_case{"unknown_terminal_type", "TERM=no-such-terminal ",
                                      "count.bin", "recpeek: couldn't open the terminal, aborting"},
                      open_error_case{"no_controlling_terminal", "setsid -w ", "count.bin",
                                      "recpeek: couldn't open the terminal, aborting"},
                      open_error_case{"missing_file_checked_before_the_terminal", "setsid -w ",
                                      "no-such.bin",
                                      "recpeek: couldn't open no-such.bin for read, aborting"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace recpeek::e2e
