/*
 * Finds which rows differ between two grids, grouped into runs of neighbours, and converts a grid
 * row into UTF-16 cells with their attributes.
 */
#include "console/windows_cells.h"

#include <algorithm>

#include "console/cp437.h"

namespace recpeek {
namespace {

bool rows_equal(const screen_grid& a, const screen_grid& b, int row) {
  const auto begin = static_cast<std::ptrdiff_t>(row * SCREEN_COLUMNS);
  return std::equal(a.begin() + begin, a.begin() + begin + SCREEN_COLUMNS, b.begin() + begin);
}

}  // namespace

// The row is not checked: it must lie from 0 to SCREEN_ROWS - 1.
console_row console_cells(const screen_grid& grid, int row) {
  console_row cells{};
  for (int column = 0; column < SCREEN_COLUMNS; ++column) {
    const cell& from = grid[static_cast<unsigned>(row * SCREEN_COLUMNS + column)];
    // Every glyph of code page 437 lies in the Basic Multilingual Plane.
    cells[static_cast<unsigned>(column)] = {static_cast<char16_t>(cp437_code_point(from.ch)),
                                            from.attr};
  }
  return cells;
}

std::vector<row_run> changed_rows(const screen_grid& shown, const screen_grid& next) {
  std::vector<row_run> runs;
  for (int row = 0; row < SCREEN_ROWS; ++row) {
    if (rows_equal(shown, next, row)) continue;
    // The last run's first plus count is the row just after it, so changed rows 3, 4 and 7 give
    // {3, 2} and {7, 1}.
    if (!runs.empty() && runs.back().first + runs.back().count == row)
      ++runs.back().count;
    else
      runs.push_back({row, 1});
  }
  return runs;
}

}  // namespace recpeek
