#include "console/terminal_output.h"

#include <unistd.h>

#include <cerrno>

namespace recpeek {

bool terminal_output::flush() {
  std::size_t done = 0;
  while (done < queued_.size()) {
    ssize_t n = ::write(fd_, queued_.data() + done, queued_.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      queued_.clear();
      return false;
    }
  }
  queued_.clear();
  return true;
}

}  // namespace recpeek
