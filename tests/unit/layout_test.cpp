/*
 * Checks how the viewer derives its layout limits from record length, start offset, visible panes
 * and amount of data, and how it pulls a shift or top record that is out of range back to them. A
 * table holds worked layouts, a sweep confirms the same relations over many lengths and offsets,
 * and the last two tests probe consistent(), the predicate the sweep relies on, from both sides:
 * states it must refuse and extremes it must accept. Inputs go into v.vs first; load() or
 * relayout() has to run before the limits are read.
 */
#include <gtest/gtest.h>

#include "viewer_fixture.h"

namespace recpeek {
namespace {

using testing::counting_bytes;
using testing::viewer_fixture;

struct layout_case {
  // Becomes part of the gtest test name, so it must be unique and hold just letters, digits and
  // underscores.
  const char* name;
  int bytes;
  int record_length;
  int start_offset;
  bool chars, hex, decimal;
  // Set before the data is loaded and possibly beyond the limits; the last two expected fields are
  // what is left of them.
  int shift_before, top_before;
  // expected
  int cell_width, cells_per_line, records_per_page, max_shift, last_record, last_top, shift, top;
};

class Relayout : public ::testing::TestWithParam<layout_case> {};

TEST_P(Relayout, ComputesLimitsAndPullsBack) {
  const layout_case& c = GetParam();
  viewer_fixture v;
  v.vs.record_length = static_cast<std::uint16_t>(c.record_length);
  v.vs.start_offset = static_cast<std::uint16_t>(c.start_offset);
  v.vs.show_chars = c.chars;
  v.vs.show_hex = c.hex;
  v.vs.show_decimal = c.decimal;
  v.vs.shift = static_cast<std::uint16_t>(c.shift_before);
  v.vs.top_record = static_cast<std::uint16_t>(c.top_before);
  // The inputs must be in place by now: no relayout() call follows, so load() itself has to bring
  // the limits up to date.
  v.load(counting_bytes(static_cast<std::size_t>(c.bytes)));
  EXPECT_EQ(cell_width(v.vs), c.cell_width);
  EXPECT_EQ(cells_per_line(v.vs), c.cells_per_line);
  EXPECT_EQ(records_per_page(v.vs), c.records_per_page);
  EXPECT_EQ(v.vs.max_shift, c.max_shift);
  EXPECT_EQ(v.vs.last_record, c.last_record);
  EXPECT_EQ(v.vs.last_top, c.last_top);
  EXPECT_EQ(v.vs.shift, c.shift);
  EXPECT_EQ(v.vs.top_record, c.top);
}

// The last record is counted in whole records after the offset, and the last top still fills a
// page. In top_pulled_back_by_offset, (1000 - 5) / 10 gives 99 records, so the last is 98, the
// last top is 98 - 23 = 75, and a top of 90 falls back to 75. Two panes cut the 24 records of a
// page to 12, three to 8.
INSTANTIATE_TEST_SUITE_P(Cases, Relayout,
                         ::testing::Values(
                             // name, bytes, len, off, chars hex dec, shift, top -> width cpl rpp
                             // max_shift last_rec last_top shift top
                             layout_case{"defaults", 64000, 16, 0, false, true, false, 0, 0, 3, 16,
                                         24, 0, 3999, 3976, 0, 0},
                             layout_case{"tail_not_shown", 100, 16, 0, false, true, false, 0, 0, 3,
                                         16, 24, 0, 5, 0, 0, 0},
                             layout_case{"less_than_a_record", 10, 16, 0, false, true, false, 0, 0,
                                         3, 16, 24, 0, 0, 0, 0, 0},
                             layout_case{"empty", 0, 16, 0, false, true, false, 0, 0, 3, 16, 24, 0,
                                         0, 0, 0, 0},
                             layout_case{"hex_len100", 1000, 100, 0, false, true, false, 0, 0, 3,
                                         24, 24, 76, 9, 0, 0, 0},
                             layout_case{"hex_dec_len100", 1000, 100, 0, false, true, true, 0, 0, 4,
                                         18, 12, 82, 9, 0, 0, 0},
                             layout_case{"chars_len100", 1000, 100, 0, true, false, false, 0, 0, 1,
                                         74, 24, 26, 9, 0, 0, 0},
                             layout_case{"shift_pulled_back", 1000, 100, 0, false, true, false, 80,
                                         0, 3, 24, 24, 76, 9, 0, 76, 0},
                             layout_case{"all_panes", 64000, 16, 0, true, true, true, 0, 0, 4, 16,
                                         8, 0, 3999, 3992, 0, 0},
                             layout_case{"chars_and_hex", 64000, 16, 0, true, true, false, 0, 0, 3,
                                         16, 12, 0, 3999, 3988, 0, 0},
                             layout_case{"top_pulled_back_by_offset", 1000, 10, 5, false, true,
                                         false, 0, 90, 3, 10, 24, 0, 98, 75, 0, 75},
                             layout_case{"length_1_full", 64000, 1, 0, false, true, false, 0, 0, 3,
                                         1, 24, 0, 63999, 63976, 0, 0},
                             layout_case{"length_1_offset", 64000, 1, 1000, false, true, false, 0,
                                         0, 3, 1, 24, 0, 62999, 62976, 0, 0},
                             layout_case{"length_beyond_data", 100, 32767, 0, false, true, false, 0,
                                         0, 3, 24, 24, 32743, 0, 0, 0, 0},
                             layout_case{"offset_beyond_one_record", 20, 16, 19, false, true, false,
                                         0, 0, 3, 16, 24, 0, 0, 0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Sweeps every record length and a spread of offsets over the whole buffer:
// the invariants hold and the last record is exactly the last whole one.
TEST(Relayout, InvariantsOverEveryRecordLength) {
  viewer_fixture v;
  v.load(counting_bytes(LOAD_LIMIT));
  for (int length = 1; length <= 300; ++length) {
    for (int offset : {0, 1, 7, 999, 32000, 63998, 63999}) {
      v.vs.record_length = static_cast<std::uint16_t>(length);
      v.vs.start_offset = static_cast<std::uint16_t>(offset);
      // Both start above their limits but within 16 bits, so each round has to pull them back
      // anew.
      v.vs.top_record = 65000;
      v.vs.shift = 65000;
      relayout(v.vs, v.con);
      // Near the end of the data less than one record is left: whole is 0, and the expected last
      // record is 0 instead of -1.
      long whole = (LOAD_LIMIT - offset) / length;
      ASSERT_EQ(v.vs.last_record, whole > 0 ? whole - 1 : 0) << length << " " << offset;
      ASSERT_LE(v.vs.shift, v.vs.max_shift);
      ASSERT_LE(v.vs.top_record, v.vs.last_top);
      ASSERT_LE(v.vs.last_top, v.vs.last_record);
      // Stricter than the bound above: a top that was too large must land on the limit itself, not
      // somewhere below it.
      ASSERT_EQ(v.vs.top_record, v.vs.last_top);
      // With just the hex pane shown a line holds 24 cells, so length 100 can shift by 76 and
      // length 24 not at all.
      ASSERT_EQ(v.vs.max_shift, length > 24 ? length - 24 : 0);
      ASSERT_TRUE(consistent(v.vs)) << length << " " << offset;
    }
  }
}

struct broken_rule {
  const char* name;
  // A plain function pointer is enough because the lambdas in the table capture nothing.
  void (*breaks)(view_state&);
};

// 1000 bytes at length 100: max_shift 76, last_record 9, last_top 0.
TEST(Consistent, FailsOnEachBrokenRule) {
  const broken_rule rules[] = {
      {"no_pane", [](view_state& vs) { vs.show_hex = false; }},
      {"zero_length", [](view_state& vs) { vs.record_length = 0; }},
      {"long_length_not_within_the_data",
       [](view_state& vs) { vs.record_length = MAX_RECORD_LENGTH + 1; }},
      {"offset_at_the_end", [](view_state& vs) { vs.start_offset = 1000; }},
      {"stale_max_shift", [](view_state& vs) { vs.max_shift = 75; }},
      {"stale_last_record", [](view_state& vs) { vs.last_record = 8; }},
      {"stale_last_top", [](view_state& vs) { vs.last_top = 1; }},
      {"shift_past_the_limit", [](view_state& vs) { vs.shift = 77; }},
      {"top_past_the_limit", [](view_state& vs) { vs.top_record = 1; }},
      {"top_two_past_on_quit",
       [](view_state& vs) {
         // Quitting allows a top one past last_top, which is 0 here, so 2 is the first value that
         // must fail.
         vs.quit_requested = true;
         vs.top_record = 2;
       }},
  };
  for (const broken_rule& rule : rules) {
    // A new state for each rule keeps one breakage from hiding the next, and the assertion before
    // the change ties the failure to the rule. Calling relayout() after it would recompute the
    // stale limits.
    viewer_fixture v;
    v.vs.record_length = 100;
    v.load(counting_bytes(1000));
    ASSERT_TRUE(consistent(v.vs));
    rule.breaks(v.vs);
    EXPECT_FALSE(consistent(v.vs)) << rule.name;
  }
}

TEST(Consistent, AllowsWhatTheCommandsReach) {
  viewer_fixture v;
  v.vs.record_length = MAX_RECORD_LENGTH;
  v.load(counting_bytes(LOAD_LIMIT));
  v.vs.record_length = MAX_RECORD_LENGTH + 1;  // as L takes it, below the size of the data
  // The limits still belong to the previous length and would count as stale without this call.
  relayout(v.vs, v.con);
  EXPECT_TRUE(consistent(v.vs));
  v.vs.shift = v.vs.max_shift;
  EXPECT_TRUE(consistent(v.vs));
  // Space past the last page quits one record beyond it.
  v.vs.quit_requested = true;
  v.vs.top_record = static_cast<std::uint16_t>(v.vs.last_top + 1);
  EXPECT_TRUE(consistent(v.vs));
}

}  // namespace
}  // namespace recpeek
