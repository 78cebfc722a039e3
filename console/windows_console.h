// The console backend for the Windows console: a screen buffer of its own,
// 80 x 25, shown while the viewer runs, and keys read as console input
// events.
#pragma once

#include <memory>
#include <string>

#include "console/console.h"

namespace recpeek {

// Ctrl-C and Ctrl-Break end the session as SIGINT does on a terminal; the
// console closing (or the user logging off) as the terminal going away.
inline constexpr int STATUS_CONSOLE_INTERRUPTED = 130;
inline constexpr int STATUS_CONSOLE_GONE = 129;

class windows_console_backend final : public console_backend {
 public:
  // Opens the console's input and its active screen buffer and makes the
  // viewer's buffer without showing it yet; nullptr when the process has
  // no console or it cannot be used, with `why_not` saying why in a few
  // words.
  static std::unique_ptr<windows_console_backend> open(std::string& why_not);
  ~windows_console_backend() override;

  windows_console_backend(const windows_console_backend&) = delete;
  windows_console_backend& operator=(const windows_console_backend&) = delete;

  // The first call takes the console over (the viewer's buffer shown, keys
  // one at a time, Ctrl-C caught). Only changed rows are written, which
  // costs no more than a scroll would: `scrolling` is not needed.
  void present(const screen_grid& grid, row_range scrolling) override;
  key_code wait_key() override;
  int end_status() const override;
  // The user's buffer comes back the moment the viewer ends, before any
  // message is written.
  void restore_user_screen() override { release(); }

  // Gives the console back as it was found; safe to call more than once.
  void release();

 private:
  struct impl;
  explicit windows_console_backend(std::unique_ptr<impl> self);
  std::unique_ptr<impl> self_;
};

}  // namespace recpeek
