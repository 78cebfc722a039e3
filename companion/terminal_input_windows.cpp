/*
 * Tells a console by GetConsoleMode succeeding on the handle, which it does not for files or
 * pipes.
 */
#include <io.h>
#include <windows.h>

#include "companion/terminal_input.h"

namespace recpeek {

bool is_terminal(std::FILE* stream) {
  auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

}  // namespace recpeek
