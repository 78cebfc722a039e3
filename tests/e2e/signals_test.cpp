#include <gtest/gtest.h>

#include <signal.h>
#include <ostream>

#include <string>

#include "tests/e2e/fixture_data.h"
#include "tests/e2e/screen_text.h"
#include "tests/e2e/shell_script.h"
#include "tests/e2e/temp_dir.h"
#include "tests/e2e/tmux_pane.h"

namespace recpeek::e2e {
namespace {

struct signal_case {
  const char* name;
  int signal;
};

void PrintTo(const signal_case& c, std::ostream* out) {
  *out << c.name;
}

class Signal : public ::testing::TestWithParam<signal_case> {};

// The viewer is exec'd from a shell that first writes its pid, so the
// signal goes to the viewer alone; the terminal's modes are read in the
// same terminal once it has gone.
TEST_P(Signal, GivesTheTerminalBackAndEndsWith128PlusTheSignal) {
  const signal_case& c = GetParam();
  temp_dir fixtures;
  fixtures.write_file("count.bin", counting_bytes(16));
  pane_setup setup;
  setup.start_dir = fixtures.path();
  std::string script =
      "echo before-marker\n"
      "sh -c 'echo $$ > viewer.pid; exec \"$@\"' sh " +
      recpeek_command("count.bin") +
      "\n"
      "echo \"rc=$?\"\n"
      "printf modes:\n"
      "for mode in $(stty -a); do\n"
      "  case $mode in icanon|-icanon|echo|-echo) printf ' %s' \"$mode\" ;; esac\n"
      "done\n"
      "echo\n"
      "exec sleep 3600";
  tmux_pane pane(script, setup);

  screen viewer = viewer_screen({"   0:  0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F"},
                                status_line("count.bin", 16, 0));
  screen shown = pane.wait_for_screen(viewer);
  ASSERT_EQ(as_text(shown), as_text(viewer));
  std::string pid_text = fixtures.read_file("viewer.pid");
  ASSERT_FALSE(pid_text.empty());
  pid_t pid = static_cast<pid_t>(std::stol(pid_text));
  ASSERT_NE(pid, pane.pane_pid()) << "the signal is for the viewer, not the shell";
  ASSERT_EQ(kill(pid, c.signal), 0);

  screen after =
      padded({"before-marker", "rc=" + std::to_string(128 + c.signal), "modes: icanon echo"});
  shown = pane.wait_for_screen(after);
  EXPECT_EQ(as_text(shown), as_text(after));
}

INSTANTIATE_TEST_SUITE_P(Signals, Signal,
                         ::testing::Values(signal_case{"SIGTERM", SIGTERM},
                                           signal_case{"SIGHUP", SIGHUP},
                                           signal_case{"SIGINT", SIGINT},
                                           signal_case{"SIGQUIT", SIGQUIT}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace recpeek::e2e
