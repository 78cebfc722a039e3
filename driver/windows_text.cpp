/*
 * Converts zero-terminated strings between UTF-16 and UTF-8 by calling the API twice, once to
 * measure and once to fill.
 */
#include "driver/windows_text.h"

#include <windows.h>

namespace recpeek {

std::string utf8_from_utf16(const wchar_t* text) {
  // The lengths include the terminating zero.
  int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  // Even empty text measures 1, so zero means failure, which callers see as an empty string.
  if (length <= 0) return {};
  std::string out(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), length, nullptr, nullptr);
  // "abc" measures 4; dropping the zero leaves 3.
  out.pop_back();
  return out;
}

std::wstring utf16_from_utf8(const char* text) {
  int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  if (length <= 0) return {};
  std::wstring out(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text, -1, out.data(), length);
  out.pop_back();
  return out;
}

}  // namespace recpeek
