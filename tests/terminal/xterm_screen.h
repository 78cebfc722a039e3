// An xterm-like screen, kept by libvterm: the output is checked by a
// terminal that nobody here wrote, so a misreading of the escape sequences
// that our writer and our own emulator share cannot hide.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "tests/terminal/screen_model.h"

struct VTerm;
struct VTermScreen;

namespace recpeek::terminal {

class xterm_screen final : public screen_model {
 public:
  // `auto_margins` off stands for a terminal without them: the last column
  // is then written over, as with xterm's DECAWM off.
  xterm_screen(int rows, int cols, bool auto_margins = true);
  ~xterm_screen() override;
  xterm_screen(const xterm_screen&) = delete;
  xterm_screen& operator=(const xterm_screen&) = delete;

  void feed(std::string_view bytes) override;
  const screen_text& cells() const override;
  int rows() const override { return rows_; }
  int cols() const override { return cols_; }
  int cursor_row() const override { return cursor_row_; }
  int cursor_col() const override { return cursor_col_; }
  int wrap_scrolls() const override { return wrap_scrolls_; }
  const std::map<std::string, int>& unknown() const override { return unknown_; }

  bool on_alternate_screen() const { return alternate_; }
  bool cursor_visible() const { return cursor_visible_; }
  // Whether the arrows send ESC O rather than CSI (DECCKM), as libvterm
  // would send them for the Up key.
  bool application_cursor_keys();
  // What the terminal answers to the program's queries (cursor position,
  // device attributes), to be written back to it.
  std::string take_replies();

 private:
  struct callbacks;

  int rows_;
  int cols_;
  VTerm* vt_;
  VTermScreen* screen_;
  mutable screen_text cells_;
  mutable bool cells_stale_ = true;
  int cursor_row_ = 0;
  int cursor_col_ = 0;
  int wrap_scrolls_ = 0;
  bool alternate_ = false;
  bool cursor_visible_ = true;
  std::string output_;
  std::map<std::string, int> unknown_;
};

}  // namespace recpeek::terminal
