// Bytes handed to a key decoder in reads of varying size, with a timed-out
// decode whenever the decoder waits for more and none come, and the open
// state of an over-long sequence carried from one answer to the next, as
// the terminal backend's key reader carries it. Every answer is checked on
// the way.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "console/key_decoder.h"

namespace recpeek::fuzz {

struct feed_plan {
  // Chooses the read sizes; 0 delivers the whole stream in one read.
  std::uint8_t read_seed = 0;
  // The user stops typing between some reads, so the escape timeout can
  // fire in the middle of the stream and not only at its end.
  bool pauses = false;
};

// The keys the decoder makes of `stream`, without NO_KEY.
std::vector<key_code> feed_stream(const key_decoder& decoder, std::span<const unsigned char> stream,
                                  feed_plan plan);

}  // namespace recpeek::fuzz
