// A C program, written for a layout, that reads a file through the
// declaration recpeek-fields --c printed and prints each field's value.
#pragma once

#include <string>

#include "analysis/field_layout.h"

namespace recpeek::check {

// The source of a program that includes `header` (the declaration), skips
// layout.offset bytes of the file named by its argument, reads whole
// `struct record`s and prints one value a line: integers in decimal,
// floats with enough digits to read back, text without its padding, const
// and bytes in lower-case hexadecimal. It uses the members by name only,
// so a wrong member type, offset or byte-order comment shows as a wrong
// value.
std::string c_decoder_source(const field_layout& layout, const std::string& header);

}  // namespace recpeek::check
