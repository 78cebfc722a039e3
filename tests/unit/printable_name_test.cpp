/*
 * Checks which bytes of a file name reach the screen unchanged and which become a backslash with
 * three octal digits. The result depends on the character type in force, so each test first sets a
 * locale through a guard object that must live until its last comparison.
 */
#include "driver/printable_name.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace recpeek {
namespace {

// Sets the character type for one test and puts the previous one back.
class character_type {
 public:
  // The old name is copied before the body changes the locale, since a later setlocale() may
  // overwrite the string it returned.
  explicit character_type(const char* locale) : previous_(std::setlocale(LC_CTYPE, nullptr)) {
    // A null result means the locale is unknown and the old one still applies; the tests assert on
    // this before comparing.
    available_ = std::setlocale(LC_CTYPE, locale) != nullptr;
  }
  // Runs on an early return from a failed assertion too, so later tests find the locale they
  // expect.
  ~character_type() { std::setlocale(LC_CTYPE, previous_.c_str()); }
  character_type(const character_type&) = delete;
  character_type& operator=(const character_type&) = delete;
  bool available() const { return available_; }

 private:
  std::string previous_;
  bool available_ = false;
};

struct name_case {
  const char* what;
  // A std::string, not a pointer, so that a name can contain a NUL byte.
  std::string name;
  std::string shown;
};

TEST(PrintableName, UnderUtf8ControlsAndInvalidBytesAreEscaped) {
  character_type utf8("C.UTF-8");
  ASSERT_TRUE(utf8.available());
  // Some literals are split because a hex escape swallows every hex digit after it: "\x9b"
  // followed by "31m" in one literal would read as a single number. In "\xc3(" only the lead byte
  // is escaped and the parenthesis survives. The last entry holds U+2010, U+202F, U+205F and
  // U+FEFE, each right beside an escaped character.
  const name_case cases[] = {
      {"plain", "data.bin", "data.bin"},
      {"title change", "a\x1b]2;owned\x07.bin", "a\\033]2;owned\\007.bin"},
      {"mouse reporting", "\x1b[?1000h", "\\033[?1000h"},
      {"DEL", "x\x7fy", "x\\177y"},
      {"C1 CSI in UTF-8",
       "x\xc2\x9b"
       "31m",
       "x\\302\\23331m"},
      {"C1 CSI as a raw byte",
       "x\x9b"
       "31m",
       "x\\23331m"},
      {"invalid UTF-8", "\xff\xfe.bin", "\\377\\376.bin"},
      {"truncated sequence at the end", "caf\xc3", "caf\\303"},
      {"lead byte without its continuation", "\xc3(", "\\303("},
      {"accents kept", "caf\xc3\xa9 \xc3\xbc\xe2\x82\xac", "caf\xc3\xa9 \xc3\xbc\xe2\x82\xac"},
      {"backslash kept", "a\\033b", "a\\033b"},
      {"newline and tab", "a\nb\tc", "a\\012b\\011c"},
      {"NUL", std::string("a\0b", 3), "a\\000b"},
      {"empty", "", ""},
      // Format characters: each byte of the sequence escaped, as a control's.
      {"right-to-left override",
       "gpj\xe2\x80\xae"
       "exe.bin",
       "gpj\\342\\200\\256exe.bin"},
      {"bidi embedding and pop",
       "\xe2\x80\xaa"
       "a\xe2\x80\xac",
       "\\342\\200\\252a\\342\\200\\254"},
      {"isolates",
       "\xe2\x81\xa6"
       "x\xe2\x81\xa9",
       "\\342\\201\\246x\\342\\201\\251"},
      {"marks", "\xe2\x80\x8e\xe2\x80\x8f\xd8\x9c", "\\342\\200\\216\\342\\200\\217\\330\\234"},
      {"zero-width space and joiner",
       "a\xe2\x80\x8b"
       "b\xe2\x80\x8d",
       "a\\342\\200\\213b\\342\\200\\215"},
      {"word joiner and invisible plus", "\xe2\x81\xa0\xe2\x81\xa4",
       "\\342\\201\\240\\342\\201\\244"},
      {"byte order mark",
       "\xef\xbb\xbf"
       "data",
       "\\357\\273\\277data"},
      {"line separator",
       "a\xe2\x80\xa8"
       "b",
       "a\\342\\200\\250b"},
      {"soft hyphen",
       "a\xc2\xad"
       "b",
       "a\\302\\255b"},
      {"tag character", "\xf3\xa0\x81\x81", "\\363\\240\\201\\201"},
      {"neighbours kept", "\xe2\x80\x90\xe2\x80\xaf\xe2\x81\x9f\xef\xbb\xbe",
       "\xe2\x80\x90\xe2\x80\xaf\xe2\x81\x9f\xef\xbb\xbe"},
  };
  for (const name_case& c : cases) EXPECT_EQ(printable_name(c.name), c.shown) << c.what;
}

TEST(PrintableName, UnderTheCLocaleEveryByteAbove127IsEscaped) {
  character_type ascii("C");
  ASSERT_TRUE(ascii.available());
  // The same accent that UTF-8 keeps is C3h A9h here, two bytes shown as \303\251.
  const name_case cases[] = {
      {"plain", "data.bin", "data.bin"},
      {"UTF-8 accent", "caf\xc3\xa9", "caf\\303\\251"},
      {"escape", "\x1b[?1000h", "\\033[?1000h"},
  };
  for (const name_case& c : cases) EXPECT_EQ(printable_name(c.name), c.shown) << c.what;
}

}  // namespace
}  // namespace recpeek
