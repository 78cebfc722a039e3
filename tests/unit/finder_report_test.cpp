/*
 * Pins the exact wording that a ranked list of record lengths turns into: a tab-separated listing,
 * a table with bars, a command that opens the data, and a one-line reason when no records are
 * found. The table tests compare whole reports where layout matters and search for a fragment
 * where only one sentence is at stake. The same commands are then checked on their own through
 * view_command, with many more file names and two command styles. The ranking itself is not run:
 * each test hands in its candidates or its verdict.
 */
#include "length/report.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "length/view_command.h"

namespace recpeek {
namespace {

// Each row is length, offset and confidence, already in falling order of confidence. The last row
// has confidence zero, which shows how a row without a bar ends.
const std::vector<length_candidate> BMP_ROWS = {
    {304, 54, 0.9124}, {152, 54, 0.4556}, {608, 54, 0.4304}, {3, 54, 0.05}, {1, 0, 0.0}};

// Confidence is rounded to three decimals, so 0.9124 gives 0.912 and 0.4556 gives 0.456. Neither a
// heading nor a command may appear, since whoever splits the output on tabs would take it for a
// row.
TEST(PorcelainReport, IsTabSeparatedBestFirstAndNothingElse) {
  EXPECT_EQ(porcelain_report(BMP_ROWS),
            "304\t54\t0.912\n"
            "152\t54\t0.456\n"
            "608\t54\t0.430\n"
            "3\t54\t0.050\n"
            "1\t0\t0.000\n");
  // No candidates give no text at all, not even a line break.
  EXPECT_EQ(porcelain_report({}), "");
}

TEST(PorcelainReport, ShowsTheWholeRangeOfConfidence) {
  EXPECT_EQ(porcelain_report(std::vector<length_candidate>{{64000, 63999, 1.0}, {2, 1, 0.0005}}),
            "64000\t63999\t1.000\n2\t1\t0.001\n");
}

// A bar has 40 marks at full confidence: 0.9124 * 40 is about 36.5 and shows 36 marks, 0.05 * 40
// shows 2. A row without marks ends right after its number, with no trailing blanks. The command
// takes the first row only; its offset 54 becomes +55 because tail counts bytes from 1.
TEST(HumanReport, LinesUpTheCandidatesWithBarsThenTheCommand) {
  EXPECT_EQ(human_report(BMP_ROWS, "image.bmp"),
            "length  offset  confidence\n"
            "   304      54       0.912  ####################################\n"
            "   152      54       0.456  ##################\n"
            "   608      54       0.430  #################\n"
            "     3      54       0.050  ##\n"
            "     1       0       0.000\n"
            "\n"
            "View it aligned with:\n"
            "  tail -c +55 image.bmp | recpeek -304\n");
}

TEST(HumanReport, ABarOfFullConfidenceIsFortyWide) {
  std::string report = human_report(std::vector<length_candidate>{{2, 0, 1.0}}, "a.wav");
  // The line break after the forty marks makes the match exact: a longer bar would fail as well as
  // a shorter one.
  EXPECT_NE(report.find("     2       0       1.000  " + std::string(40, '#') + "\n"),
            std::string::npos)
      << report;
  // With offset 0 there is nothing to skip, so the viewer opens the file itself and no tail is
  // needed.
  EXPECT_NE(report.find("\n  recpeek -2 a.wav\n"), std::string::npos) << report;
}

// A viewer that PATH does not find is named by its path, quoted.
TEST(HumanReport, NamesTheViewerAsGiven) {
  // The blank in the path forces quotes. Both forms of the command are checked, since the viewer
  // stands after the pipe in one and at the start of the line in the other.
  command_style off_path{command_shell::posix, "/opt/my tools/recpeek", "recpeek-length"};
  EXPECT_NE(human_report(BMP_ROWS, "image.bmp", off_path)
                .find("\n  tail -c +55 image.bmp | '/opt/my tools/recpeek' -304\n"),
            std::string::npos);
  EXPECT_NE(human_report(std::vector<length_candidate>{{2, 0, 1.0}}, "a.wav", off_path)
                .find("\n  '/opt/my tools/recpeek' -2 a.wav\n"),
            std::string::npos);
}

// std::nullopt stands for standard input. There is no name to put in the command, so the sentence
// above it changes and asks for the same data to be piped in again.
TEST(HumanReport, TellsWhatToPipeStandardInputInto) {
  EXPECT_EQ(human_report(std::vector<length_candidate>{{80, 0, 0.8}}, std::nullopt),
            "length  offset  confidence\n"
            "    80       0       0.800  ################################\n"
            "\n"
            "View it aligned by piping the same data into:\n"
            "  recpeek -80\n");
}

// The level itself counts as firm: 0.01 below it brings the warning, and exactly at it the word
// does not occur anywhere in the report.
TEST(HumanReport, SaysTheStructureIsWeakBeforeTheCommandBelowTheLevel) {
  const std::string weak =
      human_report(std::vector<length_candidate>{{80, 0, weak_confidence - 0.01}}, "t.dat");
  const auto warning = weak.find("\nThe structure is weak: ");
  ASSERT_NE(warning, std::string::npos) << weak;
  // The warning has to come first, so that it is read before the command is copied.
  EXPECT_LT(warning, weak.find("recpeek -80 t.dat")) << weak;
  const std::string firm =
      human_report(std::vector<length_candidate>{{80, 0, weak_confidence}}, "t.dat");
  EXPECT_EQ(firm.find("weak"), std::string::npos) << firm;
}

// A length of 40000 is over the viewer's limit of 32767, so a sentence with both numbers takes the
// place of the command.
TEST(HumanReport, SaysSoWhenTheViewerCannotShowTheBest) {
  std::string report = human_report(std::vector<length_candidate>{{40000, 0, 0.7}}, "big.dat");
  EXPECT_NE(report.find("\nThe viewer cannot show records of 40000 bytes: its longest is 32767.\n"),
            std::string::npos)
      << report;
  // The blank and minus in the search text match a viewer call with a length option, which must
  // not be offered here.
  EXPECT_EQ(report.find("recpeek -"), std::string::npos) << report;
}

// The style for the Windows command prompt, shared by the report tests and the command table
// below: first the viewer's name, then that of the program which has the --view option.
const command_style CMD{command_shell::windows_cmd, "recpeek.exe", "recpeek-length.exe"};

// On Windows the lines end as the console writes them: the stream is in
// text mode, which turns each "\n" into CR LF.
TEST(HumanReport, ForCmdOpensAHeaderedFileThroughRecpeekLength) {
  // The best row starts at offset 54, and this style has no tail to skip it with. The header is
  // left to recpeek-length --view, which gets the file name but neither length nor offset.
  EXPECT_NE(human_report(BMP_ROWS, "towns.dbf", CMD)
                .find("\nView it aligned with:\n  recpeek-length.exe --view towns.dbf\n"),
            std::string::npos);
  // The same for standard input: offset 10 again calls for --view, now with no file name after it.
  EXPECT_NE(
      human_report(std::vector<length_candidate>{{80, 10, 0.8}}, std::nullopt, CMD)
          .find("\nView it aligned by piping the same data into:\n  recpeek-length.exe --view\n"),
      std::string::npos);
}

TEST(HumanReport, SaysSoWhenNoCommandLineCanNameTheFile) {
  // The name holds an escape and a bell character, which a terminal would take as a command to set
  // its title. The offset is 0 and the length is viewable, so the name alone is what rules out a
  // command.
  std::string report =
      human_report(std::vector<length_candidate>{{53, 0, 0.8}}, "a\x1b]2;x\x07.dbf", CMD);
  EXPECT_NE(report.find("\n\nNo command line here can name the file as it is: view it aligned with "
                        "the\n--view option.\n"),
            std::string::npos)
      << report;
  // The name must not be echoed in the explanation either, or its escape character would reach the
  // terminal.
  EXPECT_EQ(report.find("\x1b"), std::string::npos) << report;
}

// One row of the command table. A missing file_name means standard input; a missing command means
// that view_command has to return std::nullopt.
struct view_command_case {
  const char* name;
  std::optional<std::string> file_name;
  length_candidate best;
  std::optional<std::string> command;
  // Rows that leave this out use the default style, which by their expected commands is the POSIX
  // one with a bare recpeek.
  command_style style = {};
};

// GoogleTest finds this by the argument's type, so it must stay in the same namespace as the
// struct. Without it a failure would print the row as raw bytes.
void PrintTo(const view_command_case& c, std::ostream* out) {
  *out << c.name;
}

class ViewCommand : public ::testing::TestWithParam<view_command_case> {};

TEST_P(ViewCommand, OpensTheViewerAtTheFirstRecord) {
  const view_command_case& c = GetParam();
  EXPECT_EQ(view_command(c.file_name, c.best, c.style), c.command);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ViewCommand,
    ::testing::Values(
        view_command_case{"no_header", "cards.txt", {80, 0, 1}, "recpeek -80 cards.txt"},
        view_command_case{
            "header", "image.bmp", {304, 54, 1}, "tail -c +55 image.bmp | recpeek -304"},
        view_command_case{"hostile_name",
                          "$(rm -rf ~)'x",
                          {2, 44, 1},
                          "tail -c +45 '$(rm -rf ~)'\\''x' | recpeek -2"},
        view_command_case{"leading_minus", "-n", {16, 0, 1}, "recpeek -16 ./-n"},
        view_command_case{
            "leading_minus_header", "-c 5", {16, 4, 1}, "tail -c +5 './-c 5' | recpeek -16"},
        view_command_case{
            "escapes", "a\nb", {8, 1, 1}, "tail -c +2 'a'\"$(printf '\\012\\142')\" | recpeek -8"},
        view_command_case{"trailing_line_break", "a\n", {8, 1, 1}, std::nullopt},
        view_command_case{"viewer_path_with_a_blank",
                          "f",
                          {8, 0, 1},
                          "'/opt/my tools/recpeek' -8 f",
                          {command_shell::posix, "/opt/my tools/recpeek", "recpeek-length"}},
        view_command_case{"stdin_no_header", std::nullopt, {24, 0, 1}, "recpeek -24"},
        view_command_case{"stdin_header", std::nullopt, {24, 100, 1}, "tail -c +101 | recpeek -24"},
        view_command_case{"longest_viewable", "f", {32767, 0, 1}, "recpeek -32767 f"},
        view_command_case{"too_long_for_the_viewer", "f", {32768, 0, 1}, std::nullopt},
        view_command_case{
            "cmd_no_header", "towns.dbf", {53, 0, 1}, "recpeek.exe -53 towns.dbf", CMD},
        view_command_case{
            "cmd_header", "towns.dbf", {53, 194, 1}, "recpeek-length.exe --view towns.dbf", CMD},
        view_command_case{"cmd_quoted",
                          "C:\\my data\\a&b.dbf",
                          {53, 0, 1},
                          "recpeek.exe -53 \"C:\\my data\\a&b.dbf\"",
                          CMD},
        view_command_case{
            "cmd_leading_minus", "-n", {16, 4, 1}, "recpeek-length.exe --view .\\-n", CMD},
        view_command_case{"cmd_viewer_off_path",
                          "t.dbf",
                          {53, 0, 1},
                          "\"C:\\Program Files\\recpeek\\recpeek.exe\" -53 t.dbf",
                          {command_shell::windows_cmd, "C:\\Program Files\\recpeek\\recpeek.exe",
                           "recpeek-length.exe"}},
        view_command_case{
            "cmd_stdin_header", std::nullopt, {24, 100, 1}, "recpeek-length.exe --view", CMD},
        view_command_case{"cmd_format_character",
                          "a\xe2\x80\xae"
                          "b",
                          {8, 0, 1},
                          std::nullopt,
                          CMD},
        view_command_case{"cmd_c1_control",
                          "a\xc2\x9b"
                          "1m",
                          {8, 0, 1},
                          std::nullopt,
                          CMD},
        view_command_case{"cmd_too_long", "f", {32768, 0, 1}, std::nullopt, CMD}),
    [](const auto& info) { return std::string(info.param.name); });

struct reason_case {
  const char* name;
  ranking_verdict verdict;
  // Kept as a std::string with its own length, because some rows hold zero bytes, at which a plain
  // C string would end.
  std::string data;
  std::string reason;
};

void PrintTo(const reason_case& c, std::ostream* out) {
  *out << c.name;
}

class NoRecordsReason : public ::testing::TestWithParam<reason_case> {};

TEST_P(NoRecordsReason, IsOnePlainLine) {
  const reason_case& c = GetParam();
  // The span borrows the row's bytes, which outlive the test body. Taking the length from size()
  // keeps zero bytes in the count.
  std::span<const unsigned char> data(reinterpret_cast<const unsigned char*>(c.data.data()),
                                      c.data.size());
  EXPECT_EQ(no_records_reason(c.verdict, data), c.reason);
}

// The verdict picks the sentence and the data supplies its numbers: 98 zeros and "ab" give "98 of
// the 100 bytes". The count decides between "1 byte" and "3 bytes", and an empty input has a
// sentence of its own. A single repeated value is shown as a character too if it is printable, so
// 0x41 gets ('A') while 0x00 and 0xFF stand alone.
INSTANTIATE_TEST_SUITE_P(
    Table, NoRecordsReason,
    ::testing::Values(
        reason_case{"empty", ranking_verdict::too_little, "",
                    "the input is empty: there are no records to find"},
        reason_case{"one_byte", ranking_verdict::too_little, "x",
                    "too little data to find records in: 1 byte"},
        reason_case{"few_bytes", ranking_verdict::too_little, "xyz",
                    "too little data to find records in: 3 bytes"},
        reason_case{"printable_value", ranking_verdict::one_value, std::string(500, 'A'),
                    "every one of the 500 bytes is 0x41 ('A'): there is no record structure"},
        reason_case{"zeros", ranking_verdict::one_value, std::string(64000, '\0'),
                    "every one of the 64000 bytes is 0x00: there is no record structure"},
        reason_case{"high_value", ranking_verdict::one_value, std::string(9, '\xff'),
                    "every one of the 9 bytes is 0xFF: there is no record structure"},
        reason_case{"random", ranking_verdict::no_structure, "\x93\x1f\xc4",
                    "no record structure found: the bytes look random or compressed"},
        reason_case{"text", ranking_verdict::varying_lines, "a\nbb\n",
                    "no fixed-length records: the data is text whose lines vary in length"},
        reason_case{"mostly_zeros", ranking_verdict::mostly_zeros, std::string(98, '\0') + "ab",
                    "no record structure found: 98 of the 100 bytes are 0x00"},
        reason_case{"irregular", ranking_verdict::irregular, "\x01\x02\x01",
                    "no record structure found: nothing in the bytes repeats at a fixed length"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace recpeek
