// Code page 437, the character set of the PC's text screen, as Unicode.
#pragma once

namespace recpeek {

// The UTF-8 text of the glyph the PC shows for `code`; code 0 shows as a
// blank. Every glyph is one code point one column wide.
const char* cp437_glyph(unsigned char code);

// The code point of that glyph.
char32_t cp437_code_point(unsigned char code);

// The code whose glyph is `ch`, or -1 when code page 437 has none. Code 0
// has no character of its own: a blank is 20h.
int cp437_from_unicode(char32_t ch);

// The glyph of `code` for a terminal that cannot show UTF-8: printable
// ASCII as itself, anything else as '.'.
const char* cp437_ascii_fallback(unsigned char code);

}  // namespace recpeek
