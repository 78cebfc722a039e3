#include <gtest/gtest.h>

#include <signal.h>

#include <string>

#include "tests/e2e/session.h"
#include "tests/e2e/shell_script.h"

namespace recpeek::e2e {
namespace {

// Ctrl-Z hands the terminal back while the viewer is stopped; fg brings the
// viewer back as it was, keys working again.
TEST(Suspend, GivesTheTerminalBackAndRepaintsWhenContinued) {
  // Job control as in an interactive shell: the viewer runs as a job of
  // its own, which Ctrl-Z stops and fg brings back.
  std::string script =
      "set -m\n"
      "echo before-marker\n" +
      recpeek_command("count.bin") +
      "\n"
      "echo \"stopped rc=$?\"\n"
      "read answer\n" +
      reporting_status("fg >/dev/null");
  session s({count_file(64)}, script);

  screen first = viewer_screen({"   0:  0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F",
                                "  10: 10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F",
                                "  20: 20 21 22 23 24 25 26 27 28 29 2A 2B 2C 2D 2E 2F",
                                "  30: 30 31 32 33 34 35 36 37 38 39 3A 3B 3C 3D 3E 3F"},
                               status_line("count.bin", 16, 0));
  ASSERT_TRUE(s.shows(first));

  // Ctrl-Z as the terminal sends it: the tty turns it into SIGTSTP.
  s.bytes("\x1a");
  ASSERT_TRUE(s.shows(padded({"before-marker", "stopped rc=" + std::to_string(128 + SIGTSTP)})));

  s.keys({"Enter"});
  ASSERT_TRUE(s.shows(first));

  s.keys({"n"});
  ASSERT_TRUE(s.shows_viewer({"   0:  0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F",
                              "   1: 10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F",
                              "   2: 20 21 22 23 24 25 26 27 28 29 2A 2B 2C 2D 2E 2F",
                              "   3: 30 31 32 33 34 35 36 37 38 39 3A 3B 3C 3D 3E 3F"},
                             status_line("count.bin", 16, 0)));
  s.keys({"q"});
  EXPECT_TRUE(s.shows(
      padded({"before-marker", "stopped rc=" + std::to_string(128 + SIGTSTP), "", "rc=0"})));
}

}  // namespace
}  // namespace recpeek::e2e
