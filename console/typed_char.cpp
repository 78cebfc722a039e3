#include "console/typed_char.h"

#include "console/cp437.h"
#include "console/pc_keys.h"

namespace recpeek {
namespace {

constexpr unsigned char DEL = 0x7F;

key_decode decoded(key_code key, std::size_t length) {
  return {key_match::complete, key, length};
}

// Only codes 80h-FFh stand for typed characters: the glyphs CP437 shows for
// 01h-1Fh and 7Fh would arrive as Ctrl keys and Backspace.
key_code from_unicode(char32_t ch) {
  const int code = cp437_from_unicode(ch);
  return code >= 0x80 ? static_cast<key_code>(code) : NO_KEY;
}

// The range the first continuation byte must fall in, which rules out
// overlong forms, surrogates and code points above U+10FFFF.
struct utf8_lead {
  std::size_t continuations;
  unsigned char second_min, second_max;
  char32_t payload;
};

bool read_lead(unsigned char b, utf8_lead& lead) {
  if (b >= 0xC2 && b <= 0xDF)
    lead = {1, 0x80, 0xBF, b & 0x1Fu};
  else if (b == 0xE0)
    lead = {2, 0xA0, 0xBF, b & 0x0Fu};
  else if (b == 0xED)
    lead = {2, 0x80, 0x9F, b & 0x0Fu};
  else if (b >= 0xE1 && b <= 0xEF)
    lead = {2, 0x80, 0xBF, b & 0x0Fu};
  else if (b == 0xF0)
    lead = {3, 0x90, 0xBF, b & 0x07u};
  else if (b >= 0xF1 && b <= 0xF3)
    lead = {3, 0x80, 0xBF, b & 0x07u};
  else if (b == 0xF4)
    lead = {3, 0x80, 0x8F, b & 0x07u};
  else
    return false;
  return true;
}

// Malformed input is dropped a maximal valid prefix at a time, so that a
// good character after a broken one survives.
key_decode decode_utf8(std::span<const unsigned char> pending, bool timed_out) {
  utf8_lead lead;
  if (!read_lead(pending[0], lead)) return decoded(NO_KEY, 1);
  char32_t ch = lead.payload;
  for (std::size_t i = 1; i <= lead.continuations; ++i) {
    if (i == pending.size()) return timed_out ? decoded(NO_KEY, i) : key_decode{key_match::partial};
    const unsigned char b = pending[i];
    const unsigned char low = i == 1 ? lead.second_min : 0x80;
    const unsigned char high = i == 1 ? lead.second_max : 0xBF;
    if (b < low || b > high) return decoded(NO_KEY, i);
    ch = (ch << 6) | (b & 0x3Fu);
  }
  return decoded(from_unicode(ch), lead.continuations + 1);
}

}  // namespace

key_decode decode_typed_character(std::span<const unsigned char> pending, bool utf8,
                                  bool timed_out) {
  if (pending.empty()) return {};
  const unsigned char b = pending[0];
  if (b == 0) return decoded(KEY_CTRL_2, 1);
  if (b == '\n') return decoded(KEY_ENTER, 1);
  // The Backspace key of most terminals.
  if (b == DEL) return decoded(KEY_BACKSPACE, 1);
  if (b < 0x80) return decoded(b, 1);
  if (!utf8) return decoded(from_unicode(b), 1);
  return decode_utf8(pending, timed_out);
}

}  // namespace recpeek
