/*
 * Presses keys on a loaded viewer through dispatch_key and checks both the resulting view state
 * and which screen rows were drawn again. A table covers single keys: each case sets up a state,
 * marks sample rows as unwritten, sends the key and compares every listed field. Separate tests
 * follow key sequences whose effects build on each other. The last test sends long random
 * sequences and recomputes the expected hex cells from the state, so drawing and navigation are
 * checked against the same arithmetic.
 */
#include "viewer/commands.h"

#include <gtest/gtest.h>

#include <random>

#include "viewer_fixture.h"

namespace recpeek {
namespace {

using testing::counting_bytes;
using testing::viewer_fixture;

// The state before the key. The defaults are the hex pane alone at length 16, so a case names only
// what differs from that. The test body narrows the numbers to the 16-bit fields of the view.
struct settings {
  int record_length = 16;
  int start_offset = 0;
  int top_record = 0;
  int shift = 0;
  bool chars = false, hex = true, decimal = false, labels = false;
};

// The state after the key. It has no defaults, unlike the settings, so a braced outcome should
// spell out each field in this order: a left-out one silently becomes zero or false.
struct outcome {
  int record_length, start_offset, top_record, shift;
  bool chars, hex, decimal, labels, quit;
};

// What the key must redraw. PAGE also demands that the status row stays untouched, so a needless
// status redraw fails the case.
enum redraw { NOTHING, PAGE, PAGE_AND_STATUS };

// The name becomes part of the GoogleTest test name, so it must be unique in the table and hold
// only letters, digits and underscores.
struct command_case {
  const char* name;
  int bytes;
  settings before;
  key_code key;
  outcome after;
  redraw drawn;
};

// 1000 bytes at length 16: last_record 61, last_top 38 (24 per page).
constexpr int BIG = 1000;
// 200 bytes at length 16: last_record 11, last_top 0.
constexpr int ONE_PAGE = 200;
// 29 * 16 bytes: last_record 28, last_top 5.
constexpr int SIX_TOPS = 29 * 16;

// Builds a state with the hex pane alone and offset 0; other panes go through panes().
settings at(int top, int shift = 0, int length = 16) {
  settings s;
  s.top_record = top;
  s.shift = shift;
  s.record_length = length;
  return s;
}

// The counterpart of at(): offset 0, hex pane alone, hex labels. Given the same numbers as at(),
// it states that the key changed nothing.
outcome moved(int top, int shift = 0, int length = 16, bool quit = false) {
  return {length, 0, top, shift, false, true, false, false, quit};
}

class Command : public ::testing::TestWithParam<command_case> {};

// Length, offset and panes are set before load, because the limits for scrolling follow from them
// and the data size. Top record and shift are placed afterwards, inside those limits.
TEST_P(Command, ChangesStateAndRedrawsAsBound) {
  const command_case& c = GetParam();
  viewer_fixture v;
  v.vs.record_length = static_cast<std::uint16_t>(c.before.record_length);
  v.vs.start_offset = static_cast<std::uint16_t>(c.before.start_offset);
  v.vs.show_chars = c.before.chars;
  v.vs.show_hex = c.before.hex;
  v.vs.show_decimal = c.before.decimal;
  v.vs.number_labels = c.before.labels;
  v.load(counting_bytes(static_cast<std::size_t>(c.bytes)));
  v.vs.top_record = static_cast<std::uint16_t>(c.before.top_record);
  v.vs.shift = static_cast<std::uint16_t>(c.before.shift);
  // The first and last page rows stand for the whole page. They are marked after load, since load
  // itself draws, and only what the key writes may count.
  for (int row : {0, 23, STATUS_ROW}) v.mark_unwritten(row);

  dispatch_key(v.vs, v.con, c.key);

  EXPECT_EQ(v.vs.record_length, c.after.record_length);
  EXPECT_EQ(v.vs.start_offset, c.after.start_offset);
  EXPECT_EQ(v.vs.top_record, c.after.top_record);
  EXPECT_EQ(v.vs.shift, c.after.shift);
  EXPECT_EQ(v.vs.show_chars, c.after.chars);
  EXPECT_EQ(v.vs.show_hex, c.after.hex);
  EXPECT_EQ(v.vs.show_decimal, c.after.decimal);
  EXPECT_EQ(v.vs.number_labels, c.after.labels);
  EXPECT_EQ(v.vs.quit_requested, c.after.quit);
  EXPECT_TRUE(consistent(v.vs));
  // These two are not opposites: if only one of the two rows was written, both are false and each
  // of the three expectations below fails.
  bool page = v.written(0) && v.written(23);
  bool untouched = !v.written(0) && !v.written(23);
  bool status = v.written(STATUS_ROW);
  switch (c.drawn) {
    case NOTHING:
      EXPECT_TRUE(untouched);
      EXPECT_FALSE(status);
      break;
    case PAGE:
      EXPECT_TRUE(page);
      EXPECT_FALSE(status);
      break;
    case PAGE_AND_STATUS:
      EXPECT_TRUE(page);
      EXPECT_TRUE(status);
      break;
  }
}

// For cases that end with another choice of panes; length stays 16, and offset and shift stay 0.
outcome with_panes(int top, bool chars, bool hex, bool decimal) {
  return {16, 0, top, 0, chars, hex, decimal, false, false};
}

// Several panes make a record take several rows, which moves the last top. With chars and hex, 12
// records fit a page, so 1000 bytes at length 16 allow top 50. Removing chars makes room for 24
// and pulls the top back to 38.
settings panes(int top, bool chars, bool hex, bool decimal) {
  settings s = at(top);
  s.chars = chars;
  s.hex = hex;
  s.decimal = decimal;
  return s;
}

// Up, down, home and end draw nothing when the top stays put, but page keys redraw even then.
// Space on the last page steps one past the last top and quits, 38 to 39, while enter quits
// without moving. At length 100 a row holds 24 hex cells, so the shift ends at 100 - 24 = 76. L
// needs the new length to stay below the byte count: 17 bytes refuse 17. Length 17 leaves 58 whole
// records and last top 34, so 38 is pulled back; length 15 gives last top 42, so 38 stays.
INSTANTIATE_TEST_SUITE_P(
    Table, Command,
    ::testing::Values(
        command_case{"up", BIG, at(5), KEY_UP, moved(4), PAGE},
        command_case{"up_at_top", BIG, at(0), KEY_UP, moved(0), NOTHING},
        command_case{"down", BIG, at(5), KEY_DOWN, moved(6), PAGE},
        command_case{"down_at_last_top", BIG, at(38), KEY_DOWN, moved(38), NOTHING},
        command_case{"pgup", BIG, at(30), KEY_PGUP, moved(6), PAGE},
        command_case{"pgup_clamps", BIG, at(5), KEY_PGUP, moved(0), PAGE},
        command_case{"pgup_on_first_page_redraws", BIG, at(0), KEY_PGUP, moved(0), PAGE},
        command_case{"pgdn", BIG, at(0), KEY_PGDN, moved(24), PAGE},
        command_case{"pgdn_clamps", BIG, at(24), KEY_PGDN, moved(38), PAGE},
        command_case{"pgdn_on_last_page_redraws", BIG, at(38), KEY_PGDN, moved(38), PAGE},
        command_case{"home", BIG, at(7), KEY_HOME, moved(0), PAGE},
        command_case{"home_at_top", BIG, at(0), KEY_HOME, moved(0), NOTHING},
        command_case{"end", BIG, at(7), KEY_END, moved(38), PAGE},
        command_case{"end_at_last_top", BIG, at(38), KEY_END, moved(38), NOTHING},
        command_case{"right", BIG, at(0, 0, 100), KEY_RIGHT, moved(0, 1, 100), PAGE},
        command_case{"right_at_max_shift", BIG, at(0, 76, 100), KEY_RIGHT, moved(0, 76, 100),
                     NOTHING},
        command_case{"right_short_records", BIG, at(0), KEY_RIGHT, moved(0), NOTHING},
        command_case{"left", BIG, at(0, 3, 100), KEY_LEFT, moved(0, 2, 100), PAGE},
        command_case{"left_at_zero", BIG, at(0, 0, 100), KEY_LEFT, moved(0, 0, 100), NOTHING},
        command_case{"space_moves", BIG, at(3), KEY_SPACE, moved(4), PAGE},
        command_case{"space_on_last_page_steps_then_quits", BIG, at(38), KEY_SPACE,
                     moved(39, 0, 16, true), PAGE},
        command_case{"space_one_page_quits", ONE_PAGE, at(0), KEY_SPACE, moved(1, 0, 16, true),
                     PAGE},
        command_case{"enter_moves", BIG, at(0), KEY_ENTER, moved(24), PAGE},
        command_case{"enter_lands_on_last_page", SIX_TOPS, at(0), KEY_ENTER, moved(5), PAGE},
        command_case{"enter_on_last_page_quits", SIX_TOPS, at(5), KEY_ENTER, moved(5, 0, 16, true),
                     PAGE},
        command_case{"enter_one_page_quits", ONE_PAGE, at(0), KEY_ENTER, moved(0, 0, 16, true),
                     PAGE},
        command_case{"L", BIG, at(0), 'L', moved(0, 0, 17), PAGE_AND_STATUS},
        command_case{"L_refused_at_one_byte", 1, at(0), 'L', moved(0), NOTHING},
        command_case{"L_refused_at_zero_bytes", 0, at(0), 'L', moved(0), NOTHING},
        command_case{"L_refused_below_bytes", 17, at(0), 'L', moved(0), NOTHING},
        command_case{"L_refused_when_longer", 10, at(0, 0, 500), 'L', moved(0, 0, 500), NOTHING},
        command_case{"l", BIG, at(0), 'l', moved(0, 0, 15), PAGE_AND_STATUS},
        command_case{"l_at_one", BIG, at(0, 0, 1), 'l', moved(0, 0, 1), NOTHING},
        command_case{"l_from_command_line_length", 10, at(0, 0, 500), 'l', moved(0, 0, 499),
                     PAGE_AND_STATUS},
        command_case{"l_pulls_top_back", BIG, at(38, 0, 16), 'l', moved(38, 0, 15),
                     PAGE_AND_STATUS},
        command_case{"L_pulls_top_back", BIG, at(38, 0, 16), 'L', moved(34, 0, 17),
                     PAGE_AND_STATUS},
        command_case{
            "O", BIG, at(0), 'O', {16, 1, 0, 0, false, true, false, false, false}, PAGE_AND_STATUS},
        command_case{"O_refused_at_one_byte", 1, at(0), 'O', moved(0), NOTHING},
        command_case{"O_refused_at_zero_bytes", 0, at(0), 'O', moved(0), NOTHING},
        command_case{"o_at_zero", BIG, at(0), 'o', moved(0), NOTHING},
        command_case{"n", BIG, at(9), 'n', {16, 0, 9, 0, false, true, false, true, false}, PAGE},
        command_case{"N", BIG, at(9), 'N', {16, 0, 9, 0, false, true, false, true, false}, PAGE},
        command_case{"h_last_pane_refused", BIG, at(0), 'h', moved(0), NOTHING},
        command_case{"a_adds_chars", BIG, at(38), 'a', with_panes(38, true, true, false),
                     PAGE_AND_STATUS},
        command_case{"a_removes_chars_and_pulls_top_back", BIG, panes(50, true, true, false), 'a',
                     with_panes(38, false, true, false), PAGE_AND_STATUS},
        command_case{"A_adds_chars", BIG, at(0), 'A', with_panes(0, true, true, false),
                     PAGE_AND_STATUS},
        command_case{"d_adds_decimal", BIG, at(0), 'D', with_panes(0, false, true, true),
                     PAGE_AND_STATUS},
        command_case{"h_leaves_chars_alone", BIG, panes(0, true, true, false), 'H',
                     with_panes(0, true, false, false), PAGE_AND_STATUS},
        command_case{"d_last_pane_refused", BIG, panes(0, false, false, true), 'd',
                     with_panes(0, false, false, true), NOTHING},
        command_case{"a_last_pane_refused", BIG, panes(0, true, false, false), 'a',
                     with_panes(0, true, false, false), NOTHING},
        command_case{"unbound_330", BIG, at(5), 330, moved(5), NOTHING},
        command_case{"unbound_332", BIG, at(5), 332, moved(5), NOTHING},
        command_case{"unbound_334", BIG, at(5), 334, moved(5), NOTHING},
        command_case{"unbound_alt_h", BIG, at(5), 291, moved(5), NOTHING},
        command_case{"unbound_f1", BIG, at(5), 315, moved(5), NOTHING},
        command_case{"unbound_ctrl_a", BIG, at(5), 1, moved(5), NOTHING},
        command_case{"unbound_x", BIG, at(5), 'x', moved(5), NOTHING},
        command_case{"quit_keys_are_not_commands", BIG, at(5), 'q', moved(5), NOTHING}),
    [](const auto& info) { return std::string(info.param.name); });

// Starts from offset 3 so that o has room to go down, then drives O far beyond the end of the
// data.
TEST(Command, RetreatOffsetAndPullBack) {
  viewer_fixture v;
  v.vs.start_offset = 3;
  v.load(counting_bytes(BIG));
  dispatch_key(v.vs, v.con, 'o');
  EXPECT_EQ(v.vs.start_offset, 2);
  // From offset 2, 997 presses reach 999; the rest must be refused. One byte then remains, and it
  // still counts as record 0.
  for (int i = 0; i < 5000; ++i) dispatch_key(v.vs, v.con, 'O');
  EXPECT_EQ(v.vs.start_offset, BIG - 1) << "the offset stays inside the data";
  EXPECT_EQ(v.vs.last_record, 0);
}

// The status must be drawn after the state has changed, or it would show the old length or offset.
// The page label restarts at 0 although the first byte shown is the one at offset 1.
TEST(Command, ChangingTheGridRedrawsTheStatusWithTheNewFigures) {
  viewer_fixture v;
  v.vs.input_name = "f";
  v.load(counting_bytes(BIG));
  dispatch_key(v.vs, v.con, 'L');
  dispatch_key(v.vs, v.con, 'O');
  EXPECT_EQ(v.text(24).substr(0, 24), "f length: 17, offset: 1 ");
  EXPECT_EQ(v.text(0).substr(0, 9), "   0:  1 ");
}

// After one page down the top record is 24, labelled 180 in hex (24 * 16 = 384) or 24 as a number.
// Both labels take six columns, so the text behind them must match exactly.
TEST(Command, LabelToggleKeepsThePage) {
  viewer_fixture v;
  v.load(counting_bytes(BIG));
  dispatch_key(v.vs, v.con, KEY_PGDN);
  std::string hex_labels = v.text(0);
  dispatch_key(v.vs, v.con, 'n');
  EXPECT_EQ(v.text(0).substr(0, 6), "  24: ");
  EXPECT_EQ(v.text(0).substr(6), hex_labels.substr(6));
  dispatch_key(v.vs, v.con, 'n');
  EXPECT_EQ(v.text(0), hex_labels);
}

// Long random key sequences over inputs of every interesting size; after
// every key the layout's invariants hold, and every shown byte comes from
// inside the loaded data.
TEST(CommandProperty, InvariantsHoldAfterEveryKey) {
  const key_code keys[] = {KEY_UP,    KEY_DOWN,  KEY_PGUP,  KEY_PGDN, KEY_HOME, KEY_END, KEY_LEFT,
                           KEY_RIGHT, KEY_SPACE, KEY_ENTER, 'l',      'L',      'o',     'O',
                           'a',       'h',       'd',       'n',      'x',      330};
  // No data, one byte, less than one default record, several pages, and the most the viewer loads.
  for (int size : {0, 1, 10, 1000, LOAD_LIMIT}) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
      viewer_fixture v;
      // The engine is seeded from the run and the size, and its output is reduced with a plain
      // remainder, so a failing sequence repeats exactly on the next run.
      std::mt19937 random(seed * 7919 + static_cast<unsigned>(size));
      v.vs.record_length = static_cast<std::uint16_t>(1 + random() % 120);
      v.load(counting_bytes(static_cast<std::size_t>(size)));
      for (int step = 0; step < 3000; ++step) {
        key_code key = keys[random() % std::size(keys)];
        // Runs of the same grid key reach the far ends of the ranges.
        int repeat = (key == 'L' || key == 'O' || key == 'l') ? int(random() % 40) : 1;
        // Stops as soon as a key asks to quit, since the block below must handle that state before
        // another key is sent. A repeat of 0 sends nothing, and the checks still run.
        for (int r = 0; r < repeat && !v.vs.quit_requested; ++r) dispatch_key(v.vs, v.con, key);
        const view_state& s = v.vs;
        ASSERT_TRUE(consistent(s)) << "size " << size << " step " << step;
        ASSERT_GE(pane_count(s), 1);
        ASSERT_LE(s.shift, s.max_shift);
        ASSERT_LE(s.last_top, s.last_record);
        ASSERT_GE(s.record_length, 1);
        // Quitting with space may leave the top one past the last top, which the stricter check
        // below would reject. The request is cleared, the top put back and the page drawn by hand,
        // so the sequence can go on from a valid screen.
        if (s.quit_requested) {
          ASSERT_LE(s.top_record, s.last_top + 1);
          v.vs.quit_requested = false;
          v.vs.top_record = s.last_top;
          draw_page(v.vs, v.con);
          continue;
        }
        ASSERT_LE(s.top_record, s.last_top) << "size " << size << " step " << step;
        // Empty data has no valid offset, so the bound applies only when there are bytes.
        ASSERT_TRUE(size == 0 || s.start_offset < size);
        // The 0xEE filler marks memory that was never loaded: it must not
        // appear in a hex row unless the data holds EE there.
        if (s.show_hex && !s.show_chars && !s.show_decimal) {
          // With the hex pane alone a record takes one row and a cell three columns, so a row and
          // cell index lead straight to a byte.
          for (int row = 0; row < 24; ++row) {
            std::string text = v.text(row);
            long record = s.top_record + row;
            if (record > s.last_record) continue;
            // Position of the first byte in the row: offset 3, record 2, length 16 and shift 1
            // give 3 + 32 + 1 = 36.
            long first = s.start_offset + record * s.record_length + s.shift;
            std::size_t label = text.find(": ") + 2;  // 7 columns for five digits
            for (int i = 0; i < cells_per_line(s); ++i) {
              std::size_t at = label + std::size_t(3 * i);
              // The row text comes without its trailing blanks, so a cell beyond its end is read
              // as blank instead of out of range.
              std::string cell = text.size() >= at + 2 ? text.substr(at, 2) : "  ";
              if (first + i >= size) {
                ASSERT_EQ(cell, "  ");
              } else {
                char hex[4];
                // The test data counts upward and wraps at 256, so a byte's value follows from its
                // position: position 300 holds 44, shown as 2C.
                std::snprintf(hex, sizeof hex, "%2X", unsigned((first + i) % 256));
                ASSERT_EQ(cell, hex) << "size " << size << " row " << row << " cell " << i;
              }
            }
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace recpeek
