// Writing any string as one shell word: pasted into bash, zsh or any POSIX
// shell it gives back exactly those bytes, expanding nothing, and printed on
// a terminal it shows only printable text.
#pragma once

#include <string>
#include <string_view>

namespace recpeek {

// Plain when every byte is harmless; otherwise in single quotes; when the
// text holds control characters or bytes that are not UTF-8, in the $'...'
// form with those bytes as octal escapes (bash, zsh and ksh read it, and so
// does the 2024 edition of POSIX).
std::string shell_word(std::string_view text);

}  // namespace recpeek
