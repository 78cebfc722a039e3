// The UTF-16 of the Windows API and the UTF-8 bytes the rest of the program
// works in. A name with an unpaired surrogate, which no UTF-8 can hold,
// comes out with U+FFFD in its place.
#pragma once

#include <string>

namespace recpeek {

std::string utf8_from_utf16(const wchar_t* text);
std::wstring utf16_from_utf8(const char* text);

}  // namespace recpeek
