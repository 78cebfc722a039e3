#include <gtest/gtest.h>

#include <signal.h>
#include <ostream>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/session.h"
#include "tests/e2e/shell_script.h"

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
TEST_P(Signal, GivesTheTerminalBackAndDiesOfTheSignal) {
  const signal_case& c = GetParam();
  std::string script =
      "ulimit -c 0\n"  // no core file from SIGQUIT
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
  session s({count_file(16)}, script);

  ASSERT_TRUE(s.shows_viewer({"   0:  0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F"},
                             status_line("count.bin", 16, 0)));
  std::string pid_text = s.dir().read_file("viewer.pid");
  ASSERT_FALSE(pid_text.empty());
  pid_t pid = static_cast<pid_t>(std::stol(pid_text));
  ASSERT_NE(pid, s.pane().pane_pid()) << "the signal is for the viewer, not the shell";
  ASSERT_EQ(kill(pid, c.signal), 0);

  const std::string modes = "modes: icanon echo";
  screen shown = s.pane().wait_for([&](const screen& rows) {
    return std::find(rows.begin(), rows.end(), modes) != rows.end();
  });
  // The viewer dies of the signal once the terminal is back, so the shell
  // may report the signal on a line of its own ("Terminated") before rc.
  std::vector<std::string> lines;
  for (const std::string& row : shown)
    if (!row.empty()) lines.push_back(row);
  ASSERT_GE(lines.size(), 3u) << as_text(shown);
  EXPECT_LE(lines.size(), 4u) << as_text(shown);
  EXPECT_EQ(lines.front(), "before-marker");
  EXPECT_EQ(lines[lines.size() - 2], "rc=" + std::to_string(128 + c.signal)) << as_text(shown);
  EXPECT_EQ(lines.back(), modes) << as_text(shown);
}

INSTANTIATE_TEST_SUITE_P(Signals, Signal,
                         ::testing::Values(signal_case{"SIGTERM", SIGTERM},
                                           signal_case{"SIGHUP", SIGHUP},
                                           signal_case{"SIGINT", SIGINT},
                                           signal_case{"SIGQUIT", SIGQUIT}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace recpeek::e2e
