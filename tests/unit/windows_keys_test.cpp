/*
 * Holds the translation of Windows console key events to a table of expected key codes, and to
 * what the terminal's decoder makes of the same keys. One test feeds the table's events to
 * `windows_key`; the other decodes the xterm bytes of the same rows and demands the same code from
 * both sides. A new row is thus covered by the first test at once, and by the second if it has
 * xterm bytes.
 */
#include "console/windows_keys.h"

#include <gtest/gtest.h>

#include <string_view>

#include "console/key_decoder.h"
#include "console/key_sequences.h"
#include "console/pc_keys.h"

namespace recpeek {
namespace {

// Keys that give no plain character have codes from 256 up, a scan code added to 256: ext(0x8D) is
// 256 + 141 = 397.
constexpr key_code ext(unsigned scan_code) {
  return static_cast<key_code>(256 + scan_code);
}

constexpr std::uint32_t ENH = CONSOLE_ENHANCED_KEY;
constexpr std::uint32_t SHIFT = CONSOLE_SHIFT;
constexpr std::uint32_t CTRL = CONSOLE_LEFT_CTRL;
constexpr std::uint32_t ALT = CONSOLE_LEFT_ALT;
// The left Ctrl bit is in here too, so the translation must tell AltGr from a real Ctrl: for '@'
// the table expects the plain character, not a Ctrl or Alt code.
constexpr std::uint32_t ALT_GR = CONSOLE_RIGHT_ALT | CONSOLE_LEFT_CTRL;  // as Windows reports it

struct key_case {
  const char* name;
  // In order: whether the key went down, virtual-key code, scan code, UTF-16 character or 0, and
  // the modifier and lock bits.
  console_key_event event;
  key_code expected;
  // What an xterm sends for the same key, which the terminal backend must
  // decode to the same code; empty where a terminal has no such event.
  std::string_view xterm;
};

// Alt codes do not simply repeat the scan code: Alt+h has scan code 0x23 and gives ext(0x23), but
// Alt+1 has 0x02 and gives ext(0x78). A release gives NO_KEY unless it is Alt's and carries a
// character composed on the keypad. The bytes for Alt+1 are split into two literals because a hex
// escape takes in all hex digits after it, so the 1 would become part of the escape.
constexpr key_case KEY_CASES[] = {
    // The viewer's keys.
    {"Up", {true, 0x26, 0x48, 0, ENH}, KEY_UP, "\x1b[A"},
    {"Down", {true, 0x28, 0x50, 0, ENH}, KEY_DOWN, "\x1b[B"},
    {"Left", {true, 0x25, 0x4B, 0, ENH}, KEY_LEFT, "\x1b[D"},
    {"Right", {true, 0x27, 0x4D, 0, ENH}, KEY_RIGHT, "\x1b[C"},
    {"PgUp", {true, 0x21, 0x49, 0, ENH}, KEY_PGUP, "\x1b[5~"},
    {"PgDn", {true, 0x22, 0x51, 0, ENH}, KEY_PGDN, "\x1b[6~"},
    {"Home", {true, 0x24, 0x47, 0, ENH}, KEY_HOME, "\x1b[H"},
    {"End", {true, 0x23, 0x4F, 0, ENH}, KEY_END, "\x1b[F"},
    {"keypad Home, NumLock off", {true, 0x24, 0x47, 0, 0}, KEY_HOME, "\x1b[H"},
    {"Esc without a character", {true, 0x1B, 0x01, 0, 0}, KEY_ESC, "\x1b"},
    {"Esc with its character", {true, 0x1B, 0x01, 0x1B, 0}, KEY_ESC, "\x1b"},
    {"Enter", {true, 0x0D, 0x1C, u'\r', 0}, KEY_ENTER, "\r"},
    {"keypad Enter", {true, 0x0D, 0x1C, u'\r', ENH}, KEY_ENTER, "\r"},
    {"space", {true, 0x20, 0x39, u' ', 0}, KEY_SPACE, " "},
    {"l", {true, 0x4C, 0x26, u'l', 0}, 'l', "l"},
    {"Shift+L", {true, 0x4C, 0x26, u'L', SHIFT}, 'L', "L"},
    {"L with Caps Lock", {true, 0x4C, 0x26, u'L', 0x80}, 'L', "L"},
    {"o", {true, 0x4F, 0x18, u'o', 0}, 'o', "o"},
    {"keypad 7, NumLock on", {true, 0x67, 0x47, u'7', CONSOLE_NUM_LOCK}, '7', "7"},
    // Held with Shift, Ctrl or Alt.
    {"Shift+Up", {true, 0x26, 0x48, 0, ENH | SHIFT}, KEY_UP, "\x1b[1;2A"},
    {"Ctrl+Up", {true, 0x26, 0x48, 0, ENH | CTRL}, ext(0x8D), "\x1b[1;5A"},
    {"Alt+Up", {true, 0x26, 0x48, 0, ENH | ALT}, ext(0x98), "\x1b[1;3A"},
    {"Ctrl+PgDn", {true, 0x22, 0x51, 0, ENH | CTRL}, ext(0x76), "\x1b[6;5~"},
    {"Alt+h", {true, 0x48, 0x23, u'h', ALT}, ext(0x23), "\x1bh"},
    {"Alt+L is not L", {true, 0x4C, 0x26, u'L', ALT | SHIFT}, ext(0x26), "\x1bL"},
    {"Alt+1",
     {true, 0x31, 0x02, u'1', ALT},
     ext(0x78),
     "\x1b"
     "1"},
    {"Ctrl+L", {true, 0x4C, 0x26, 0x0C, CTRL}, 0x0C, "\x0c"},
    // NL, which a terminal also sends for Enter as its tty translates CR.
    {"Ctrl+J", {true, 0x4A, 0x24, u'\n', CTRL}, KEY_ENTER, "\n"},
    {"Shift+Tab", {true, 0x09, 0x0F, u'\t', SHIFT}, KEY_BACKTAB, "\x1b[Z"},
    {"Backspace", {true, 0x08, 0x0E, 0x08, 0}, KEY_BACKSPACE, "\x7f"},
    {"Delete", {true, 0x2E, 0x53, 0, ENH}, KEY_DELETE, "\x1b[3~"},
    {"Insert", {true, 0x2D, 0x52, 0, ENH}, KEY_INSERT, "\x1b[2~"},
    // Function keys.
    {"F1", {true, 0x70, 0x3B, 0, 0}, function_key(1), "\x1bOP"},
    {"Shift+F1", {true, 0x70, 0x3B, 0, SHIFT}, ext(0x54), "\x1b[1;2P"},
    {"F10", {true, 0x79, 0x44, 0, 0}, function_key(10), "\x1b[21~"},
    {"F12", {true, 0x7B, 0x58, 0, 0}, function_key(12), "\x1b[24~"},
    {"Alt+F4", {true, 0x73, 0x3E, 0, ALT}, ext(0x6B), "\x1b[1;3S"},
    // Characters beyond ASCII, as code page 437 has them.
    {"e acute", {true, 0xDE, 0x28, u'\u00E9', 0}, 0x82, "\xc3\xa9"},
    {"alpha", {true, 0, 0, u'\u03B1', 0}, 0xE0, "\xce\xb1"},
    {"euro sign, not in the code page",
     {true, 0x45, 0x12, u'\u20AC', ALT_GR},
     NO_KEY,
     "\xe2\x82\xac"},
    // Events a terminal never sees.
    {"AltGr types a plain character", {true, 0x51, 0x10, u'@', ALT_GR}, '@', ""},
    {"release of a key", {false, 0x4C, 0x26, u'l', 0}, NO_KEY, ""},
    {"Shift alone", {true, 0x10, 0x2A, 0, SHIFT}, NO_KEY, ""},
    {"Ctrl alone", {true, 0x11, 0x1D, 0, CTRL}, NO_KEY, ""},
    {"Alt and keypad 1 3 0: released Alt types it", {false, 0x12, 0x38, u'\u00E9', 0}, 0x82, ""},
    {"release of Alt alone", {false, 0x12, 0x38, 0, 0}, NO_KEY, ""},
    {"no virtual-key code: Home by its scan code", {true, 0, 0x47, 0, 0}, KEY_HOME, ""},
    {"no virtual-key code: End by its scan code", {true, 0, 0x4F, 0, 0}, KEY_END, ""},
    {"no virtual-key code, nor a known scan code", {true, 0, 0x23, 0, 0}, NO_KEY, ""},
    {"no virtual-key code: a character", {true, 0, 0, u'x', 0}, 'x', ""},
    {"half of a surrogate pair", {true, 0, 0, 0xD83D, 0}, NO_KEY, ""},
};

TEST(windows_keys, EventsGiveThePcKeyCodes) {
  for (const key_case& c : KEY_CASES) EXPECT_EQ(windows_key(c.event), c.expected) << c.name;
}

TEST(windows_keys, EveryKeyGivesWhatTheTerminalBackendGives) {
  const key_decoder terminal(builtin_key_sequences(), true);
  for (const key_case& c : KEY_CASES) {
    // The view's length ends at the first zero byte of its literal, so a sequence that starts with
    // a zero byte would count as empty and be skipped here.
    if (c.xterm.empty()) continue;
    const std::span<const unsigned char> bytes(
        reinterpret_cast<const unsigned char*>(c.xterm.data()), c.xterm.size());
    // The row for Esc needs a lone 0x1B to come out as a complete key from this call, although the
    // arrow keys' sequences begin with the same byte.
    const key_decode decoded = terminal.decode(bytes, true);
    // Ends the whole test at the first row that fails, since the length and key mean little
    // without a complete match; the EXPECT checks below let later rows run.
    ASSERT_EQ(decoded.match, key_match::complete) << c.name;
    // A shorter match would leave bytes behind to be read as another key.
    EXPECT_EQ(decoded.length, c.xterm.size()) << c.name;
    EXPECT_EQ(windows_key(c.event), decoded.key) << c.name;
  }
}

}  // namespace
}  // namespace recpeek
