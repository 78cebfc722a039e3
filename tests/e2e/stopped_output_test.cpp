#include <gtest/gtest.h>

#include <signal.h>

#include <optional>
#include <ostream>
#include <string>
#include <tuple>

#include "tests/e2e/fixture_data.h"
#include "tests/e2e/given_back.h"
#include "tests/e2e/held_terminal.h"
#include "tests/e2e/shell_script.h"
#include "tests/e2e/temp_dir.h"

namespace recpeek::e2e {
namespace {

constexpr char XOFF = '\x13';
constexpr char XON = '\x11';

// The terminal stops reading, the user types XOFF, or a program on the
// terminal suspends its output.
enum class stopped { reader, xoff, program };

struct stop_case {
  const char* name;
  stopped how;
};

struct ending_case {
  const char* name;
  int signal;  // 0: the q key
};

void PrintTo(const stop_case& c, std::ostream* out) {
  *out << c.name;
}
void PrintTo(const ending_case& c, std::ostream* out) {
  *out << c.name;
}

// Whole pages, back and forth, far more than a terminal's buffer holds.
std::string many_redraws() {
  std::string keys;
  for (int i = 0; i < 100; ++i) keys += "\033[F\033[H";
  return keys;
}

class StoppedOutput : public ::testing::TestWithParam<std::tuple<stop_case, ending_case>> {};

// The terminal stops taking the viewer's output in the middle of its
// redraws; a signal or the quit key must still end it, with its usual
// status, and leave the terminal's modes as they were. The way back from
// the alternate screen arrives once the terminal reads again.
TEST_P(StoppedOutput, EndsAndGivesTheTerminalBack) {
  const auto& [stop, ending] = GetParam();
  temp_dir fixtures;
  fixtures.write_file("count.bin", counting_bytes(64000));
  // No core file from SIGQUIT in the fixtures.
  held_terminal terminal("cd " + shell_quote(fixtures.path()) + " && ulimit -c 0; exec " +
                         recpeek_command("count.bin"));
  ASSERT_TRUE(terminal.read_until("length: 16")) << terminal.output();

  if (stop.how == stopped::xoff) terminal.type(std::string(1, XOFF));
  if (stop.how == stopped::program) terminal.suspend_output();
  terminal.type(many_redraws());
  if (ending.signal != 0)
    ASSERT_EQ(kill(terminal.pid(), ending.signal), 0);
  else
    terminal.type("q");

  std::optional<int> status = terminal.wait_status_unread();
  if (!status) {
    ADD_FAILURE() << "still running while its output is stopped";
    return;
  }
  expect_ended_by(*status, ending.signal);
  expect_modes_given_back(terminal);

  if (stop.how == stopped::xoff) terminal.type(std::string(1, XON));
  if (stop.how == stopped::program) terminal.resume_output();
  expect_screen_given_back(terminal);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, StoppedOutput,
    ::testing::Combine(::testing::Values(stop_case{"reader_stopped", stopped::reader},
                                         stop_case{"xoff", stopped::xoff},
                                         stop_case{"tcflow_TCOOFF", stopped::program}),
                       ::testing::Values(ending_case{"SIGTERM", SIGTERM},
                                         ending_case{"SIGHUP", SIGHUP},
                                         ending_case{"SIGINT", SIGINT},
                                         ending_case{"SIGQUIT", SIGQUIT}, ending_case{"q", 0})),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

}  // namespace
}  // namespace recpeek::e2e
