// Standard input as the data of a companion program. With no file named it
// is read by default; when it is a terminal, that would read the keyboard
// as data until Ctrl-D, with no hint, so it is refused as compressors
// refuse it. Naming it "-" reads it all the same.
#pragma once

#include <cstdio>
#include <string_view>

namespace recpeek {

// Whether `stream` is a terminal (on Windows, a console: the NUL device,
// which the C runtime also calls a terminal, is not one).
using terminal_test = bool (*)(std::FILE* stream);
bool is_terminal(std::FILE* stream);

// True, after a message and `usage_line` on `error`, when the data would
// come from standard input by default (`input_named` false: no file and no
// "-") and `is_terminal` says that `input` is a terminal. The caller then
// ends with its usage error status.
bool refuse_terminal_input(std::FILE* input, bool input_named, terminal_test is_terminal,
                           std::string_view program, std::string_view usage_line, std::FILE* error);

}  // namespace recpeek
