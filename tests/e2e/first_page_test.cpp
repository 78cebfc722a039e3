/*
 * Starts the viewer in a terminal session and checks the first page it draws, hex rows and status
 * line, as exact text. Each case says where to run, what to pipe in and what to put before the
 * viewer's name; the test joins these into one shell command, and the session runs it and compares
 * the screen. The cases cover files and pipes, several record lengths, an empty input, a plain
 * ASCII locale and different terminal types, which must all draw the same page for the same file.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "tests/e2e/session.h"
#include "tests/e2e/shell_script.h"

namespace recpeek::e2e {
namespace {

// One start of the viewer and the page it must show. The command has the form `feed | before
// viewer arguments`, without the pipe when `feed` is empty.
struct first_page_case {
  const char* name;
  const char* term;
  bool in_examples;    // run in the repository's examples directory
  std::string feed;    // shell text whose output is piped in, or empty
  // Must end in a blank when not empty, as `LC_ALL=C ` does, since the viewer's command is joined
  // straight on.
  std::string before;  // shell text in front of the viewer's name
  std::string arguments;
  // Each row is the record's offset in hex, a colon, then three characters a byte with blanks for
  // leading zeros: byte 0Ah shows as two blanks and an A.
  std::vector<std::string> rows;
  std::string status;
};

// GoogleTest finds this by the argument's type and names the case in a failure, where it would
// otherwise dump the struct's bytes.
void PrintTo(const first_page_case& c, std::ostream* out) {
  *out << c.name;
}

// 100 bytes make 6 whole records of 16 and 4 bytes over, so the page ends with the row at 50h, and
// the bytes 60h to 63h have no row.
const std::vector<std::string> COUNT_100_ROWS = {
    "   0:  0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F",
    "  10: 10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F",
    "  20: 20 21 22 23 24 25 26 27 28 29 2A 2B 2C 2D 2E 2F",
    "  30: 30 31 32 33 34 35 36 37 38 39 3A 3B 3C 3D 3E 3F",
    "  40: 40 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F",
    "  50: 50 51 52 53 54 55 56 57 58 59 5A 5B 5C 5D 5E 5F",
};

// The same bytes in records of 8: 12 whole records take 96 bytes, and the same 4 are left out.
const std::vector<std::string> COUNT_100_BY_8_ROWS = {
    "   0:  0  1  2  3  4  5  6  7", "   8:  8  9  A  B  C  D  E  F",
    "  10: 10 11 12 13 14 15 16 17", "  18: 18 19 1A 1B 1C 1D 1E 1F",
    "  20: 20 21 22 23 24 25 26 27", "  28: 28 29 2A 2B 2C 2D 2E 2F",
    "  30: 30 31 32 33 34 35 36 37", "  38: 38 39 3A 3B 3C 3D 3E 3F",
    "  40: 40 41 42 43 44 45 46 47", "  48: 48 49 4A 4B 4C 4D 4E 4F",
    "  50: 50 51 52 53 54 55 56 57", "  58: 58 59 5A 5B 5C 5D 5E 5F",
};

// The first 24 records of examples/inventory.dat, one 24-byte record a row.
const std::vector<std::string> INVENTORY_ROWS = {
    "   0: 10 27  0  0 62 6F 6C 74 2D 30 30 30  0  0  0  0  0  0 19  0 41  1  0  3",
    "  18: 17 27  0  0 6E 75 74 2D 30 30 31  0  0  0  0  0 25  0 8A  0 42  2 46  3",
    "  30: 1E 27  0  0 77 61 73 68 65 72 2D 30 30 32  0  0 4A  0 FB  0 43  3 19  5",
    "  48: 25 27  0  0 73 70 72 69 6E 67 2D 30 30 33  0  0 6F  0 6C  1 44  4 C3  4",
    "  60: 2C 27  0  0 67 65 61 72 2D 30 30 34  0  0  0  0 94  0 DD  1 45  5 6F  4",
    "  78: 33 27  0  0 73 68 61 66 74 2D 30 30 35  0  0  0 B9  0 4E  2 46  6 87  4",
    "  90: 3A 27  0  0 62 65 61 72 69 6E 67 2D 30 30 36  0 DE  0 BF  2 47  7 E9  5",
    "  A8: 41 27  0  0 70 75 6C 6C 65 79 2D 30 30 37  0  0  3  1 30  3 48  8 4E  4",
    "  C0: 48 27  0  0 62 72 61 63 6B 65 74 2D 30 30 38  0 28  1 A1  3 49  9 2F  5",
    "  D8: 4F 27  0  0 68 69 6E 67 65 2D 30 30 39  0  0  0 4D  1 12  4 4A  1 F6  3",
    "  F0: 56 27  0  0 72 69 76 65 74 2D 30 31 30  0  0  0 72  1 83  4 4B  2 AC  4",
    " 108: 5D 27  0  0 67 61 73 6B 65 74 2D 30 31 31  0  0 97  1 F4  4 4C  3 A1  5",
    " 120: 64 27  0  0 62 6F 6C 74 2D 30 31 32  0  0  0  0 BC  1 65  5 4D  4 74  4",
    " 138: 6B 27  0  0 6E 75 74 2D 30 31 33  0  0  0  0  0 E1  1 D6  5 4E  5 BA  4",
    " 150: 72 27  0  0 77 61 73 68 65 72 2D 30 31 34  0  0  6  2 47  6 4F  6 8F  4",
    " 168: 79 27  0  0 73 70 72 69 6E 67 2D 30 31 35  0  0 2B  2 B8  6 50  7 38  5",
    " 180: 80 27  0  0 67 65 61 72 2D 30 31 36  0  0  0  0 50  2 29  7 51  8 E5  3",
    " 198: 87 27  0  0 73 68 61 66 74 2D 30 31 37  0  0  0 75  2 9A  7 52  9 FC  4",
    " 1B0: 8E 27  0  0 62 65 61 72 69 6E 67 2D 30 31 38  0 9A  2  B  8 53  1 56  5",
    " 1C8: 95 27  0  0 70 75 6C 6C 65 79 2D 30 31 39  0  0 BF  2 7C  8 54  2 B9  5",
    " 1E0: 9C 27  0  0 62 72 61 63 6B 65 74 2D 30 32 30  0 E4  2 ED  8 55  3 91  6",
    " 1F8: A3 27  0  0 68 69 6E 67 65 2D 30 32 31  0  0  0  9  3 5E  9 56  4 62  4",
    " 210: AA 27  0  0 72 69 76 65 74 2D 30 32 32  0  0  0 2E  3 CF  9 57  5 21  5",
    " 228: B1 27  0  0 67 61 73 6B 65 74 2D 30 32 33  0  0 53  3 40  A 58  6 17  5",
};

class FirstPage : public ::testing::TestWithParam<first_page_case> {};

TEST_P(FirstPage, ShowsEveryRowExactly) {
  const first_page_case& c = GetParam();
  // `before` is joined on ahead of the pipe, so that a setting such as LC_ALL=C reaches the viewer
  // and not the command that feeds it.
  std::string command = c.before + recpeek_command(c.arguments);
  if (!c.feed.empty()) command = c.feed + " | " + command;
  // count.bin is made for every case, even for those that never read it.
  session s({count_file(100)}, reporting_status(command), c.term,
            c.in_examples ? RECPEEK_SOURCE_DIR "/examples" : "");
  EXPECT_TRUE(s.shows_viewer(c.rows, c.status));
}

// The case's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores. Cases that give no length expect 16, and those fed by a pipe expect
// `stdin` where the file's name would stand.
INSTANTIATE_TEST_SUITE_P(
    Inputs, FirstPage,
    ::testing::Values(
        first_page_case{"named_file", "xterm-256color", false, "", "", "count.bin", COUNT_100_ROWS,
                        status_line("count.bin", 16, 0)},
        first_page_case{"inventory_by_record", "xterm-256color", true, "", "", "-24 inventory.dat",
                        INVENTORY_ROWS, status_line("inventory.dat", 24, 0)},
        first_page_case{"cat_into_length_8", "xterm-256color", false, "cat count.bin", "", "-8",
                        COUNT_100_BY_8_ROWS, status_line("stdin", 8, 0)},
        // No line-end translation and no stop at 1Ah; the last two bytes
        // make no whole record and stay hidden.
        first_page_case{"printf_control_bytes",
                        "xterm-256color",
                        false,
                        R"(printf 'AB\000\r\n\032\377 ~\177\001\002')",
                        "",
                        "-5",
                        {"   0: 41 42  0  D  A", "   5: 1A FF 20 7E 7F"},
                        status_line("stdin", 5, 0)},
        first_page_case{"empty_pipe",
                        "xterm-256color",
                        false,
                        "true",
                        "",
                        "",
                        {"   0:"},
                        status_line("stdin", 16, 0)},
        // Without UTF-8 only printable ASCII goes out, so the arrows are dots.
        first_page_case{
            "ascii_locale", "xterm-256color", false, "", "LC_ALL=C ", "count.bin", COUNT_100_ROWS,
            "count.bin length: 16, offset: 0 . . . .  pgup pgdn home end enter space esc"},
        first_page_case{"tmux_terminfo", "tmux-256color", false, "", "", "count.bin",
                        COUNT_100_ROWS, status_line("count.bin", 16, 0)},
        first_page_case{"screen_terminfo", "screen", false, "", "", "count.bin", COUNT_100_ROWS,
                        status_line("count.bin", 16, 0)},
        first_page_case{"vt100_terminfo", "vt100", false, "", "", "count.bin", COUNT_100_ROWS,
                        status_line("count.bin", 16, 0)},
        first_page_case{"linux_terminfo", "linux", false, "", "", "count.bin", COUNT_100_ROWS,
                        status_line("count.bin", 16, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace recpeek::e2e
