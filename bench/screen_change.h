// How a key changed the screen: the cells that show another character now
// and the UTF-8 bytes of their new characters. Between two changed cells of
// a row, rewriting the cells that stayed is often cheaper than skipping
// them, so the span bytes count each row from its first changed cell to its
// last: what a writer that only rewrites changed stretches must send.
#pragma once

#include <cstddef>

#include "tests/terminal/screen_model.h"

namespace recpeek::bench {

using terminal::screen_text;

struct screen_change {
  std::size_t cells = 0;
  std::size_t utf8_bytes = 0;
  std::size_t span_utf8_bytes = 0;
};

// Both screens are `cols` cells wide.
screen_change compare_screens(const screen_text& before, const screen_text& after, int cols);

}  // namespace recpeek::bench
