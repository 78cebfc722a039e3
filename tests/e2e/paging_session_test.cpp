/*
 * Drives the viewer through its paging keys and compares the full 25-row screen after each move.
 * The expected screens come from page_at, which builds 24 record rows from the number of the top
 * record and adds the status row. The first test is one long session in which each step starts
 * where the one before it stopped; the second starts a new session per key and pages until the
 * viewer quits.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "tests/e2e/fixture_data.h"
#include "tests/e2e/session.h"
#include "tests/e2e/shell_script.h"

namespace recpeek::e2e {
namespace {

// Row `row` of the page whose top is `top`, for counting bytes at 16 a
// record.
std::string record_row(int top, int row, int last_record) {
  // Records count from 0 and hold 16 bytes, so record 24 starts at 24 * 16 = 384 and gets the
  // label " 180: ". Its first cell is 80, because the counting values start again after FF.
  int record = top + row;
  // Rows past the end of the data are expected blank.
  if (record > last_record) return "";
  char label[16];
  std::snprintf(label, sizeof label, "%4X: ", static_cast<unsigned>(record * 16));
  return hex_row(label, counting_values(record * 16, 16));
}

screen page_at(int top, int last_record) {
  std::vector<std::string> rows;
  for (int row = 0; row < 24; ++row) rows.push_back(record_row(top, row, last_record));
  return viewer_screen(rows, status_line("count.bin", 16, 0));
}

// top is the record expected in row 0 once the step's input has been handled, counted from the
// state the previous step left. Steps therefore cannot be reordered or removed without working out
// the later tops again.
struct paging_step {
  const char* name;
  std::vector<std::string> keys;
  std::string bytes;  // sent raw after the keys
  int top;
  std::string first_row;
};

TEST(PagingSession, EveryMoveShowsTheWholePageItReaches) {
  // A page key moves 24 records and stops at either end: 0 to 24, then 38 rather than 48, then
  // back to 14.
  const paging_step steps[] = {
      {"start", {}, "", 0, "   0:  0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F"},
      {"page_down", {"NPage"}, "", 24, " 180: 80 81 82 83 84 85 86 87 88 89 8A 8B 8C 8D 8E 8F"},
      {"page_down_stops_at_the_last_page",
       {"NPage"},
       "",
       38,
       " 260: 60 61 62 63 64 65 66 67 68 69 6A 6B 6C 6D 6E 6F"},
      {"page_up", {"PPage"}, "", 14, "  E0: E0 E1 E2 E3 E4 E5 E6 E7 E8 E9 EA EB EC ED EE EF"},
      {"home", {"Home"}, "", 0, "   0:  0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F"},
      {"end", {"End"}, "", 38, " 260: 60 61 62 63 64 65 66 67 68 69 6A 6B 6C 6D 6E 6F"},
      {"up", {"Up"}, "", 37, " 250: 50 51 52 53 54 55 56 57 58 59 5A 5B 5C 5D 5E 5F"},
      {"up_twice", {"Up", "Up"}, "", 35, " 230: 30 31 32 33 34 35 36 37 38 39 3A 3B 3C 3D 3E 3F"},
      {"down", {"Down"}, "", 36, " 240: 40 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F"},
      {"down_stops_at_the_last_page",
       {"Down", "Down", "Down", "Down"},
       "",
       38,
       " 260: 60 61 62 63 64 65 66 67 68 69 6A 6B 6C 6D 6E 6F"},
      {"page_up_stops_at_the_first_page",
       {"PPage", "PPage"},
       "",
       0,
       "   0:  0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F"},
      {"up_at_the_top_then_down",
       {"Up", "Down"},
       "",
       1,
       "  10: 10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F"},
      // Raw bytes, in both cursor-key forms: a terminal sends either,
      // whichever keypad mode the viewer asked for.
      {"csi_page_down", {}, "\x1b[6~", 25, " 190: 90 91 92 93 94 95 96 97 98 99 9A 9B 9C 9D 9E 9F"},
      {"ss3_up", {}, "\x1bOA", 24, " 180: 80 81 82 83 84 85 86 87 88 89 8A 8B 8C 8D 8E 8F"},
      {"csi_down", {}, "\x1b[B", 25, " 190: 90 91 92 93 94 95 96 97 98 99 9A 9B 9C 9D 9E 9F"},
      {"csi_page_up_then_end",
       {},
       "\x1b[5~\x1b[F",
       38,
       " 260: 60 61 62 63 64 65 66 67 68 69 6A 6B 6C 6D 6E 6F"},
  };
  // 1000 bytes: records 0 to 61, the last page starting at record 38.
  session s({count_file(1000)}, viewer_then_status("count.bin"));

  // 62 records of 16 bytes make 992, so the last 8 of the 1000 bytes fill no record and the
  // expected pages leave them out. The last page is 38 to 61, which is 24 rows.
  for (const paging_step& step : steps) {
    SCOPED_TRACE(step.name);
    if (!step.keys.empty()) s.keys(step.keys);
    if (!step.bytes.empty()) s.bytes(step.bytes);
    screen expected = page_at(step.top, 61);
    // Checks page_at against the row written out by hand, so that a mistake in the helper is not
    // blamed on the viewer. The ASSERT forms end the test at the first failure, since later steps
    // build on this one.
    ASSERT_EQ(expected[0], step.first_row);
    ASSERT_TRUE(s.shows(expected));
  }
}

struct quit_by_paging_case {
  const char* name;
  std::string key;
  // The top record after each press that does not quit; the next one does.
  std::vector<int> tops;
};

void PrintTo(const quit_by_paging_case& c, std::ostream* out) {
  *out << c.name;
}

class QuitByPaging : public ::testing::TestWithParam<quit_by_paging_case> {};

TEST_P(QuitByPaging, PastTheLastPageEndsWithStatusZero) {
  const quit_by_paging_case& c = GetParam();
  // 29 records: the last page starts at record 5.
  session s({count_file(29 * 16)},
            reporting_status("echo before-marker\n" + recpeek_command("count.bin")));
  ASSERT_TRUE(s.shows(page_at(0, 28)));

  for (int top : c.tops) {
    s.keys({c.key});
    ASSERT_TRUE(s.shows(page_at(top, 28))) << "top " << top;
  }
  s.keys({c.key});
  EXPECT_TRUE(s.shows(padded({"before-marker", "rc=0"})));
}

// Space moves one record per press, so five presses reach record 5 and the sixth quits. Enter
// moves a page: 24 is cut back to 5, and the second press quits.
INSTANTIATE_TEST_SUITE_P(Keys, QuitByPaging,
                         ::testing::Values(quit_by_paging_case{"space", "Space", {1, 2, 3, 4, 5}},
                                           quit_by_paging_case{"enter", "Enter", {5}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace recpeek::e2e
