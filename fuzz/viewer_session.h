// The viewer driven key by key as run_viewer drives it, with the view state
// checked after every key.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "console/console.h"

namespace recpeek::fuzz {

// Loads `data` as standard input, then handles `keys` until they run out
// or one quits. Two viewers run side by side over buffers filled with
// different bytes beyond the data, so that a cell drawn from past the
// loaded bytes shows up as a difference. Returns the frame that was shown
// last.
screen_grid run_checked_viewer(std::span<const unsigned char> data,
                               std::optional<int> record_length, std::span<const key_code> keys);

}  // namespace recpeek::fuzz
