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
    : session_({"sh", "-c", script}, bench::pty_setup{},
               [](std::string_view) { return std::string(); }) {}

bool held_terminal::read_until(const std::string& text) {
  auto deadline = bench::bench_clock::now() + SETTLE_LIMIT;
  while (output_.find(text) == std::string::npos) {
    auto now = bench::bench_clock::now();
    if (now >= deadline) return false;
    output_ += session_.collect(now, ROUND, QUIET, ROUND).bytes;
  }
  return true;
}

void held_terminal::type(const std::string& bytes) {
  session_.type(bytes);
}

std::optional<int> held_terminal::wait_status_unread() {
  std::optional<bench::pty_exit> ended = session_.wait_exit_unread(SETTLE_LIMIT);
  if (!ended) return std::nullopt;
  return ended->wait_status;
}

}  // namespace recpeek::e2e
