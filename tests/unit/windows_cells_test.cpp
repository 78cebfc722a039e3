/*
 * Checks how text-mode screen cells become console cells and how changed rows are found for
 * redrawing. The first test fills part of one row and compares the converted cells; the second
 * compares pairs of grids and expects neighbouring changed rows to be joined into runs. Both write
 * through `at`, which turns a row and a column into the grid's flat, row-by-row index.
 */
#include "console/windows_cells.h"

#include <gtest/gtest.h>

#include <vector>

namespace recpeek {
namespace {

cell& at(screen_grid& grid, int row, int column) {
  return grid[static_cast<unsigned>(row * SCREEN_COLUMNS + column)];
}

TEST(windows_cells, GlyphsAreUnicodeAndAttributesPassThrough) {
  screen_grid grid{};
  at(grid, 3, 0) = {0x00, 0x07};
  at(grid, 3, 1) = {0x01, 0x1F};
  at(grid, 3, 2) = {0x1B, 0x07};
  at(grid, 3, 3) = {'A', 0x70};
  at(grid, 3, 4) = {0x7F, 0x07};
  at(grid, 3, 5) = {0xB0, 0x07};
  at(grid, 3, 79) = {0xFF, 0x8E};
  const console_row row = console_cells(grid, 3);
  EXPECT_EQ(row[0], (console_cell{u' ', 0x07}));  // code 0 shows blank
  EXPECT_EQ(row[1], (console_cell{u'\u263A', 0x1F}));
  EXPECT_EQ(row[2], (console_cell{u'\u2190', 0x07}));
  EXPECT_EQ(row[3], (console_cell{u'A', 0x70}));
  EXPECT_EQ(row[4], (console_cell{u'\u2302', 0x07}));
  EXPECT_EQ(row[5], (console_cell{u'\u2591', 0x07}));
  EXPECT_EQ(row[79], (console_cell{u'\u00A0', 0x8E}));
  // Cell 6 was not written above, so this pins what an untouched cell of a fresh grid shows.
  EXPECT_EQ(row[6], (console_cell{u' ', cell::DEFAULT_ATTRIBUTE}));
}

TEST(windows_cells, ChangedRowsComeInRuns) {
  struct runs_case {
    std::vector<int> changed;
    // A run is its first row and its number of rows: changed rows 23 and 24 give {23, 2}.
    std::vector<row_run> expected;
  };
  const runs_case cases[] = {
      {{}, {}},
      {{0}, {{0, 1}}},
      {{24}, {{24, 1}}},
      {{0, 1, 2, 5, 23, 24}, {{0, 3}, {5, 1}, {23, 2}}},
      {{1, 3, 5}, {{1, 1}, {3, 1}, {5, 1}}},
  };
  for (const runs_case& c : cases) {
    const screen_grid shown{};
    // Even rows change in column 79 and odd ones in column 0, so a comparison that misses either
    // edge of a row fails.
    screen_grid next{};
    // One cell per row is enough to count, a changed attribute too.
    for (int row : c.changed)
      at(next, row, row % 2 == 0 ? 79 : 0) = row % 3 == 0 ? cell{'x', 0x07} : cell{' ', 0x70};
    EXPECT_EQ(changed_rows(shown, next), c.expected) << testing::PrintToString(c.changed);
  }
  screen_grid all{};
  for (int row = 0; row < SCREEN_ROWS; ++row) at(all, row, 40).ch = '#';
  EXPECT_EQ(changed_rows(screen_grid{}, all), (std::vector<row_run>{{0, SCREEN_ROWS}}));
}

}  // namespace
}  // namespace recpeek
