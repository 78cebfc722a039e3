// File names in messages on standard error, which is often the terminal.
#pragma once

#include <string>
#include <string_view>

namespace recpeek {

// `name` as typed, except that each byte of a character that would act on a
// terminal or show as nothing is written as a backslash and three octal
// digits (ESC as \033, U+202E as \342\200\256): the characters of
// escaped_in_names, and bytes that are not valid in the encoding of the
// locale's character type. A backslash stays as it is, so that a name
// without such bytes is written exactly as typed.
std::string printable_name(std::string_view name);

}  // namespace recpeek
