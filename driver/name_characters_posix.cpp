#include <cwchar>

#include "driver/name_characters.h"

namespace recpeek {

// glibc's wide characters are Unicode code points in every locale, so the
// code point of a control is the same whatever the encoding.
std::size_t name_characters::next(std::string_view rest, char32_t& ch) {
  wchar_t wide = 0;
  std::size_t length = std::mbrtowc(&wide, rest.data(), rest.size(), &state_);
  if (length == static_cast<std::size_t>(-1) || length == static_cast<std::size_t>(-2)) {
    state_ = std::mbstate_t{};
    return 0;
  }
  ch = static_cast<char32_t>(wide);
  return length == 0 ? 1 : length;  // a NUL byte is a character too
}

}  // namespace recpeek
