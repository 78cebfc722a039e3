// The signals the terminal session answers: the ends (INT, TERM, HUP, QUIT),
// a new window size, a stop from the keyboard and the continue after it.
// They are blocked all the time except while waiting for input, so that a
// handler never interrupts the drawing. A console for a system without
// POSIX signals replaces this file and tty_modes.
#pragma once

#include <signal.h>

#include <array>
#include <vector>

#include "console/key_reader.h"

namespace recpeek {

// What was caught since the last look.
struct signal_events {
  int end_signal = 0;  // the signal that ends the session, if one came
  bool stop = false;
  bool resized = false;
  bool continued = false;
};

class signal_watch {
 public:
  static constexpr std::size_t HANDLED = 7;

  void install();
  // Handlers and mask as `install` found them.
  void restore();
  // Clears what it reports, but an end stays reported.
  signal_events take();
  // Stops the process as a stop from the keyboard would have without our
  // handler, returning once it is continued; the handler is back in place
  // and the continue that woke it is not reported.
  void stop_here();

  // Waits for bytes on `fd` with the signals let in meanwhile.
  input_wait wait_for_input(int fd, int timeout_ms, std::vector<unsigned char>& into) const;

 private:
  sigset_t saved_mask_{};
  std::array<struct sigaction, HANDLED> saved_actions_{};
};

}  // namespace recpeek
