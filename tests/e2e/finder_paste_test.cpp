#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "tests/e2e/finder_answer.h"
#include "tests/e2e/process.h"
#include "tests/e2e/shell_script.h"
#include "tests/e2e/temp_dir.h"

namespace recpeek::e2e {
namespace {

// Rows of 304 bytes after a 54-byte header (see finder_view_test.cpp).
constexpr const char* IMAGE = "/tests/corpus/files/bmp24_rose_101.bmp";

struct paste_case {
  const char* name;
  std::string file_name;
};

void PrintTo(const paste_case& c, std::ostream* out) {
  *out << c.name;
}

std::string read_image() {
  std::ifstream in(std::string(RECPEEK_SOURCE_DIR) + IMAGE, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The last line of the report, less its indent: the command to paste.
std::string printed_command(const std::string& report) {
  std::string text = report.substr(0, report.find_last_not_of('\n') + 1);
  std::string line = text.substr(text.rfind('\n') + 1);
  return line.rfind("  ", 0) == 0 ? line.substr(2) : "";
}

class PrintedCommand : public ::testing::TestWithParam<paste_case> {};

// Pasted into bash with a stand-in viewer that keeps its arguments and its
// standard input, the command hands over the best length and the data from
// the first record on, and runs nothing that the name holds.
TEST_P(PrintedCommand, PastesSafelyWhateverTheName) {
  const paste_case& c = GetParam();
  const std::string image = read_image();
  temp_dir fixtures;
  const finder_answer best = best_candidate(fixtures.write_file(c.file_name, image));
  fixtures.make_dir("bin");
  std::string viewer = fixtures.write_file(
      "bin/recpeek", "#!/bin/sh\nprintf '%s\\0' \"$@\" > \"$OUT/args\"\ncat > \"$OUT/data\"\n");
  ASSERT_EQ(chmod(viewer.c_str(), 0755), 0);

  std::string in_fixtures = "cd " + shell_quote(fixtures.path()) + " && ";
  process_result report =
      run_process({"sh", "-c", in_fixtures + finder_command("-- " + shell_quote(c.file_name))},
                  utf8_environment());
  ASSERT_EQ(report.status, 0) << report.err;
  std::string command = printed_command(report.out);
  ASSERT_NE(command, "") << report.out;

  process_result pasted =
      run_process({"bash", "-c",
                   in_fixtures + "export PATH=" + shell_quote(fixtures / "bin") +
                       ":\"$PATH\" OUT=. && " + command},
                  utf8_environment());
  EXPECT_EQ(pasted.status, 0) << pasted.err;
  EXPECT_EQ(pasted.err, "");
  std::string length_option = "-" + std::to_string(best.length) + std::string(1, '\0');
  if (best.offset == 0) {
    // The viewer opens the file itself, by a name no option can take.
    std::string operand = (c.file_name[0] == '-' ? "./" : "") + c.file_name;
    EXPECT_EQ(fixtures.read_file("args"), length_option + operand + std::string(1, '\0'));
  } else {
    EXPECT_EQ(fixtures.read_file("args"), length_option);
    EXPECT_TRUE(fixtures.read_file("data") == image.substr(static_cast<std::size_t>(best.offset)))
        << "the data from the first record on, " << command << ": "
        << fixtures.read_file("data").size() << " bytes";
  }
  EXPECT_EQ(fixtures.read_file("pwned"), "") << "a command in the name was run: " << command;
}

INSTANTIATE_TEST_SUITE_P(
    Names, PrintedCommand,
    ::testing::Values(paste_case{"plain", "rose.bmp"}, paste_case{"blanks", "rose image .bmp"},
                      paste_case{"quotes", "it's \"the\" rose.bmp"},
                      paste_case{"command_substitution", "$(echo x > pwned).bmp"},
                      paste_case{"backquotes", "`echo x > pwned`.bmp"},
                      paste_case{"leading_minus", "-n.bmp"},
                      paste_case{"control_characters", "rose\n\x1b[31m\t.bmp"},
                      paste_case{"not_utf8", "rose\xff\xfe.bmp"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace recpeek::e2e
