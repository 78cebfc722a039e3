/*
 * Asks isatty about the stream's descriptor, where 1 means a terminal.
 */
#include <unistd.h>

#include "companion/terminal_input.h"

namespace recpeek {

bool is_terminal(std::FILE* stream) {
  return isatty(fileno(stream)) == 1;
}

}  // namespace recpeek
