/*
 * Reads descriptor 1's flags, changing nothing; EBADF means it is not open.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "companion/report_output.h"

namespace recpeek {

bool standard_output_closed() {
  return fcntl(STDOUT_FILENO, F_GETFD) == -1 && errno == EBADF;
}

}  // namespace recpeek
