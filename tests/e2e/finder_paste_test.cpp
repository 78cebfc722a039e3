#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>

#include "tests/e2e/finder_answer.h"
#include "tests/e2e/process.h"
#include "tests/e2e/shell_script.h"
#include "tests/e2e/temp_dir.h"

namespace recpeek::e2e {
namespace {

// Rows of 304 bytes after a 54-byte header (see finder_view_test.cpp), and
// records of 24 bytes from the first byte on.
constexpr const char* IMAGE = "/tests/corpus/files/bmp24_rose_101.bmp";
constexpr const char* INVENTORY = "/examples/inventory.dat";

// The shells a user may paste into; dash is Debian's /bin/sh.
const char* const SHELLS[] = {"dash", "bash", "zsh"};

struct paste_case {
  const char* name;
  std::string file_name;
};

void PrintTo(const paste_case& c, std::ostream* out) {
  *out << c.name;
}

std::string read_source(const char* name) {
  std::ifstream in(std::string(RECPEEK_SOURCE_DIR) + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The last line of the report, less its indent: the command to paste.
std::string printed_command(const std::string& report) {
  std::string text = report.substr(0, report.find_last_not_of('\n') + 1);
  std::string line = text.substr(text.rfind('\n') + 1);
  return line.rfind("  ", 0) == 0 ? line.substr(2) : "";
}

std::set<std::string> files_in(const std::string& directory) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    names.insert(entry.path().filename().string());
  return names;
}

// The program beside a stand-in viewer that keeps its arguments and its
// standard input, as an installed pair stands; its directory is on PATH
// both for the report and for the paste, or for neither.
struct placed_pair {
  explicit placed_pair(const temp_dir& fixtures) : bin(fixtures.make_dir("bin")) {
    std::string viewer = fixtures.write_file(
        "bin/recpeek", "#!/bin/sh\nprintf '%s\\0' \"$@\" > \"$OUT/args\"\ncat > \"$OUT/data\"\n");
    std::filesystem::copy_file(RECPEEK_LENGTH_BINARY, bin + "/recpeek-length");
    chmod(viewer.c_str(), 0755);
  }
  std::string bin;
};

class PrintedCommand : public ::testing::TestWithParam<paste_case> {};

// Pasted into each shell, the command hands the stand-in viewer the best
// length and the data from the first record on, and runs nothing that the
// name holds: no file but the stand-in's records appears. With the viewer
// on PATH the command starts it by its bare name, else by its path.
TEST_P(PrintedCommand, PastesSafelyWhateverTheName) {
  const paste_case& c = GetParam();
  for (const char* source : {IMAGE, INVENTORY}) {
    const std::string data = read_source(source);
    for (bool on_path : {true, false}) {
      for (const char* shell : SHELLS) {
        SCOPED_TRACE(std::string(source) + (on_path ? ", on PATH, " : ", off PATH, ") + shell);
        temp_dir fixtures;
        const finder_answer best = best_candidate(fixtures.write_file(c.file_name, data));
        placed_pair pair(fixtures);
        std::string in_fixtures = "cd " + shell_quote(fixtures.path()) + " && ";
        if (on_path) in_fixtures += "PATH=" + shell_quote(pair.bin) + ":\"$PATH\" && ";
        process_result report =
            run_process({"sh", "-c",
                         in_fixtures + shell_quote(pair.bin + "/recpeek-length") + " -- " +
                             shell_quote(c.file_name)},
                        utf8_environment());
        ASSERT_EQ(report.status, 0) << report.err;
        std::string command = printed_command(report.out);
        // The temporary directory's name needs no quotes.
        std::string viewer = on_path ? "recpeek" : pair.bin + "/recpeek";
        std::string starts_viewer = viewer + " -" + std::to_string(best.length);
        EXPECT_EQ(
            command.substr(best.offset == 0 ? 0 : command.find("| ") + 2, starts_viewer.size()),
            starts_viewer)
            << command;

        process_result pasted = run_process(
            {shell, "-c", in_fixtures + "export OUT=. && " + command}, utf8_environment());
        EXPECT_EQ(pasted.status, 0) << pasted.err;
        EXPECT_EQ(pasted.err, "");
        std::string length_option = "-" + std::to_string(best.length) + std::string(1, '\0');
        if (best.offset == 0) {
          // The viewer opens the file itself, by a name no option can take.
          std::string operand = (c.file_name[0] == '-' ? "./" : "") + c.file_name;
          EXPECT_EQ(fixtures.read_file("args"), length_option + operand + std::string(1, '\0'))
              << command;
        } else {
          EXPECT_EQ(fixtures.read_file("args"), length_option) << command;
          EXPECT_TRUE(fixtures.read_file("data") ==
                      data.substr(static_cast<std::size_t>(best.offset)))
              << "the data from the first record on, " << command << ": "
              << fixtures.read_file("data").size() << " bytes";
        }
        EXPECT_EQ(files_in(fixtures.path()),
                  (std::set<std::string>{c.file_name, "bin", "args", "data"}))
            << "a command in the name was run: " << command;
      }
    }
  }
}

// A command substitution cannot give back a name's last line break: the
// report prints no command for it, only the way that does open it.
TEST(PrintedCommand, NoneForANameEndingInALineBreak) {
  temp_dir fixtures;
  std::string name = fixtures.write_file("rose.bmp\n", read_source(IMAGE));
  process_result report = run_process({RECPEEK_LENGTH_BINARY, "--", name}, utf8_environment());
  EXPECT_EQ(report.status, 0) << report.err;
  EXPECT_NE(report.out.find("\nNo command line here can name the file as it is: view it "
                            "aligned with the\n--view option.\n"),
            std::string::npos)
      << report.out;
  EXPECT_EQ(printed_command(report.out), "");
}

INSTANTIATE_TEST_SUITE_P(
    Names, PrintedCommand,
    ::testing::Values(paste_case{"plain", "rose.bmp"}, paste_case{"blanks", "rose image .bmp"},
                      paste_case{"quotes", "it's \"the\" rose.bmp"},
                      paste_case{"command_substitution", "$(echo x > pwned).bmp"},
                      paste_case{"backquotes", "`echo x > pwned`.bmp"},
                      paste_case{"leading_minus", "-n.bmp"},
                      paste_case{"control_characters", "rose\n\x1b[31m\t.bmp"},
                      paste_case{"not_utf8", "rose\xff\xfe.bmp"},
                      // Closes the quote that dash would see open in $'...'.
                      paste_case{"quote_breakout", "x';touch PWNED;'\x01"},
                      paste_case{"line_break_before_a_quote", "a\n'b;touch PWNED'"},
                      paste_case{"controls_only", "\x01\x02\x7f"},
                      paste_case{"right_to_left_override",
                                 "rose\xe2\x80\xae"
                                 "pmb.exe"},
                      paste_case{"zero_width_and_isolate",
                                 "ro\xe2\x80\x8b"
                                 "se\xe2\x81\xa6"
                                 ".bmp"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace recpeek::e2e
