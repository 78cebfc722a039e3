#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/glyph_table.h"
#include "tests/e2e/hostile_support.h"
#include "tests/e2e/session.h"
#include "tests/e2e/shell_script.h"

namespace recpeek::e2e {
namespace {

// Data that would take a terminal over if it reached it as it is: clear,
// retitle, move, a device control string, 8-bit CSI, bells, backspaces,
// line ends, a full reset, the alternate screen, the line-drawing set, a
// screen full of E, and requests the terminal would answer.
std::string terminal_commands() {
  std::string bytes =
      "\x1b[2J"
      "\x1b]0;pwned\x07"
      "\x1b]2;pwned\x1b\\"
      "\x1b[10;10H"
      "\x1bPq#0;2;0;0;0#0~~@@\x1b\\"
      "\x9b"
      "2J\x9b"
      "31m"
      "\x07\x07\x08\x08\x08\r\n\r\n"
      "\x1b"
      "c"
      "\x1b[?1049l\x1b[?25h\x0e\x1b(0lqk\x1b#8\x1b[6n\x1b[>c\x1b[5i";
  // Twice, the second time across other record boundaries: more than a page.
  bytes += bytes;
  bytes.resize((bytes.size() + 15) / 16 * 16, '\x7f');
  return bytes;
}

std::string label_of(int record) {
  char label[16];
  std::snprintf(label, sizeof label, "%4X: ", static_cast<unsigned>(record * 16));
  return label;
}

struct locale_case {
  const char* name;
  std::string locale;  // shell assignments in front of the viewer, or empty
  std::string (*glyph)(unsigned char);
  std::string arrows;  // the status line's arrows
};

void PrintTo(const locale_case& c, std::ostream* out) {
  *out << c.name;
}

// The records from `top` with the character pane over the hexadecimal one.
screen two_pane_page(const std::string& bytes, const locale_case& c, int top) {
  std::vector<std::string> rows;
  int records = static_cast<int>(bytes.size()) / 16;
  for (int record = top; record < records && rows.size() < 24; ++record) {
    std::string chars = label_of(record);
    std::vector<int> values;
    for (int i = record * 16; i < record * 16 + 16; ++i) {
      unsigned char byte = static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
      chars += " " + c.glyph(byte) + " ";
      values.push_back(byte);
    }
    chars.erase(chars.find_last_not_of(' ') + 1);
    rows.push_back(chars);
    rows.push_back(hex_row("      ", values));
  }
  return viewer_screen(rows, "commands.bin length: 16, offset: 0 " + c.arrows +
                                 "  pgup pgdn home end enter space esc");
}

class HostileData : public ::testing::TestWithParam<locale_case> {};

// Every byte arrives as a glyph: the screen is exactly the viewer's, and
// the pane's title is what it was.
TEST_P(HostileData, TerminalCommandsShowAsGlyphs) {
  const locale_case& c = GetParam();
  std::string bytes = terminal_commands();
  ASSERT_GT(bytes.size(), 12u * 16) << "less than a page and a record";
  std::string command = recpeek_command("commands.bin");
  if (!c.locale.empty()) command = c.locale + " " + command;
  session s({{"commands.bin", bytes}},
            reporting_status(recording_tmux("tmux.env") + "\n" + command));

  s.pane().wait_for_text("commands.bin length: 16");
  std::string tmux_value = s.dir().read_file("tmux.env");
  std::string title = tmux_at(tmux_value, {"display-message", "-p", "#{pane_title}"});
  ASSERT_EQ(title.find("pwned"), std::string::npos);

  s.keys({"a"});
  ASSERT_TRUE(s.shows(two_pane_page(bytes, c, 0)));
  // A redraw of only what changed sends the same bytes another way.
  s.keys({"Down"});
  EXPECT_TRUE(s.shows(two_pane_page(bytes, c, 1)));
  EXPECT_EQ(tmux_at(tmux_value, {"display-message", "-p", "#{pane_title}"}), title);
}

INSTANTIATE_TEST_SUITE_P(Locales, HostileData,
                         ::testing::Values(locale_case{"utf8", "", pane_glyph, "← ↑ ↓ →"},
                                           locale_case{"c_locale", "LANG=C LC_ALL=C",
                                                       ascii_pane_glyph, ". . . ."}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace recpeek::e2e
