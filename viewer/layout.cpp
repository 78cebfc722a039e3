/*
 * Derives the scrolling limits from the data size, the record grid and the panes. `relayout`
 * stores them and clamps the position to them; `consistent` works them out again with the same
 * helpers and compares.
 */
#include "viewer/view_state.h"

namespace recpeek {

namespace {

std::uint16_t at_least_zero(int value) {
  return static_cast<std::uint16_t>(value < 0 ? 0 : value);
}

// Hex alone fits 74 / 3 = 24 cells, so a 32-byte record shifts by up to 8.
std::uint16_t largest_shift(const view_state& vs) {
  return at_least_zero(vs.record_length - CELL_SPACE / cell_width(vs));
}

// Only whole records count; record 0 is shown even when none is whole.
std::uint16_t last_whole_record(const view_state& vs) {
  // 100 bytes from offset 4 in records of 16 give 96 / 16 - 1 = 5.
  return at_least_zero((vs.bytes_loaded - vs.start_offset) / vs.record_length - 1);
}

std::uint16_t last_top_record(const view_state& vs) {
  return at_least_zero(vs.last_record - records_per_page(vs) + 1);
}

}  // namespace

void relayout(view_state& vs, console& con) {
  vs.max_shift = largest_shift(vs);
  if (vs.shift > vs.max_shift) vs.shift = vs.max_shift;
  vs.last_record = last_whole_record(vs);
  // Needs the last_record just stored.
  vs.last_top = last_top_record(vs);
  if (vs.top_record > vs.last_top) vs.top_record = vs.last_top;
  draw_status(vs, con);
}

bool consistent(const view_state& vs) {
  // Comes first, as the helpers below divide by the pane count and the record length.
  if (pane_count(vs) < 1 || vs.record_length < 1 || vs.bytes_loaded > LOAD_LIMIT) return false;
  // L may take the length past MAX_RECORD_LENGTH, but never past the data.
  if (vs.record_length > MAX_RECORD_LENGTH && vs.record_length >= vs.bytes_loaded) return false;
  if (vs.bytes_loaded > 0 ? vs.start_offset >= vs.bytes_loaded : vs.start_offset != 0) return false;
  if (vs.max_shift != largest_shift(vs) || vs.last_record != last_whole_record(vs) ||
      vs.last_top != last_top_record(vs))
    return false;
  if (vs.shift > vs.max_shift) return false;
  return vs.top_record <= vs.last_top + (vs.quit_requested ? 1 : 0);
}

}  // namespace recpeek
