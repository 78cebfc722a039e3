// The characters of a name that a terminal or a console shows as
// themselves, read as UTF-8 whatever the locale, as the shells and
// terminals the printed command lines are meant for read them.
#pragma once

#include <cstddef>
#include <string_view>

namespace recpeek {

// The length of the character at the start of `text` when it shows as
// itself; 0 when its first byte must be escaped: a byte of a character
// that escaped_in_names holds (a control, an invisible format character),
// or one that does not begin a well-formed sequence.
std::size_t shown_character_length(std::string_view text);

// True when every character of `text` shows as itself.
bool shows_as_itself(std::string_view text);

}  // namespace recpeek
