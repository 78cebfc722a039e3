#include "companion/shell_quote.h"

#include <cstdint>

namespace recpeek {

namespace {

bool plain_byte(unsigned char ch) {
  if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) return true;
  switch (ch) {
    case '_':
    case '.':
    case '/':
    case '-':
    case '+':
    case ',':
    case ':':
    case '@':
    case '%':
      return true;
    default:
      return false;
  }
}

// The length of the printable UTF-8 character at the start of `text`, or 0
// when its first byte must be escaped: a C0 or C1 control, DEL, or a byte
// that does not begin a well-formed sequence.
std::size_t printable_length(std::string_view text) {
  auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(0);
  if (lead < 0x80) return (lead >= 0x20 && lead != 0x7F) ? 1 : 0;
  std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || length > text.size()) return 0;
  std::uint32_t code = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i) & 0x3F);
  }
  constexpr std::uint32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < shortest[length] || code > 0x10FFFF) return 0;
  if (code >= 0xD800 && code <= 0xDFFF) return 0;
  if (code <= 0x9F) return 0;
  return length;
}

bool needs_escapes(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = printable_length(text.substr(i));
    if (length == 0) return true;
    i += length;
  }
  return false;
}

std::string escaped_word(std::string_view text) {
  std::string word = "$'";
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = printable_length(text.substr(i));
    if (length == 0) {
      auto ch = static_cast<unsigned char>(text[i]);
      if (ch == '\n') {
        word += "\\n";
      } else if (ch == '\t') {
        word += "\\t";
      } else {
        word += '\\';
        word += static_cast<char>('0' + (ch >> 6));
        word += static_cast<char>('0' + ((ch >> 3) & 7));
        word += static_cast<char>('0' + (ch & 7));
      }
      ++i;
      continue;
    }
    if (text[i] == '\\' || text[i] == '\'') word += '\\';
    word.append(text.substr(i, length));
    i += length;
  }
  return word + "'";
}

std::string quoted_word(std::string_view text) {
  std::string word = "'";
  for (char ch : text) {
    if (ch == '\'')
      word += "'\\''";
    else
      word += ch;
  }
  return word + "'";
}

}  // namespace

std::string shell_word(std::string_view text) {
  bool plain = !text.empty();
  for (char ch : text) plain = plain && plain_byte(static_cast<unsigned char>(ch));
  if (plain) return std::string(text);
  if (needs_escapes(text)) return escaped_word(text);
  return quoted_word(text);
}

}  // namespace recpeek
