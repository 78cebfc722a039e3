// The console: an in-memory PC-style text screen of 25 x 80 cells and a
// keyboard that yields PC key codes. The viewer writes rows into the grid;
// a backend shows the grid and supplies keys (a real terminal, or a script
// in tests).
#pragma once

#include <array>
#include <cstdint>

namespace recpeek {

inline constexpr int SCREEN_COLUMNS = 80;
inline constexpr int SCREEN_ROWS = 25;
inline constexpr int SCREEN_CELLS = SCREEN_COLUMNS * SCREEN_ROWS;

// A character code of code page 437 and its colour attribute, as in the
// PC's text-mode video memory. No backend shows the attribute yet; it is
// kept because the console is that screen, whose rows keep their colours
// when written and whose save and restore give the colours back too.
struct cell {
  unsigned char ch = ' ';
  unsigned char attr = DEFAULT_ATTRIBUTE;
  static constexpr unsigned char DEFAULT_ATTRIBUTE = 0x07;
  friend bool operator==(const cell&, const cell&) = default;
};

using screen_grid = std::array<cell, SCREEN_CELLS>;

// Rows `top` to `bottom` of the grid; none when `bottom` is above `top`.
struct row_range {
  int top = 0;
  int bottom = -1;
  bool empty() const { return bottom < top; }
  friend bool operator==(const row_range&, const row_range&) = default;
};

// The character code of a key that produces one, or 256 + its PC scan code.
using key_code = std::uint16_t;

inline constexpr key_code KEY_ENTER = 13;
inline constexpr key_code KEY_ESC = 27;
inline constexpr key_code KEY_SPACE = 32;
inline constexpr key_code KEY_HOME = 256 + 0x47;
inline constexpr key_code KEY_UP = 256 + 0x48;
inline constexpr key_code KEY_PGUP = 256 + 0x49;
inline constexpr key_code KEY_LEFT = 256 + 0x4B;
inline constexpr key_code KEY_RIGHT = 256 + 0x4D;
inline constexpr key_code KEY_END = 256 + 0x4F;
inline constexpr key_code KEY_DOWN = 256 + 0x50;
inline constexpr key_code KEY_PGDN = 256 + 0x51;

// Not a key: the session must end now (a signal, or the terminal is gone).
// No PC key code comes near it.
inline constexpr key_code SESSION_ENDED = 0xFFFF;

// Shows frames and supplies keys.
class console_backend {
 public:
  virtual ~console_backend() = default;
  // Makes the terminal show `grid`; called before every wait for a key.
  // The rows of `scrolling` move together, so that a terminal may scroll
  // them instead of writing them again.
  virtual void present(const screen_grid& grid, row_range scrolling) = 0;
  // Blocks until a key arrives; SESSION_ENDED when the session must end.
  virtual key_code wait_key() = 0;
  // The exit status the process should end with after SESSION_ENDED.
  virtual int end_status() const { return 0; }
  // The user's own screen is kept from now on, before anything is drawn,
  // and shown again when the viewer ends.
  virtual void save_user_screen() {}
  virtual void restore_user_screen() {}
};

class console {
 public:
  explicit console(console_backend& backend) : backend_(backend) {}

  // Stores the bytes of `text` into the character bytes of `row`, cut at
  // 80 columns and padded with blanks; attributes stay as they were.
  void put_line(int row, const char* text);
  // Keep and give back the whole screen, characters and attributes both,
  // and with it the user's screen that the backend stands in front of.
  void save_screen();
  void restore_screen();
  // Names the rows whose content moves together as a whole, as lines of a
  // text scrolled by whole lines; other rows stay put.
  void set_scrolling_rows(row_range rows) { scrolling_ = rows; }
  // Shows the grid, then waits for a key.
  key_code read_key();

  const screen_grid& screen() const { return grid_; }
  screen_grid& screen() { return grid_; }
  row_range scrolling_rows() const { return scrolling_; }
  console_backend& backend() { return backend_; }

 private:
  console_backend& backend_;
  screen_grid grid_{};
  screen_grid save_area_{};
  row_range scrolling_;
};

}  // namespace recpeek
