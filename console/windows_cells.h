// The grid as the Windows console stores it: one UTF-16 character and one
// attribute word per cell. Pure, so that it is tested on every platform.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "console/console.h"

namespace recpeek {

// A cell as the console's CHAR_INFO holds it. The PC's attribute byte and
// the console's attribute bits have the same layout.
struct console_cell {
  char16_t character;
  std::uint16_t attributes;
  friend bool operator==(const console_cell&, const console_cell&) = default;
};

using console_row = std::array<console_cell, SCREEN_COLUMNS>;

console_row console_cells(const screen_grid& grid, int row);

// Consecutive rows that differ between two grids, top to bottom.
struct row_run {
  int first;
  int count;
  friend bool operator==(const row_run&, const row_run&) = default;
};

std::vector<row_run> changed_rows(const screen_grid& shown, const screen_grid& next);

}  // namespace recpeek
