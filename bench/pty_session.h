// One program run on a pseudo-terminal of its own: start it, collect what it
// writes until it falls quiet, type keys, and wait for it to end.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace recpeek::bench {

using bench_clock = std::chrono::steady_clock;

struct pty_setup {
  int rows = 25;
  int cols = 80;
  std::string term = "xterm-256color";
  std::string lang = "C.UTF-8";
};

struct pty_output {
  std::string bytes;
  std::optional<bench_clock::time_point> last_byte;  // none when nothing came
};

struct pty_exit {
  int wait_status = 0;  // as waitpid gives it
  long max_rss_kb = 0;  // of the largest process in the program's tree
  // User and system time of the program and the children it waited for.
  std::chrono::microseconds cpu{0};
  bench_clock::time_point when;
};

class pty_session {
 public:
  // Gets every chunk the program writes; what it returns goes back to the
  // program as the terminal's answer.
  using output_sink = std::function<std::string(std::string_view)>;

  // Throws std::runtime_error when no terminal or process can be made.
  pty_session(const std::vector<std::string>& argv, const pty_setup& setup, output_sink sink);
  ~pty_session();
  pty_session(const pty_session&) = delete;
  pty_session& operator=(const pty_session&) = delete;

  bench_clock::time_point started() const { return started_; }
  pid_t pid() const { return pid_; }

  // Reads until `quiet` has passed since the last byte, or since `from` when
  // nothing comes within `first_byte`; never past `from + limit`.
  pty_output collect(bench_clock::time_point from, bench_clock::duration first_byte,
                     bench_clock::duration quiet, bench_clock::duration limit);
  // Writes `bytes` as typed keys; returns the time they went out.
  bench_clock::time_point type(std::string_view bytes);
  // Writes what the terminal takes of `bytes` once it has room, waiting up
  // to `limit` for it; how many bytes went (none when the room did not
  // come or the program's side is closed).
  std::size_t type_some(std::string_view bytes, bench_clock::duration limit);
  // Suspends (TCOOFF) or resumes (TCOON) the program's output as a program
  // on its terminal does with tcflow(), not as a typed XOFF does.
  void set_output_flow(int action);
  // Reads on until the program ends; none when it has not within `limit`.
  std::optional<pty_exit> wait_exit(bench_clock::duration limit);
  // Waits for the end without reading anything, as a terminal that has
  // stopped reading would; what the program wrote stays to be collected.
  std::optional<pty_exit> wait_exit_unread(bench_clock::duration limit);
  // Closes the terminal's master side, as a terminal window closing does:
  // the program's side is hung up. Nothing can be typed or read after it.
  void hang_up();
  // The terminal's modes as they are now (the program's side of it).
  termios modes() const;
  const std::optional<pty_exit>& ended() const { return ended_; }

 private:
  // One wait for output or the end of the process; true when bytes came.
  bool poll_once(bench_clock::duration timeout, std::string& into);
  void reap();

  output_sink sink_;
  pid_t pid_ = -1;
  int master_ = -1;
  int pidfd_ = -1;
  bool output_closed_ = false;
  bench_clock::time_point started_;
  std::optional<pty_exit> ended_;
};

}  // namespace recpeek::bench
