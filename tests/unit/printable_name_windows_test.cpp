#include <gtest/gtest.h>

#include <string>

#include "driver/printable_name.h"

// Windows only: there the names are UTF-8 whatever the locale, which the
// C library of Windows cannot even be set to.
namespace recpeek {
namespace {

TEST(PrintableName, OnWindowsNamesAreUtf8WhateverTheLocale) {
  struct name_case {
    const char* what;
    std::string name;
    std::string shown;
  };
  const name_case cases[] = {
      {"accents kept", "r\xc3\xa9gl\xc3\xa9.dat", "r\xc3\xa9gl\xc3\xa9.dat"},
      // Its second byte, 82h, is a C1 control when taken alone.
      {"euro sign kept", "\xe2\x82\xac.bin", "\xe2\x82\xac.bin"},
      {"beyond the BMP kept", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
      {"C1 CSI in UTF-8", "x\xc2\x9b", "x\\302\\233"},
      {"escape", "\x1b[?1000h", "\\033[?1000h"},
      {"invalid byte", "\xff.bin", "\\377.bin"},
      {"truncated sequence at the end", "caf\xc3", "caf\\303"},
      {"right-to-left override",
       "gpj\xe2\x80\xae"
       "exe",
       "gpj\\342\\200\\256exe"},
      {"zero-width space",
       "a\xe2\x80\x8b"
       "b",
       "a\\342\\200\\213b"},
  };
  for (const name_case& c : cases) EXPECT_EQ(printable_name(c.name), c.shown) << c.what;
}

}  // namespace
}  // namespace recpeek
