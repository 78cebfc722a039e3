/*
 * Ties a test's files, script and pane together. The constructor relies on dir_ being declared
 * before pane_: the directory exists by the time setup_in runs, and setup_in writes the files
 * while pane_'s arguments are evaluated, so the script finds them in place.
 */
#include "tests/e2e/session.h"

#include "tests/e2e/fixture_data.h"
#include "tests/e2e/shell_script.h"

namespace recpeek::e2e {
namespace {

pane_setup setup_in(const temp_dir& dir, const std::vector<data_file>& files,
                    const std::string& term, const std::string& start_dir) {
  for (const data_file& file : files) dir.write_file(file.name, file.bytes);
  pane_setup setup;
  setup.term = term;
  setup.start_dir = start_dir.empty() ? dir.path() : start_dir;
  return setup;
}

}  // namespace

data_file count_file(int count) {
  return {"count.bin", counting_bytes(count)};
}

std::string viewer_then_status(const std::string& arguments) {
  return reporting_status(recpeek_command(arguments));
}

session::session(const std::vector<data_file>& files, const std::string& script,
                 const std::string& term, const std::string& start_dir)
    : pane_(script, setup_in(dir_, files, term, start_dir)) {}

::testing::AssertionResult session::shows(const screen& expected) const {
  // The wait hands back the screen it last saw, match or not, so the comparison is made again here
  // and a failure can print both.
  screen shown = pane_.wait_for_screen(expected);
  if (shown == expected) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the pane shows\n"
                                       << as_text(shown) << "instead of\n"
                                       << as_text(expected);
}

}  // namespace recpeek::e2e
