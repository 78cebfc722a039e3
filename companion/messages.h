// The one-line messages of the companion programs on standard error.
#pragma once

#include <cstdio>
#include <string_view>

namespace recpeek {

// Writes "PROGRAM: MESSAGE" and a line end to `error`; returns `status`,
// so that a failure is reported and returned in one statement.
int complain(std::FILE* error, std::string_view program, std::string_view message, int status);

}  // namespace recpeek
