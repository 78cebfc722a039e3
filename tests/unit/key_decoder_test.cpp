/*
 * Feeds terminal byte sequences to key_decoder and checks which key comes out, how many bytes it
 * takes and whether the decoder asks for more. Tables of bytes, timing and expected result drive
 * one parameterised test, and rows from six of them are cut at each prefix to show that a split
 * key is waited for. For whole streams, read_keys plays the terminal's part: it joins chunks,
 * removes the bytes a result consumed and hands the result's open state to the next call. The
 * sweeps at the end check rules that hold for any bytes rather than for particular keys.
 */
#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "console/escape_syntax.h"
#include "console/key_sequences.h"
#include "console/pc_keys.h"

namespace recpeek {

// Stands outside the unnamed namespace so that argument-dependent lookup from GoogleTest finds it
// next to key_decode. The array is indexed by the enumerator's value, so its order must follow
// key_match.
void PrintTo(const key_decode& d, std::ostream* os) {
  static const char* const names[] = {"none", "partial", "complete"};
  *os << "{" << names[static_cast<int>(d.match)] << ", key " << d.key << ", length " << d.length
      << "}";
}

namespace {

constexpr unsigned char ESC = 0x1B;

// Extended keys lie above the 8-bit characters: scan code 0x10 becomes 272, which no single byte
// can equal.
constexpr key_code ext(unsigned scan_code) {
  return static_cast<key_code>(256 + scan_code);
}

// The open member keeps its default, so a comparison with this value also requires that no
// sequence is left open.
constexpr key_decode done(key_code key, std::size_t length) {
  return {key_match::complete, key, length};
}
// Bytes that are consumed without giving a key: the match is complete, and the caller must still
// remove `length` bytes.
constexpr key_decode dropped(std::size_t length) {
  return done(NO_KEY, length);
}
// Key and length keep their defaults, so a partial result that already named a key or claimed
// bytes would not compare equal.
constexpr key_decode PARTIAL{key_match::partial};

// Unscoped enums over bool convert by themselves to the flags that decode and the constructor
// take, while the tables stay readable.
enum wait : bool { LIVE = false, TIMED = true };
enum mode : bool { LATIN1 = false, UTF8 = true };

// A view, not a copy: the characters must outlive the span. The cast to unsigned keeps bytes from
// 0x80 up from turning negative.
std::span<const unsigned char> bytes_of(std::string_view s) {
  return {reinterpret_cast<const unsigned char*>(s.data()), s.size()};
}

std::string hex(std::string_view s) {
  std::string out;
  // Two digits, a space and the terminating NUL fill the four bytes exactly.
  char buf[4];
  for (unsigned char c : s) {
    std::snprintf(buf, sizeof buf, "%02X ", c);
    out += buf;
  }
  return out;
}

// A valid result names a character, a PC extended key, or nothing at all.
bool is_valid_key(key_code key) {
  // 256 itself is refused, since it would be an extended key with scan code 0.
  return key == NO_KEY || (key >= 1 && key <= 0xFF) || (key > 256 && key <= 256 + 0xFF);
}

// The charset comes last and has a default, so only Latin-1 rows need to name it. The bytes view
// points into string literals, which live as long as the program; its length is taken up to the
// first NUL, so a row written this way cannot contain a NUL byte.
struct key_case {
  std::string_view bytes;
  wait timing;
  key_decode expected;
  mode charset = UTF8;
};

// Shows a failing row as hex, since the raw bytes would be acted on by the terminal that prints
// the report.
void PrintTo(const key_case& c, std::ostream* os) {
  *os << hex(c.bytes) << (c.timing == TIMED ? "(timed out)" : "") << (c.charset ? "" : " latin1");
}

class KeyDecoderTable : public ::testing::TestWithParam<key_case> {};

TEST_P(KeyDecoderTable, DecodesTheFrontOfTheBuffer) {
  const key_case& c = GetParam();
  // The empty first argument means no terminfo sequences, so the tables test the built-in ones
  // alone.
  const key_decoder decoder({}, c.charset);
  EXPECT_EQ(decoder.decode(bytes_of(c.bytes), c.timing), c.expected);
}

// The same key reaches the program in several forms: ESC [ with a letter, ESC O with a letter, or
// ESC [ with a number and '~'. Lengths count bytes, with ESC as one, so "\033[1~" is 4. The last
// rows hold more than one key and check that the length stops at the first.
const key_case CURSOR_AND_PAGING[] = {
    {"\033[A", LIVE, done(KEY_UP, 3)},
    {"\033[B", LIVE, done(KEY_DOWN, 3)},
    {"\033[C", LIVE, done(KEY_RIGHT, 3)},
    {"\033[D", LIVE, done(KEY_LEFT, 3)},
    {"\033OA", LIVE, done(KEY_UP, 3)},
    {"\033OB", LIVE, done(KEY_DOWN, 3)},
    {"\033OC", LIVE, done(KEY_RIGHT, 3)},
    {"\033OD", LIVE, done(KEY_LEFT, 3)},
    {"\033[H", LIVE, done(KEY_HOME, 3)},
    {"\033OH", LIVE, done(KEY_HOME, 3)},
    {"\033[1~", LIVE, done(KEY_HOME, 4)},
    {"\033[7~", LIVE, done(KEY_HOME, 4)},
    {"\033[F", LIVE, done(KEY_END, 3)},
    {"\033OF", LIVE, done(KEY_END, 3)},
    {"\033[4~", LIVE, done(KEY_END, 4)},
    {"\033[8~", LIVE, done(KEY_END, 4)},
    {"\033[5~", LIVE, done(KEY_PGUP, 4)},
    {"\033[6~", LIVE, done(KEY_PGDN, 4)},
    {"\r", LIVE, done(KEY_ENTER, 1)},
    {"\n", LIVE, done(KEY_ENTER, 1)},  // Enter through the tty's CR-to-NL translation
    {"\033OM", LIVE, done(KEY_ENTER, 3)},
    // Bytes after the key are the next key's.
    {"\033[Aq", LIVE, done(KEY_UP, 3)},
    {"\033[6~\033[6~", LIVE, done(KEY_PGDN, 4)},
};
// A table runs only through a line like this one; the prefix must differ from the others that use
// the same fixture.
INSTANTIATE_TEST_SUITE_P(KeyDecoderCursorAndPaging, KeyDecoderTable,
                         ::testing::ValuesIn(CURSOR_AND_PAGING));

// In the xterm form the second number is 1 plus a sum of Shift 1, Alt 2, Ctrl 4 and Meta 8. So 6
// is 1+1+4, Ctrl+Shift, and gives the Ctrl code, while 7 is 1+2+4, Ctrl+Alt, and gives the Alt
// code. rxvt instead changes the last byte: '$' for Shift, '^' for Ctrl, '@' for both, and
// lower-case letters for the arrows, where ESC [ a is Shift+Up and ESC O a is Ctrl+Up.
const key_case MODIFIED_CURSOR_KEYS[] = {
    // Shift changes nothing.
    {"\033[1;2A", LIVE, done(KEY_UP, 6)},
    {"\033[1;2D", LIVE, done(KEY_LEFT, 6)},
    {"\033[1;2H", LIVE, done(KEY_HOME, 6)},
    {"\033[5;2~", LIVE, done(KEY_PGUP, 6)},
    {"\033O2B", LIVE, done(KEY_DOWN, 4)},
    {"\033[a", LIVE, done(KEY_UP, 3)},
    {"\033[b", LIVE, done(KEY_DOWN, 3)},
    {"\033[c", LIVE, done(KEY_RIGHT, 3)},
    {"\033[d", LIVE, done(KEY_LEFT, 3)},
    {"\033[5$", LIVE, done(KEY_PGUP, 4)},
    {"\033[6$", LIVE, done(KEY_PGDN, 4)},
    {"\033[7$", LIVE, done(KEY_HOME, 4)},
    {"\033[8$", LIVE, done(KEY_END, 4)},
    // Ctrl.
    {"\033[1;5D", LIVE, done(ext(0x73), 6)},
    {"\033[1;5C", LIVE, done(ext(0x74), 6)},
    {"\033[1;5H", LIVE, done(ext(0x77), 6)},
    {"\033[1;5F", LIVE, done(ext(0x75), 6)},
    {"\033[5;5~", LIVE, done(ext(0x84), 6)},
    {"\033[6;5~", LIVE, done(ext(0x76), 6)},
    {"\033[1;5A", LIVE, done(ext(0x8D), 6)},
    {"\033[1;5B", LIVE, done(ext(0x91), 6)},
    {"\033[1;6D", LIVE, done(ext(0x73), 6)},  // Ctrl+Shift: Ctrl decides
    {"\033Od", LIVE, done(ext(0x73), 3)},
    {"\033Oc", LIVE, done(ext(0x74), 3)},
    {"\033Oa", LIVE, done(ext(0x8D), 3)},
    {"\033Ob", LIVE, done(ext(0x91), 3)},
    {"\033[5^", LIVE, done(ext(0x84), 4)},
    {"\033[6^", LIVE, done(ext(0x76), 4)},
    {"\033[7^", LIVE, done(ext(0x77), 4)},
    {"\033[8^", LIVE, done(ext(0x75), 4)},
    {"\033[7@", LIVE, done(ext(0x77), 4)},
    // Alt, never the plain key.
    {"\033[1;3A", LIVE, done(ext(0x98), 6)},
    {"\033[1;3B", LIVE, done(ext(0xA0), 6)},
    {"\033[1;3D", LIVE, done(ext(0x9B), 6)},
    {"\033[1;3C", LIVE, done(ext(0x9D), 6)},
    {"\033[1;3H", LIVE, done(ext(0x97), 6)},
    {"\033[1;3F", LIVE, done(ext(0x9F), 6)},
    {"\033[5;3~", LIVE, done(ext(0x99), 6)},
    {"\033[6;3~", LIVE, done(ext(0xA1), 6)},
    {"\033[1;7D", LIVE, done(ext(0x9B), 6)},   // Ctrl+Alt: Alt decides
    {"\033[1;9A", LIVE, done(ext(0x98), 6)},   // Meta counts as Alt
    {"\033[1;16B", LIVE, done(ext(0xA0), 7)},  // every modifier at once
    {"\033\033[A", LIVE, done(ext(0x98), 4)},  // rxvt: ESC in front
    {"\033\033[6~", LIVE, done(ext(0xA1), 5)},
    {"\033\033[5^", LIVE, dropped(5)},  // Alt+Ctrl+PgUp has no code
    {"\033[1;1A", LIVE, done(KEY_UP, 6)},
};
INSTANTIATE_TEST_SUITE_P(KeyDecoderModifiedCursorKeys, KeyDecoderTable,
                         ::testing::ValuesIn(MODIFIED_CURSOR_KEYS));

// The numbers before '~' have gaps at 16 and 22: 15 is F5, 17 is F6, 21 is F10 and 23 is F11, so
// one fixed offset would give wrong keys. Modified F1 to F10 lie in three runs of ten, starting at
// 0x54 for Shift, 0x5E for Ctrl and 0x68 for Alt: Shift+F10 is 0x54 + 9 = 0x5D. F11 and F12 lie
// apart, at 0x87 to 0x8C. In ESC [ [ Z the second bracket is not the end; if it were taken as one,
// the Z would be left over as typed text.
const key_case EDITING_AND_FUNCTION_KEYS[] = {
    {"\033[2~", LIVE, done(KEY_INSERT, 4)},
    {"\033[3~", LIVE, done(KEY_DELETE, 4)},
    {"\033OP", LIVE, done(function_key(1), 3)},
    {"\033OQ", LIVE, done(function_key(2), 3)},
    {"\033OR", LIVE, done(function_key(3), 3)},
    {"\033OS", LIVE, done(function_key(4), 3)},
    {"\033[11~", LIVE, done(function_key(1), 5)},
    {"\033[12~", LIVE, done(function_key(2), 5)},
    {"\033[13~", LIVE, done(function_key(3), 5)},
    {"\033[14~", LIVE, done(function_key(4), 5)},
    {"\033[15~", LIVE, done(function_key(5), 5)},
    {"\033[17~", LIVE, done(function_key(6), 5)},
    {"\033[18~", LIVE, done(function_key(7), 5)},
    {"\033[19~", LIVE, done(function_key(8), 5)},
    {"\033[20~", LIVE, done(function_key(9), 5)},
    {"\033[21~", LIVE, done(function_key(10), 5)},
    {"\033[23~", LIVE, done(function_key(11), 5)},
    {"\033[24~", LIVE, done(function_key(12), 5)},
    {"\033[[A", LIVE, done(function_key(1), 4)},
    {"\033[[B", LIVE, done(function_key(2), 4)},
    {"\033[[C", LIVE, done(function_key(3), 4)},
    {"\033[[D", LIVE, done(function_key(4), 4)},
    {"\033[[E", LIVE, done(function_key(5), 4)},
    {"\033[[Z", LIVE, dropped(4)},  // not a key, but all of it goes
    {"\033[Z", LIVE, done(KEY_BACKTAB, 3)},
    // Modified F-keys: the PC's Shift, Ctrl and Alt runs.
    {"\033[1;2P", LIVE, done(ext(0x54), 6)},
    {"\033O2P", LIVE, done(ext(0x54), 4)},
    {"\033[1;5S", LIVE, done(ext(0x61), 6)},
    {"\033[1;3Q", LIVE, done(ext(0x69), 6)},
    {"\033[15;5~", LIVE, done(ext(0x62), 7)},
    {"\033[21;2~", LIVE, done(ext(0x5D), 7)},
    {"\033[21;3~", LIVE, done(ext(0x71), 7)},
    {"\033[23;2~", LIVE, done(ext(0x87), 7)},
    {"\033[24;2~", LIVE, done(ext(0x88), 7)},
    {"\033[23;5~", LIVE, done(ext(0x89), 7)},
    {"\033[24;5~", LIVE, done(ext(0x8A), 7)},
    {"\033[23;3~", LIVE, done(ext(0x8B), 7)},
    {"\033[24;3~", LIVE, done(ext(0x8C), 7)},
    {"\033[11^", LIVE, done(ext(0x5E), 5)},
    {"\033[24$", LIVE, done(ext(0x88), 5)},
    {"\033\033OP", LIVE, done(ext(0x68), 4)},
    {"\033[25~", LIVE, dropped(5)},  // F13 and up: no PC key
    {"\033[2;5~", LIVE, done(ext(0x92), 6)},
    {"\033[3;3~", LIVE, done(ext(0xA3), 6)},
    {"\033[3;2~", LIVE, done(KEY_DELETE, 6)},
};
INSTANTIATE_TEST_SUITE_P(KeyDecoderEditingAndFunctionKeys, KeyDecoderTable,
                         ::testing::ValuesIn(EDITING_AND_FUNCTION_KEYS));

// Alt with a character gives the scan code of the PC key that carries it, so 'h' and 'H' both give
// 256 + 0x23 = 291. Digits have a run of their own, from 0x78 for '1' to 0x81 for '0'. In "\0331"
// the octal escape ends after three digits, so the string is ESC and then the character '1'. A
// lead byte after ESC waits for the rest of its character, or the tail would be decoded on its
// own.
const key_case ALT_CHARACTERS[] = {
    {"\033h", LIVE, done(291, 2)},        {"\033H", LIVE, done(291, 2)},
    {"\033q", LIVE, done(ext(0x10), 2)},  {"\033p", LIVE, done(ext(0x19), 2)},
    {"\033a", LIVE, done(ext(0x1E), 2)},  {"\033l", LIVE, done(ext(0x26), 2)},
    {"\033z", LIVE, done(ext(0x2C), 2)},  {"\033M", LIVE, done(ext(0x32), 2)},
    {"\0331", LIVE, done(ext(0x78), 2)},  {"\0339", LIVE, done(ext(0x80), 2)},
    {"\0330", LIVE, done(ext(0x81), 2)},  {"\033-", LIVE, done(ext(0x82), 2)},
    {"\033=", LIVE, done(ext(0x83), 2)},  {"\033,", LIVE, done(ext(0x33), 2)},
    {"\033/", LIVE, done(ext(0x35), 2)},  {"\033;", LIVE, done(ext(0x27), 2)},
    {"\033!", LIVE, done(ext(0x78), 2)},  // Shift is ignored, as for letters
    {"\033 ", LIVE, dropped(2)},          {"\033\x7f", LIVE, done(ext(0x0E), 2)},  // Alt+Backspace
    {"\033\r", LIVE, done(ext(0x1C), 2)},                                          // Alt+Enter
    {"\033\n", LIVE, done(ext(0x1C), 2)},  // Alt+Enter, CR as NL
    {"\033\t", LIVE, done(ext(0xA5), 2)}, {"\033\x01", LIVE, dropped(2)},
    {"\033\xc3\xa9", LIVE, dropped(3)},  // Alt+é: the whole character goes
    {"\033\xc3", LIVE, PARTIAL},          {"\033hx", LIVE, done(291, 2)},
};
INSTANTIATE_TEST_SUITE_P(KeyDecoderAltCharacters, KeyDecoderTable,
                         ::testing::ValuesIn(ALT_CHARACTERS));

// An unknown sequence must go whole, because any byte left behind would be read as typed text. The
// '$' is ambiguous: after a single number it ends an rxvt key, as in ESC [ 9 $, but after "1;2" it
// is an intermediate and the 'y' belongs to the sequence too. A mouse report takes three more
// bytes after its M, whatever they are. When a foreign byte cuts a sequence it is not counted: ESC
// [ 1 CR drops 3 bytes and leaves the CR to be Enter.
const key_case UNKNOWN_SEQUENCES[] = {
    {"\033[200~", LIVE, dropped(6)},
    {"\033[?1;2c", LIVE, dropped(7)},
    {"\033[1;2E", LIVE, dropped(6)},
    {"\033[E", LIVE, dropped(3)},
    {"\033OE", LIVE, dropped(3)},
    {"\033O5E", LIVE, dropped(4)},
    {"\033[13;2u", LIVE, dropped(7)},
    {"\033[<0;10;5M", LIVE, dropped(10)},
    {"\033[Mabc", LIVE, dropped(6)},  // an X10 mouse report
    {"\033[Ma", LIVE, PARTIAL},
    {"\033[9$", LIVE, dropped(4)},     // rxvt's Shift ends at the '$'
    {"\033[1;2$y", LIVE, dropped(7)},  // a real intermediate
    {"\033[1 q", LIVE, dropped(5)},
    {"\033]11;rgb:0000/0000/0000\a", LIVE, dropped(24)},
    {"\033]0;title\033\\", LIVE, dropped(11)},
    {"\033P1$r0m\033\\x", LIVE, dropped(9)},
    {"\033_app\a", LIVE, dropped(6)},
    {"\033]0;ti", LIVE, PARTIAL},
    {"\033]0;ti\033", LIVE, PARTIAL},  // may be the start of the terminator
    {"\033[?2004", LIVE, PARTIAL},
    // A byte that no sequence may hold ends it and is read again.
    {"\033[1\r", LIVE, dropped(3)},
    {"\033[12\033[A", LIVE, dropped(4)},
    {"\033]0;ti\033[A", LIVE, dropped(6)},
    {"\033[\r", LIVE, done(ext(0x1A), 2)},
    {"\033O\r", LIVE, done(ext(0x18), 2)},
    {"\033[[\r", LIVE, dropped(3)},
};
INSTANTIATE_TEST_SUITE_P(KeyDecoderUnknownSequences, KeyDecoderTable,
                         ::testing::ValuesIn(UNKNOWN_SEQUENCES));

// Pairs of rows show one prefix with both timings: LIVE waits, TIMED settles for what is there.
// ESC alone becomes Esc, and ESC with '[', 'O', 'P' or ']' becomes the Alt key it could also have
// been; once a parameter has followed, the bytes are dropped. Three ESCs drop two, so the last can
// still begin something or become Esc on the next call.
const key_case TIMEOUTS[] = {
    {"\033", LIVE, PARTIAL},
    {"\033", TIMED, done(KEY_ESC, 1)},
    {"\033[", LIVE, PARTIAL},
    {"\033[", TIMED, done(ext(0x1A), 2)},
    {"\033O", LIVE, PARTIAL},
    {"\033O", TIMED, done(ext(0x18), 2)},
    {"\033P", TIMED, done(ext(0x19), 2)},
    {"\033]", TIMED, done(ext(0x1B), 2)},
    {"\033[1;", LIVE, PARTIAL},
    {"\033[1;", TIMED, dropped(4)},
    {"\033[1;5", TIMED, dropped(5)},
    {"\033[[", LIVE, PARTIAL},
    {"\033[[", TIMED, dropped(3)},
    {"\033O5", TIMED, dropped(3)},
    {"\033]0;title", TIMED, dropped(9)},
    {"\033[M", TIMED, dropped(3)},
    {"\033\033", LIVE, PARTIAL},
    {"\033\033", TIMED, dropped(2)},
    {"\033\033[", LIVE, PARTIAL},
    {"\033\033[", TIMED, dropped(3)},
    {"\033\033\033", TIMED, dropped(2)},
    // A complete key is complete whether or not more was expected.
    {"\033[A", TIMED, done(KEY_UP, 3)},
    {"\033x", TIMED, done(ext(0x2D), 2)},
};
INSTANTIATE_TEST_SUITE_P(KeyDecoderTimeouts, KeyDecoderTable, ::testing::ValuesIn(TIMEOUTS));

// Two bytes, 0x7F and 0x08, both mean Backspace, as terminals differ in which one they send. Other
// control bytes keep their own value.
const key_case CONTROL_BYTES[] = {
    {"\x7f", LIVE, done(KEY_BACKSPACE, 1)},
    {"\b", LIVE, done(KEY_BACKSPACE, 1)},
    {"\x01", LIVE, done(1, 1)},
    {"\x1a", LIVE, done(26, 1)},
    {"\t", LIVE, done(KEY_TAB, 1)},
    {"\x1f", LIVE, done(31, 1)},
    {" ", LIVE, done(KEY_SPACE, 1)},
    {"~", LIVE, done('~', 1)},
};
INSTANTIATE_TEST_SUITE_P(KeyDecoderControlBytes, KeyDecoderTable,
                         ::testing::ValuesIn(CONTROL_BYTES));

// Characters come out as their code page 437 byte, so U+00E9 becomes 0x82. In malformed UTF-8 only
// the bytes that could still begin a character are dropped: E2 82 followed by 'A' loses two and
// keeps the A, while E0 80 loses one, as 80 may not follow E0. Two literals are split because a
// hex escape takes all the hex digits after it, so "\xc3A" would be a single escape. In Latin-1
// each byte is a character by itself, and C3 never waits for A9.
const key_case TYPED_TEXT[] = {
    {"\xc3\xa9", LIVE, done(0x82, 2)},       // é
    {"\xc3\x9f", LIVE, done(0xE1, 2)},       // ß
    {"\xce\xb1", LIVE, done(0xE0, 2)},       // α
    {"\xe2\x96\x91", LIVE, done(0xB0, 3)},   // ░
    {"\xc2\xa0", LIVE, done(0xFF, 2)},       // no-break space
    {"\xc3\xa9xyz", LIVE, done(0x82, 2)},    //
    {"\xe2\x82\xac", LIVE, dropped(3)},      // € is not in code page 437
    {"\xf0\x9f\x98\x80", LIVE, dropped(4)},  // nor are emoji
    {"\xe2\x98\xba", LIVE, dropped(3)},      // ☺ would arrive as Ctrl+A
    {"\xe2\x8c\x82", LIVE, dropped(3)},      // ⌂ would arrive as Backspace
    {"\x9b", LIVE, dropped(1)},              // C1 CSI is not UTF-8
    {"\x80", LIVE, dropped(1)},              //
    {"\xc3"
     "A",
     LIVE, dropped(1)},  // the A survives
    {"\xe2\x82"
     "A",
     LIVE, dropped(2)},                      //
    {"\xc0\xaf", LIVE, dropped(1)},          // overlong
    {"\xe0\x80\xaf", LIVE, dropped(1)},      // overlong
    {"\xed\xa0\x80", LIVE, dropped(1)},      // a surrogate
    {"\xf4\x90\x80\x80", LIVE, dropped(1)},  // above U+10FFFF
    {"\xf5", LIVE, dropped(1)},              //
    {"\xff", LIVE, dropped(1)},              //
    {"\xc3", LIVE, PARTIAL},                 //
    {"\xc3", TIMED, dropped(1)},             //
    {"\xf0\x9f\x98", LIVE, PARTIAL},         //
    {"\xf0\x9f\x98", TIMED, dropped(3)},     //
    {"\xe9", LIVE, done(0x82, 1), LATIN1},   // é
    {"\xdf", LIVE, done(0xE1, 1), LATIN1},   // ß
    {"\xa3", LIVE, done(0x9C, 1), LATIN1},   // £
    {"\xa0", LIVE, done(0xFF, 1), LATIN1},   // no-break space
    {"\xc3\xa9", LIVE, dropped(1), LATIN1},  // Ã has no code, and is not a lead byte
    {"\xa4", LIVE, dropped(1), LATIN1},      // ¤
    {"\x9b", LIVE, dropped(1), LATIN1},      // C1 CSI
    {"\033\xe9", LIVE, dropped(2), LATIN1},  // Alt+é
};
INSTANTIATE_TEST_SUITE_P(KeyDecoderTypedText, KeyDecoderTable, ::testing::ValuesIn(TYPED_TEXT));

// Every key that arrives in one piece must also arrive in several.
TEST(KeyDecoderSplit, EveryPrefixOfAKeyIsPartial) {
  const key_decoder decoder;
  const std::span<const key_case> families[] = {CURSOR_AND_PAGING,         MODIFIED_CURSOR_KEYS,
                                                EDITING_AND_FUNCTION_KEYS, ALT_CHARACTERS,
                                                UNKNOWN_SEQUENCES,         TYPED_TEXT};
  for (const std::span<const key_case> family : families) {
    for (const key_case& c : family) {
      // Keeps the rows whose result covers all their bytes. In "\033[Aq" the prefix "\033[A" is
      // already complete, so it could not be expected to wait, and a one-byte row has no shorter
      // prefix to try.
      if (c.charset != UTF8 || c.timing != LIVE || c.expected.match != key_match::complete ||
          c.expected.length != c.bytes.size() || c.bytes.size() < 2)
        continue;
      for (std::size_t n = 1; n < c.bytes.size(); ++n)
        EXPECT_EQ(decoder.decode(bytes_of(c.bytes.substr(0, n)), LIVE), PARTIAL)
            << hex(c.bytes) << "cut after " << n;
      EXPECT_EQ(decoder.decode(bytes_of(c.bytes), LIVE), c.expected) << hex(c.bytes);
    }
  }
}

// No built-in sequence hides another: each one is waited for to its end and
// then taken whole.
TEST(KeyDecoderSplit, EveryBuiltInSequenceIsReachable) {
  const key_decoder decoder;
  // Walks the decoder's own list, so a newly added sequence is checked without a new row. An entry
  // that is the beginning of another would fail here, because the longer one's prefix would be
  // complete instead of partial.
  for (const key_sequence& s : builtin_key_sequences()) {
    for (std::size_t n = 1; n < s.bytes.size(); ++n)
      EXPECT_EQ(decoder.decode(bytes_of(std::string_view(s.bytes).substr(0, n)), LIVE), PARTIAL)
          << hex(s.bytes) << "cut after " << n;
    EXPECT_EQ(decoder.decode(bytes_of(s.bytes), LIVE), done(s.key, s.bytes.size())) << hex(s.bytes);
    EXPECT_TRUE(is_valid_key(s.key)) << hex(s.bytes);
  }
}

// Reads `chunks` the way the terminal backend does: decode what is buffered,
// on partial read the next chunk, and when none is left decode as timed out.
std::vector<key_code> read_keys(const key_decoder& decoder,
                                const std::vector<std::string>& chunks) {
  std::vector<key_code> keys;
  std::string buffer;
  std::size_t next_chunk = 0;
  // The decoder is const and keeps nothing between calls, so the caller carries the open state.
  // Without it, the rest of an overlong sequence would be decoded as typed keys.
  open_sequence open = open_sequence::none;
  // The bound turns a decoder that makes no progress into a failed test instead of a hang.
  for (int guard = 0; guard < 10000; ++guard) {
    const bool more = next_chunk < chunks.size();
    // Input that ends inside an open sequence also returns here, with the sequence's bytes already
    // removed and no key added.
    if (buffer.empty()) {
      if (!more) return keys;
      buffer += chunks[next_chunk++];
      continue;
    }
    // The time-out flag is set as soon as the last chunk has been taken, so a stream handed over
    // in one piece is decoded as timed out from its first key on.
    const key_decode d = decoder.decode(bytes_of(buffer), !more, open);
    if (d.match == key_match::partial) {
      // After a time-out nothing more will come, so a decoder that still waits would block the
      // reader for good.
      if (!more) {
        ADD_FAILURE() << "partial although timed out: " << hex(buffer);
        return keys;
      }
      buffer += chunks[next_chunk++];
      continue;
    }
    // A length of zero would repeat the same call for ever, and one beyond the buffer would claim
    // bytes that were not read yet.
    if (d.match != key_match::complete || d.length < 1 || d.length > buffer.size()) {
      ADD_FAILURE() << "bad result for " << hex(buffer);
      return keys;
    }
    // Dropped sequences add no key but are still erased below.
    if (d.key != NO_KEY) keys.push_back(d.key);
    buffer.erase(0, d.length);
    open = d.open;
  }
  ADD_FAILURE() << "no progress";
  return keys;
}

// `input` in reads of `piece` bytes each.
std::vector<std::string> in_pieces(const std::string& input, std::size_t piece) {
  std::vector<std::string> chunks;
  // The last piece may be shorter: 7 bytes in pieces of 3 give 3, 3 and 1. A piece of 0 would
  // never advance, so callers must pass at least 1.
  for (std::size_t at = 0; at < input.size(); at += piece)
    chunks.push_back(input.substr(at, piece));
  return chunks;
}

struct overlong_case {
  const char* name;
  std::string input;
  std::vector<key_code> keys;  // what follows the sequence
};

// Prints the name alone, as the inputs run to hundreds of bytes.
void PrintTo(const overlong_case& c, std::ostream* os) {
  *os << c.name;
}

class KeyDecoderOverlong : public ::testing::TestWithParam<overlong_case> {};

// However long, a sequence goes whole, up to its end, and the reads may
// split it anywhere: whole, byte by byte, or just past either bound.
TEST_P(KeyDecoderOverlong, SwallowsTheWholeSequenceWhereverTheReadsSplit) {
  const overlong_case& c = GetParam();
  const key_decoder decoder;
  // Reading the input whole decodes it as timed out, while the small pieces exercise waiting and
  // the open state. A piece of bound + 1 puts a single byte past the bound into the same buffer.
  // All elements of the list must have one type, hence the std::size_t{1}.
  for (std::size_t piece : {c.input.size(), std::size_t{1}, std::size_t{7},
                            MAX_CONTROL_SEQUENCE + 1, MAX_CONTROL_STRING + 1})
    EXPECT_EQ(read_keys(decoder, in_pieces(c.input, piece)), c.keys) << "reads of " << piece;
}

// Both strings are long enough to reach the decoder's bounds together with their introducers. They
// must stay defined above OVERLONG, which is built from them at start-up in the order of
// definition.
const std::string DIGITS_40(40, '1');
const std::string TEXT_300(300, 't');

// An empty key list means that nothing at all may come through. Where a sequence ends in 'A' or
// 'P', that letter must not turn into Up or F1, as its introducer is long gone by then. In the row
// across the bound, ESC ] and MAX_CONTROL_STRING - 3 letters make MAX_CONTROL_STRING - 1 bytes, so
// ESC is the last byte within the bound and its backslash the first beyond it. If that ESC were
// dropped with the text, the backslash would not end the string and the q would be swallowed.
const overlong_case OVERLONG[] = {
    // 42 bytes whose final byte is q: not the quit key.
    {"control_sequence_ending_in_q", "\033[" + DIGITS_40 + "q", {}},
    {"control_sequence_then_a_key", "\033[" + DIGITS_40 + "Ax", {'x'}},
    {"control_sequence_with_intermediates", "\033[" + std::string(40, ')') + "q" + "Q", {'Q'}},
    {"control_sequence_cut_by_enter", "\033[" + DIGITS_40 + "\r", {KEY_ENTER}},
    {"control_sequence_cut_by_a_new_one", "\033[" + DIGITS_40 + "\033[B", {KEY_DOWN}},
    {"single_shift", "\033O" + DIGITS_40 + "Pq", {'q'}},
    {"string_ended_by_bel", "\033]0;" + TEXT_300 + "\aq", {'q'}},
    {"string_ended_by_esc_backslash", "\033]0;" + TEXT_300 + "\033\\q", {'q'}},
    // ESC of the terminator as the last byte within the bound.
    {"string_terminator_across_the_bound",
     "\033]" + std::string(MAX_CONTROL_STRING - 3, 't') + "\033\\q",
     {'q'}},
    {"string_cut_by_a_new_sequence", "\033P" + std::string(600, 'x') + "\033[A", {KEY_UP}},
    {"unfinished_at_the_end", "\033[" + DIGITS_40, {}},
    {"just_at_the_bound", "\033[" + std::string(MAX_CONTROL_SEQUENCE - 2, '1'), {}},
};
// GoogleTest builds the test names from these strings, so each must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sequences, KeyDecoderOverlong, ::testing::ValuesIn(OVERLONG),
                         [](const auto& info) { return std::string(info.param.name); });

// Past the bound the decoder keeps no more than the bound: it drops what
// it has and says the sequence goes on.
TEST(KeyDecoderOverlongState, DropsTheBoundAndLeavesTheSequenceOpen) {
  const key_decoder decoder;
  const std::string csi = "\033[" + DIGITS_40;
  // The length is the bound, not the 42 bytes given; what lies beyond it stays in the buffer for
  // the next call, which is told the sequence is open.
  EXPECT_EQ(decoder.decode(bytes_of(csi), LIVE),
            (key_decode{key_match::complete, NO_KEY, MAX_CONTROL_SEQUENCE,
                        open_sequence::control_sequence}));
  const std::string title = "\033]0;" + TEXT_300;
  EXPECT_EQ(
      decoder.decode(bytes_of(title), LIVE),
      (key_decode{key_match::complete, NO_KEY, MAX_CONTROL_STRING, open_sequence::control_string}));
  // With a string open, an empty buffer means waiting, and text is dropped at once rather than
  // collected until the terminator.
  EXPECT_EQ(decoder.decode({}, LIVE, open_sequence::control_string), PARTIAL);
  EXPECT_EQ(decoder.decode(bytes_of("tt"), LIVE, open_sequence::control_string),
            (key_decode{key_match::complete, NO_KEY, 2, open_sequence::control_string}));
  // The H ends the open sequence instead of being Home, so four bytes go, the q stays, and nothing
  // is left open.
  EXPECT_EQ(decoder.decode(bytes_of("1;2Hq"), LIVE, open_sequence::control_sequence), dropped(4));
}

// A pause of the escape delay ends an open sequence: what comes after it
// is keys again.
TEST(KeyDecoderOverlongState, APauseClosesTheSequence) {
  const key_decoder decoder;
  // With nothing buffered there are no bytes to drop, so the result is the default one.
  EXPECT_EQ(decoder.decode({}, TIMED, open_sequence::control_sequence), key_decode{});
  EXPECT_EQ(decoder.decode(bytes_of("11"), TIMED, open_sequence::control_sequence), dropped(2));
  // This ESC may be the first half of the string's terminator, so it goes with the string and does
  // not become the Esc key.
  EXPECT_EQ(decoder.decode(bytes_of("\033"), TIMED, open_sequence::control_string), dropped(1));
  EXPECT_EQ(decoder.decode(bytes_of("q"), LIVE), done('q', 1));
}

// Holds three sequences that give no key, the title, ESC [ ? 25 h and ESC [ 200 ~, between keys of
// every length from one byte to six. A drop that took a byte too many or too few would change the
// key after it.
const std::string MIXED_STREAM =
    "a\033[A\xc3\xa9\033[1;5D\r\033OP\033x"
    "\033]0;title\a"
    "q\033[?25h\x7f\033[5;3~\033[[E\033\033[B\033[200~Z";
const std::vector<key_code> MIXED_KEYS = {
    'a',       KEY_UP, 0x82,          ext(0x73), KEY_ENTER,       function_key(1),
    ext(0x2D), 'q',    KEY_BACKSPACE, ext(0x99), function_key(5), ext(0xA0),
    'Z',
};

TEST(KeyDecoderStream, DecodesKeysBackToBackInOrder) {
  EXPECT_EQ(read_keys(key_decoder(), {MIXED_STREAM}), MIXED_KEYS);
}

TEST(KeyDecoderStream, SameKeysWhereverTheReadsSplit) {
  const key_decoder decoder;
  // The cuts fall inside each sequence and inside the two bytes of é as well as between keys.
  for (std::size_t cut = 1; cut < MIXED_STREAM.size(); ++cut)
    EXPECT_EQ(read_keys(decoder, {MIXED_STREAM.substr(0, cut), MIXED_STREAM.substr(cut)}),
              MIXED_KEYS)
        << "split after byte " << cut;
  std::vector<std::string> single_bytes;
  // The arguments are a count and a character, giving a string of one byte.
  for (char c : MIXED_STREAM) single_bytes.emplace_back(1, c);
  EXPECT_EQ(read_keys(decoder, single_bytes), MIXED_KEYS);
}

TEST(KeyDecoderStream, EscapeAloneIsEscOnlyOnceNothingFollows) {
  const key_decoder decoder;
  // While a chunk is still to come the ESC waits, and the q joins it as Alt+Q. In the next line
  // nothing follows the ESC, so it is Esc.
  EXPECT_EQ(read_keys(decoder, {"\033", "q"}), (std::vector<key_code>{ext(0x10)}));
  EXPECT_EQ(read_keys(decoder, {"q", "\033"}), (std::vector<key_code>{'q', KEY_ESC}));
}

TEST(KeyDecoderExtra, TerminfoSequencesWinOverBuiltIns) {
  // Of two entries with the same bytes the first one wins, so ESC [ A gives F5 and not F6. Taking
  // ESC [ M as a key also means that the three bytes after it are not swallowed as a mouse report.
  const key_decoder decoder({{"\033[A", function_key(5)},
                             {"\033[M", function_key(1)},  // SCO-style, not a mouse report
                             {"\033[A", function_key(6)},
                             {"\033[Y", KEY_PGDN}},
                            UTF8);
  EXPECT_EQ(decoder.decode(bytes_of("\033[A"), LIVE), done(function_key(5), 3));
  EXPECT_EQ(decoder.decode(bytes_of("\033[Mabc"), LIVE), done(function_key(1), 3));
  EXPECT_EQ(decoder.decode(bytes_of("\033[Y"), LIVE), done(KEY_PGDN, 3));
  EXPECT_EQ(decoder.decode(bytes_of("\033[B"), LIVE), done(KEY_DOWN, 3));
  // The ESC prefix for Alt works on added sequences as well: Alt+PgDn is 0xA1.
  EXPECT_EQ(decoder.decode(bytes_of("\033\033[Y"), LIVE), done(ext(0xA1), 4));
}

TEST(KeyDecoderExtra, LongerTerminfoSequenceIsWaitedFor) {
  // Without the entry, ESC O Z is a whole (unknown) sequence.
  const key_decoder decoder({{"\033OZZ", function_key(2)}}, UTF8);
  // The longer entry begins with these bytes, so they have to wait; on a time-out they fall back
  // to the unknown sequence and are dropped.
  EXPECT_EQ(decoder.decode(bytes_of("\033OZ"), LIVE), PARTIAL);
  EXPECT_EQ(decoder.decode(bytes_of("\033OZZ"), LIVE), done(function_key(2), 4));
  EXPECT_EQ(decoder.decode(bytes_of("\033OZ"), TIMED), dropped(3));
}

TEST(KeyDecoderExtra, EntriesThatCouldRemapCharactersAreIgnored) {
  // A one-byte entry would take over a typed character or Esc itself, and an empty one would match
  // before any input. SESSION_ENDED is not a key, so its entry is ignored too, and ESC [ Q keeps
  // its built-in meaning, F2.
  const key_decoder decoder({{"a", function_key(1)},
                             {"\x7f", KEY_DELETE},
                             {"\r", KEY_DOWN},
                             {"", function_key(2)},
                             {"\033", function_key(3)},
                             {"\033[Q", SESSION_ENDED}},
                            UTF8);
  EXPECT_EQ(decoder.decode(bytes_of("a"), LIVE), done('a', 1));
  EXPECT_EQ(decoder.decode(bytes_of("\x7f"), LIVE), done(KEY_BACKSPACE, 1));
  EXPECT_EQ(decoder.decode(bytes_of("\r"), LIVE), done(KEY_ENTER, 1));
  EXPECT_EQ(decoder.decode(bytes_of("\033"), TIMED), done(KEY_ESC, 1));
  EXPECT_EQ(decoder.decode(bytes_of("\033[Q"), LIVE), done(function_key(2), 3));
}

TEST(KeyDecoderSweep, NoSingleByteWaitsUnlessItCanGrow) {
  for (const mode charset : {UTF8, LATIN1}) {
    const key_decoder decoder({}, charset);
    for (unsigned b = 0; b <= 0xFF; ++b) {
      const unsigned char byte = static_cast<unsigned char>(b);
      const std::span<const unsigned char> one(&byte, 1);
      // C2 to F4 are the lead bytes of valid UTF-8: C0 and C1 could only begin overlong forms, and
      // F5 and up lie beyond U+10FFFF. Any other byte must give the same result with either
      // timing.
      const bool can_grow = b == ESC || (charset == UTF8 && b >= 0xC2 && b <= 0xF4);
      const key_decode live = decoder.decode(one, LIVE);
      const key_decode timed = decoder.decode(one, TIMED);
      if (can_grow) {
        EXPECT_EQ(live, PARTIAL) << std::hex << b;
      } else {
        EXPECT_EQ(live, timed) << std::hex << b;
      }
      EXPECT_EQ(timed.match, key_match::complete) << std::hex << b;
      EXPECT_EQ(timed.length, 1u) << std::hex << b;
      EXPECT_TRUE(is_valid_key(timed.key)) << std::hex << b << " gave " << timed.key;
      // Checked in both directions: ESC gives Esc, and no other byte does.
      EXPECT_EQ(timed.key == KEY_ESC, b == ESC) << std::hex << b;
      if (b >= 0x20 && b <= 0x7E) {
        EXPECT_EQ(timed.key, b);
      }
    }
  }
}

TEST(KeyDecoderSweep, EscapeAndAnyByteNeverLeakEitherByte) {
  for (const mode charset : {UTF8, LATIN1}) {
    const key_decoder decoder({}, charset);
    for (unsigned b = 0; b <= 0xFF; ++b) {
      const unsigned char pair[] = {ESC, static_cast<unsigned char>(b)};
      const key_decode d = decoder.decode(pair, TIMED);
      EXPECT_EQ(d.match, key_match::complete) << std::hex << b;
      EXPECT_EQ(d.length, 2u) << std::hex << b;
      EXPECT_TRUE(is_valid_key(d.key)) << std::hex << b;
      EXPECT_NE(d.key, KEY_ESC) << std::hex << b;
      // The second byte must not come through as itself: ESC q gives 272, not 'q'. Otherwise an
      // Alt combination would act as the plain key.
      EXPECT_NE(d.key, b) << std::hex << b;
    }
  }
}

// Pseudo-random byte strings rich in the bytes sequences are made of.
TEST(KeyDecoderSweep, ArbitraryBytesGiveWellFormedResults) {
  // Repeating a byte raises its share of the draw, so ESC, '[' and ';' come up more often and more
  // buffers begin like real sequences.
  const std::string alphabet =
      "\033\033\033[[O]P\\\a;;0123456789~$^@ABCDHPZabcdM?<u \r\x7f\xc3\xa9\xe2\x82\xf0\x9b";
  // The fixed seed repeats the same buffers on each run, so a failure can be reproduced. The
  // engine is not seeded again for the second charset, which therefore gets other buffers.
  std::mt19937 random(20240601);
  for (const mode charset : {UTF8, LATIN1}) {
    const key_decoder decoder({}, charset);
    for (int round = 0; round < 20000; ++round) {
      std::vector<unsigned char> buffer(random() % 48);
      for (unsigned char& b : buffer)
        b = random() % 4 == 0 ? static_cast<unsigned char>(random())
                              : static_cast<unsigned char>(alphabet[random() % alphabet.size()]);
      for (const wait timing : {LIVE, TIMED}) {
        const key_decode d = decoder.decode(buffer, timing);
        const std::string shown =
            hex({reinterpret_cast<const char*>(buffer.data()), buffer.size()});
        if (buffer.empty()) {
          EXPECT_EQ(d, key_decode{}) << shown;
          continue;
        }
        // No match at all is reserved for the empty buffer; any bytes must be waited on or
        // consumed.
        ASSERT_NE(d.match, key_match::none) << shown;
        if (d.match == key_match::partial) {
          // Waiting is allowed only while more can come, and only below the string bound, so the
          // buffer cannot grow without limit.
          EXPECT_EQ(timing, LIVE) << shown;
          EXPECT_LT(buffer.size(), MAX_CONTROL_STRING) << shown;
          continue;
        }
        EXPECT_GE(d.length, 1u) << shown;
        EXPECT_LE(d.length, buffer.size()) << shown;
        EXPECT_TRUE(is_valid_key(d.key)) << shown;
        // Esc is reported when the ESC stands alone; with anything behind it, it belongs to a
        // sequence or an Alt key.
        if (d.key == KEY_ESC) {
          EXPECT_EQ(buffer.size(), 1u) << shown;
        }
      }
    }
  }
}

}  // namespace
}  // namespace recpeek
