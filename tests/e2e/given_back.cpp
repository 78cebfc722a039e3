/*
 * Turns what is left once the viewer has ended, its wait status, the terminal's modes and the
 * screen, into separate expectations, so that one failing check does not hide the others.
 */
#include "tests/e2e/given_back.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <termios.h>

namespace recpeek::e2e {

void expect_ended_by(int wait_status, int signal) {
  if (signal != 0)
    EXPECT_TRUE(WIFSIGNALED(wait_status) && WTERMSIG(wait_status) == signal)
        << "wait status " << wait_status;
  else
    EXPECT_TRUE(WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == 0)
        << "wait status " << wait_status;
}

void expect_modes_given_back(const held_terminal& terminal) {
  const termios modes = terminal.modes();
  EXPECT_TRUE(modes.c_lflag & ICANON);
  EXPECT_TRUE(modes.c_lflag & ECHO);
  EXPECT_TRUE(modes.c_iflag & ICRNL);
  EXPECT_TRUE(modes.c_iflag & IXON);
  EXPECT_TRUE(modes.c_oflag & ONLCR);
}

void expect_screen_given_back(held_terminal& terminal) {
  // Has to come first: the two checks below look at the screen as it stands after this output.
  EXPECT_TRUE(terminal.read_until(LEAVE_ALTERNATE_SCREEN));
  EXPECT_FALSE(terminal.screen().on_alternate_screen());
  EXPECT_TRUE(terminal.screen().cursor_visible());
}

}  // namespace recpeek::e2e
