// Writing a name as one word of a command line typed into cmd.exe, for a
// program that splits its command line as the C runtime does.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace recpeek {

// As it is when every character is harmless (letters, digits and `_ . - +
// : @ \ /`, so that a plain name also pastes into PowerShell); otherwise in
// double quotes, inside which cmd.exe takes & | < > ( ) ^ and blanks
// literally. A `%` is written outside the quotes as `^%`: an interactive
// cmd.exe expands %NAME% even in quotes, and what it then looks up holds
// quotes and a caret, which no variable's name does. Backslashes before a
// quote are doubled, as the runtime reads `\"` as a quote. A `!` stays as
// it is: cmd.exe starts without delayed expansion. None when the
// text cannot be typed safely: a `"`, which no Windows name holds, or a
// character that does not show as itself (cmd.exe has no escapes for it).
std::optional<std::string> cmd_word(std::string_view text);

}  // namespace recpeek
