// The terminal's line discipline: its modes as the user had them, the modes
// the viewer reads keys in, its output queue and the window size. A console
// for a system without POSIX terminals replaces this file and signal_watch.
//
// Modes are always set at once (TCSANOW): a terminal that has stopped
// reading would never let a drain finish, and Linux applies the output
// modes as bytes are written, not as they leave.
#pragma once

#include <termios.h>

#include <optional>
#include <utility>

namespace recpeek {

class tty_modes {
 public:
  explicit tty_modes(int fd) : fd_(fd) {}

  // Remembers the modes in force; false (errno set) when they cannot be
  // read.
  bool save();
  // Keys one at a time and unechoed; the signal keys and the input
  // translations (Enter typed as NL) stay.
  bool set_for_viewer() const;
  // Gives back the modes `save` found.
  bool restore() const;

  // Drops what is written but not yet sent.
  bool discard_output() const;
  // Sends output again that an XOFF from the terminal or a program's
  // tcflow(TCOOFF) has stopped. Neither undoes the other's stop: Linux
  // restarts output after an XOFF when IXON goes off (`restore` puts it
  // back), and output a program suspended only on TCOON.
  bool restart_output() const;

  // Rows and columns, when the terminal reports them.
  std::optional<std::pair<int, int>> window_size() const;

 private:
  bool set(const termios& modes) const;

  int fd_;
  termios saved_{};
};

}  // namespace recpeek
