#include "driver/printable_name.h"

#include "driver/escaped_characters.h"
#include "driver/name_characters.h"

namespace recpeek {
namespace {

void append_escaped(std::string& out, char byte) {
  auto value = static_cast<unsigned char>(byte);
  out += '\\';
  out += static_cast<char>('0' + (value >> 6));
  out += static_cast<char>('0' + ((value >> 3) & 7));
  out += static_cast<char>('0' + (value & 7));
}

}  // namespace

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
      append_escaped(out, name[at]);
      ++at;
      continue;
    }
    std::string_view bytes = name.substr(at, length);
    if (escaped_in_names(ch)) {
      for (char byte : bytes) append_escaped(out, byte);
    } else {
      out += bytes;
    }
    at += length;
  }
  return out;
}

}  // namespace recpeek
