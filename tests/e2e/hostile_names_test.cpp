#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "tests/e2e/hostile_support.h"
#include "tests/e2e/screen_text.h"
#include "tests/e2e/shell_script.h"
#include "tests/e2e/temp_dir.h"
#include "tests/e2e/tmux_pane.h"

namespace recpeek::e2e {
namespace {

struct name_case {
  const char* name;
  std::string locale;     // shell assignments in front of the viewer, or empty
  std::string file_name;  // the raw bytes given as the argument
  std::string shown;      // the name in the message
};

void PrintTo(const name_case& c, std::ostream* out) {
  *out << c.name;
}

// A printf format that gives back `bytes` exactly, whatever they hold, so
// that the script itself stays printable.
std::string printf_format(const std::string& bytes) {
  std::string format;
  for (char byte : bytes) {
    char octal[8];
    std::snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned char>(byte));
    format += octal;
  }
  return format;
}

std::string message(const std::string& shown) {
  return "recpeek: couldn't open " + shown + " for read, aborting";
}

class HostileName : public ::testing::TestWithParam<name_case> {};

// The name of a missing file goes to the terminal by standard error: the
// bytes that would retitle the pane or turn mouse reporting on arrive
// escaped, and the pane is as it was.
TEST_P(HostileName, ReachesStandardErrorEscaped) {
  const name_case& c = GetParam();
  temp_dir fixtures;
  pane_setup setup;
  setup.start_dir = fixtures.path();
  std::string viewer = c.locale + recpeek_command("\"$name\"");
  tmux_pane pane(reporting_status(recording_tmux("tmux.env") + "\nname=$(printf '" +
                                  printf_format(c.file_name) + "')\n" + viewer +
                                  " 2>message.txt\n" + viewer + " >/dev/null"),
                 setup);

  screen expected = padded({message(c.shown), "rc=255"});
  screen shown = pane.wait_for_screen(expected);
  EXPECT_EQ(as_text(shown), as_text(expected));
  EXPECT_EQ(fixtures.read_file("message.txt"), message(c.shown) + "\n");
  std::string tmux_value = fixtures.read_file("tmux.env");
  EXPECT_EQ(tmux_at(tmux_value, {"display-message", "-p", "#{pane_title}"}).find("pwned"),
            std::string::npos);
  EXPECT_EQ(tmux_at(tmux_value, {"display-message", "-p", "#{mouse_any_flag}"}), "0\n");
}

INSTANTIATE_TEST_SUITE_P(
    Names, HostileName,
    ::testing::Values(
        name_case{"title", "", "a\x1b]2;pwned\x07.bin", "a\\033]2;pwned\\007.bin"},
        name_case{"mouse_reporting", "", "\x1b[?1000h\x1b[?1006h", "\\033[?1000h\\033[?1006h"},
        name_case{"c1_csi_in_utf8", "", "\xc2\x9b?1000h", "\\302\\233?1000h"},
        name_case{"c1_csi_raw", "", "\x9b?1000h", "\\233?1000h"},
        name_case{"del_and_backspace", "", "ab\x7f\x08\x08x", "ab\\177\\010\\010x"},
        name_case{"accents_as_typed", "", "caf\xc3\xa9-\xc3\xbc\\n.bin",
                  "caf\xc3\xa9-\xc3\xbc\\n.bin"},
        name_case{"c_locale_escapes_bytes_above_127", "LC_ALL=C ", "caf\xc3\xa9", "caf\\303\\251"},
        name_case{"right_to_left_override", "",
                  "report\xe2\x80\xae"
                  "fdp.exe",
                  "report\\342\\200\\256fdp.exe"},
        name_case{"isolate_and_mark", "",
                  "\xe2\x81\xa6"
                  "a\xe2\x80\x8f"
                  "b\xe2\x81\xa9",
                  "\\342\\201\\246a\\342\\200\\217b\\342\\201\\251"},
        name_case{"zero_width_characters", "",
                  "a\xe2\x80\x8b"
                  "b\xef\xbb\xbf",
                  "a\\342\\200\\213b\\357\\273\\277"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace recpeek::e2e
