/*
 * Checks the console's cell grid against a backend that lives in memory. Text goes in through
 * put_line, which changes characters but leaves attributes alone. Saving and restoring must bring
 * back both, and read_key must hand the current grid to the backend before it returns a key.
 */
#include "console/console.h"

#include <gtest/gtest.h>

#include <string>

#include "console/memory_backend.h"

namespace recpeek {
namespace {

std::string row_text(const console& con, int row) {
  std::string text;
  for (int c = 0; c < SCREEN_COLUMNS; ++c)
    text += static_cast<char>(con.screen()[static_cast<unsigned>(row * SCREEN_COLUMNS + c)].ch);
  return text;
}

struct put_line_case {
  std::string text;
  std::string shown;  // the first columns of the row; the rest must be blank
};

class PutLine : public ::testing::TestWithParam<put_line_case> {};

// The screen is filled with # first, so a cell that put_line fails to blank shows up, and so does
// a write that spills into the row above.
TEST_P(PutLine, CutsAtEightyAndPadsWithBlanks) {
  memory_backend backend;
  console con(backend);
  for (int row = 0; row < SCREEN_ROWS; ++row) con.put_line(row, std::string(80, '#').c_str());
  con.put_line(24, GetParam().text.c_str());
  std::string expected = GetParam().shown;
  expected.resize(80, ' ');
  EXPECT_EQ(row_text(con, 24), expected);
  EXPECT_EQ(row_text(con, 23), std::string(80, '#')) << "a neighbouring row changed";
}

// The 82-character text must lose its last two; control and high bytes are stored as they are.
INSTANTIATE_TEST_SUITE_P(
    Texts, PutLine,
    ::testing::Values(put_line_case{"", ""}, put_line_case{" ", " "}, put_line_case{"abc", "abc"},
                      put_line_case{std::string(80, 'x'), std::string(80, 'x')},
                      put_line_case{std::string(80, 'x') + "yz", std::string(80, 'x')},
                      put_line_case{"\x01\x1b\x7f\x80\xff", "\x01\x1b\x7f\x80\xff"}));

TEST(Console, PutLineKeepsAttributes) {
  memory_backend backend;
  console con(backend);
  // Attributes 0 to 79 differ in each column, so a shifted or reset one is noticed.
  for (int c = 0; c < SCREEN_COLUMNS; ++c)
    con.screen()[static_cast<unsigned>(3 * SCREEN_COLUMNS + c)].attr =
        static_cast<unsigned char>(c);
  con.put_line(3, "hello");
  for (int c = 0; c < SCREEN_COLUMNS; ++c)
    EXPECT_EQ(con.screen()[static_cast<unsigned>(3 * SCREEN_COLUMNS + c)].attr, c);
}

TEST(Console, RowsOutsideTheScreenAreIgnored) {
  memory_backend backend;
  console con(backend);
  // A copy of the grid, taken before the calls. Rows -1 and 25 lie just outside 0 to 24.
  screen_grid before = con.screen();
  con.put_line(-1, "x");
  con.put_line(25, "x");
  EXPECT_EQ(con.screen(), before);
}

TEST(Console, RestoreGivesBackExactlyWhatSaveTook) {
  memory_backend backend;
  console con(backend);
  for (unsigned i = 0; i < SCREEN_CELLS; ++i)
    con.screen()[i] = {static_cast<unsigned char>(i * 7), static_cast<unsigned char>(i * 13)};
  screen_grid saved = con.screen();
  con.save_screen();
  for (int row = 0; row < SCREEN_ROWS; ++row) con.put_line(row, "drawn over");
  // put_line keeps attributes, so one is changed directly to prove that restoring covers them too.
  con.screen()[5].attr = 0x4F;
  con.restore_screen();
  EXPECT_EQ(con.screen(), saved);
}

TEST(Console, ReadKeyShowsTheGridFirst) {
  // The backend holds a single key; once it is used up, the next read reports the end of the
  // session.
  memory_backend backend{'x'};
  console con(backend);
  con.put_line(0, "frame");
  con.set_scrolling_rows({2, 5});
  EXPECT_EQ(con.read_key(), 'x');
  EXPECT_EQ(backend.frames_presented(), 1u);
  EXPECT_EQ(backend.last_frame(), con.screen());
  EXPECT_EQ(backend.last_scrolling(), (row_range{2, 5}));
  EXPECT_EQ(con.read_key(), SESSION_ENDED);
}

}  // namespace
}  // namespace recpeek
