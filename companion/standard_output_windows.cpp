#include <io.h>
#include <windows.h>

#include <cstdio>

#include "companion/report_output.h"

namespace recpeek {

// A process started with no standard output has no handle for it, and
// the C runtime no descriptor.
bool standard_output_closed() {
  HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
  return handle == nullptr || handle == INVALID_HANDLE_VALUE || _fileno(stdout) < 0;
}

}  // namespace recpeek
