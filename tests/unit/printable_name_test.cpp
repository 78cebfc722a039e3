#include "driver/printable_name.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace recpeek {
namespace {

// Sets the character type for one test and puts the previous one back.
class character_type {
 public:
  explicit character_type(const char* locale) : previous_(std::setlocale(LC_CTYPE, nullptr)) {
    available_ = std::setlocale(LC_CTYPE, locale) != nullptr;
  }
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
  std::string name;
  std::string shown;
};

TEST(PrintableName, UnderUtf8ControlsAndInvalidBytesAreEscaped) {
  character_type utf8("C.UTF-8");
  ASSERT_TRUE(utf8.available());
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
  };
  for (const name_case& c : cases) EXPECT_EQ(printable_name(c.name), c.shown) << c.what;
}

TEST(PrintableName, UnderTheCLocaleEveryByteAbove127IsEscaped) {
  character_type ascii("C");
  ASSERT_TRUE(ascii.available());
  const name_case cases[] = {
      {"plain", "data.bin", "data.bin"},
      {"UTF-8 accent", "caf\xc3\xa9", "caf\\303\\251"},
      {"escape", "\x1b[?1000h", "\\033[?1000h"},
  };
  for (const name_case& c : cases) EXPECT_EQ(printable_name(c.name), c.shown) << c.what;
}

}  // namespace
}  // namespace recpeek
