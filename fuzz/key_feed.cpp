#include "fuzz/key_feed.h"

#include <algorithm>

#include "fuzz/require.h"

namespace recpeek::fuzz {
namespace {

constexpr unsigned char ESC = 0x1B;
// The backend reads a byte at a time, but the keys must not depend on how
// the bytes are split, so reads of up to this many come too.
constexpr std::size_t LARGEST_READ = 256;

// Deterministic, so that a crash reproduces from its input alone.
class read_sizes {
 public:
  explicit read_sizes(std::uint8_t seed) : state_(0x9E3779B9u ^ seed) {}
  std::uint32_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  // Mostly a few bytes, as typed keys arrive, now and then a full buffer.
  std::size_t size() {
    std::uint32_t r = next();
    return r % 16 == 0 ? LARGEST_READ : 1 + r % 8;
  }
  bool pause() { return next() % 4 == 0; }

 private:
  std::uint32_t state_;
};

bool valid_key(key_code key) {
  return key == NO_KEY || (key < 512 && key != 0);
}

key_decode checked_decode(const key_decoder& decoder, std::span<const unsigned char> pending,
                          bool timed_out, open_sequence open) {
  const key_decode result = decoder.decode(pending, timed_out, open);
  const bool nothing = pending.empty() && (timed_out || open == open_sequence::none);
  FUZZ_REQUIRE((result.match == key_match::none) == nothing);
  if (timed_out) FUZZ_REQUIRE(result.match != key_match::partial);
  if (result.match != key_match::complete) return result;
  FUZZ_REQUIRE(result.length >= 1 && result.length <= pending.size());
  FUZZ_REQUIRE(valid_key(result.key));
  if (result.key == KEY_ESC) FUZZ_REQUIRE(timed_out && pending.size() == 1 && pending[0] == ESC);
  // The timeout only settles what was still open; a finished answer stands
  // (a sequence it leaves open may be closed by the timeout, though).
  if (!timed_out) {
    const key_decode settled = decoder.decode(pending, true, open);
    FUZZ_REQUIRE(settled.match == result.match && settled.key == result.key &&
                 settled.length == result.length);
    if (result.open == open_sequence::none) FUZZ_REQUIRE(settled.open == open_sequence::none);
  }
  return result;
}

}  // namespace

std::vector<key_code> feed_stream(const key_decoder& decoder, std::span<const unsigned char> stream,
                                  feed_plan plan) {
  read_sizes reads(plan.read_seed);
  std::vector<unsigned char> pending;
  std::vector<key_code> keys;
  std::size_t delivered = 0;
  open_sequence open = open_sequence::none;
  auto take = [&](const key_decode& decoded) {
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(decoded.length));
    if (decoded.key != NO_KEY) keys.push_back(decoded.key);
    open = decoded.open;
  };
  for (;;) {
    const key_decode decoded = checked_decode(decoder, pending, false, open);
    if (decoded.match == key_match::complete) {
      take(decoded);
      continue;
    }
    const bool waiting = decoded.match == key_match::partial;
    const bool more = delivered < stream.size();
    if (more && !(waiting && plan.pauses && reads.pause())) {
      const std::size_t size = plan.read_seed == 0 ? stream.size() : reads.size();
      const std::size_t count = std::min(size, stream.size() - delivered);
      pending.insert(pending.end(), stream.begin() + static_cast<std::ptrdiff_t>(delivered),
                     stream.begin() + static_cast<std::ptrdiff_t>(delivered + count));
      delivered += count;
      continue;
    }
    if (!waiting) break;
    // Past the escape delay an open sequence with nothing left is over.
    if (pending.empty()) {
      open = open_sequence::none;
      continue;
    }
    const key_decode settled = checked_decode(decoder, pending, true, open);
    FUZZ_REQUIRE(settled.match == key_match::complete);
    take(settled);
  }
  FUZZ_REQUIRE(pending.empty() && delivered == stream.size());
  return keys;
}

}  // namespace recpeek::fuzz
