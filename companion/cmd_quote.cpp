/*
 * Turns a name into one cmd.exe word: text that cannot be typed is refused first, harmless text
 * comes back bare, and the rest is copied into double quotes.
 */
#include "companion/cmd_quote.h"

#include "companion/shown_characters.h"

namespace recpeek {

namespace {

bool plain_byte(char ch) {
  if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) return true;
  switch (ch) {
    case '_':
    case '.':
    case '-':
    case '+':
    case ':':
    case '@':
    case '\\':
    case '/':
      return true;
    default:
      return false;
  }
}

// A quote after backslashes: they are doubled so that each stays one.
void append_quote(std::string& word) {
  // For `"C:\` the last other character is at 2, so 4 - 3 = 1 backslash is added and the word ends
  // in `\\"`.
  std::size_t backslashes = word.size() - (word.find_last_not_of('\\') + 1);
  word.append(backslashes, '\\');
  word += '"';
}

}  // namespace

std::optional<std::string> cmd_word(std::string_view text) {
  if (!shows_as_itself(text) || text.find('"') != std::string_view::npos) return std::nullopt;
  bool plain = !text.empty();
  for (char ch : text) plain = plain && plain_byte(ch);
  if (plain) return std::string(text);
  std::string word = "\"";
  for (char ch : text) {
    // The quotes close before the percent sign and reopen after it: `a%b` becomes `"a"^%"b"`.
    if (ch == '%') {
      append_quote(word);
      word += "^%\"";
    } else {
      word += ch;
    }
  }
  append_quote(word);
  return word;
}

}  // namespace recpeek
