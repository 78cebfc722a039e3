#include <gtest/gtest.h>

#include <signal.h>

#include <string>

#include "tests/e2e/fixture_data.h"
#include "tests/e2e/screen_text.h"
#include "tests/e2e/shell_script.h"
#include "tests/e2e/temp_dir.h"
#include "tests/e2e/tmux_pane.h"

namespace recpeek::e2e {
namespace {

// Ctrl-Z hands the terminal back while the viewer is stopped; fg brings the
// viewer back as it was, keys working again.
TEST(Suspend, GivesTheTerminalBackAndRepaintsWhenContinued) {
  temp_dir fixtures;
  fixtures.write_file("count.bin", counting_bytes(64));
  pane_setup setup;
  setup.start_dir = fixtures.path();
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
  tmux_pane pane(script, setup);

  screen first = viewer_screen({"   0:  0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F",
                                "  10: 10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F",
                                "  20: 20 21 22 23 24 25 26 27 28 29 2A 2B 2C 2D 2E 2F",
                                "  30: 30 31 32 33 34 35 36 37 38 39 3A 3B 3C 3D 3E 3F"},
                               status_line("count.bin", 16, 0));
  ASSERT_EQ(as_text(pane.wait_for_screen(first)), as_text(first));

  // Ctrl-Z as the terminal sends it: the tty turns it into SIGTSTP.
  pane.send_hex("\x1a");
  screen given_back = padded({"before-marker", "stopped rc=" + std::to_string(128 + SIGTSTP)});
  ASSERT_EQ(as_text(pane.wait_for_screen(given_back)), as_text(given_back));

  pane.send_keys({"Enter"});
  ASSERT_EQ(as_text(pane.wait_for_screen(first)), as_text(first));

  pane.send_keys({"n"});
  screen numbered = viewer_screen({"   0:  0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F",
                                   "   1: 10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F",
                                   "   2: 20 21 22 23 24 25 26 27 28 29 2A 2B 2C 2D 2E 2F",
                                   "   3: 30 31 32 33 34 35 36 37 38 39 3A 3B 3C 3D 3E 3F"},
                                  status_line("count.bin", 16, 0));
  ASSERT_EQ(as_text(pane.wait_for_screen(numbered)), as_text(numbered));
  pane.send_keys({"q"});
  screen after =
      padded({"before-marker", "stopped rc=" + std::to_string(128 + SIGTSTP), "", "rc=0"});
  EXPECT_EQ(as_text(pane.wait_for_screen(after)), as_text(after));
}

}  // namespace
}  // namespace recpeek::e2e
