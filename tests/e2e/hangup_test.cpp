#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

#include "tests/e2e/hostile_support.h"
#include "tests/e2e/session.h"
#include "tests/e2e/shell_script.h"

namespace recpeek::e2e {
namespace {

// Generous: this bounds a failing test, it measures nothing.
constexpr std::chrono::milliseconds GONE_LIMIT{5000};

constexpr unsigned long long signal_bit(int number) {
  return 1ULL << (number - 1);
}

enum class closing { kill_pane, kill_server };

struct hangup_case {
  const char* name;
  closing how;
  // With SIGHUP held blocked from before the viewer starts, its handler
  // never runs: only the terminal itself can tell the viewer it is gone.
  bool hangup_signal_blocked;
};

void PrintTo(const hangup_case& c, std::ostream* out) {
  *out << c.name;
}

std::string viewer_command(bool hangup_signal_blocked) {
  std::string viewer = recpeek_command("count.bin");
  if (!hangup_signal_blocked) return viewer;
  return "perl -MPOSIX -e " +
         shell_quote("sigprocmask(SIG_BLOCK, POSIX::SigSet->new(SIGHUP)); exec @ARGV or die") +
         " " + viewer;
}

// With SIGHUP blocked the viewer outlives the hang-up and exits in its own
// time, and a sanitized build then stops itself under ptrace for its leak
// check. The pane's shell dying of the hang-up meanwhile orphans the
// viewer's process group while it is stopped, and the kernel's SIGCONT to
// such a group cancels that stop: the leak check waits for ever, spinning
// in sched_yield. Kept alive until the viewer has ended, the shell then
// just leaves.
std::string pane_shell_on_hangup(bool hangup_signal_blocked) {
  return hangup_signal_blocked ? "trap exit HUP\n" : "";
}

// The mask the viewer waits for keys with, read while it waits: the one
// it was started with, which leaves SIGINT open.
std::optional<unsigned long long> waiting_mask(pid_t pid) {
  auto deadline = std::chrono::steady_clock::now() + SETTLE_LIMIT;
  for (;;) {
    std::optional<unsigned long long> mask = blocked_signals(pid);
    if (!mask || (*mask & signal_bit(SIGINT)) == 0) return mask;
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

class Hangup : public ::testing::TestWithParam<hangup_case> {};

TEST_P(Hangup, ViewerEndsWithoutSpinningWhenItsTerminalCloses) {
  const hangup_case& c = GetParam();
  if (c.hangup_signal_blocked && system("perl -MPOSIX -e 1 2>/dev/null") != 0)
    GTEST_SKIP() << "perl with POSIX is needed to start the viewer with SIGHUP blocked";
  session s({count_file(64000)},
            recording_tmux("tmux.env") + "\n" + pane_shell_on_hangup(c.hangup_signal_blocked) +
                recording_pid("viewer.pid", viewer_command(c.hangup_signal_blocked)) +
                "\nexec sleep 3600");
  pid_t viewer = wait_for_pid_file(s.dir(), "viewer.pid");
  screen shown = s.pane().wait_for_text(status_line("count.bin", 16, 0));
  ASSERT_EQ(shown.size(), 25u) << as_text(shown);
  ASSERT_EQ(shown[24], status_line("count.bin", 16, 0));

  std::optional<unsigned long long> mask = waiting_mask(viewer);
  ASSERT_TRUE(mask.has_value()) << "the viewer is not waiting for a key";
  ASSERT_EQ((*mask & signal_bit(SIGHUP)) != 0, c.hangup_signal_blocked);
  std::optional<long> ticks_before = cpu_ticks(viewer);
  ASSERT_TRUE(ticks_before.has_value());

  if (c.how == closing::kill_pane)
    tmux_at(s.dir().read_file("tmux.env"), {"kill-pane"});
  else
    s.pane().kill();

  long last_ticks = *ticks_before;
  auto deadline = std::chrono::steady_clock::now() + GONE_LIMIT;
  while (!process_gone(viewer) && std::chrono::steady_clock::now() < deadline) {
    if (std::optional<long> ticks = cpu_ticks(viewer)) last_ticks = *ticks;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!process_gone(viewer)) {
    ADD_FAILURE() << "still running " << GONE_LIMIT.count() << " ms later";
    kill(viewer, SIGKILL);  // it has no terminal left to end it
  }
  // A viewer that spins on the dead terminal burns a whole CPU until it
  // is gone; one that waits uses next to none.
  const long half_a_second = sysconf(_SC_CLK_TCK) / 2;
  EXPECT_LT(last_ticks - *ticks_before, half_a_second);
}

INSTANTIATE_TEST_SUITE_P(
    Closings, Hangup,
    ::testing::Values(hangup_case{"kill_pane", closing::kill_pane, false},
                      hangup_case{"kill_server", closing::kill_server, false},
                      hangup_case{"kill_pane_with_sighup_blocked", closing::kill_pane, true},
                      hangup_case{"kill_server_with_sighup_blocked", closing::kill_server, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace recpeek::e2e
