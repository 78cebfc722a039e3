// A terminal that the viewer has given back, as a held terminal shows it
// once the viewer has ended.
#pragma once

#include "tests/e2e/held_terminal.h"

namespace recpeek::e2e {

// xterm-256color's way back from the alternate screen.
inline constexpr const char* LEAVE_ALTERNATE_SCREEN = "\033[?1049l";

// The viewer's wait status says it ended of `signal`, or with status 0 (the
// user quit) when `signal` is 0.
void expect_ended_by(int wait_status, int signal);
// The modes are those the terminal started with (a line at a time, echoed,
// CR typed as NL, XON/XOFF, NL written as CR NL).
void expect_modes_given_back(const held_terminal& terminal);
// Reads on until the way back from the alternate screen has come: the
// user's screen shows again, with the cursor.
void expect_screen_given_back(held_terminal& terminal);

}  // namespace recpeek::e2e
