/*
 * Decodes UTF-8 by hand so that each code point can be tested against the escaped set.
 */
#include "companion/shown_characters.h"

#include <cstdint>

#include "driver/escaped_characters.h"

namespace recpeek {

std::size_t shown_character_length(std::string_view text) {
  auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  // Reads the first byte unchecked: `text` must not be empty.
  unsigned char lead = byte(0);
  if (lead < 0x80) return escaped_in_names(lead) ? 0 : 1;
  std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || length > text.size()) return 0;
  // Keeps the lead's payload bits: for 0xC3 0xA9 the mask is 0x1F, leaving 3, and the next byte
  // makes it 0xE9.
  std::uint32_t code = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i) & 0x3F);
  }
  // Smallest code point by length, against overlong forms: 0xC0 0x80 decodes to 0, below 0x80.
  constexpr std::uint32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < shortest[length] || code > 0x10FFFF) return 0;
  if (code >= 0xD800 && code <= 0xDFFF) return 0;
  if (escaped_in_names(code)) return 0;
  return length;
}

bool shows_as_itself(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = shown_character_length(text.substr(i));
    if (length == 0) return false;
    i += length;
  }
  return true;
}

}  // namespace recpeek
