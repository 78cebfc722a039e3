/*
 * Runs the viewer with an input it cannot open or a terminal it cannot use, and checks the whole
 * screen that is left. A case's prefix and arguments are joined into a shell script, whose own
 * echoes supply the marker above the message and the exit status below it. The screen must match
 * row for row, so a stray line or a wiped marker fails the case.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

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

// The pane's width, at which a long message is folded. The /dev/tty message has 83 characters, so
// its first row ends in "abort" and the next row holds "ing".
constexpr std::size_t SCREEN_WIDTH = 80;

// Standard output goes nowhere, so the message on the pane came by
// standard error; and the screen above it is left alone.
TEST_P(OpenError, ReportsOnStandardErrorWithStatus255) {
  const open_error_case& c = GetParam();
  // The redirection binds to the viewer's command alone, so the marker and the rc line still reach
  // the pane.
  session s({{"count.bin", "0123456789abcdef"}},
            "mkdir subdir\n" + reporting_status("echo before-marker\n" + c.before +
                                                recpeek_command(c.arguments) + " >/dev/null"));
  screen expected = {"before-marker"};
  // A message longer than the pane is wide goes on in the next row.
  for (std::size_t at = 0; at < c.message.size(); at += SCREEN_WIDTH)
    expected.push_back(c.message.substr(at, SCREEN_WIDTH));
  expected.push_back("rc=255");
  EXPECT_TRUE(s.shows(padded(expected)));
}

// setsid -w runs the viewer in a session without a controlling terminal and waits for it, so $? is
// still the viewer's status. The last case adds a missing file to that: the file's message must
// win, which shows that the input is checked first.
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
                      open_error_case{"unknown_terminal_type", "TERM=xterm-foo ", "count.bin",
                                      "recpeek: couldn't open the terminal (no terminfo entry for "
                                      "xterm-foo), aborting"},
                      open_error_case{"terminal_type_unset", "env -u TERM ", "count.bin",
                                      "recpeek: couldn't open the terminal (TERM is not set), "
                                      "aborting"},
                      open_error_case{"terminal_without_cursor_motion", "TERM=dumb ", "count.bin",
                                      "recpeek: couldn't open the terminal (dumb cannot move its "
                                      "cursor), aborting"},
                      open_error_case{"no_controlling_terminal", "setsid -w ", "count.bin",
                                      "recpeek: couldn't open the terminal (/dev/tty: No such "
                                      "device or address), aborting"},
                      open_error_case{"missing_file_checked_before_the_terminal", "setsid -w ",
                                      "no-such.bin",
                                      "recpeek: couldn't open no-such.bin for read, aborting"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace recpeek::e2e
