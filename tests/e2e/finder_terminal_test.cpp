#include <gtest/gtest.h>
#include <sys/wait.h>

#include <optional>
#include <string>

#include "tests/e2e/held_terminal.h"
#include "tests/e2e/shell_script.h"

namespace recpeek::e2e {
namespace {

const std::string REFUSAL = "recpeek-length: will not read the data from a terminal";

// On a real terminal, with no file named: the usage and status 2 at once,
// before anything is typed.
TEST(FinderTerminal, RefusesToReadTheKeyboardAsData) {
  for (const char* arguments : {"", "--porcelain", "--view"}) {
    SCOPED_TRACE(arguments);
    held_terminal terminal("exec " + finder_command(arguments));
    EXPECT_TRUE(terminal.read_until("Usage: recpeek-length [-n COUNT]")) << terminal.output();
    EXPECT_NE(terminal.output().find(REFUSAL), std::string::npos) << terminal.output();
    std::optional<int> status = terminal.wait_status_unread();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 2) << *status;
  }
}

// "-" reads what is typed, up to Ctrl-D.
TEST(FinderTerminal, ReadsTheKeyboardWhenAskedWithDash) {
  held_terminal terminal("exec " + finder_command("--porcelain -"));
  std::string records;
  for (int i = 0; i < 40; ++i) records += "ABCDEFG\n";
  terminal.type(records + "\x04");
  std::optional<int> status = terminal.wait_status_unread();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
  EXPECT_TRUE(terminal.read_until("8\t0\t")) << terminal.output();
  EXPECT_EQ(terminal.output().find(REFUSAL), std::string::npos) << terminal.output();
}

}  // namespace
}  // namespace recpeek::e2e
