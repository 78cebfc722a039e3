/*
 * Collects row changes in memory and hands the grid to the backend just before each wait for a
 * key.
 */
#include "console/console.h"

namespace recpeek {

void console::put_line(int row, const char* text) {
  if (row < 0 || row >= SCREEN_ROWS) return;
  cell* line = &grid_[static_cast<unsigned>(row * SCREEN_COLUMNS)];
  int column = 0;
  for (; column < SCREEN_COLUMNS && text[column] != '\0'; ++column)
    line[column].ch = static_cast<unsigned char>(text[column]);
  for (; column < SCREEN_COLUMNS; ++column) line[column].ch = ' ';
}

void console::save_screen() {
  // There is one save area, so a second save replaces the first.
  save_area_ = grid_;
  backend_.save_user_screen();
}

void console::restore_screen() {
  grid_ = save_area_;
  backend_.restore_user_screen();
}

key_code console::read_key() {
  backend_.present(grid_, scrolling_);
  return backend_.wait_key();
}

}  // namespace recpeek
