// Characters as typed: ASCII, control bytes, and UTF-8 or ISO 8859-1 text,
// turned into PC key codes (code page 437 for anything beyond ASCII).
#pragma once

#include <span>

#include "console/key_decoder.h"

namespace recpeek {

// Decodes the character at the front of `pending`, which does not start
// with ESC. Partial only while a UTF-8 character is unfinished and
// `timed_out` is not set.
key_decode decode_typed_character(std::span<const unsigned char> pending, bool utf8,
                                  bool timed_out);

}  // namespace recpeek
