// The system's terminfo database, reached through the curses library's
// terminfo layer. Only this file's source includes the curses headers: their
// macros (KEY_UP, KEY_BACKSPACE, OK, ...) would otherwise take over names of
// our own with the same spelling.
#pragma once

#include <string>

namespace recpeek::terminfo_database {

// Reads the entry named by TERM for the terminal on `fd`, printing nothing;
// false when there is none. The sizes it gives come from the entry alone,
// not from LINES and COLUMNS, which would freeze them.
bool set_up(int fd);

// The entry's string capability `name` as it is stored, or empty when it
// has none.
std::string string_capability(const char* name);
bool flag_capability(const char* name);
// -1 when the entry has none.
int number_capability(const char* name);

// `format` with its parameters filled in; empty when it does not expand.
std::string expand(const std::string& format, int first, int second);

}  // namespace recpeek::terminfo_database
