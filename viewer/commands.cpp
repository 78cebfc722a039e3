/*
 * Turns key codes into changes of the view state. `dispatch_key` looks the key up in a table and
 * runs its command, which checks its limit, changes the state and redraws. Commands that only move
 * within the grid draw the page alone, relying on the limits `relayout` stored earlier; those that
 * change the record length, the offset or the panes go through `regrid` to work the limits out
 * anew.
 */
#include "viewer/commands.h"

#include <cassert>
#include <utility>

namespace recpeek {

namespace {

// The layout comes first because it pulls the top record and the shift back into range, and the
// page is drawn from both.
void regrid(view_state& vs, console& con) {
  relayout(vs, con);
  draw_page(vs, con);
}

// The last pane on stays on: an empty screen would show nothing to switch.
void toggle_pane(view_state& vs, console& con, bool& flag) {
  // With one pane on and this flag set, this is that pane. Turning it off would also make
  // `records_per_page` divide by zero.
  if (flag && pane_count(vs) == 1) return;
  flag = !flag;
  regrid(vs, con);
}

using command = void (*)(view_state&, console&);

// The case of a letter matters only for l and o, where it picks the direction; the other letters
// are listed in both cases.
constexpr std::pair<key_code, command> KEY_TABLE[] = {
    {KEY_UP, line_up},         {KEY_DOWN, line_down},    {KEY_PGUP, page_up},
    {KEY_PGDN, page_down},     {KEY_HOME, go_first},     {KEY_END, go_last},
    {KEY_LEFT, shift_left},    {KEY_RIGHT, shift_right}, {KEY_SPACE, step_or_quit},
    {KEY_ENTER, page_or_quit}, {'l', shorten_record},    {'L', lengthen_record},
    {'o', retreat_offset},     {'O', advance_offset},    {'a', toggle_chars},
    {'A', toggle_chars},       {'h', toggle_hex},        {'H', toggle_hex},
    {'d', toggle_decimal},     {'D', toggle_decimal},    {'n', toggle_labels},
    {'N', toggle_labels},
};

}  // namespace

void dispatch_key(view_state& vs, console& con, key_code key) {
  for (const auto& [bound, run] : KEY_TABLE) {
    if (bound == key) {
      run(vs, con);
      break;
    }
  }
  // Checked after unbound keys too; a build with NDEBUG leaves it out.
  assert(consistent(vs));
}

void line_up(view_state& vs, console& con) {
  // The counter is unsigned: going below 0 would wrap to 65535.
  if (vs.top_record == 0) return;
  --vs.top_record;
  draw_page(vs, con);
}

void line_down(view_state& vs, console& con) {
  if (vs.top_record == vs.last_top) return;
  ++vs.top_record;
  draw_page(vs, con);
}

void page_up(view_state& vs, console& con) {
  // Worked out as int so that a negative result can be seen: from record 5 with 24 per page it is
  // -19, which becomes 0.
  int top = vs.top_record - records_per_page(vs);
  vs.top_record = static_cast<std::uint16_t>(top < 0 ? 0 : top);
  draw_page(vs, con);
}

void page_down(view_state& vs, console& con) {
  int top = vs.top_record + records_per_page(vs);
  vs.top_record = static_cast<std::uint16_t>(top > vs.last_top ? vs.last_top : top);
  draw_page(vs, con);
}

void go_first(view_state& vs, console& con) {
  if (vs.top_record == 0) return;
  vs.top_record = 0;
  draw_page(vs, con);
}

void go_last(view_state& vs, console& con) {
  if (vs.top_record == vs.last_top) return;
  vs.top_record = vs.last_top;
  draw_page(vs, con);
}

void shift_left(view_state& vs, console& con) {
  if (vs.shift == 0) return;
  --vs.shift;
  draw_page(vs, con);
}

void shift_right(view_state& vs, console& con) {
  if (vs.shift == vs.max_shift) return;
  ++vs.shift;
  draw_page(vs, con);
}

void step_or_quit(view_state& vs, console& con) {
  // Not clamped: on the last page the top ends at last_top + 1, which `consistent` accepts only
  // while the quit flag is set.
  ++vs.top_record;
  if (vs.top_record > vs.last_top) vs.quit_requested = true;
  draw_page(vs, con);
}

void page_or_quit(view_state& vs, console& con) {
  // Tested before the move, so the Enter that reaches the last page does not quit. With last_top
  // 100 and 24 per page, Enter at 90 goes to 100 and the next one quits.
  if (vs.top_record >= vs.last_top) vs.quit_requested = true;
  int top = vs.top_record + records_per_page(vs);
  vs.top_record = static_cast<std::uint16_t>(top >= vs.last_top ? vs.last_top : top);
  draw_page(vs, con);
}

void shorten_record(view_state& vs, console& con) {
  // `relayout` divides by the length, so it must not reach 0.
  if (vs.record_length == 1) return;
  --vs.record_length;
  regrid(vs, con);
}

void lengthen_record(view_state& vs, console& con) {
  // Stops one short of the data: 100 bytes allow a length of up to 99.
  if (vs.record_length + 1 >= vs.bytes_loaded) return;
  ++vs.record_length;
  regrid(vs, con);
}

void retreat_offset(view_state& vs, console& con) {
  if (vs.start_offset == 0) return;
  --vs.start_offset;
  regrid(vs, con);
}

void advance_offset(view_state& vs, console& con) {
  // Keeps the offset on a loaded byte; with no data it stays 0.
  if (vs.start_offset + 1 >= vs.bytes_loaded) return;
  ++vs.start_offset;
  regrid(vs, con);
}

void toggle_chars(view_state& vs, console& con) {
  toggle_pane(vs, con, vs.show_chars);
}
void toggle_hex(view_state& vs, console& con) {
  toggle_pane(vs, con, vs.show_hex);
}
void toggle_decimal(view_state& vs, console& con) {
  toggle_pane(vs, con, vs.show_decimal);
}

void toggle_labels(view_state& vs, console& con) {
  // No limit depends on the labels, so the layout stays as it is.
  vs.number_labels = !vs.number_labels;
  draw_page(vs, con);
}

}  // namespace recpeek
