/*
 * Checks the code page 437 tables in both directions: from a byte to its UTF-8 glyph and code
 * point, and from a code point back to the byte. A small decoder in the test reads the glyph text,
 * so the tables are compared with a separate calculation.
 */
#include "console/cp437.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace recpeek {
namespace {

TEST(cp437, WellKnownGlyphs) {
  struct glyph_case {
    unsigned char code;
    const char* text;
  };
  for (glyph_case c : {glyph_case{0x00, " "}, glyph_case{0x01, "☺"}, glyph_case{0x1A, "→"},
                       glyph_case{0x1B, "←"}, glyph_case{0x41, "A"}, glyph_case{0x7F, "⌂"},
                       glyph_case{0x82, "é"}, glyph_case{0xB0, "░"}, glyph_case{0xC9, "╔"},
                       glyph_case{0xE0, "α"}, glyph_case{0xE1, "ß"}, glyph_case{0xFF, "\u00A0"}}) {
    EXPECT_STREQ(cp437_glyph(c.code), c.text) << int{c.code};
  }
}

// Decodes the first character and sets length from its lead byte, 0 if that byte cannot start one.
// For C3 A9 the length is 2, the lead keeps 3, and 3 * 64 + 0x29 gives E9. A wrong continuation
// byte returns 0, which also stops it at the end of a short string.
char32_t decode_single(const char* text, int* length) {
  auto lead = static_cast<unsigned char>(text[0]);
  *length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (*length == 0) return 0;
  char32_t ch = *length == 1 ? lead : lead & (0x7F >> *length);
  for (int k = 1; k < *length; ++k) {
    auto next = static_cast<unsigned char>(text[k]);
    if ((next & 0xC0) != 0x80) return 0;
    ch = (ch << 6) | (next & 0x3F);
  }
  return ch;
}

TEST(cp437, EveryGlyphIsOneCodePointThatMapsBack) {
  // Starts at 1 because code 0 is shown as a blank, which maps back to 0x20.
  for (int code = 1; code < 256; ++code) {
    const char* text = cp437_glyph(static_cast<unsigned char>(code));
    int length = 0;
    char32_t ch = decode_single(text, &length);
    ASSERT_GT(length, 0) << code;
    EXPECT_EQ(std::strlen(text), static_cast<std::size_t>(length)) << code;
    EXPECT_GE(ch, 0x20u) << code;
    EXPECT_EQ(cp437_code_point(static_cast<unsigned char>(code)), ch) << code;
    EXPECT_EQ(cp437_from_unicode(ch), code);
  }
}

// 0x7F is refused as a character although byte 0x7F has a glyph: that glyph has another code
// point.
TEST(cp437, CharactersOutsideTheCodePageHaveNoCode) {
  for (char32_t ch : {char32_t{0x00}, char32_t{0x09}, char32_t{0x7F}, char32_t{0x20AC},
                      char32_t{0x1F600}, char32_t{0x0100}})
    EXPECT_EQ(cp437_from_unicode(ch), -1) << static_cast<unsigned>(ch);
  EXPECT_EQ(cp437_from_unicode(U' '), 0x20);
}

TEST(cp437, AsciiFallbackKeepsOnlyPrintableAscii) {
  for (int code = 0; code < 256; ++code) {
    const char* text = cp437_ascii_fallback(static_cast<unsigned char>(code));
    ASSERT_EQ(std::strlen(text), 1u);
    if (code >= 0x20 && code < 0x7F) {
      EXPECT_EQ(text[0], static_cast<char>(code));
    } else {
      EXPECT_EQ(text[0], '.') << code;
    }
  }
}

}  // namespace
}  // namespace recpeek
