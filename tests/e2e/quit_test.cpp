/*
 * Checks that q, Q and Esc each end the viewer with status 0 and bring back the screen that was
 * there before it. The test waits for the viewer's full screen before it sends the key, which
 * might otherwise reach the pane before the viewer is reading. Afterwards only the marker and the
 * rc line may be left.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "tests/e2e/session.h"
#include "tests/e2e/shell_script.h"

namespace recpeek::e2e {
namespace {

// Chooses which session method delivers the key: keys, text or bytes.
enum class sent { key_names, text, bytes };

struct quit_case {
  const char* name;
  const char* term;
  sent how;
  std::string keys;
};

void PrintTo(const quit_case& c, std::ostream* out) {
  *out << c.name;
}

class Quit : public ::testing::TestWithParam<quit_case> {};

TEST_P(Quit, EndsWithStatusZeroAndGivesTheScreenBack) {
  const quit_case& c = GetParam();
  session s({count_file(32)},
            reporting_status("echo before-marker\n" + recpeek_command("count.bin")), c.term);
  ASSERT_TRUE(s.shows_viewer({"   0:  0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F",
                              "  10: 10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F"},
                             status_line("count.bin", 16, 0)));
  switch (c.how) {
    case sent::key_names:
      s.keys({c.keys});
      break;
    case sent::text:
      s.text(c.keys);
      break;
    case sent::bytes:
      s.bytes(c.keys);
      break;
  }
  EXPECT_TRUE(s.shows(padded({"before-marker", "rc=0"})));
}

// Esc is also the first byte of longer key sequences, so the viewer has to accept it as a key when
// nothing follows.
INSTANTIATE_TEST_SUITE_P(
    Keys, Quit,
    ::testing::Values(quit_case{"q", "xterm-256color", sent::text, "q"},
                      quit_case{"Q", "xterm-256color", sent::text, "Q"},
                      quit_case{"Esc", "xterm-256color", sent::key_names, "Escape"},
                      quit_case{"Esc_as_a_lone_byte", "xterm-256color", sent::bytes, "\x1b"},
                      quit_case{"q_under_tmux_terminfo", "tmux-256color", sent::text, "q"},
                      quit_case{"Esc_under_screen_terminfo", "screen", sent::key_names, "Escape"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace recpeek::e2e
