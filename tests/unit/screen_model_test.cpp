/*
 * Feeds short byte strings to tiny emulated screens and checks the text, cursor and scroll count
 * they leave. Two flags passed to make_screen choose between wrapping late, wrapping at once and
 * not wrapping, and each table row expects the outcome for one choice. A separate test checks that
 * a sequence the models do not act on is recorded.
 */
#include "tests/terminal/screen_model.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/terminal/xterm_screen.h"

namespace recpeek::terminal {
namespace {

// Rows and columns count from zero here, and expected rows are padded with spaces to the full
// width.
struct margin_case {
  const char* name;
  bool auto_margins;
  bool margin_glitch;
  std::string bytes;
  std::string first_row;
  std::string second_row;
  int cursor_row;
  int cursor_col;
  int wrap_scrolls;
};

class Margins : public ::testing::TestWithParam<margin_case> {};

// Two rows of six: the last column is where the three kinds differ.
TEST_P(Margins, LastColumnAsTheFlagsSay) {
  const margin_case& c = GetParam();
  auto screen = make_screen(2, 6, c.auto_margins, c.margin_glitch);
  screen->feed(c.bytes);
  EXPECT_EQ(screen->row_text(0), c.first_row);
  EXPECT_EQ(screen->row_text(1), c.second_row);
  EXPECT_EQ(screen->cursor_row(), c.cursor_row);
  EXPECT_EQ(screen->cursor_col(), c.cursor_col);
  EXPECT_EQ(screen->wrap_scrolls(), c.wrap_scrolls);
  EXPECT_TRUE(screen->unknown().empty());
}

// The cursor sequence in the bytes counts from one, so 2;1 is row 1, column 0 here. Without
// margins, g and then h overwrite the f in the last column, which leaves abcdeh.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Margins,
    ::testing::Values(
        margin_case{"deferred_wrap_waits", true, true, "abcdef", "abcdef", "      ", 0, 5, 0},
        margin_case{"deferred_wrap_then_prints", true, true, "abcdefg", "abcdef", "g     ", 1, 1,
                    0},
        margin_case{"deferred_wrap_scrolls_at_the_bottom", true, true, "\x1b[2;1Hghijklm", "ghijkl",
                    "m     ", 1, 1, 1},
        margin_case{"eager_wrap_at_once", true, false, "abcdef", "abcdef", "      ", 1, 0, 0},
        margin_case{"eager_wrap_bottom_right_scrolls", true, false, "\x1b[2;1Hghijkl", "ghijkl",
                    "      ", 1, 0, 1},
        margin_case{"no_margins_write_over", false, false, "abcdefgh", "abcdeh", "      ", 0, 5, 0},
        margin_case{"line_feed_at_the_bottom_is_no_wrap", true, true, "\x1b[2;1Hxy\r\nz", "xy    ",
                    "z     ", 1, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScreenModels, ListWhatTheyDoNotFollow) {
  for (bool glitch : {true, false}) {
    auto screen = make_screen(2, 6, true, glitch);
    screen->feed("\x1b[5~");
    // The key leaves out the parameter 5.
    EXPECT_EQ(screen->unknown().count("CSI ~"), 1u) << glitch;
  }
}

}  // namespace
}  // namespace recpeek::terminal
