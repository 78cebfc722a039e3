#include <gtest/gtest.h>

#include <ostream>

#include <cstdio>

#include "tests/e2e/fixture_data.h"
#include "tests/e2e/screen_text.h"
#include "tests/e2e/shell_script.h"
#include "tests/e2e/temp_dir.h"
#include "tests/e2e/tmux_pane.h"

namespace recpeek::e2e {
namespace {

// 1000 counting bytes at 24 a record: rows 77 columns wide and a full page
// from any top record near the start.
screen page_at(int top) {
  std::vector<std::string> rows;
  for (int record = top; record < top + 24; ++record) {
    char label[16];
    std::snprintf(label, sizeof label, "%4X: ", static_cast<unsigned>(record * 24));
    rows.push_back(hex_row(label, counting_values(record * 24, 24)));
  }
  return viewer_screen(rows, status_line("count.bin", 24, 0));
}

struct resize_case {
  const char* name;
  int columns;
  int rows;
};

void PrintTo(const resize_case& c, std::ostream* out) {
  *out << c.name;
}

class Resize : public ::testing::TestWithParam<resize_case> {};

TEST_P(Resize, ShowsTheTopLeftOfTheGridThenAllOfItAgain) {
  const resize_case& c = GetParam();
  temp_dir fixtures;
  fixtures.write_file("count.bin", counting_bytes(1000));
  pane_setup setup;
  setup.start_dir = fixtures.path();
  tmux_pane pane(reporting_status(recpeek_command("-24 count.bin")), setup);

  screen full = page_at(0);
  ASSERT_EQ(full[0],
            "   0:  0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F 10 11 12 13 14 15 16 17");
  screen shown = pane.wait_for_screen(full);
  ASSERT_EQ(as_text(shown), as_text(full));

  pane.resize(c.columns, c.rows);
  screen part = top_left(full, c.columns, c.rows);
  shown = pane.wait_for_screen(part);
  ASSERT_EQ(as_text(shown), as_text(part));

  // Keys still work at the new size, and the next frame fits it too.
  pane.send_keys({"Down"});
  screen moved = top_left(page_at(1), c.columns, c.rows);
  shown = pane.wait_for_screen(moved);
  ASSERT_EQ(as_text(shown), as_text(moved));

  pane.resize(80, 25);
  screen back = page_at(1);
  shown = pane.wait_for_screen(back);
  EXPECT_EQ(as_text(shown), as_text(back));
}

INSTANTIATE_TEST_SUITE_P(Sizes, Resize,
                         ::testing::Values(resize_case{"smaller", 60, 20},
                                           resize_case{"narrow_and_short", 30, 5},
                                           resize_case{"larger", 100, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace recpeek::e2e
