#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <ostream>
#include <string>

#include "tests/e2e/fixture_data.h"
#include "tests/e2e/hostile_support.h"
#include "tests/e2e/screen_text.h"
#include "tests/e2e/shell_script.h"
#include "tests/e2e/temp_dir.h"
#include "tests/e2e/tmux_pane.h"

namespace recpeek::e2e {
namespace {

struct unreadable_case {
  const char* name;
  std::string before;     // shell lines before the viewer runs
  std::string arguments;  // shell text after the viewer's name
  std::string shown;      // the input's name in the message
};

void PrintTo(const unreadable_case& c, std::ostream* out) {
  *out << c.name;
}

class UnreadableInput : public ::testing::TestWithParam<unreadable_case> {};

// An input that opens but cannot be read is refused as one that does not
// open, whether it is named or standard input, before the terminal is
// taken over: the screen above the message is left alone.
TEST_P(UnreadableInput, IsRefusedWithStatus255) {
  const unreadable_case& c = GetParam();
  temp_dir fixtures;
  fixtures.make_dir("subdir");
  pane_setup setup;
  setup.start_dir = fixtures.path();
  tmux_pane pane(reporting_status("echo before-marker\n" + c.before + recpeek_command(c.arguments) +
                                  " >/dev/null"),
                 setup);

  screen expected = padded(
      {"before-marker", "recpeek: couldn't open " + c.shown + " for read, aborting", "rc=255"});
  screen shown = pane.wait_for_screen(expected);
  EXPECT_EQ(as_text(shown), as_text(expected));
}

// Reading /proc/self/mem at offset 0, where nothing is mapped, fails with
// EIO; opened by the pane's shell, the memory is the shell's, which lives on.
INSTANTIATE_TEST_SUITE_P(
    Inputs, UnreadableInput,
    ::testing::Values(unreadable_case{"named_directory", "", "subdir", "subdir"},
                      unreadable_case{"named_io_error", "", "/proc/self/mem", "/proc/self/mem"},
                      unreadable_case{"stdin_directory", "", "<subdir", "stdin"},
                      unreadable_case{"stdin_write_only", "", "0>written.bin", "stdin"},
                      unreadable_case{"stdin_io_error", "exec 3</proc/self/mem\n", "<&3", "stdin"},
                      unreadable_case{"stdin_closed", "", "<&-", "stdin"}),
    [](const auto& info) { return std::string(info.param.name); });

struct closed_case {
  const char* name;
  std::string redirection;
  int closed_fd;
};

void PrintTo(const closed_case& c, std::ostream* out) {
  *out << c.name;
}

std::string link_target(const std::string& path) {
  char target[PATH_MAX];
  ssize_t length = readlink(path.c_str(), target, sizeof target);
  return length < 0 ? std::string("(unreadable)")
                    : std::string(target, static_cast<std::size_t>(length));
}

class ClosedDescriptor : public ::testing::TestWithParam<closed_case> {};

// With a file named, a closed standard descriptor changes nothing the user
// sees, and the terminal, opened after it, does not stand in for it.
TEST_P(ClosedDescriptor, IsHeldByDevNullNotTheTerminal) {
  const closed_case& c = GetParam();
  temp_dir fixtures;
  fixtures.write_file("count.bin", counting_bytes(32));
  pane_setup setup;
  setup.start_dir = fixtures.path();
  tmux_pane pane(
      reporting_status(recording_pid("pid", recpeek_command("count.bin") + " " + c.redirection)),
      setup);

  screen viewer = viewer_screen(
      {hex_row("   0: ", counting_values(0, 16)), hex_row("  10: ", counting_values(16, 16))},
      status_line("count.bin", 16, 0));
  screen shown = pane.wait_for_screen(viewer);
  ASSERT_EQ(as_text(shown), as_text(viewer));
  pid_t pid = wait_for_pid_file(fixtures, "pid");
  std::string fds = "/proc/" + std::to_string(pid) + "/fd/";
  EXPECT_EQ(link_target(fds + std::to_string(c.closed_fd)), "/dev/null");

  pane.send_keys({"q"});
  screen after = padded({"rc=0"});
  shown = pane.wait_for_screen(after);
  EXPECT_EQ(as_text(shown), as_text(after));
}

INSTANTIATE_TEST_SUITE_P(Descriptors, ClosedDescriptor,
                         ::testing::Values(closed_case{"stdin", "<&-", 0},
                                           closed_case{"stdout", ">&-", 1},
                                           closed_case{"stderr", "2>&-", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace recpeek::e2e
