#include "console/escape_syntax.h"

#include "console/pc_keys.h"

namespace recpeek {
namespace {

constexpr unsigned char BEL = 0x07;
constexpr unsigned char ESC = 0x1B;
constexpr unsigned char CSI = '[';
constexpr unsigned char SS3 = 'O';

key_decode drop(std::size_t length) {
  return {key_match::complete, NO_KEY, length};
}

// ESC and an opening byte followed by nothing that continues them was Alt
// with that key, as far as anyone can tell.
key_decode alt_opening(std::span<const unsigned char> pending) {
  return {key_match::complete, modified_key(pending[1], MOD_ALT), 2};
}

// `scanned` bytes (all of `pending`, or the first `limit`) hold no end.
// Past the limit exactly `limit` bytes go and the rest of the sequence is
// left `open`, however the bytes were read, so that the keys never depend
// on where a read happened to stop.
key_decode unfinished(std::span<const unsigned char> pending, std::size_t scanned,
                      std::size_t limit, bool timed_out, open_sequence kind) {
  if (scanned >= limit) {
    if (timed_out && pending.size() == limit) return drop(limit);
    return {key_match::complete, NO_KEY, limit, kind};
  }
  if (pending.size() == 2) return timed_out ? alt_opening(pending) : key_decode{key_match::partial};
  if (timed_out) return drop(pending.size());
  return {key_match::partial};
}

std::size_t scan_end(std::span<const unsigned char> pending, std::size_t limit) {
  return pending.size() < limit ? pending.size() : limit;
}

bool is_parameter(unsigned char b) {
  return b >= 0x30 && b <= 0x3F;
}
bool is_intermediate(unsigned char b) {
  return b >= 0x20 && b <= 0x2F;
}
bool is_final(unsigned char b) {
  return b >= 0x40 && b <= 0x7E;
}
bool is_digit(unsigned char b) {
  return b >= '0' && b <= '9';
}

// A byte that belongs to no sequence ends the one before it, and is read
// again on its own.
key_decode cut_short(std::span<const unsigned char> pending, std::size_t at) {
  return at == 2 ? alt_opening(pending) : drop(at);
}

key_decode skip_x10_mouse_report(std::span<const unsigned char> pending, bool timed_out) {
  // ESC [ M, then button and position as three raw bytes.
  constexpr std::size_t length = 6;
  if (pending.size() >= length) return drop(length);
  return unfinished(pending, pending.size(), MAX_CONTROL_SEQUENCE, timed_out,
                    open_sequence::control_sequence);
}

key_decode skip_control_sequence(std::span<const unsigned char> pending, bool timed_out) {
  if (pending.size() > 2 && pending[2] == '[') {
    // The Linux console's function keys: ESC [ [ and one letter.
    if (pending.size() == 3)
      return unfinished(pending, 3, MAX_CONTROL_SEQUENCE, timed_out,
                        open_sequence::control_sequence);
    return is_final(pending[3]) ? drop(4) : drop(3);
  }
  if (pending.size() > 2 && pending[2] == 'M') return skip_x10_mouse_report(pending, timed_out);
  bool only_digits = true;
  const std::size_t end = scan_end(pending, MAX_CONTROL_SEQUENCE);
  for (std::size_t i = 2; i < end; ++i) {
    const unsigned char b = pending[i];
    if (is_final(b)) return drop(i + 1);
    // rxvt ends Shift+key with '$', which would otherwise open an
    // intermediate and swallow the next key.
    if (b == '$' && only_digits && i > 2) return drop(i + 1);
    if (!is_parameter(b) && !is_intermediate(b)) return cut_short(pending, i);
    only_digits = only_digits && is_digit(b);
  }
  return unfinished(pending, end, MAX_CONTROL_SEQUENCE, timed_out, open_sequence::control_sequence);
}

key_decode skip_single_shift(std::span<const unsigned char> pending, bool timed_out) {
  // Some terminals put a modifier parameter between ESC O and the final byte.
  const std::size_t end = scan_end(pending, MAX_CONTROL_SEQUENCE);
  for (std::size_t i = 2; i < end; ++i) {
    const unsigned char b = pending[i];
    if (is_parameter(b)) continue;
    if (b >= 0x20 && b <= 0x7E) return drop(i + 1);
    return cut_short(pending, i);
  }
  return unfinished(pending, end, MAX_CONTROL_SEQUENCE, timed_out, open_sequence::single_shift);
}

key_decode skip_control_string(std::span<const unsigned char> pending, bool timed_out) {
  const std::size_t end = scan_end(pending, MAX_CONTROL_STRING);
  for (std::size_t i = 2; i < end; ++i) {
    if (pending[i] == BEL) return drop(i + 1);
    if (pending[i] != ESC) continue;
    if (i + 1 == pending.size()) break;  // may be the start of ESC backslash
    if (pending[i + 1] == '\\') return drop(i + 2);
    return cut_short(pending, i);  // a new sequence begins
  }
  // An ESC at the bound stays, so that the rest can still see ESC backslash.
  if (end == MAX_CONTROL_STRING && pending[end - 1] == ESC)
    return {key_match::complete, NO_KEY, end - 1, open_sequence::control_string};
  return unfinished(pending, end, MAX_CONTROL_STRING, timed_out, open_sequence::control_string);
}

// Whether `b` carries an open sequence on, ends it (`last`), or is not
// part of it.
enum class fits { more, last, outside };

fits continues(open_sequence open, unsigned char b) {
  switch (open) {
    case open_sequence::control_sequence:
      if (is_final(b)) return fits::last;
      return is_parameter(b) || is_intermediate(b) ? fits::more : fits::outside;
    case open_sequence::single_shift:
      if (is_parameter(b)) return fits::more;
      return b >= 0x20 && b <= 0x7E ? fits::last : fits::outside;
    case open_sequence::control_string:
    case open_sequence::none:
      break;
  }
  if (b == BEL) return fits::last;
  return b == ESC ? fits::outside : fits::more;
}

}  // namespace

bool opens_sequence(unsigned char byte) {
  switch (byte) {
    case CSI:
    case SS3:
    case 'P':  // DCS
    case ']':  // OSC
    case 'X':  // SOS
    case '^':  // PM
    case '_':  // APC
      return true;
    default:
      return false;
  }
}

key_decode skip_escape_sequence(std::span<const unsigned char> pending, bool timed_out) {
  if (pending.size() < 2) return {key_match::partial};
  switch (pending[1]) {
    case CSI:
      return skip_control_sequence(pending, timed_out);
    case SS3:
      return skip_single_shift(pending, timed_out);
    default:
      return skip_control_string(pending, timed_out);
  }
}

key_decode skip_rest_of_sequence(std::span<const unsigned char> pending, open_sequence open,
                                 bool timed_out) {
  const bool is_string = open == open_sequence::control_string;
  const std::size_t end = scan_end(pending, is_string ? MAX_CONTROL_STRING : MAX_CONTROL_SEQUENCE);
  for (std::size_t i = 0; i < end; ++i) {
    switch (continues(open, pending[i])) {
      case fits::more:
        continue;
      case fits::last:
        return drop(i + 1);
      case fits::outside:
        break;
    }
    if (!is_string) return drop(i);
    // ESC inside a string: ESC backslash ends it, anything else begins a
    // new sequence.
    if (i + 1 < pending.size()) return pending[i + 1] == '\\' ? drop(i + 2) : drop(i);
    if (i > 0) return {key_match::complete, NO_KEY, i, open};
    return timed_out ? drop(1) : key_decode{key_match::partial};
  }
  // No end among these: they go, and the sequence stays open while more
  // bytes may come or are already waiting.
  if (timed_out && end == pending.size()) return drop(end);
  return {key_match::complete, NO_KEY, end, open};
}

}  // namespace recpeek
