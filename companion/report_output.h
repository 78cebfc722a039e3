// Writing a companion program's report to standard output. A report that
// cannot be written is a failure, not a silent success: a full disk, a
// closed pipe, and a standard output that was closed when the program
// started, where /dev/null now holds its place so that no file opened
// later takes it, and every write would vanish there.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace recpeek {

// Whether descriptor 1 (the standard output handle on Windows) is closed;
// to be asked before open_closed_standard_descriptors fills it.
bool standard_output_closed();

struct report_output {
  std::FILE* stream = stdout;
  bool closed_at_start = false;  // as standard_output_closed said
};

// Writes all of `text` and flushes it. Empty when it was written; else the
// reason, "standard output is closed" or the system's error.
std::string write_report(const report_output& output, std::string_view text);

}  // namespace recpeek
