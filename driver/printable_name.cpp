#include "driver/printable_name.h"

#include <cwchar>

namespace recpeek {
namespace {

// glibc's wide characters are Unicode code points in every locale, so C1
// is the same range whatever the encoding.
bool is_control(wchar_t ch) {
  return ch < 0x20 || (ch >= 0x7f && ch < 0xa0);
}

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
  std::mbstate_t state{};
  std::size_t at = 0;
  while (at < name.size()) {
    wchar_t ch = 0;
    std::size_t length = std::mbrtowc(&ch, name.data() + at, name.size() - at, &state);
    if (length == static_cast<std::size_t>(-1) || length == static_cast<std::size_t>(-2)) {
      // Not a character here: this byte alone is escaped, and decoding
      // starts afresh at the next one.
      append_escaped(out, name[at]);
      state = std::mbstate_t{};
      ++at;
      continue;
    }
    if (length == 0) length = 1;  // a NUL byte, which is a C0 control
    std::string_view bytes = name.substr(at, length);
    if (is_control(ch)) {
      for (char byte : bytes) append_escaped(out, byte);
    } else {
      out += bytes;
    }
    at += length;
  }
  return out;
}

}  // namespace recpeek
