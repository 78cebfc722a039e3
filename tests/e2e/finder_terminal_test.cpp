#include <gtest/gtest.h>
#include <sys/wait.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/held_terminal.h"
#include "tests/e2e/shell_script.h"

namespace recpeek::e2e {
namespace {

// A companion program on a real terminal.
struct terminal_case {
  const char* name;
  std::string (*command)(const std::string& arguments);
  std::string usage;                 // how its usage begins
  std::string refusal;               // its message for a terminal as data
  std::vector<const char*> refused;  // arguments that name no input
  const char* dash;                  // arguments that read "-"
  std::string answer;                // what they print for the typed data
};

void PrintTo(const terminal_case& c, std::ostream* out) {
  *out << c.name;
}

const terminal_case TERMINAL_CASES[] = {
    {"length",
     finder_command,
     "Usage: recpeek-length [-n COUNT]",
     "recpeek-length: will not read the data from a terminal",
     {"", "--porcelain", "--view"},
     "--porcelain -",
     "8\t0\t"},
    {"fields",
     fields_command,
     "Usage: recpeek-fields [-L LENGTH]",
     "recpeek-fields: will not read the data from a terminal",
     {"", "-L 8 --csv"},
     "-L 8 --porcelain -",
     "8\t0\r\n0\t"},
};

class CompanionTerminal : public ::testing::TestWithParam<terminal_case> {};

// On a real terminal, with no file named: the usage and status 2 at once,
// before anything is typed.
TEST_P(CompanionTerminal, RefusesToReadTheKeyboardAsData) {
  const terminal_case& c = GetParam();
  for (const char* arguments : c.refused) {
    SCOPED_TRACE(arguments);
    held_terminal terminal("exec " + c.command(arguments));
    EXPECT_TRUE(terminal.read_until(c.usage)) << terminal.output();
    EXPECT_NE(terminal.output().find(c.refusal), std::string::npos) << terminal.output();
    std::optional<int> status = terminal.wait_status_unread();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 2) << *status;
  }
}

// "-" reads what is typed, up to Ctrl-D.
TEST_P(CompanionTerminal, ReadsTheKeyboardWhenAskedWithDash) {
  const terminal_case& c = GetParam();
  held_terminal terminal("exec " + c.command(c.dash));
  std::string records;
  for (int i = 0; i < 40; ++i) records += "ABCDEFG\n";
  terminal.type(records + "\x04");
  std::optional<int> status = terminal.wait_status_unread();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
  EXPECT_TRUE(terminal.read_until(c.answer)) << terminal.output();
  EXPECT_EQ(terminal.output().find(c.refusal), std::string::npos) << terminal.output();
}

INSTANTIATE_TEST_SUITE_P(Programs, CompanionTerminal, ::testing::ValuesIn(TERMINAL_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace recpeek::e2e
