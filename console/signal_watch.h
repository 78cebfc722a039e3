// The signals the terminal session answers: the ends (INT, TERM, HUP, QUIT),
// a new window size, a stop from the keyboard and the continue after it.
// They are blocked all the time except while waiting on the terminal, so
// that a handler never interrupts the drawing, and each look takes those
// still pending as well: a wait that finds input ready lets none in. A
// console for a system without POSIX signals replaces this file and
// tty_modes.
#pragma once

#include <signal.h>

#include <array>

namespace recpeek {

// What was caught since the last look.
struct signal_events {
  int end_signal = 0;  // the signal that ends the session, if one came
  bool stop = false;
  bool resized = false;
  bool continued = false;
};

enum class terminal_event {
  input,     // a byte has been read
  writable,  // there is room for output again
  timeout,
  interrupted,  // by a signal: see `take`
  failed,       // the terminal is gone; errno says why
};

class signal_watch {
 public:
  static constexpr std::size_t HANDLED = 7;

  // Blocks the signals and puts the handlers in place, except for those the
  // program was started with ignored, which stay ignored (as under nohup).
  // False, errno set and everything as it was, when that fails.
  bool install();
  // Handlers and mask as `install` found them. After an ending signal the
  // process dies of that signal here, by its default action, so that a
  // shell or a parent sees how it ended.
  void restore(int end_signal);
  // What came since the last look, those left pending included; clears
  // what it reports, but an end stays reported.
  signal_events take();
  // Stops the process as a stop from the keyboard would have without our
  // handler, returning once it is continued; the handler is back in place
  // and the continue that woke it is not reported.
  bool stop_here();

  // Waits up to `timeout_ms` (-1: for ever) for a byte on `fd`, which it
  // reads into `byte`, or for room to write when `output_waiting`, with the
  // signals let in meanwhile.
  terminal_event wait(int fd, int timeout_ms, bool output_waiting, unsigned char& byte) const;
  // A byte already waiting on `fd` (non-blocking), read without letting the
  // signals in: `input`, or `timeout` when none is there or the read fails
  // (the next `wait` finds out why).
  terminal_event read_waiting(int fd, unsigned char& byte) const;

 private:
  sigset_t saved_mask_{};
  // The handled signals that the wait lets in: those neither ignored nor
  // blocked when the program started.
  sigset_t let_in_{};
  std::array<struct sigaction, HANDLED> saved_actions_{};
  std::array<bool, HANDLED> installed_{};
};

}  // namespace recpeek
