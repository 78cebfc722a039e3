#include "companion/shell_quote.h"

#include "companion/shown_characters.h"
#include "driver/escaped_characters.h"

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

// The length of the character at the front of `text` as a unit of the
// word: a shown character, else one byte.
std::size_t unit_length(std::string_view text) {
  std::size_t length = shown_character_length(text);
  return length == 0 ? 1 : length;
}

// The bytes from `text`'s front that are not shown, and after a line
// break at its end the next character too: the printf's part.
std::size_t hidden_run(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && shown_character_length(text.substr(at)) == 0) ++at;
  if (at < text.size() && text[at - 1] == '\n') at += unit_length(text.substr(at));
  return at;
}

std::size_t shown_run(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t length = shown_character_length(text.substr(at));
    if (length == 0) break;
    at += length;
  }
  return at;
}

void append_single_quoted(std::string& word, std::string_view run) {
  bool open = false;
  for (char ch : run) {
    if (ch == '\'') {
      if (open) word += '\'';
      word += "\\'";
      open = false;
      continue;
    }
    if (!open) word += '\'';
    open = true;
    word += ch;
  }
  if (open) word += '\'';
}

}  // namespace

std::string shell_word(std::string_view text) {
  bool plain = !text.empty();
  for (char ch : text) plain = plain && plain_byte(static_cast<unsigned char>(ch));
  if (plain) return std::string(text);
  if (text.empty()) return "''";
  std::string word;
  while (!text.empty()) {
    std::size_t shown = shown_run(text);
    if (shown > 0) {
      append_single_quoted(word, text.substr(0, shown));
      text.remove_prefix(shown);
      continue;
    }
    std::size_t hidden = hidden_run(text);
    word += "\"$(printf '";
    for (char byte : text.substr(0, hidden)) append_octal_escape(word, byte);
    word += "')\"";
    text.remove_prefix(hidden);
  }
  return word;
}

bool shell_word_is_exact(std::string_view text) {
  return text.empty() || text.back() != '\n';
}

}  // namespace recpeek
