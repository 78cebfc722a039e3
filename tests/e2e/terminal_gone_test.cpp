#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>

#include "tests/e2e/fixture_data.h"
#include "tests/e2e/held_terminal.h"
#include "tests/e2e/hostile_support.h"
#include "tests/e2e/shell_script.h"
#include "tests/e2e/temp_dir.h"

namespace recpeek::e2e {
namespace {

constexpr char XOFF = '\x13';
// A viewer that keeps trying a dead terminal burns a whole CPU until it is
// killed; one that sees the terminal gone ends on next to nothing. Far
// above what even a sanitized build on a loaded machine spends.
constexpr std::chrono::milliseconds CPU_LIMIT{1000};

enum class hangup_signal { blocked, ignored, default_action };

struct signal_case {
  const char* name;
  hangup_signal disposition;
};

// What the viewer is doing when its terminal goes.
struct moment_case {
  const char* name;
  std::string typed;
};

void PrintTo(const signal_case& c, std::ostream* out) {
  *out << c.name;
}
void PrintTo(const moment_case& c, std::ostream* out) {
  *out << c.name;
}

// Whole pages, back and forth, far more than the terminal's buffer holds:
// the viewer is waiting for room to write when the terminal goes.
std::string many_redraws() {
  std::string keys;
  for (int i = 0; i < 100; ++i) keys += "\033[F\033[H";
  return keys;
}

std::string viewer_script(const temp_dir& fixtures, hangup_signal disposition) {
  std::string viewer = recpeek_command("count.bin");
  if (disposition == hangup_signal::blocked)
    viewer = "perl -MPOSIX -e " +
             shell_quote("sigprocmask(SIG_BLOCK, POSIX::SigSet->new(SIGHUP)); exec @ARGV or die") +
             " " + viewer;
  const std::string ignore = disposition == hangup_signal::ignored ? "trap '' HUP; " : "";
  return "cd " + shell_quote(fixtures.path()) + " && " + ignore + "exec " + viewer +
         " 2>stderr.txt";
}

class TerminalGone : public ::testing::TestWithParam<std::tuple<signal_case, moment_case>> {};

// The terminal closes under the viewer. With SIGHUP blocked or ignored only
// the terminal itself can say it is gone (reads of nothing, EIO, POLLHUP):
// the viewer must take that as the end, say so, and end with the status of
// a hang-up instead of trying the terminal again.
TEST_P(TerminalGone, EndsWithTheHangupStatusWithoutSpinning) {
  const auto& [signal, moment] = GetParam();
  if (signal.disposition == hangup_signal::blocked && system("perl -MPOSIX -e 1 2>/dev/null") != 0)
    GTEST_SKIP() << "perl with POSIX is needed to start the viewer with SIGHUP blocked";
  temp_dir fixtures;
  fixtures.write_file("count.bin", counting_bytes(64000));
  held_terminal terminal(viewer_script(fixtures, signal.disposition));
  ASSERT_TRUE(terminal.read_until("length: 16")) << terminal.output();

  terminal.type(moment.typed);
  std::optional<long> ticks_before = cpu_ticks(terminal.pid());
  ASSERT_TRUE(ticks_before.has_value());
  terminal.hang_up();

  std::optional<bench::pty_exit> ended = terminal.wait_exit_unread();
  if (!ended) {
    ADD_FAILURE() << "still running after its terminal closed";
    return;
  }
  const int status = ended->wait_status;
  if (signal.disposition == hangup_signal::default_action) {
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGHUP) << "wait status " << status;
  } else {
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGHUP)
        << "wait status " << status;
    EXPECT_EQ(fixtures.read_file("stderr.txt").rfind("recpeek: lost the terminal (", 0), 0u)
        << fixtures.read_file("stderr.txt");
  }
  const auto before = std::chrono::microseconds(*ticks_before * 1000000 / sysconf(_SC_CLK_TCK));
  EXPECT_LT(ended->cpu - before, CPU_LIMIT);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, TerminalGone,
    ::testing::Combine(
        ::testing::Values(signal_case{"sighup_blocked", hangup_signal::blocked},
                          signal_case{"sighup_ignored", hangup_signal::ignored},
                          signal_case{"sighup_default", hangup_signal::default_action}),
        ::testing::Values(moment_case{"waiting_for_a_key", ""},
                          moment_case{"writing_frames", many_redraws()},
                          moment_case{"output_stopped_by_xoff", XOFF + many_redraws()})),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

}  // namespace
}  // namespace recpeek::e2e
