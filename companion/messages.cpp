/*
 * Prints with explicit lengths, since a string_view need not end in a zero byte.
 */
#include "companion/messages.h"

namespace recpeek {

int complain(std::FILE* error, std::string_view program, std::string_view message, int status) {
  std::fprintf(error, "%.*s: %.*s\n", static_cast<int>(program.size()), program.data(),
               static_cast<int>(message.size()), message.data());
  return status;
}

}  // namespace recpeek
