#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/e2e/fixture_data.h"
#include "tests/e2e/held_terminal.h"
#include "tests/e2e/shell_script.h"
#include "tests/e2e/temp_dir.h"

namespace recpeek::e2e {
namespace {

struct typeahead_case {
  const char* name;
  std::string burst;  // the keys up to the one that quits
  std::string after;  // typed in the same write, for the shell
};

void PrintTo(const typeahead_case& c, std::ostream* out) {
  *out << c.name;
}

class Typeahead : public ::testing::TestWithParam<typeahead_case> {};

// The shell after the viewer reads a line: it must get what was typed
// after the quit key, in the same burst, as the next command would be.
TEST_P(Typeahead, BytesAfterTheQuitKeyAreLeftForTheShell) {
  const typeahead_case& c = GetParam();
  temp_dir fixtures;
  fixtures.write_file("count.bin", counting_bytes(16));
  held_terminal terminal("cd " + shell_quote(fixtures.path()) + " && " +
                         recpeek_command("count.bin") +
                         "; echo \"rc=$?\"; IFS= read -r line; printf 'got=[%s]\\n' \"$line\"");
  ASSERT_TRUE(terminal.read_until("length: 16")) << terminal.output();

  // Ended by Enter as a terminal sends it, CR: the shell's `read` takes
  // the line only once the tty has made that a NL.
  terminal.type(c.burst + c.after + "\r");
  EXPECT_TRUE(terminal.read_until("rc=0")) << terminal.output();
  EXPECT_TRUE(terminal.read_until("got=[" + c.after + "]")) << terminal.output();
}

INSTANTIATE_TEST_SUITE_P(
    QuitKeys, Typeahead,
    ::testing::Values(typeahead_case{"q", "q", "ls -l"},
                      typeahead_case{"q_then_a_word", "q", "hello"},
                      typeahead_case{"Q_then_text_in_utf8", "Q", "caf\xc3\xa9"},
                      typeahead_case{"cursor_keys_then_q", "\033[B\033OAq", "echo next"},
                      typeahead_case{"Enter_on_the_last_page", "\r", "make"},
                      typeahead_case{"q_then_an_escape_sequence", "q", "\033[A"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace recpeek::e2e
