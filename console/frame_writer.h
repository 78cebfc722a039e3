// Works out the bytes that bring a terminal from the frame it shows to the
// next one, sending as little as it can. Pure: it keeps a model of the
// terminal (cells shown, cursor, size) and writes nothing itself.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"

namespace recpeek {

// What the terminal can do, as the strings that do it. Rows and columns
// are 0-based. An empty string or function means the terminal cannot.
struct terminal_caps {
  std::function<std::string(int row, int col)> move_cursor;       // cup; required
  std::function<std::string(int top, int bottom)> scroll_region;  // csr
  std::function<std::string(int col)> move_to_column;             // hpa
  std::function<std::string(int count)> move_right_by;            // cuf
  std::function<std::string(int count)> scroll_up_by;             // indn
  std::function<std::string(int count)> scroll_down_by;           // rin
  std::string home;                                               // home
  std::string step_left;                                          // cub1
  std::string erase_to_eol;                                       // el
  std::string clear_all;                                          // clear; also homes the cursor
  std::string scroll_up;         // ind, at the bottom of the region
  std::string scroll_down;       // ri, at the top of the region
  bool wraps_at_margin = false;  // am: writing the last column wraps...
  bool defers_wrap = false;      // xenl: ...but only at the next character
};

class frame_writer {
 public:
  // `utf8`: glyphs go out as UTF-8, else as printable ASCII only.
  frame_writer(terminal_caps caps, bool utf8, int rows, int cols);

  // The terminal now has this size; the next frame repaints everything.
  void resize(int rows, int cols);
  // The screen is no longer known (another program used it); the next
  // frame repaints everything.
  void invalidate() { repaint_ = true; }

  // The bytes that make the terminal show `grid`; the model assumes they
  // are all written. The rows of `scrolling` move together, so scrolling
  // them may cost less than writing them again.
  std::string frame(const screen_grid& grid, row_range scrolling);

  int rows() const { return rows_; }
  int cols() const { return cols_; }

 private:
  using cell_ids = std::array<std::uint16_t, SCREEN_CELLS>;
  struct pen;

  void paint_row(pen& p, const cell_ids& target, int row, int lf_bottom) const;
  void paint_cells(pen& p, const cell_ids& target, int row, int lf_bottom, bool use_eol) const;
  void move_to(pen& p, const cell_ids& target, int row, int col, int lf_bottom) const;
  std::string horizontal(const pen& p, const cell_ids& target, int row, int from, int to) const;
  void put(pen& p, const cell_ids& target, int row, int col) const;
  bool scroll(pen& p, row_range region, int shift) const;
  void paint_all(pen& p, const cell_ids& target, row_range scrolled) const;
  row_range visible(row_range rows) const;
  cell_ids target_of(const screen_grid& grid) const;
  pen starting_pen();
  std::vector<int> scroll_shifts(const cell_ids& shown, const cell_ids& target,
                                 row_range region) const;
  bool writable(int row, int col) const;
  int visible_rows() const;
  int visible_cols() const;

  terminal_caps caps_;
  std::size_t shortest_address_;              // of the top left cell's cursor address
  std::array<std::string_view, 256> glyphs_;  // into code page 437's static tables
  int rows_;
  int cols_;
  bool repaint_ = true;
  int cursor_row_ = -1;  // -1: not known
  int cursor_col_ = 0;
  cell_ids shown_{};
};

}  // namespace recpeek
