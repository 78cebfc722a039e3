// The record as a C declaration with <stdint.h> types, to be pasted into
// a decoder.
#pragma once

#include <string>

#include "analysis/field_layout.h"

namespace recpeek {

// `struct record`, one member a field with a comment giving its offset,
// its role and, where it is big-endian, that the decoder must swap its
// bytes; packed only when natural alignment would move a member or pad the
// end; then a _Static_assert on its size. Text is a char array, const and
// bytes uint8_t arrays; a big-endian float is declared as the unsigned
// integer of its size, to be swapped and then read as a float.
std::string c_declaration(const field_layout& layout);

}  // namespace recpeek
