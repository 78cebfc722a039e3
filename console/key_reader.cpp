#include "console/key_reader.h"

#include <algorithm>
#include <cstdlib>

namespace recpeek {
namespace {

constexpr int DEFAULT_ESCAPE_DELAY_MS = 25;

int escape_delay_ms() {
  const char* text = std::getenv("ESCDELAY");
  if (text == nullptr || *text == '\0') return DEFAULT_ESCAPE_DELAY_MS;
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  if (*end != '\0' || value < 0 || value > 10000) return DEFAULT_ESCAPE_DELAY_MS;
  return static_cast<int>(value);
}

}  // namespace

key_reader::key_reader(std::vector<key_sequence> terminal_keys, bool utf8)
    : decoder_(std::move(terminal_keys), utf8), escape_delay_ms_(escape_delay_ms()) {}

key_code key_reader::next(const input_source& wait) {
  for (;;) {
    key_decode decoded = decoder_.decode(pending_, false);
    if (decoded.match == key_match::complete) {
      pending_.erase(pending_.begin(),
                     pending_.begin() + static_cast<std::ptrdiff_t>(decoded.length));
      if (decoded.key != NO_KEY) return decoded.key;
      continue;
    }
    bool partial = decoded.match == key_match::partial;
    switch (wait(partial ? escape_delay_ms_ : -1, pending_)) {
      case input_wait::failed:
        return SESSION_ENDED;
      case input_wait::interrupted:
        return NO_KEY;
      case input_wait::ready:
        break;
      case input_wait::timeout: {
        decoded = decoder_.decode(pending_, true);
        std::size_t length = std::min(std::max<std::size_t>(decoded.length, 1), pending_.size());
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(length));
        if (decoded.match == key_match::complete && decoded.key != NO_KEY) return decoded.key;
        break;
      }
    }
  }
}

}  // namespace recpeek
