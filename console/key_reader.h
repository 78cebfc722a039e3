// Keys from the terminal's bytes, one byte at a time: the reader asks for
// no byte beyond the key it is decoding, so that whatever is typed after
// the quit key stays in the terminal's input for the next program. An
// unfinished escape sequence gets the escape delay to complete before it
// counts as the keys typed so far.
#pragma once

#include <chrono>
#include <optional>
#include <vector>

#include "console/key_decoder.h"

namespace recpeek {

class key_reader {
 public:
  using clock = std::chrono::steady_clock;

  // The escape delay is ESCDELAY milliseconds when that is set, as curses
  // programs take it.
  key_reader(std::vector<key_sequence> terminal_keys, bool utf8);

  // The next key the bytes so far make; none while it needs another byte.
  std::optional<key_code> take();
  // How long to wait for that byte before the bytes so far are taken as
  // they are: -1 (for ever) when nothing is half-read.
  int wait_ms(clock::time_point now) const;
  void add(unsigned char byte, clock::time_point now);
  // The wait ran out: what is half-read counts as it stands.
  std::optional<key_code> time_out();

 private:
  key_decoder decoder_;
  std::chrono::milliseconds escape_delay_;
  std::vector<unsigned char> pending_;
  open_sequence open_ = open_sequence::none;
  clock::time_point last_byte_{};
};

}  // namespace recpeek
