/*
 * Collects terminal bytes in pending_ until the decoder can make a key of them. After each add(),
 * take() is called until it returns none; wait_ms() then bounds the wait for another byte, and
 * time_out() settles what is left when none comes. Both decoding calls pass open_ in and store its
 * successor, so an overlong sequence stays dropped from one byte to the next.
 */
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
  // Zero is accepted: wait_ms() then leaves no time for a sequence to complete.
  if (*end != '\0' || value < 0 || value > 10000) return DEFAULT_ESCAPE_DELAY_MS;
  return static_cast<int>(value);
}

}  // namespace

key_reader::key_reader(std::vector<key_sequence> terminal_keys, bool utf8)
    : decoder_(std::move(terminal_keys), utf8), escape_delay_(escape_delay_ms()) {}

std::optional<key_code> key_reader::take() {
  for (;;) {
    const key_decode decoded = decoder_.decode(pending_, false, open_);
    if (decoded.match != key_match::complete) return std::nullopt;
    pending_.erase(pending_.begin(),
                   pending_.begin() + static_cast<std::ptrdiff_t>(decoded.length));
    open_ = decoded.open;
    if (decoded.key != NO_KEY) return decoded.key;
  }
}

int key_reader::wait_ms(clock::time_point now) const {
  if (pending_.empty() && open_ == open_sequence::none) return -1;
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(last_byte_ + escape_delay_ - now);
  // An overdue delay must not go negative, since -1 means no limit.
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

void key_reader::add(unsigned char byte, clock::time_point now) {
  pending_.push_back(byte);
  last_byte_ = now;
}

std::optional<key_code> key_reader::time_out() {
  const key_decode decoded = decoder_.decode(pending_, true, open_);
  // At least one byte goes, if there is one, so repeated timeouts always empty the buffer.
  const std::size_t length = std::min(std::max<std::size_t>(decoded.length, 1), pending_.size());
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(length));
  open_ = pending_.empty() ? open_sequence::none : decoded.open;
  if (decoded.match == key_match::complete && decoded.key != NO_KEY) return decoded.key;
  return std::nullopt;
}

}  // namespace recpeek
