#include <gtest/gtest.h>

#include <ostream>

#include "tests/e2e/fixture_data.h"
#include "tests/e2e/screen_text.h"
#include "tests/e2e/shell_script.h"
#include "tests/e2e/temp_dir.h"
#include "tests/e2e/tmux_pane.h"

namespace recpeek::e2e {
namespace {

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
  temp_dir fixtures;
  fixtures.write_file("count.bin", counting_bytes(32));
  pane_setup setup;
  setup.term = c.term;
  setup.start_dir = fixtures.path();
  tmux_pane pane(reporting_status("echo before-marker\n" + recpeek_command("count.bin")), setup);

  screen viewer = viewer_screen({"   0:  0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F",
                                 "  10: 10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F"},
                                status_line("count.bin", 16, 0));
  screen shown = pane.wait_for_screen(viewer);
  ASSERT_EQ(as_text(shown), as_text(viewer));

  switch (c.how) {
    case sent::key_names:
      pane.send_keys({c.keys});
      break;
    case sent::text:
      pane.send_text(c.keys);
      break;
    case sent::bytes:
      pane.send_hex(c.keys);
      break;
  }
  screen before = padded({"before-marker", "rc=0"});
  shown = pane.wait_for_screen(before);
  EXPECT_EQ(as_text(shown), as_text(before));
}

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
