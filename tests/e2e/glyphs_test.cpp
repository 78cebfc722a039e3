/*
 * Shows all 256 byte values in the character pane under several terminal types and locales and
 * compares the whole screen with one built from the glyph table. Each case brings its terminal,
 * locale assignments, glyph function and status line. The test starts the viewer with them, leaves
 * only the character pane on, and compares.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/fixture_data.h"
#include "tests/e2e/glyph_table.h"
#include "tests/e2e/session.h"
#include "tests/e2e/shell_script.h"

namespace recpeek::e2e {
namespace {

struct glyph_case {
  const char* name;
  const char* term;
  std::string locale;  // shell assignments in front of the viewer, or empty
  std::string (*glyph)(unsigned char);
  std::string status;
};

void PrintTo(const glyph_case& c, std::ostream* out) {
  *out << c.name;
}

const std::string UTF8_STATUS = status_line("all.bin", 64, 0);
const std::string ASCII_STATUS =
    "all.bin length: 64, offset: 0 . . . .  pgup pgdn home end enter space esc";

// The 256 byte values at 64 a record with the character pane alone: four
// rows of one glyph a byte, packed.
screen glyph_screen(const glyph_case& c) {
  std::vector<std::string> rows;
  const char* labels[] = {"   0: ", "  40: ", "  80: ", "  C0: "};
  for (int record = 0; record < 4; ++record) {
    std::string row = labels[record];
    for (int byte = record * 64; byte < record * 64 + 64; ++byte)
      row += c.glyph(static_cast<unsigned char>(byte));
    // Cuts plain spaces only: with the UTF-8 table the last row ends in the no-break space of FFh,
    // which stays.
    row.erase(row.find_last_not_of(' ') + 1);
    rows.push_back(row);
  }
  return viewer_screen(rows, c.status);
}

class Glyphs : public ::testing::TestWithParam<glyph_case> {};

TEST_P(Glyphs, CharacterPaneShowsEveryByteValue) {
  const glyph_case& c = GetParam();
  std::string command = recpeek_command("-64 all.bin");
  if (!c.locale.empty()) command = c.locale + " " + command;
  session s({{"all.bin", counting_bytes(256)}}, reporting_status(command), c.term);

  // The awaited text leaves out the tail that depends on the locale, so a wrong tail shows up as a
  // mismatch on row 24 and not as a wait that runs out.
  screen shown = s.pane().wait_for_text("all.bin length: 64");
  ASSERT_EQ(shown.size(), 25u) << as_text(shown);
  ASSERT_EQ(shown[24], c.status);
  // The character pane has to be on before h is pressed: with hex as the only pane, h would leave
  // it on, and each record would not end up as a single row of glyphs.
  s.keys({"a"});
  s.keys({"h"});
  EXPECT_TRUE(s.shows(glyph_screen(c)));
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, Glyphs,
    ::testing::Values(glyph_case{"utf8_xterm", "xterm-256color", "", pane_glyph, UTF8_STATUS},
                      glyph_case{"utf8_screen", "screen", "", pane_glyph, UTF8_STATUS},
                      glyph_case{"utf8_tmux", "tmux-256color", "", pane_glyph, UTF8_STATUS},
                      glyph_case{"utf8_rxvt", "rxvt-unicode", "", pane_glyph, UTF8_STATUS},
                      glyph_case{"utf8_linux", "linux", "", pane_glyph, UTF8_STATUS},
                      glyph_case{"c_locale", "xterm-256color", "LANG=C LC_ALL=C", ascii_pane_glyph,
                                 ASCII_STATUS},
                      // The character type alone decides, whatever the other categories say.
                      glyph_case{"c_character_type", "xterm-256color",
                                 "LC_ALL= LANG=C.UTF-8 LC_CTYPE=C", ascii_pane_glyph, ASCII_STATUS},
                      glyph_case{"utf8_character_type", "xterm-256color",
                                 "LC_ALL= LANG=C LC_CTYPE=C.UTF-8", pane_glyph, UTF8_STATUS}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace recpeek::e2e
