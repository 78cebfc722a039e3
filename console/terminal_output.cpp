/*
 * Writes the queue out in as many calls as it takes, with sent_ keeping the place so a blocked
 * write resumes there.
 */
#include "console/terminal_output.h"

#include <unistd.h>

#include "console/system_call.h"

namespace recpeek {

write_result terminal_output::write_some() {
  while (sent_ < queued_.size()) {
    ssize_t n =
        retried([&] { return ::write(fd_, queued_.data() + sent_, queued_.size() - sent_); });
    if (n > 0) {
      sent_ += static_cast<std::size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      return write_result::blocked;
    } else {
      // A zero return sets no errno, yet failure messages are built from it.
      if (n == 0) errno = EIO;
      discard();
      return write_result::failed;
    }
  }
  discard();
  return write_result::done;
}

void terminal_output::discard() {
  queued_.clear();
  sent_ = 0;
}

}  // namespace recpeek
