// What the viewer's character pane shows for each byte value, written out
// by hand so that the console's own table is checked against something it
// was not built from.
#pragma once

#include <string>

namespace recpeek::e2e {

// The glyph in a UTF-8 terminal: code page 437, except that byte 0 shows
// as '@'.
std::string pane_glyph(unsigned char byte);

// The glyph in a terminal without UTF-8: printable ASCII as itself, '@'
// for byte 0, '.' for the rest.
std::string ascii_pane_glyph(unsigned char byte);

// The glyphs of `bytes` one after another, as a name on the status line
// shows them (names hold no byte 0).
std::string pane_glyphs(const std::string& bytes);

}  // namespace recpeek::e2e
