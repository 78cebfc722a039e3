// The terminal's line discipline: its modes as the user had them, the modes
// the viewer reads keys in, and the window size. A console for a system
// without POSIX terminals replaces this file and signal_watch.
#pragma once

#include <termios.h>

#include <optional>
#include <utility>

namespace recpeek {

class tty_modes {
 public:
  explicit tty_modes(int fd) : fd_(fd) {}

  // Remembers the modes in force; false when the terminal is gone.
  bool save();
  // Keys one at a time and unechoed, Enter as CR; the signal keys stay.
  void set_for_viewer() const;
  // Gives back the modes `save` found: after the output has drained, or at
  // once when the terminal is gone and nothing would ever drain.
  void restore(bool at_once) const;

  // Rows and columns, when the terminal reports them.
  std::optional<std::pair<int, int>> window_size() const;

 private:
  int fd_;
  termios saved_{};
};

}  // namespace recpeek
