#include "companion/shell_quote.h"

#include "companion/shown_characters.h"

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

std::string escaped_word(std::string_view text) {
  std::string word = "$'";
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = shown_character_length(text.substr(i));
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
  if (!shows_as_itself(text)) return escaped_word(text);
  return quoted_word(text);
}

}  // namespace recpeek
