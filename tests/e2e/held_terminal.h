// The viewer on a pseudo-terminal that the test holds itself, for what a
// tmux pane cannot do: stop reading the program's output, type a burst of
// bytes in one write, and see the terminal's modes and the program's wait
// status once it has ended.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <optional>
#include <string>
#include <string_view>

#include "bench/pty_session.h"
#include "tests/terminal/xterm_screen.h"

namespace recpeek::e2e {

class held_terminal {
 public:
  // Runs `sh -c script` on an 80 x 25 xterm-256color terminal in C.UTF-8;
  // the process is the shell, or what the script execs.
  explicit held_terminal(const std::string& script);

  // Reads what the program writes until, counted from the start, it holds
  // `text`; false when it has not within SETTLE_LIMIT.
  bool read_until(const std::string& text);
  // Reads until screen row `row` (from 0) contains `text`; false when it
  // has not within SETTLE_LIMIT.
  bool read_until_row(int row, const std::string& text);
  // Everything read so far, and the screen it makes.
  const std::string& output() const { return output_; }
  const terminal::xterm_screen& screen() const { return screen_; }

  // All of `bytes` in one write, as a paste or a fast typist sends them.
  void type(const std::string& bytes);
  // What the terminal takes of `bytes` now, waiting a moment for room;
  // how many bytes went. Safe from another thread while this one waits
  // for the end.
  std::size_t type_some(std::string_view bytes);
  // The program's output suspended and resumed as another program on the
  // terminal does it, with tcflow().
  void suspend_output() { session_.set_output_flow(TCOOFF); }
  void resume_output() { session_.set_output_flow(TCOON); }

  // Waits for the process to end without reading its output; its wait
  // status, or none if it is still running after SETTLE_LIMIT.
  std::optional<int> wait_status_unread();
  // The same, with the program's CPU time.
  std::optional<bench::pty_exit> wait_exit_unread();

  // Closes the terminal, as its window closing does; nothing can be typed
  // or read after it.
  void hang_up() { session_.hang_up(); }

  termios modes() const { return session_.modes(); }
  pid_t pid() const { return session_.pid(); }

 private:
  // Reads one short round; false once SETTLE_LIMIT from `since` is past.
  bool read_round(bench::bench_clock::time_point since);

  terminal::xterm_screen screen_;
  bench::pty_session session_;
  std::string output_;
};

}  // namespace recpeek::e2e
