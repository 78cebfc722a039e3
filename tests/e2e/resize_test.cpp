#include <gtest/gtest.h>

#include <ostream>

#include <cstdio>

#include "tests/e2e/fixture_data.h"
#include "tests/e2e/session.h"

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
  session s({count_file(1000)}, viewer_then_status("-24 count.bin"));

  screen full = page_at(0);
  ASSERT_EQ(full[0],
            "   0:  0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F 10 11 12 13 14 15 16 17");
  ASSERT_TRUE(s.shows(full));

  s.pane().resize(c.columns, c.rows);
  ASSERT_TRUE(s.shows(top_left(full, c.columns, c.rows)));

  // Keys still work at the new size, and the next frame fits it too.
  s.keys({"Down"});
  ASSERT_TRUE(s.shows(top_left(page_at(1), c.columns, c.rows)));

  s.pane().resize(80, 25);
  EXPECT_TRUE(s.shows(page_at(1)));
}

INSTANTIATE_TEST_SUITE_P(Sizes, Resize,
                         ::testing::Values(resize_case{"smaller", 60, 20},
                                           resize_case{"narrow_and_short", 30, 5},
                                           resize_case{"larger", 100, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace recpeek::e2e
