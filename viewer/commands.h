// The commands bound to keys. Each tests its condition, changes the view
// state and redraws; a command whose condition fails does nothing at all.
#pragma once

#include "console/console.h"
#include "viewer/view_state.h"

namespace recpeek {

// Runs the command bound to `key`; an unbound key does nothing.
void dispatch_key(view_state& vs, console& con, key_code key);

void line_up(view_state& vs, console& con);
void line_down(view_state& vs, console& con);
void page_up(view_state& vs, console& con);
void page_down(view_state& vs, console& con);
void go_first(view_state& vs, console& con);
void go_last(view_state& vs, console& con);
void shift_left(view_state& vs, console& con);
void shift_right(view_state& vs, console& con);
void step_or_quit(view_state& vs, console& con);
void page_or_quit(view_state& vs, console& con);
void shorten_record(view_state& vs, console& con);
void lengthen_record(view_state& vs, console& con);
void retreat_offset(view_state& vs, console& con);
void advance_offset(view_state& vs, console& con);
void toggle_chars(view_state& vs, console& con);
void toggle_hex(view_state& vs, console& con);
void toggle_decimal(view_state& vs, console& con);
void toggle_labels(view_state& vs, console& con);

}  // namespace recpeek
