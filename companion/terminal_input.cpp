/*
 * Keeps a program from waiting silently on the keyboard when no input was named.
 */
#include "companion/terminal_input.h"

#include "companion/messages.h"

namespace recpeek {

bool refuse_terminal_input(std::FILE* input, bool input_named, terminal_test is_terminal,
                           std::string_view program, std::string_view usage_line,
                           std::FILE* error) {
  if (input_named || !is_terminal(input)) return false;
  // The status passed is 0 because its return is unused; the caller picks the exit status.
  complain(error, program,
           "will not read the data from a terminal: name a FILE, or - to type it all the same", 0);
  std::fprintf(error, "%.*s\n", static_cast<int>(usage_line.size()), usage_line.data());
  return true;
}

}  // namespace recpeek
