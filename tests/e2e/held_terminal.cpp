/*
 * Runs a script on a pseudo-terminal and keeps what it prints twice: as raw bytes in output_ and
 * as the screen they draw. The session's callback feeds each chunk to the emulator and hands back
 * the emulator's replies. Both read_until forms repeat read_round against one start time.
 */
#include "tests/e2e/held_terminal.h"

#include <chrono>

#include "tests/e2e/tmux_pane.h"

namespace recpeek::e2e {
namespace {

// Short rounds of reading, so that a wait ends soon after its text comes.
constexpr std::chrono::milliseconds ROUND{100};
constexpr std::chrono::milliseconds QUIET{10};

}  // namespace

held_terminal::held_terminal(const std::string& script)
    : screen_(bench::pty_setup{}.rows, bench::pty_setup{}.cols),
      session_({"sh", "-c", script}, bench::pty_setup{}, [this](std::string_view bytes) {
        screen_.feed(bytes);
        return screen_.take_replies();
      }) {}

bool held_terminal::read_round(bench::bench_clock::time_point since) {
  auto now = bench::bench_clock::now();
  // Checked before the round, so one begun just inside the limit still runs to its end.
  if (now >= since + SETTLE_LIMIT) return false;
  output_ += session_.collect(now, ROUND, QUIET, ROUND).bytes;
  return true;
}

bool held_terminal::read_until(const std::string& text) {
  auto since = bench::bench_clock::now();
  // The search covers all output so far, so text that came before this call ends it without a
  // read.
  while (output_.find(text) == std::string::npos)
    if (!read_round(since)) return false;
  return true;
}

bool held_terminal::read_until_row(int row, const std::string& text) {
  auto since = bench::bench_clock::now();
  // Looks at the row as it stands now: text since overwritten no longer counts.
  while (screen_.row_text(row).find(text) == std::string::npos)
    if (!read_round(since)) return false;
  return true;
}

void held_terminal::type(const std::string& bytes) {
  session_.type(bytes);
}

std::size_t held_terminal::type_some(std::string_view bytes) {
  return session_.type_some(bytes, QUIET);
}

std::optional<int> held_terminal::wait_status_unread() {
  std::optional<bench::pty_exit> ended = wait_exit_unread();
  if (!ended) return std::nullopt;
  return ended->wait_status;
}

std::optional<bench::pty_exit> held_terminal::wait_exit_unread() {
  return session_.wait_exit_unread(SETTLE_LIMIT);
}

}  // namespace recpeek::e2e
