// A decoded field value as text, as the CSV export and the report show it:
// integers in decimal, floats in their shortest form that reads back to the
// same value, text as its bytes, const and bytes in hexadecimal.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "analysis/field_layout.h"

namespace recpeek {

// The most characters a number (integer or float) takes.
inline constexpr std::size_t NUMBER_ROOM = 32;

// Writes `value`, decoded from a field of `type`, at `out`, which has room
// for NUMBER_ROOM characters or, for text and bytes, twice their size;
// returns the end. A 32-bit float is written as the float it was, not as
// the double it became.
char* write_value_text(char* out, field_type type, const field_value& value);

// `bytes` in lower-case hexadecimal at `out`, which has room for twice as
// many characters; returns the end.
char* write_hex(char* out, std::span<const unsigned char> bytes);

std::string value_text(field_type type, const field_value& value);

}  // namespace recpeek
