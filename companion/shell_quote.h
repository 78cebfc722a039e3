// Writing any string as one shell word: pasted into any POSIX shell (dash,
// bash, zsh, ksh) it gives back exactly those bytes, expanding nothing, and
// printed on a terminal it shows only characters that show as themselves.
#pragma once

#include <string>
#include <string_view>

namespace recpeek {

// Plain when every byte is harmless; otherwise in single quotes, which
// hold any byte but `'` in every POSIX shell (a `'` is written as `\'`
// between quoted runs). The bytes that must not be shown (controls,
// invisible format characters, bytes that are not UTF-8) go in
// `"$(printf '\ooo...')"`: octal escapes, which every printf reads, in a
// command substitution inside double quotes, which is one word and is not
// split or globbed. The `$'...'` form is not used: dash reads it as `$`
// and an open quote, which a later line of a pasted text would close.
//
// A command substitution drops the line breaks at the end of its output,
// so a run that ends in one takes the next character into its printf; a
// text that ends in a line break has no exact word (shell_word_is_exact):
// its word shows it, but gives it back without the last line breaks.
std::string shell_word(std::string_view text);

// Whether shell_word(text) gives back exactly `text`: false only when it
// ends in a line break.
bool shell_word_is_exact(std::string_view text);

}  // namespace recpeek
