#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>

#include "tests/e2e/fixture_data.h"
#include "tests/e2e/given_back.h"
#include "tests/e2e/held_terminal.h"
#include "tests/e2e/key_flood.h"
#include "tests/e2e/shell_script.h"
#include "tests/e2e/temp_dir.h"

namespace recpeek::e2e {
namespace {

// Keys that redraw (a record shorter, then longer again) and text that is
// no command; nothing in it ends the viewer.
constexpr const char* PASTED_KEYS = "lLpasted,text";
constexpr std::size_t PASTE_BYTES = 1 << 20;
// Far more than the terminal's input holds: the viewer finds a byte ready
// on every read from here on.
constexpr std::size_t PASTE_UNDER_WAY = 128 << 10;
// Generous: a viewer that waits for the paste to end takes many seconds,
// one that looks at its signals on every key a few milliseconds.
constexpr std::chrono::seconds END_LIMIT{2};

constexpr char CTRL_C = '\x03';

struct paste_ending {
  const char* name;
  int signal;
  bool typed;  // the signal key typed into the paste, not kill()
};

void PrintTo(const paste_ending& c, std::ostream* out) {
  *out << c.name;
}

class SignalDuringPaste : public ::testing::TestWithParam<paste_ending> {};

TEST_P(SignalDuringPaste, EndsTheViewerAtOnce) {
  const paste_ending& c = GetParam();
  temp_dir fixtures;
  fixtures.write_file("count.bin", counting_bytes(64000));
  held_terminal terminal("cd " + shell_quote(fixtures.path()) + " && exec " +
                         recpeek_command("count.bin"));
  ASSERT_TRUE(terminal.read_until("length: 16")) << terminal.output();

  key_flood paste(terminal, PASTED_KEYS, PASTE_BYTES);
  ASSERT_TRUE(paste.wait_for(PASTE_UNDER_WAY)) << "the viewer does not read the paste";
  const auto sent = std::chrono::steady_clock::now();
  if (c.typed)
    terminal.type(std::string(1, CTRL_C));
  else
    ASSERT_EQ(kill(terminal.pid(), c.signal), 0);
  std::optional<bench::pty_exit> ended = terminal.wait_exit_unread();
  paste.stop();

  ASSERT_TRUE(ended.has_value()) << "still running during the paste";
  EXPECT_FALSE(paste.ran_out()) << "the viewer ended only once the paste had";
  EXPECT_LT(ended->when - sent, END_LIMIT);
  expect_ended_by(ended->wait_status, c.signal);
  expect_modes_given_back(terminal);
  expect_screen_given_back(terminal);
}

INSTANTIATE_TEST_SUITE_P(Endings, SignalDuringPaste,
                         ::testing::Values(paste_ending{"SIGTERM", SIGTERM, false},
                                           paste_ending{"SIGHUP", SIGHUP, false},
                                           paste_ending{"SIGINT", SIGINT, false},
                                           paste_ending{"typed_Ctrl_C", SIGINT, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace recpeek::e2e
