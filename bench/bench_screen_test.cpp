/*
 * Feeds byte strings of terminal output to an emulated xterm screen and checks the rows it shows,
 * its cursor and its modes. A table holds the cases that need one feed on a fresh screen; the
 * separate tests take what a table row cannot express, such as input split across feeds, replies
 * to queries and modes switched midway. The last test checks compare_screens on two small grids,
 * without the emulator.
 */
#include "bench/screen_change.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bench/key_names.h"
#include "tests/terminal/xterm_screen.h"

namespace recpeek::bench {
namespace {

using terminal::xterm_screen;

// A 4 x 6 screen shows every edge case on a few cells.
constexpr int ROWS = 4;
// The expected rows are written out to this full width, trailing blanks included, so another width
// means rewriting them.
constexpr int COLS = 6;

std::vector<std::string> rows_of(const xterm_screen& vt) {
  std::vector<std::string> rows;
  for (int row = 0; row < ROWS; ++row) rows.push_back(vt.row_text(row));
  return rows;
}

// One feed and the screen it must leave. The cursor is counted from 0, while the positions in
// escape sequences count from 1: "\x1b[2;3H" is row 1, column 2 here.
struct screen_case {
  const char* name;
  std::string bytes;
  std::vector<std::string> rows;
  int cursor_row;
  int cursor_col;
};

class xterm_screen_rows : public ::testing::TestWithParam<screen_case> {};

TEST_P(xterm_screen_rows, ShowsWhatAnXtermShows) {
  const screen_case& c = GetParam();
  xterm_screen vt(ROWS, COLS);
  vt.feed(c.bytes);
  EXPECT_EQ(rows_of(vt), c.rows);
  EXPECT_EQ(vt.cursor_row(), c.cursor_row);
  EXPECT_EQ(vt.cursor_col(), c.cursor_col);
  // A sequence the emulator skipped fails the case even when the rows happen to match.
  EXPECT_TRUE(vt.unknown().empty());
}

// Four rows of "abcdef" .. "jklmno" to move around in.
const std::string FILLED = "abcdef\r\nghijkl\r\nmnopqr\r\nstuvwx";

// The names become test names, so they must be unique and hold no spaces or punctuation. Some
// literals are split after an escape because a hex escape takes in every hex digit that follows:
// "\x1b7" would be one number, not ESC and 7. In RelativeMovesStopAtTheEdges the cursor stops at
// row 3, column 5, then goes up 2 and left 3 to row 1, column 2 for X; Y goes to column 0 and Z
// lands beside it, leaving the cursor at column 2.
INSTANTIATE_TEST_SUITE_P(
    Sequences, xterm_screen_rows,
    ::testing::Values(
        screen_case{"WrapWaitsForTheNextCharacter",
                    "abcdef",
                    {"abcdef", "      ", "      ", "      "},
                    0,
                    5},
        screen_case{"WrapThenPrint", "abcdefg", {"abcdef", "g     ", "      ", "      "}, 1, 1},
        screen_case{"WrapOnTheLastRowScrolls",
                    FILLED + "y",
                    {"ghijkl", "mnopqr", "stuvwx", "y     "},
                    3,
                    1},
        screen_case{"CursorAddressAndClearToEnd",
                    FILLED + "\x1b[2;3H\x1b[K",
                    {"abcdef", "gh    ", "mnopqr", "stuvwx"},
                    1,
                    2},
        screen_case{"ClearToStartOfLine",
                    FILLED + "\x1b[2;3H\x1b[1K",
                    {"abcdef", "   jkl", "mnopqr", "stuvwx"},
                    1,
                    2},
        screen_case{"EraseBelowAndAbove",
                    FILLED + "\x1b[3;3H\x1b[J\x1b[2;2H\x1b[1J",
                    {"      ", "  ijkl", "mn    ", "      "},
                    1,
                    1},
        screen_case{"RelativeMovesStopAtTheEdges",
                    "\x1b[9B\x1b[9C\x1b[2A\x1b[3D"
                    "X\x1b[G"
                    "Y\x1b[2d"
                    "Z",
                    {"      ", "YZX   ", "      ", "      "},
                    1,
                    2},
        screen_case{"ScrollRegionUpKeepsTheRowsOutside",
                    FILLED + "\x1b[1;3r\x1b[3;1H\n",
                    {"ghijkl", "mnopqr", "      ", "stuvwx"},
                    2,
                    0},
        screen_case{"ReverseIndexAtTheTopScrollsDown",
                    FILLED + "\x1b[1;3r\x1b[H\x1bM",
                    {"      ", "abcdef", "ghijkl", "stuvwx"},
                    0,
                    0},
        screen_case{"ScrollUpAndDownByCount",
                    FILLED + "\x1b[2S\x1b[1T",
                    {"      ", "mnopqr", "stuvwx", "      "},
                    3,
                    5},
        screen_case{"InsertAndDeleteLines",
                    FILLED + "\x1b[2;4H\x1b[L\x1b[4;1H\x1b[M",
                    {"abcdef", "      ", "ghijkl", "      "},
                    3,
                    0},
        screen_case{"InsertDeleteAndEraseCharacters",
                    FILLED + "\x1b[1;2H\x1b[2@\x1b[2;2H\x1b[2P\x1b[3;2H\x1b[2X",
                    {"a  bcd", "gjkl  ", "m  pqr", "stuvwx"},
                    2,
                    1},
        screen_case{"SaveAndRestoreTheCursor",
                    "\x1b[2;3H\x1b"
                    "7\x1b[H"
                    "a\x1b"
                    "8"
                    "b\x1b[3;4H\x1b"
                    "7\x1b[H\x1b"
                    "8"
                    "c",
                    {"a     ", "  b   ", "   c  ", "      "},
                    2,
                    4},
        screen_case{
            "RepeatTheLastCharacter", "x\x1b[3b", {"xxxx  ", "      ", "      ", "      "}, 0, 4},
        screen_case{"ColoursTitlesAndCharsetsShowNothing",
                    "\x1b[1;31ma\x1b[0m\x1b]0;title\x07"
                    "b\x1bP1$r\x1b\\"
                    "c\x1b(B"
                    "d\x1b[?25l",
                    {"abcd  ", "      ", "      ", "      "},
                    0,
                    4},
        screen_case{"Utf8CutAnywhere",
                    "\xe2\x94\x80\xc3\xa9",
                    {"\xe2\x94\x80\xc3\xa9    ", "      ", "      ", "      "},
                    0,
                    2},
        screen_case{"NoAutowrapOverwritesTheLastColumn",
                    "\x1b[?7labcdefgh",
                    {"abcdeh", "      ", "      ", "      "},
                    0,
                    5}),
    [](const ::testing::TestParamInfo<screen_case>& info) { return info.param.name; });

TEST(xterm_screen, SequencesSplitAcrossWritesStillApply) {
  std::string bytes = "ab\x1b[2;3Hc\xe2\x94\x80\x1b]0;t\x1b\\d";
  xterm_screen whole(ROWS, COLS);
  whole.feed(bytes);
  xterm_screen split(ROWS, COLS);
  // One byte per feed cuts inside the cursor address, the three-byte character and the title's
  // two-byte terminator, so the parser has to carry its state between calls.
  for (char c : bytes) split.feed(std::string(1, c));
  EXPECT_EQ(rows_of(split), rows_of(whole));
  EXPECT_EQ(split.cursor_col(), whole.cursor_col());
}

TEST(xterm_screen, AlternateScreenKeepsTheMainOne) {
  xterm_screen vt(ROWS, COLS);
  vt.feed("main\x1b[?1049h");
  EXPECT_TRUE(vt.on_alternate_screen());
  EXPECT_EQ(vt.row_text(0), "      ");
  vt.feed("alt");
  vt.feed("\x1b[?1049l");
  EXPECT_FALSE(vt.on_alternate_screen());
  EXPECT_EQ(vt.row_text(0), "main  ");
  // Column 4 is where "main" left the cursor: leaving the alternate screen restores it, whatever
  // "alt" did there.
  EXPECT_EQ(vt.cursor_col(), 4);
}

TEST(xterm_screen, CursorKeyModeChangesTheArrowsBytes) {
  xterm_screen vt(ROWS, COLS);
  EXPECT_EQ(key_bytes("Down", vt.application_cursor_keys()), "\x1b[B");
  // Only "\x1b[?1h" concerns the cursor keys; "\x1b=" sets the keypad mode, which full-screen
  // programs commonly switch along with it.
  vt.feed("\x1b[?1h\x1b=");
  EXPECT_EQ(key_bytes("Down", vt.application_cursor_keys()), "\x1bOB");
  // PgDn has the same bytes in either mode, unlike the arrows and Home.
  EXPECT_EQ(key_bytes("PgDn", vt.application_cursor_keys()), "\x1b[6~");
  vt.feed("\x1b[?1l");
  EXPECT_EQ(key_bytes("Home", vt.application_cursor_keys()), "\x1b[H");
  EXPECT_EQ(key_bytes("Nope", false), std::nullopt);
}

TEST(xterm_screen, AnswersCursorPositionAndDeviceQueries) {
  xterm_screen vt(ROWS, COLS);
  vt.feed("\x1b[3;5H\x1b[6n\x1b[c");
  // Replies queue up in the order of the queries, and the position comes back counted from 1, just
  // as it was set.
  EXPECT_EQ(vt.take_replies(), "\x1b[3;5R\x1b[?1;2c");
  // Taking the replies empties the queue, so none is answered twice.
  EXPECT_EQ(vt.take_replies(), "");
}

TEST(xterm_screen, RecordsWhatItDoesNotFollow) {
  xterm_screen vt(ROWS, COLS);
  vt.feed("\x1b[5~\x1bZ");
  // One entry for each sequence, which is what gives the empty check in the table its force.
  EXPECT_EQ(vt.unknown().size(), 2u);
}

// The two changed cells take 3 + 2 = 5 bytes in UTF-8. The span runs from the first changed cell
// of a row to the last, unchanged ones between included: 3 + 1 + 1 + 2 = 7. A row without changes
// adds nothing.
TEST(compare_screens, CountsChangedCellsTheirBytesAndTheRowSpans) {
  // Two rows of four: the first changes at its ends, the second not at all.
  screen_text before = {U'a', U'b', U'c', U' ', U'w', U'x', U'y', U'z'};
  screen_text after = {U'\u2500', U'b', U'c', U'\u00e9', U'w', U'x', U'y', U'z'};
  screen_change change = compare_screens(before, after, 4);
  EXPECT_EQ(change.cells, 2u);
  EXPECT_EQ(change.utf8_bytes, 5u);
  EXPECT_EQ(change.span_utf8_bytes, 7u);
  EXPECT_EQ(compare_screens(before, before, 4).span_utf8_bytes, 0u);
}

}  // namespace
}  // namespace recpeek::bench
