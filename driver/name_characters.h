// The characters of a file name, as the platform encodes names: in the
// encoding of the locale's character type on Unix, in UTF-8 on Windows,
// where every name comes from UTF-16.
#pragma once

#include <cwchar>
#include <string_view>

namespace recpeek {

class name_characters {
 public:
  // Decodes the character at the front of `rest` into `ch` (a Unicode code
  // point) and returns its length in bytes; 0 when the front is not a
  // character, after which decoding starts afresh at the next byte.
  std::size_t next(std::string_view rest, char32_t& ch);

 private:
  std::mbstate_t state_{};
};

}  // namespace recpeek
