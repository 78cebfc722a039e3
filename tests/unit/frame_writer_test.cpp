/*
 * Checks the bytes that bring a terminal from one screen to the next, by feeding them to a model
 * of a terminal and comparing every cell. One group of tests runs random frames over terminals of
 * different abilities and sizes and asks only that the screen is right. The other group looks at
 * the bytes themselves: that nothing is sent for an unchanged screen, that moved rows are
 * scrolled, and that the output stays short. The writer relies on what it sent before, so each
 * writer and its model must see the same frames in the same order.
 */
#include "console/frame_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <random>
#include <string>

#include "console/cp437.h"
#include "tests/terminal/screen_model.h"

namespace recpeek {
namespace {

using terminal::make_screen;
using terminal::screen_model;

std::string format(const char* pattern, int a, int b = 0) {
  // Anything over 31 characters is cut off, so patterns must stay short. A pattern with one number
  // ignores b.
  char text[32];
  std::snprintf(text, sizeof text, pattern, a, b);
  return text;
}

terminal_caps xterm_caps() {
  terminal_caps caps;
  // Callers count rows and columns from 0 and the terminal from 1, so row 0, column 0 is sent as
  // ESC[1;1H.
  caps.move_cursor = [](int row, int col) { return format("\x1b[%d;%dH", row + 1, col + 1); };
  caps.scroll_region = [](int top, int bottom) {
    return format("\x1b[%d;%dr", top + 1, bottom + 1);
  };
  caps.move_to_column = [](int col) { return format("\x1b[%dG", col + 1); };
  caps.move_right_by = [](int count) { return format("\x1b[%dC", count); };
  caps.scroll_up_by = [](int count) { return format("\x1b[%dS", count); };
  caps.scroll_down_by = [](int count) { return format("\x1b[%dT", count); };
  caps.home = "\x1b[H";
  caps.step_left = "\b";
  caps.erase_to_eol = "\x1b[K";
  caps.clear_all = "\x1b[H\x1b[2J";
  // A line feed scrolls only with the cursor on the bottom row of the region, and ESC M only on
  // the top row.
  caps.scroll_up = "\n";
  caps.scroll_down = "\x1bM";
  caps.wraps_at_margin = true;
  // After a glyph in the last column the cursor waits there until the next one is written. This is
  // what allows the bottom-right cell to be filled without a scroll.
  caps.defers_wrap = true;
  return caps;
}

// Wraps at once at the right edge, so its bottom-right cell cannot be
// written without scrolling.
terminal_caps eager_wrap_caps() {
  terminal_caps caps = xterm_caps();
  caps.defers_wrap = false;
  return caps;
}

// Can only clear and address the cursor.
terminal_caps bare_caps() {
  terminal_caps caps;
  caps.move_cursor = xterm_caps().move_cursor;
  caps.clear_all = "\x1b[H\x1b[2J";
  return caps;
}

// Single steps only, no parametrized moves or scrolls.
terminal_caps stepwise_caps() {
  terminal_caps caps = xterm_caps();
  // Moves by absolute position and the scroll region remain, so scrolling is still possible, but
  // only a line at a time.
  caps.move_to_column = nullptr;
  caps.move_right_by = nullptr;
  caps.scroll_up_by = nullptr;
  caps.scroll_down_by = nullptr;
  return caps;
}

// Reads one UTF-8 character of at most three bytes, which is enough for the glyphs of code page
// 437. For E2 96 88 the length is 3, the mask 0x7F >> 3 keeps 2 of the lead byte, and the two
// steps give 0x96 and then 0x2588.
char32_t decode(const char* text) {
  auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return lead;
  int length = lead >= 0xE0 ? 3 : 2;
  char32_t ch = lead & (0x7F >> length);
  for (int k = 1; k < length; ++k) ch = (ch << 6) | (static_cast<unsigned char>(text[k]) & 0x3F);
  return ch;
}

char32_t glyph_of(unsigned char code, bool utf8) {
  return decode(utf8 ? cp437_glyph(code) : cp437_ascii_fallback(code));
}

std::size_t glyph_bytes(unsigned char code) {
  return std::string(cp437_glyph(code)).size();
}

// Fills the whole row: blanks follow a short text, so nothing of the old row is left, and text
// past the last column is dropped.
void put_text(screen_grid& grid, int row, const std::string& text) {
  for (int col = 0; col < SCREEN_COLUMNS; ++col) {
    auto at = static_cast<std::size_t>(row * SCREEN_COLUMNS + col);
    grid[at].ch = col < static_cast<int>(text.size()) ? static_cast<unsigned char>(text[col]) : ' ';
  }
}

std::string random_text(std::mt19937& rng, int length) {
  std::string text;
  // Codes 33 to 126, printable and without the blank, so a row's text ends exactly at the length
  // asked for.
  for (int i = 0; i < length; ++i) text += static_cast<char>(33 + rng() % 94);
  return text;
}

screen_grid random_bytes_grid(std::mt19937& rng) {
  screen_grid grid;
  for (auto& c : grid) c.ch = static_cast<unsigned char>(rng());
  return grid;
}

// Rows of printable text of random lengths, as the viewer's panes look.
screen_grid random_text_grid(std::mt19937& rng) {
  screen_grid grid;
  for (int row = 0; row < SCREEN_ROWS; ++row)
    put_text(grid, row, random_text(rng, static_cast<int>(rng() % 81)));
  return grid;
}

// The viewer's rows moved by `shift` (up when positive), new rows at the
// edge, the status line redrawn.
screen_grid moved(const screen_grid& grid, int shift, std::mt19937& rng) {
  screen_grid out = grid;
  for (int row = 0; row < SCREEN_ROWS - 1; ++row) {
    // With shift 1, row 0 takes row 1, and the last row above the status line finds no source and
    // gets new text. Copying from the old grid into a separate one keeps a row from being
    // overwritten before it is read.
    int from = row + shift;
    if (from >= 0 && from < SCREEN_ROWS - 1) {
      std::copy_n(grid.begin() + from * SCREEN_COLUMNS, SCREEN_COLUMNS,
                  out.begin() + row * SCREEN_COLUMNS);
    } else {
      put_text(out, row, random_text(rng, 20 + static_cast<int>(rng() % 60)));
    }
  }
  put_text(out, SCREEN_ROWS - 1, "record " + std::to_string(rng() % 1000));
  return out;
}

// The rows above the last, as the viewer names them for its records.
constexpr row_range RECORD_ROWS{0, SCREEN_ROWS - 2};

// Joins a writer to a model screen of the same size and abilities. The writer works from the frame
// it sent last, so the bytes of every frame have to reach this one screen.
class terminal_under_test {
 public:
  terminal_under_test(terminal_caps caps, int rows, int cols, bool utf8 = true)
      : caps_(caps),
        utf8_(utf8),
        writer_(caps, utf8, rows, cols),
        screen_(make_screen(rows, cols, caps.wraps_at_margin, caps.defers_wrap)),
        rows_(rows),
        cols_(cols) {}

  // Sends the frame to the screen and checks the screen shows it.
  std::string show(const screen_grid& grid, row_range scrolling = RECORD_ROWS) {
    // The bytes are also returned, so that tests can measure them after the screen has been
    // checked.
    std::string bytes = writer_.frame(grid, scrolling);
    screen_->feed(bytes);
    expect_shows(grid);
    return bytes;
  }

  void resize(int rows, int cols) {
    rows_ = rows;
    cols_ = cols;
    writer_.resize(rows, cols);
    // A resized terminal keeps some of its old text; assume none of it is
    // what we want.
    screen_ = make_screen(rows, cols, caps_.wraps_at_margin, caps_.defers_wrap);
    // Fills the new screen with marks that no longer match what was last sent, so any cell the
    // writer fails to repaint shows up in the next check. One character less than the full screen
    // keeps the model from wrapping and scrolling.
    screen_->feed(std::string(static_cast<std::size_t>(rows * cols - 1), '#'));
  }

 private:
  // A failed ASSERT only leaves this function, not the test that called show; a loop over frames
  // has to look at HasFatalFailure itself.
  void expect_shows(const screen_grid& grid) {
    ASSERT_TRUE(screen_->unknown().empty()) << screen_->unknown().begin()->first;
    // A glyph that wraps at the bottom edge would push the whole screen up by a row.
    ASSERT_EQ(screen_->wrap_scrolls(), 0);
    // Where the terminal wraps at once, writing the last cell would scroll, so that cell alone is
    // exempt from the check.
    bool corner_unwritable = caps_.wraps_at_margin && !caps_.defers_wrap;
    for (int row = 0; row < rows_; ++row) {
      for (int col = 0; col < cols_; ++col) {
        if (corner_unwritable && row == rows_ - 1 && col == cols_ - 1) continue;
        // Cells outside the grid, on a terminal larger than it, have to be blank.
        char32_t want = U' ';
        if (row < SCREEN_ROWS && col < SCREEN_COLUMNS)
          want = glyph_of(grid[static_cast<std::size_t>(row * SCREEN_COLUMNS + col)].ch, utf8_);
        ASSERT_EQ(screen_->at(row, col), want) << "row " << row << " col " << col;
      }
    }
    // After each frame the cursor rests at the start of the last grid row that is visible: on 30
    // terminal rows that is the grid's own last row, on 20 it is row 19.
    EXPECT_EQ(screen_->cursor_row(), std::min(rows_, SCREEN_ROWS) - 1);
    EXPECT_EQ(screen_->cursor_col(), 0);
  }

  terminal_caps caps_;
  bool utf8_;
  frame_writer writer_;
  std::unique_ptr<screen_model> screen_;
  int rows_;
  int cols_;
};

struct terminal_case {
  const char* name;
  // A function and not a value, so that every test builds its own set of abilities.
  terminal_caps (*caps)();
  int rows;
  int cols;
  bool utf8;
};

void PrintTo(const terminal_case& param, std::ostream* out) {
  *out << param.name;
}

class frame_writer_screens : public ::testing::TestWithParam<terminal_case> {};

TEST_P(frame_writer_screens, ScreenShowsEveryFrame) {
  const terminal_case& param = GetParam();
  terminal_under_test terminal(param.caps(), param.rows, param.cols, param.utf8);
  // A fixed seed gives the same frames on every run, so a failure can be repeated.
  std::mt19937 rng(1234);
  screen_grid grid = random_text_grid(rng);
  terminal.show(grid);
  // Ends at the first wrong screen, since the frames after it would most likely fail for the same
  // reason.
  for (int frame = 0; frame < 300 && !::testing::Test::HasFatalFailure(); ++frame) {
    // Mixes full redraws, moves by one to three rows either way, some rewritten rows and ten
    // scattered cells. Moves take two of the six numbers and so come up twice as often as the
    // others.
    switch (rng() % 6) {
      case 0:
        grid = random_bytes_grid(rng);
        break;
      case 1:
        grid = random_text_grid(rng);
        break;
      case 2:
      case 3: {
        int shift = 1 + static_cast<int>(rng() % 3);
        grid = moved(grid, rng() % 2 ? shift : -shift, rng);
        break;
      }
      case 4:
        for (int row = 0; row < SCREEN_ROWS; ++row)
          if (rng() % 3 == 0) put_text(grid, row, random_text(rng, static_cast<int>(rng() % 40)));
        break;
      default:
        for (int n = 0; n < 10; ++n)
          grid[rng() % SCREEN_CELLS].ch = static_cast<unsigned char>(rng());
    }
    terminal.show(grid);
  }
}

TEST_P(frame_writer_screens, EveryByteValueShowsAsItsGlyph) {
  const terminal_case& param = GetParam();
  terminal_under_test terminal(param.caps(), param.rows, param.cols, param.utf8);
  screen_grid grid;
  // The cast wraps at 256, so the byte values repeat through the grid, control codes included;
  // these must appear as glyphs and not act on the terminal.
  for (int i = 0; i < SCREEN_CELLS; ++i)
    grid[static_cast<std::size_t>(i)].ch = static_cast<unsigned char>(i);
  std::string bytes = terminal.show(grid);
  if (!param.utf8) {
    for (char byte : bytes) EXPECT_LT(static_cast<unsigned char>(byte), 0x80);
  }
}

TEST_P(frame_writer_screens, ShrinkAndGrowRepaintsEverything) {
  const terminal_case& param = GetParam();
  terminal_under_test terminal(param.caps(), param.rows, param.cols, param.utf8);
  std::mt19937 rng(99);
  screen_grid grid = random_text_grid(rng);
  terminal.show(grid);
  // In the rows that already have 20 by 60 the size stays the same, yet the screen has been filled
  // with marks, so a full repaint is due there as well.
  terminal.resize(20, 60);
  terminal.show(grid);
  // A move on the smaller screen checks that scrolling follows the new size before the old one
  // comes back.
  grid = moved(grid, 1, rng);
  terminal.show(grid);
  terminal.resize(param.rows, param.cols);
  terminal.show(grid);
}

// The sizes cut the grid at the bottom and right, hide only its last row (24 rows), or leave a
// blank margin around it (30 by 100). Wrapping at once is tried at two sizes, because the cell
// that cannot be written is a different one in each.
INSTANTIATE_TEST_SUITE_P(
    terminals, frame_writer_screens,
    ::testing::Values(terminal_case{"xterm", xterm_caps, 25, 80, true},
                      terminal_case{"xterm_ascii", xterm_caps, 25, 80, false},
                      terminal_case{"eager_wrap", eager_wrap_caps, 25, 80, true},
                      terminal_case{"eager_wrap_small", eager_wrap_caps, 20, 60, true},
                      terminal_case{"bare", bare_caps, 25, 80, true},
                      terminal_case{"stepwise", stepwise_caps, 25, 80, true},
                      terminal_case{"small", xterm_caps, 20, 60, true},
                      terminal_case{"one_row_short", xterm_caps, 24, 80, true},
                      terminal_case{"large", xterm_caps, 30, 100, true},
                      terminal_case{"large_bare", bare_caps, 30, 100, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(frame_writer, IdenticalFrameSendsNothing) {
  std::mt19937 rng(5);
  terminal_under_test terminal(xterm_caps(), 25, 80);
  screen_grid grid = random_bytes_grid(rng);
  terminal.show(grid);
  EXPECT_EQ(terminal.show(grid), "");
  // After a scrolled frame too, the writer's record has to match the screen, or the repeat would
  // send something.
  grid = moved(grid, 2, rng);
  terminal.show(grid);
  EXPECT_EQ(terminal.show(grid), "");
}

TEST(frame_writer, FirstFrameAndRepaintClearTheScreen) {
  frame_writer writer(xterm_caps(), true, 25, 80);
  screen_grid grid;
  // Searching backwards from position 0 can match only at the start, so the clear must come before
  // everything else.
  EXPECT_EQ(writer.frame(grid, RECORD_ROWS).rfind("\x1b[H\x1b[2J", 0), 0u);
  EXPECT_EQ(writer.frame(grid, RECORD_ROWS), "");
  // Makes the writer forget what is on the screen, so the same grid is sent in full again.
  writer.invalidate();
  EXPECT_EQ(writer.frame(grid, RECORD_ROWS).rfind("\x1b[H\x1b[2J", 0), 0u);
}

bool sets_scroll_region(const std::string& bytes) {
  for (std::size_t at = bytes.find("\x1b["); at != std::string::npos;
       at = bytes.find("\x1b[", at + 1)) {
    // Skips the numbers of the sequence to reach its final letter: ESC[7;16r counts, ESC[7;16H
    // does not. A sequence cut off at the end is not counted.
    std::size_t end = bytes.find_first_not_of("0123456789;", at + 2);
    if (end != std::string::npos && bytes[end] == 'r') return true;
  }
  return false;
}

// A page of hex-dump-like rows, `first` being the number of the top one.
screen_grid record_page(int first) {
  screen_grid grid;
  for (int row = 0; row < SCREEN_ROWS - 1; ++row) {
    // A row depends on its record number only, so two pages whose first records differ by n share
    // their rows, moved by n.
    int record = first + row;
    std::string text = format("%08X ", record * 16);
    for (int i = 0; i < 15; ++i) text += format("%02X", (record * 37 + i * 11) & 0xFF) + ' ';
    // Nine characters of position and 15 groups of three make exactly 54, so the cut removes
    // nothing.
    put_text(grid, row, text.substr(0, 54));
  }
  put_text(grid, SCREEN_ROWS - 1, format("record %d of %d", first + 1, 500));
  return grid;
}

// The least that must be written if nothing is moved: the UTF-8 bytes of the cells that differ.
std::size_t changed_glyph_bytes(const screen_grid& from, const screen_grid& to) {
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < from.size(); ++i)
    if (from[i].ch != to[i].ch) bytes += glyph_bytes(to[i].ch);
  return bytes;
}

TEST(frame_writer, MovingByWholeRecordsScrolls) {
  struct move_case {
    int from;
    int to;
    // One new row is 54 characters, so a limit of 100 leaves 46 for the status line and control
    // sequences; three rows take 162 of 220. Going from 7 to 10 also turns "record 8" into "record
    // 11", which shifts the rest of the status line.
    std::size_t most_bytes;
  };
  // One record is the common step (Down, Up); each further row costs about
  // one row of text.
  for (move_case step :
       {move_case{100, 101, 100}, move_case{100, 99, 100}, move_case{100, 102, 160},
        move_case{100, 97, 220}, move_case{7, 10, 220}}) {
    SCOPED_TRACE(format("from %d to %d", step.from, step.to));
    terminal_under_test terminal(xterm_caps(), 25, 80);
    terminal.show(record_page(step.from));
    std::string bytes = terminal.show(record_page(step.to));
    EXPECT_LE(bytes.size(), step.most_bytes);
    EXPECT_TRUE(sets_scroll_region(bytes));
  }
}

// Only the rows the caller names move: outside them a moved text is
// written again, and inside them it scrolls within a region of just those
// rows, the rows around it staying as they were.
TEST(frame_writer, ScrollsOnlyTheRowsNamed) {
  screen_grid before = record_page(100);
  screen_grid after = before;
  // Rows 6 to 15 move up by one; the rest stay.
  for (int row = 6; row < 15; ++row)
    std::copy_n(before.begin() + (row + 1) * SCREEN_COLUMNS, SCREEN_COLUMNS,
                after.begin() + row * SCREEN_COLUMNS);
  put_text(after, 15, "a new row");

  terminal_under_test unnamed(xterm_caps(), 25, 80);
  // An empty range names no rows, so the move has to be sent as text.
  unnamed.show(before, {});
  EXPECT_FALSE(sets_scroll_region(unnamed.show(after, {})));

  terminal_under_test named(xterm_caps(), 25, 80);
  named.show(before, {6, 15});
  std::string bytes = named.show(after, {6, 15});
  // The sequence counts rows from 1 and includes both ends, so rows 6 to 15 appear as 7;16.
  EXPECT_NE(bytes.find("\x1b[7;16r"), std::string::npos) << "the region is rows 6 to 15";
  // Nine rows were moved; writing them again would take far more than 60 bytes.
  EXPECT_LT(bytes.size(), 60u);
}

terminal_caps region_without_index_caps() {
  terminal_caps caps = stepwise_caps();
  // A region can still be set, but with these two gone as well there is no way left to scroll
  // inside it.
  caps.scroll_up.clear();
  caps.scroll_down.clear();
  return caps;
}

TEST(frame_writer, ScrollsOnlyWhenTheTerminalCan) {
  for (auto caps : {bare_caps, region_without_index_caps}) {
    terminal_under_test terminal(caps(), 25, 80);
    terminal.show(record_page(100));
    // One step forward and one back, so that both directions of scrolling are covered.
    EXPECT_FALSE(sets_scroll_region(terminal.show(record_page(101))));
    EXPECT_FALSE(sets_scroll_region(terminal.show(record_page(100))));
  }
}

TEST(frame_writer, NewPageCostsLittleMoreThanItsText) {
  std::mt19937 rng(77);
  for (bool boxes : {false, true}) {
    screen_grid old_page, new_page;
    for (screen_grid* page : {&old_page, &new_page}) {
      for (int row = 0; row < SCREEN_ROWS - 1; ++row) {
        std::string text = random_text(rng, 54);
        // Turns about a quarter of the characters into codes 0xB0 to 0xDF, the shades and box
        // lines, which take three bytes each in UTF-8.
        if (boxes)
          for (char& c : text)
            if (rng() % 4 == 0) c = static_cast<char>(0xB0 + rng() % 48);
        put_text(*page, row, text);
      }
    }
    terminal_under_test terminal(xterm_caps(), 25, 80);
    terminal.show(old_page);
    std::string bytes = terminal.show(new_page);
    // The two pages have no rows in common to scroll, so the bound leaves 15 percent over the
    // changed glyphs for cursor moves and the first positioning.
    EXPECT_LE(static_cast<double>(bytes.size()),
              1.15 * static_cast<double>(changed_glyph_bytes(old_page, new_page)));
  }
}

TEST(frame_writer, ShorterRowsAreErasedToTheEnd) {
  screen_grid old_page = record_page(0);
  screen_grid new_page = old_page;
  put_text(new_page, 3, "short");
  terminal_under_test terminal(xterm_caps(), 25, 80);
  terminal.show(old_page);
  std::string bytes = terminal.show(new_page);
  EXPECT_NE(bytes.find("\x1b[K"), std::string::npos);
  // Writing blanks over the digits left in the old row would alone take more than 25 bytes, so the
  // limit holds only if the rest of the row is erased in one go.
  EXPECT_LT(bytes.size(), 25u);
}

}  // namespace
}  // namespace recpeek
