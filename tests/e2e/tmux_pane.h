// One program in a real terminal: a private tmux server whose only pane
// runs a shell script, with keys sent to it and its screen read back as
// text.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/temp_dir.h"

namespace recpeek::e2e {

// A pane's rows from the top, as UTF-8 with the trailing blanks cut off.
using screen = std::vector<std::string>;

// Long enough for a loaded machine; waits end as soon as the screen is
// right, so this only bounds a failing test.
inline constexpr std::chrono::milliseconds SETTLE_LIMIT{10000};

struct pane_setup {
  std::string term = "xterm-256color";
  int columns = 80;
  int rows = 25;
  std::string start_dir = "/";  // the script's working directory
};

class tmux_pane {
 public:
  // Starts the server with the pane running `sh -c script`; the locale is
  // C.UTF-8 and there is no status bar, so the pane is the whole window.
  explicit tmux_pane(const std::string& script, const pane_setup& setup = {});
  ~tmux_pane();
  tmux_pane(const tmux_pane&) = delete;
  tmux_pane& operator=(const tmux_pane&) = delete;

  // Keys by tmux's names: "Up", "NPage", "Escape", "q", "Space", "Enter".
  void send_keys(const std::vector<std::string>& names) const;
  // Characters exactly as written, none taken as a key name.
  void send_text(const std::string& text) const;
  // Raw bytes, as a terminal would send them.
  void send_hex(const std::string& bytes) const;

  screen capture() const;
  // Captures until `done` holds or SETTLE_LIMIT passes; the last capture.
  screen wait_for(const std::function<bool(const screen&)>& done) const;
  // Until some row contains `text`.
  screen wait_for_text(const std::string& text) const;
  // Until the screen is exactly `expected`.
  screen wait_for_screen(const screen& expected) const;

  void resize(int columns, int rows) const;
  // The process the pane started: the shell running the script.
  pid_t pane_pid() const;
  // Ends the server and everything in the pane; safe to call twice.
  void kill();

 private:
  std::string tmux(const std::vector<std::string>& arguments) const;

  temp_dir dir_;
  std::string socket_;
  std::vector<std::string> environment_;
  bool running_ = false;
};

}  // namespace recpeek::e2e
