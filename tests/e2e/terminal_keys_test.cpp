#include <gtest/gtest.h>

#include <signal.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/e2e/fixture_data.h"
#include "tests/e2e/hostile_support.h"
#include "tests/e2e/session.h"
#include "tests/e2e/shell_script.h"

namespace recpeek::e2e {
namespace {

// 64000 counting bytes at 100 a record: 640 records, 24 cells of each on a
// row, so the first label tells the top record and the first cell the
// shift. With the decimal pane on as well, 12 records of 18 cells a page.
constexpr int RECORD_LENGTH = 100;
constexpr int LAST_TOP = 640 - 24;

struct view {
  int top = 0;
  int shift = 0;
  bool decimal = false;
  bool operator==(const view&) const = default;
};

std::string label_of(int record) {
  char label[16];
  std::snprintf(label, sizeof label, "%4X: ", static_cast<unsigned>(record * RECORD_LENGTH));
  return label;
}

// Cells four wide, as both panes have them once the decimal one is on.
std::string wide_row(const std::string& label, const std::vector<int>& values, bool decimal) {
  std::string row = label;
  for (int value : values) {
    char cell[8];
    std::snprintf(cell, sizeof cell, decimal ? "%3d " : " %2X ", value);
    row += cell;
  }
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

screen page(const view& v) {
  std::vector<std::string> rows;
  for (int record = v.top; rows.size() < 24; ++record) {
    int first = record * RECORD_LENGTH + v.shift;
    if (!v.decimal) {
      rows.push_back(hex_row(label_of(record), counting_values(first, 24)));
    } else {
      rows.push_back(wide_row(label_of(record), counting_values(first, 18), false));
      rows.push_back(wide_row("      ", counting_values(first, 18), true));
    }
  }
  return viewer_screen(rows, status_line("count.bin", RECORD_LENGTH, 0));
}

view down_from(view v) {
  if (v.top < LAST_TOP) ++v.top;
  return v;
}

struct key_case {
  const char* name;
  std::string bytes;                 // what the terminal sends
  std::vector<std::string> prelude;  // tmux key names that set up `before`
  view before;
  view after;
};

void PrintTo(const key_case& c, std::ostream* out) {
  *out << c.name;
}

const view START{};
const view ONE_DOWN{1, 0, false};
const view ONE_PAGE{24, 0, false};

// Each key's effect from a view where it has one.
const key_case KNOWN_KEYS[] = {
    {"up_csi", "\x1b[A", {"Down", "Down"}, {2, 0, false}, ONE_DOWN},
    {"up_ss3", "\x1bOA", {"Down", "Down"}, {2, 0, false}, ONE_DOWN},
    {"down_csi", "\x1b[B", {}, START, ONE_DOWN},
    {"down_ss3", "\x1bOB", {}, START, ONE_DOWN},
    {"right_csi", "\x1b[C", {}, START, {0, 1, false}},
    {"right_ss3", "\x1bOC", {}, START, {0, 1, false}},
    {"left_csi", "\x1b[D", {"Right", "Right"}, {0, 2, false}, {0, 1, false}},
    {"left_ss3", "\x1bOD", {"Right", "Right"}, {0, 2, false}, {0, 1, false}},
    {"home_csi", "\x1b[H", {"NPage"}, ONE_PAGE, START},
    {"home_ss3", "\x1bOH", {"NPage"}, ONE_PAGE, START},
    {"home_1_tilde", "\x1b[1~", {"NPage"}, ONE_PAGE, START},
    {"home_7_tilde", "\x1b[7~", {"NPage"}, ONE_PAGE, START},
    {"end_csi", "\x1b[F", {}, START, {LAST_TOP, 0, false}},
    {"end_ss3", "\x1bOF", {}, START, {LAST_TOP, 0, false}},
    {"end_4_tilde", "\x1b[4~", {}, START, {LAST_TOP, 0, false}},
    {"end_8_tilde", "\x1b[8~", {}, START, {LAST_TOP, 0, false}},
    {"page_up", "\x1b[5~", {"NPage", "NPage"}, {48, 0, false}, ONE_PAGE},
    {"page_down", "\x1b[6~", {}, START, ONE_PAGE},
    {"enter_cr", "\r", {}, START, ONE_PAGE},
    {"enter_lf", "\n", {}, START, ONE_PAGE},
    {"enter_keypad", "\x1bOM", {}, START, ONE_PAGE},
    // Shift changes nothing, however the terminal marks it.
    {"shift_down", "\x1b[1;2B", {}, START, ONE_DOWN},
    {"shift_down_ss3", "\x1bO2B", {}, START, ONE_DOWN},
    {"shift_up", "\x1b[1;2A", {"Down"}, ONE_DOWN, START},
    {"shift_right", "\x1b[1;2C", {}, START, {0, 1, false}},
    {"shift_page_down", "\x1b[6;2~", {}, START, ONE_PAGE},
    {"rxvt_shift_down", "\x1b[b", {}, START, ONE_DOWN},
    {"rxvt_shift_page_down", "\x1b[6$", {}, START, ONE_PAGE},
};

// Keys the viewer has no use for: nothing moves and it goes on running.
// Each starts where the plain key it could be mistaken for would move.
// Sequences that hold a q, or would be a pane key if the ESC were lost,
// show a leak at once.
const key_case IGNORED_KEYS[] = {
    {"ctrl_down", "\x1b[1;5B", {}, START, START},
    {"ctrl_right", "\x1b[1;5C", {}, START, START},
    {"ctrl_page_down", "\x1b[6;5~", {}, START, START},
    {"rxvt_ctrl_down", "\x1bOb", {}, START, START},
    {"alt_down", "\x1b[1;3B", {}, START, START},
    {"alt_up", "\x1b[1;3A", {"Down"}, ONE_DOWN, ONE_DOWN},
    {"rxvt_alt_down", "\x1b\x1b[B", {}, START, START},
    {"f1_ss3", "\x1bOP", {}, START, START},
    {"f1_tilde", "\x1b[11~", {}, START, START},
    {"f1_linux", "\x1b[[A", {}, START, START},
    {"f5", "\x1b[15~", {}, START, START},
    {"f12", "\x1b[24~", {}, START, START},
    {"insert", "\x1b[2~", {}, START, START},
    {"delete", "\x1b[3~", {}, START, START},
    {"alt_h_with_two_panes", "\x1bh", {"d"}, {0, 0, true}, {0, 0, true}},
    {"alt_q", "\x1bq", {}, START, START},
    {"alt_shift_l", "\x1bL", {}, START, START},
    {"alt_l", "\x1bl", {}, START, START},
    {"alt_a",
     "\x1b"
     "a",
     {},
     START,
     START},
    {"alt_n", "\x1bn", {}, START, START},
    {"ctrl_a", "\x01", {}, START, START},
    {"tab", "\t", {}, START, START},
    {"backspace", "\x7f", {}, START, START},
    {"bracketed_paste_start", "\x1b[200~", {}, START, START},
    {"focus_in", "\x1b[I", {}, START, START},
    {"keypad_8", "\x1bOx", {}, START, START},
    {"x10_mouse_of_q_bytes", "\x1b[Mqqq", {}, START, START},
    {"sgr_mouse", "\x1b[<0;113;13M", {}, START, START},
    {"title_report_of_q",
     "\x1b]l"
     "qqq\x1b\\",
     {},
     START,
     START},
    {"device_attributes_reply", "\x1b[?1;2c", {}, START, START},
    {"two_escapes", "\x1b\x1b", {}, START, START},
};

const std::string TERMS[] = {"xterm-256color", "screen", "tmux-256color", "rxvt-unicode", "linux"};

std::string term_name(const std::string& term) {
  std::string name = term;
  for (char& ch : name)
    if (ch == '-') ch = '_';
  return name;
}

// The viewer on the counting file, its pid in viewer.pid, and after it a
// line of its own for the exit status: terminals without an alternate
// screen leave the viewer's last frame in place.
std::string viewer_script() {
  return recording_pid("viewer.pid", recpeek_command("-100 count.bin")) +
         "\nstatus=$?\necho\necho \"rc=$status\"\nexec sleep 3600";
}

class TerminalKey : public ::testing::TestWithParam<std::tuple<std::string, key_case>> {};

// The key's effect and nothing else: a Down sent after it must be taken
// as exactly one Down.
TEST_P(TerminalKey, HasExactlyItsEffect) {
  const auto& [term, c] = GetParam();
  session s({count_file(64000)}, viewer_script(), term);
  pid_t viewer = wait_for_pid_file(s.dir(), "viewer.pid");

  ASSERT_TRUE(s.shows(page(START)));
  for (const std::string& key : c.prelude) s.keys({key});
  ASSERT_TRUE(s.shows(page(c.before))) << "after the prelude";

  std::optional<long> reads = read_calls(viewer);
  ASSERT_TRUE(reads.has_value());
  s.bytes(c.bytes);
  ASSERT_TRUE(s.shows(page(c.after))) << "after the key";
  // An ESC that may begin a longer key waits for it; the Down must come
  // after that wait, or the two make one Alt+Down.
  ASSERT_TRUE(wait_until_idle(viewer, *reads));

  s.keys({"Down"});
  EXPECT_TRUE(s.shows(page(down_from(c.after)))) << "after a Down";
  EXPECT_FALSE(process_gone(viewer));
}

std::string case_name(const ::testing::TestParamInfo<std::tuple<std::string, key_case>>& info) {
  return term_name(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Known, TerminalKey,
                         ::testing::Combine(::testing::ValuesIn(TERMS),
                                            ::testing::ValuesIn(KNOWN_KEYS)),
                         case_name);
INSTANTIATE_TEST_SUITE_P(Ignored, TerminalKey,
                         ::testing::Combine(::testing::ValuesIn(TERMS),
                                            ::testing::ValuesIn(IGNORED_KEYS)),
                         case_name);

class BareEscape : public ::testing::TestWithParam<std::string> {};

TEST_P(BareEscape, QuitsWithStatusZero) {
  session s({count_file(64000)}, viewer_script(), GetParam());
  pid_t viewer = wait_for_pid_file(s.dir(), "viewer.pid");
  ASSERT_TRUE(s.shows(page(START)));

  s.bytes("\x1b");
  screen shown = s.pane().wait_for([](const screen& rows) {
    for (const std::string& row : rows)
      if (row == "rc=0") return true;
    return false;
  });
  EXPECT_NE(as_text(shown).find("|rc=0\n"), std::string::npos) << as_text(shown);
  EXPECT_TRUE(process_gone(viewer));
}

INSTANTIATE_TEST_SUITE_P(Terms, BareEscape, ::testing::ValuesIn(TERMS),
                         [](const auto& info) { return term_name(info.param); });

}  // namespace
}  // namespace recpeek::e2e
