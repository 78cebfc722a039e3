// Follows what an xterm-like terminal shows while a program writes to it,
// so the bench can tell which characters a key changed. Colours and most
// modes are accepted and ignored: only the characters in the cells, the
// cursor and the modes that change the keys' bytes are kept.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace recpeek::bench {

using screen_text = std::vector<char32_t>;  // rows * cols cells, row by row

class vt_tracker {
 public:
  vt_tracker(int rows, int cols);

  // Bytes may be cut anywhere, even inside a sequence or a character.
  void feed(std::string_view bytes);

  // The cells of the screen shown now (main or alternate).
  const screen_text& screen() const { return active().cells; }
  char32_t at(int row, int col) const;
  std::string row_text(int row) const;  // UTF-8
  int cursor_row() const { return row_; }
  int cursor_col() const { return col_; }
  bool on_alternate_screen() const { return alternate_; }
  // Set by DECCKM: arrows and Home/End then send ESC O instead of CSI.
  bool application_cursor_keys() const { return application_cursor_; }

  // What a terminal answers to the program's queries (cursor position,
  // device attributes), to be written back to it.
  std::string take_replies();
  // Sequences this tracker does not follow, and how often each came.
  const std::map<std::string, int>& unknown() const { return unknown_; }

 private:
  struct buffer {
    screen_text cells;
  };
  struct saved_cursor {
    int row = 0;
    int col = 0;
  };
  enum class state { ground, escape, escape_charset, csi, string, string_escape };

  buffer& active() { return alternate_ ? alt_ : main_; }
  const buffer& active() const { return alternate_ ? alt_ : main_; }
  std::size_t index(int row, int col) const;

  void byte(unsigned char b);
  void ground(unsigned char b);
  void escape(unsigned char b);
  void csi_byte(unsigned char b);
  void dispatch_csi(char final_byte);
  void set_private_mode(int mode, bool on);
  void utf8_byte(unsigned char b);

  void print(char32_t ch);
  void line_feed();
  void reverse_index();
  void move_to(int row, int col);
  void scroll_up(int top, int bottom, int count);
  void scroll_down(int top, int bottom, int count);
  void erase(int from_row, int from_col, int to_row, int to_col);  // inclusive
  void insert_chars(int count);
  void delete_chars(int count);
  void switch_screen(bool alternate, bool clear);
  void soft_reset();
  void note_unknown(std::string what);
  int param(std::size_t n, int fallback) const;

  int rows_;
  int cols_;
  buffer main_;
  buffer alt_;
  bool alternate_ = false;
  int row_ = 0;
  int col_ = 0;
  bool pending_wrap_ = false;
  int top_ = 0;
  int bottom_;
  bool autowrap_ = true;
  bool insert_mode_ = false;
  bool application_cursor_ = false;
  saved_cursor saved_;
  saved_cursor saved_for_alternate_;
  char32_t last_printed_ = U' ';

  state state_ = state::ground;
  std::vector<int> params_;
  std::string intermediates_;
  char private_marker_ = 0;
  char32_t utf8_value_ = 0;
  int utf8_left_ = 0;

  std::string replies_;
  std::map<std::string, int> unknown_;
};

// How a key changed the screen: the cells that show another character now
// and the UTF-8 bytes of their new characters. Between two changed cells of
// a row, rewriting the cells that stayed is often cheaper than skipping
// them, so the span bytes count each row from its first changed cell to its
// last: what a writer that only rewrites changed stretches must send.
struct screen_change {
  std::size_t cells = 0;
  std::size_t utf8_bytes = 0;
  std::size_t span_utf8_bytes = 0;
};

// Both screens are `cols` cells wide.
screen_change compare_screens(const screen_text& before, const screen_text& after, int cols);
std::size_t utf8_length(char32_t ch);

}  // namespace recpeek::bench
