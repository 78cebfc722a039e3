/*
 * Asks the C library for the width of all 256 glyphs, since a wider or zero-width one would shift
 * the rest of a screen row.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <cwchar>
#include <string>

#include "console/cp437.h"

// wcwidth is POSIX: this one runs on Unix systems only.
namespace recpeek {
namespace {

TEST(cp437, EveryGlyphIsOneColumnWide) {
  // Copied into a string because a later setlocale call may overwrite the returned text.
  std::string saved = std::setlocale(LC_CTYPE, nullptr);
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) GTEST_SKIP() << "no C.UTF-8 locale";
  for (int code = 0; code < 256; ++code) {
    const char* text = cp437_glyph(static_cast<unsigned char>(code));
    wchar_t wide = 0;
    std::mbstate_t state{};
    ASSERT_GT(std::mbrtowc(&wide, text, std::strlen(text), &state), 0u) << code;
    EXPECT_EQ(wcwidth(wide), 1) << code;
  }
  std::setlocale(LC_CTYPE, saved.c_str());
}

}  // namespace
}  // namespace recpeek
