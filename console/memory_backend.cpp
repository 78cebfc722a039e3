/*
 * Hands out queued keys in order, answers SESSION_ENDED whenever the queue is empty, and keeps
 * only the newest frame.
 */
#include "console/memory_backend.h"

namespace recpeek {

void memory_backend::present(const screen_grid& grid, row_range scrolling) {
  last_frame_ = grid;
  last_scrolling_ = scrolling;
  ++frames_presented_;
}

key_code memory_backend::wait_key() {
  if (keys_.empty()) {
    ran_out_ = true;
    return SESSION_ENDED;
  }
  key_code key = keys_.front();
  keys_.pop_front();
  return key;
}

}  // namespace recpeek
