#include "driver/printable_name.h"

#include "driver/escaped_characters.h"
#include "driver/name_characters.h"

namespace recpeek {

std::string printable_name(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  name_characters characters;
  std::size_t at = 0;
  while (at < name.size()) {
    char32_t ch = 0;
    std::size_t length = characters.next(name.substr(at), ch);
    if (length == 0) {
      // Not a character here: this byte alone is escaped, and decoding
      // starts afresh at the next one.
      append_octal_escape(out, name[at]);
      ++at;
      continue;
    }
    std::string_view bytes = name.substr(at, length);
    if (escaped_in_names(ch)) {
      for (char byte : bytes) append_octal_escape(out, byte);
    } else {
      out += bytes;
    }
    at += length;
  }
  return out;
}

}  // namespace recpeek
