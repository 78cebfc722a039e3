#include "console/tty_modes.h"

#include <sys/ioctl.h>

#include "console/system_call.h"

namespace recpeek {

bool tty_modes::save() {
  return retried([&] { return tcgetattr(fd_, &saved_); }) == 0;
}

bool tty_modes::set(const termios& modes) const {
  return retried([&] { return tcsetattr(fd_, TCSANOW, &modes); }) == 0;
}

bool tty_modes::set_for_viewer() const {
  termios modes = saved_;
  // The input translations stay as the user had them: the tty applies them
  // as keys arrive, so an Enter typed after the quit key reaches the next
  // program as the NL that ends its line. The key decoder takes NL for
  // Enter.
  modes.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  // The writer sends CR itself; the tty adding one per LF costs a byte on
  // every row step.
  modes.c_oflag &= static_cast<tcflag_t>(~ONLCR);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return set(modes);
}

bool tty_modes::restore() const {
  return set(saved_);
}

bool tty_modes::discard_output() const {
  return retried([&] { return tcflush(fd_, TCOFLUSH); }) == 0;
}

bool tty_modes::restart_output() const {
  termios modes = saved_;
  modes.c_iflag &= static_cast<tcflag_t>(~IXON);
  const bool xoff_lifted = set(modes);
  const bool resumed = retried([&] { return tcflow(fd_, TCOON); }) == 0;
  return xoff_lifted && resumed;
}

std::optional<std::pair<int, int>> tty_modes::window_size() const {
  winsize ws{};
  if (retried([&] { return ioctl(fd_, TIOCGWINSZ, &ws); }) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
    return std::pair<int, int>{ws.ws_row, ws.ws_col};
  return std::nullopt;
}

}  // namespace recpeek
