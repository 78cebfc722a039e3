#include <gtest/gtest.h>

#include <ostream>

#include "tests/e2e/screen_text.h"
#include "tests/e2e/shell_script.h"
#include "tests/e2e/temp_dir.h"
#include "tests/e2e/tmux_pane.h"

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
  temp_dir fixtures;
  fixtures.make_dir("subdir");
  fixtures.write_file("count.bin", "0123456789abcdef");
  pane_setup setup;
  setup.start_dir = fixtures.path();
  tmux_pane pane(reporting_status("echo before-marker\n" + c.before + recpeek_command(c.arguments) +
                                  " >/dev/null"),
                 setup);

  screen expected = padded({"before-marker", c.message, "rc=255"});
  screen shown = pane.wait_for_screen(expected);
  EXPECT_EQ(as_text(shown), as_text(expected));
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
