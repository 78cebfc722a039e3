// The console backend for a real terminal: the controlling terminal
// (/dev/tty), described by its terminfo entry. It puts together the parts
// that each do one job: the tty's modes and the signals (the parts tied to
// POSIX), the key reader, the frame writer and the output queue.
//
// It never waits on the terminal with the signals shut out: output goes out
// as the terminal takes it, keys are read while it takes none, and a frame
// is built only once the one before it is out, so that a terminal that has
// stopped reading (XOFF, a stalled link) still lets a signal or the quit key
// end the session at once.
#pragma once

#include <memory>
#include <string>

#include "console/console.h"

namespace recpeek {

class terminal_backend final : public console_backend {
 public:
  // Opens /dev/tty and reads the terminfo entry named by TERM without
  // changing the terminal yet; nullptr when either fails, with `why_not`
  // saying why in a few words.
  static std::unique_ptr<terminal_backend> open(std::string& why_not);
  ~terminal_backend() override;

  terminal_backend(const terminal_backend&) = delete;
  terminal_backend& operator=(const terminal_backend&) = delete;

  // The first call takes the terminal over (alternate screen, no echo,
  // keys one at a time).
  void present(const screen_grid& grid, row_range scrolling) override;
  key_code wait_key() override;
  int end_status() const override;
  // The user's screen is kept by the terminal's alternate screen, entered
  // with the first frame: until then the terminal is left as it is, so that
  // data typed on it still echoes. Restoring gives the terminal back.
  void restore_user_screen() override { release(); }

  // Gives the terminal back as it was found; safe to call more than once.
  // The output not yet sent is dropped, the way back from the alternate
  // screen is queued for when the terminal reads again and the modes are
  // set back without waiting for it. When a signal ended the session, the
  // process then dies of that signal here.
  void release();
  // Why the terminal was lost, when it was ("read: Input/output error");
  // empty otherwise.
  const std::string& failure() const;

 private:
  struct impl;
  explicit terminal_backend(std::unique_ptr<impl> self);
  std::unique_ptr<impl> self_;
};

}  // namespace recpeek
