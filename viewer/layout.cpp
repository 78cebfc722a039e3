#include "viewer/view_state.h"

namespace recpeek {

void relayout(view_state& vs, console& con) {
  int max_shift = vs.record_length - CELL_SPACE / cell_width(vs);
  vs.max_shift = static_cast<std::uint16_t>(max_shift < 0 ? 0 : max_shift);
  if (vs.shift > vs.max_shift) vs.shift = vs.max_shift;

  // Only whole records count; record 0 is shown even when none is whole.
  int last_record = (vs.bytes_loaded - vs.start_offset) / vs.record_length - 1;
  vs.last_record = static_cast<std::uint16_t>(last_record < 0 ? 0 : last_record);

  int last_top = vs.last_record - records_per_page(vs) + 1;
  vs.last_top = static_cast<std::uint16_t>(last_top < 0 ? 0 : last_top);
  if (vs.top_record > vs.last_top) vs.top_record = vs.last_top;

  draw_status(vs, con);
}

}  // namespace recpeek
