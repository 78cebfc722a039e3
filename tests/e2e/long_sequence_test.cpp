/*
 * Starts the viewer on a 64-byte file, waits for its first status row, then types one long escape
 * sequence and an L together. The L raises the length from 16 to 17, so a status row with 17 shows
 * that the viewer outlived the sequence and still reads keys. A final q must then end it with exit
 * status 0.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <optional>
#include <ostream>
#include <string>

#include "tests/e2e/fixture_data.h"
#include "tests/e2e/held_terminal.h"
#include "tests/e2e/shell_script.h"
#include "tests/e2e/temp_dir.h"

namespace recpeek::e2e {
namespace {

constexpr int STATUS_ROW = 24;

struct sequence_case {
  const char* name;
  std::string bytes;
};

// googletest finds this by argument-dependent lookup and prints the short name instead of dumping
// the struct.
void PrintTo(const sequence_case& c, std::ostream* out) {
  *out << c.name;
}

class LongSequence : public ::testing::TestWithParam<sequence_case> {};

// A sequence from the terminal, however long, is no keys: none of the
// q's inside it quits, and the key after it still works.
TEST_P(LongSequence, IsSwallowedWholeAndQuitsNothing) {
  const sequence_case& c = GetParam();
  temp_dir fixtures;
  fixtures.write_file("count.bin", counting_bytes(64));
  // exec puts the viewer in the shell's place, so the wait status checked below is the viewer's
  // own.
  held_terminal terminal("cd " + shell_quote(fixtures.path()) + " && exec " +
                         recpeek_command("count.bin"));
  ASSERT_TRUE(terminal.read_until_row(STATUS_ROW, "length: 16")) << terminal.output();

  terminal.type(c.bytes + "L");
  EXPECT_TRUE(terminal.read_until_row(STATUS_ROW, "length: 17"))
      << "the sequence was taken for keys";
  terminal.type("q");
  std::optional<int> status = terminal.wait_status_unread();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "wait status " << *status;
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, LongSequence,
    ::testing::Values(
        // 42 bytes whose final byte is q.
        sequence_case{"control_sequence_ending_in_q", "\033[" + std::string(39, '1') + "q"},
        sequence_case{"control_sequence_of_q_intermediates", "\033[" + std::string(60, '$') + "q"},
        sequence_case{"title_string_full_of_q", "\033]0;" + std::string(400, 'q') + "\a"},
        sequence_case{"device_string_ended_by_esc_backslash",
                      "\033P" + std::string(1000, 'q') + "\033\\"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace recpeek::e2e
