/*
 * Measures row by row how one screen differs from the next, counting changed cells, their UTF-8
 * bytes and the bytes of each row's changed stretch.
 */
#include "bench/screen_change.h"

#include <algorithm>

namespace recpeek::bench {

using terminal::utf8_length;

screen_change compare_screens(const screen_text& before, const screen_text& after, int cols) {
  screen_change change;
  std::size_t width = static_cast<std::size_t>(cols);
  std::size_t common = std::min(before.size(), after.size());
  for (std::size_t row_start = 0; row_start < common; row_start += width) {
    std::size_t row_end = std::min(row_start + width, common);
    std::size_t first = row_end;
    std::size_t last = row_start;
    for (std::size_t i = row_start; i < row_end; ++i) {
      if (before[i] == after[i]) continue;
      ++change.cells;
      change.utf8_bytes += utf8_length(after[i]);
      first = std::min(first, i);
      last = i;
    }
    // "abcdef" turned into "aXcdYf" has 2 changed cells but a span of 4. An unchanged row keeps
    // first at row_end, so nothing is added.
    for (std::size_t i = first; i <= last && i < row_end; ++i)
      change.span_utf8_bytes += utf8_length(after[i]);
  }
  return change;
}

}  // namespace recpeek::bench
