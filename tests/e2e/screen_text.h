// The text recpeek's screens are expected to show in a UTF-8 terminal.
#pragma once

#include <string>
#include <vector>

#include "tests/e2e/tmux_pane.h"

namespace recpeek::e2e {

// The bottom row for input `name` (as given on the command line, or stdin).
std::string status_line(const std::string& name, int length, int offset);

// The whole 25-row screen: `rows` from the top, blank rows to row 23 and
// `status` on row 24.
screen viewer_screen(const std::vector<std::string>& rows, const std::string& status);

// `top` followed by blank rows, `rows` in all.
screen padded(const screen& top, int rows = 25);

// The top-left `columns` x `rows` of `full`, as a smaller terminal shows it.
screen top_left(const screen& full, int columns, int rows);

// One row per line, so that a failed comparison prints a readable diff.
std::string as_text(const screen& rows);

// A hex row as the default pane draws it: the label, then two hex digits
// and a blank for each byte.
std::string hex_row(const std::string& label, const std::vector<int>& bytes);

}  // namespace recpeek::e2e
