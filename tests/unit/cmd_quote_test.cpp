/*
 * Feeds cmd_word file names and expects either a word ready for a cmd command line or nullopt for
 * a name it refuses. Plain names pass unchanged; an empty name or one with blanks or operators
 * gains quotes.
 */
#include "companion/cmd_quote.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace recpeek {
namespace {

TEST(CmdWord, QuotesWhatCmdWouldActOn) {
  struct quote_case {
    const char* what;
    std::string text;
    std::optional<std::string> word;
  };
  // A percent sign ends the quotes, stands outside them as ^%, and reopens them. A backslash run
  // before a closing quote is doubled. Two literals are split because a hex escape would otherwise
  // swallow the following e or b.
  const quote_case cases[] = {
      {"plain", "towns.dbf", "towns.dbf"},
      {"path", "C:\\data\\a-b_c+d@e.dbf", "C:\\data\\a-b_c+d@e.dbf"},
      {"empty", "", "\"\""},
      {"blank", "my towns.dbf", "\"my towns.dbf\""},
      {"operators", "a&b|c<d>e^f(g).dbf", "\"a&b|c<d>e^f(g).dbf\""},
      {"percent_outside_the_quotes", "50%PATH%.dbf", "\"50\"^%\"PATH\"^%\".dbf\""},
      {"backslash_before_a_quote", "dir\\%x", "\"dir\\\\\"^%\"x\""},
      {"trailing_backslash", "my dir\\", "\"my dir\\\\\""},
      {"accents", "r\xc3\xa9gl\xc3\xa9 1.dat", "\"r\xc3\xa9gl\xc3\xa9 1.dat\""},
      {"double_quote", "a\"b", std::nullopt},
      {"control", "a\x1b[31m", std::nullopt},
      {"not_utf8", "a\xff", std::nullopt},
      {"right_to_left_override",
       "gpj\xe2\x80\xae"
       "exe.dbf",
       std::nullopt},
      {"zero_width_space",
       "a\xe2\x80\x8b"
       "b",
       std::nullopt},
  };
  for (const quote_case& c : cases) EXPECT_EQ(cmd_word(c.text), c.word) << c.what;
}

}  // namespace
}  // namespace recpeek
