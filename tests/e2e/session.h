// One test's terminal session: its files in a directory of their own, a
// shell script started there in a tmux pane, and checks that wait for the
// screen the test names. A test is then its files, its keys and the rows it
// expects.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/screen_text.h"
#include "tests/e2e/temp_dir.h"
#include "tests/e2e/tmux_pane.h"

namespace recpeek::e2e {

struct data_file {
  std::string name;
  std::string bytes;
};

// "count.bin" holding `count` counting bytes.
data_file count_file(int count);

// The viewer with `arguments` (shell text), then its exit status as "rc=N".
std::string viewer_then_status(const std::string& arguments);

class session {
 public:
  // `start_dir` empty: the session's own directory, where the files are.
  session(const std::vector<data_file>& files, const std::string& script,
          const std::string& term = "xterm-256color", const std::string& start_dir = "");

  void keys(const std::vector<std::string>& names) const { pane_.send_keys(names); }
  void text(const std::string& text) const { pane_.send_text(text); }
  void bytes(const std::string& bytes) const { pane_.send_hex(bytes); }

  // Waits until the pane shows `expected` exactly; a failure shows both.
  ::testing::AssertionResult shows(const screen& expected) const;
  // The viewer's screen: `rows` from the top, then blank rows, and `status`
  // on the bottom row.
  ::testing::AssertionResult shows_viewer(const std::vector<std::string>& rows,
                                          const std::string& status) const {
    return shows(viewer_screen(rows, status));
  }

  const temp_dir& dir() const { return dir_; }
  tmux_pane& pane() { return pane_; }
  const tmux_pane& pane() const { return pane_; }

 private:
  temp_dir dir_;  // made, and its files written, before the pane starts
  tmux_pane pane_;
};

}  // namespace recpeek::e2e
