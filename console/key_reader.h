// Keys from the terminal's bytes as they come in: what has arrived is
// decoded, and an unfinished escape sequence gets the escape delay to
// complete before it counts as the keys typed so far.
#pragma once

#include <functional>
#include <vector>

#include "console/key_decoder.h"

namespace recpeek {

enum class input_wait { ready, timeout, interrupted, failed };

// Waits up to `timeout_ms` (-1: for ever) for bytes and appends them to
// `into`.
using input_source = std::function<input_wait(int timeout_ms, std::vector<unsigned char>& into)>;

class key_reader {
 public:
  // The escape delay is ESCDELAY milliseconds when that is set, as curses
  // programs take it.
  key_reader(std::vector<key_sequence> terminal_keys, bool utf8);

  // The next key; NO_KEY when the wait was interrupted (the caller sees to
  // whatever interrupted it and asks again), SESSION_ENDED when the input
  // failed.
  key_code next(const input_source& wait);

 private:
  key_decoder decoder_;
  int escape_delay_ms_;
  std::vector<unsigned char> pending_;
};

}  // namespace recpeek
