#include <windows.h>

#include "driver/name_characters.h"

namespace recpeek {

// Windows' C library knows no UTF-8 locale; the names are UTF-8 whatever
// the locale, and Windows itself tells a valid sequence.
std::size_t name_characters::next(std::string_view rest, char32_t& ch) {
  const auto lead = static_cast<unsigned char>(rest.front());
  const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  if (length > rest.size()) return 0;
  wchar_t units[2] = {};
  const int count = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, rest.data(),
                                        static_cast<int>(length), units, 2);
  if (count == 1) {
    ch = units[0];
  } else if (count == 2) {
    ch = 0x10000 + ((static_cast<char32_t>(units[0]) - 0xD800) << 10) +
         (static_cast<char32_t>(units[1]) - 0xDC00);
  } else {
    return 0;
  }
  return length;
}

}  // namespace recpeek
