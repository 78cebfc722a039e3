// A terminal that wraps at once on writing its last column (terminfo's `am`
// without `xenl`, as the VT52-era terminals and some consoles behave), so
// that writing the bottom-right cell scrolls the whole screen. libvterm
// always waits for the next character before wrapping, as xterm does, and
// cannot stand for it; this small model follows just the sequences a
// terminfo-driven writer sends.
#pragma once

#include "tests/terminal/screen_model.h"

namespace recpeek::terminal {

class eager_wrap_screen final : public screen_model {
 public:
  eager_wrap_screen(int rows, int cols);

  void feed(std::string_view bytes) override;
  const screen_text& cells() const override { return cells_; }
  int rows() const override { return rows_; }
  int cols() const override { return cols_; }
  int cursor_row() const override { return row_; }
  int cursor_col() const override { return col_; }
  int wrap_scrolls() const override { return wrap_scrolls_; }
  const std::map<std::string, int>& unknown() const override { return unknown_; }

 private:
  std::size_t index(int row, int col) const { return static_cast<std::size_t>(row * cols_ + col); }
  void byte(unsigned char b);
  void ground(unsigned char b);
  void escape(unsigned char b);
  void csi_byte(unsigned char b);
  void csi(char final_byte);
  void print(char32_t ch);
  void line_feed();
  void reverse_index();
  void move(int row, int col);
  void scroll_up(int count);
  void scroll_down(int count);
  void note(std::string what) { ++unknown_[std::move(what)]; }
  int param(std::size_t n, int fallback) const;

  enum class state { ground, escape, csi };

  int rows_;
  int cols_;
  int top_ = 0;
  int bottom_;
  int row_ = 0;
  int col_ = 0;
  int wrap_scrolls_ = 0;
  screen_text cells_;
  std::map<std::string, int> unknown_;

  state state_ = state::ground;
  std::vector<int> params_;
  char32_t utf8_value_ = 0;
  int utf8_left_ = 0;
};

}  // namespace recpeek::terminal
