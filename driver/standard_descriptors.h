// Descriptors 0, 1 and 2 as the program starts.
#pragma once

namespace recpeek {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so that
// no file opened later, the terminal above all, takes the place of standard
// input, output or error. A closed standard input gets it opened for writing
// only: reading it then fails as reading any unreadable standard input
// does, and is reported the same way. Call it before anything opens a file.
// False when /dev/null cannot be opened.
bool open_closed_standard_descriptors();

}  // namespace recpeek
