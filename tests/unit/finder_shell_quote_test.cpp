#include "companion/shell_quote.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <ostream>
#include <string>

namespace recpeek {
namespace {

struct quote_case {
  const char* name;
  std::string text;
  std::string word;
};

void PrintTo(const quote_case& c, std::ostream* out) {
  *out << c.name;
}

// What `shell` makes of `word`, by having it print the word back.
std::string as_read_by(const std::string& shell, const std::string& word) {
  std::string script = ::testing::TempDir() + "recpeek_quote_" + std::to_string(getpid()) + ".sh";
  std::ofstream(script, std::ios::binary) << "printf %s " << word << "\n";
  std::FILE* output = popen((shell + " " + script).c_str(), "r");
  std::string text;
  for (int ch; output && (ch = std::fgetc(output)) != EOF;) text += static_cast<char>(ch);
  if (output) pclose(output);
  unlink(script.c_str());
  return text;
}

class ShellWord : public ::testing::TestWithParam<quote_case> {};

TEST_P(ShellWord, IsExactAndPrintable) {
  const quote_case& c = GetParam();
  std::string word = shell_word(c.text);
  EXPECT_EQ(word, c.word);
  for (char ch : word) {
    auto byte = static_cast<unsigned char>(ch);
    EXPECT_TRUE(byte >= 0x20 && byte != 0x7F) << "control byte " << int{byte} << " in " << word;
  }
}

TEST_P(ShellWord, ReadsBackAsTheSameBytes) {
  const quote_case& c = GetParam();
  std::string word = shell_word(c.text);
  EXPECT_EQ(as_read_by("bash", word), c.text);
  // The plain and single-quoted forms are for any POSIX shell.
  if (word.rfind("$'", 0) != 0) {
    EXPECT_EQ(as_read_by("sh", word), c.text);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ShellWord,
    ::testing::Values(
        quote_case{"plain", "image.bmp", "image.bmp"},
        quote_case{"path", "dir/sub-dir/a_b+c,d:e@f%1.2", "dir/sub-dir/a_b+c,d:e@f%1.2"},
        quote_case{"leading_minus", "-rf", "-rf"}, quote_case{"empty", "", "''"},
        quote_case{"blank", "my file.wav", "'my file.wav'"},
        quote_case{"single_quote", "it's", "'it'\\''s'"},
        quote_case{"command_substitution", "$(touch pwned)", "'$(touch pwned)'"},
        quote_case{"backquotes", "`id`", "'`id`'"}, quote_case{"variable", "$HOME", "'$HOME'"},
        quote_case{"glob", "*.bin", "'*.bin'"}, quote_case{"tilde", "~root", "'~root'"},
        quote_case{"zsh_equals", "=ls", "'=ls'"}, quote_case{"history", "a!b", "'a!b'"},
        quote_case{"semicolon_and_pipe", "a;b|c&d", "'a;b|c&d'"},
        quote_case{"backslash", "a\\b", "'a\\b'"},
        quote_case{"utf8", "caf\xc3\xa9.dat", "'caf\xc3\xa9.dat'"},
        quote_case{"newline", "a\nb", "$'a\\nb'"}, quote_case{"tab", "a\tb", "$'a\\tb'"},
        quote_case{"terminal_escape", "\x1b[31mred", "$'\\033[31mred'"},
        quote_case{"escape_with_quote_and_backslash", "\x01'\\", "$'\\001\\'\\\\'"},
        quote_case{"delete", "a\x7f", "$'a\\177'"},
        quote_case{"c1_control",
                   "a\xc2\x9b"
                   "1m",
                   "$'a\\302\\2331m'"},
        quote_case{"invalid_utf8", "\xff\xfe.bin", "$'\\377\\376.bin'"},
        quote_case{"overlong_utf8", "\xc0\xaf", "$'\\300\\257'"},
        quote_case{"cut_utf8", "caf\xc3", "$'caf\\303'"},
        quote_case{"right_to_left_override",
                   "gpj\xe2\x80\xae"
                   "exe",
                   "$'gpj\\342\\200\\256exe'"},
        quote_case{"isolate",
                   "\xe2\x81\xa7"
                   "a",
                   "$'\\342\\201\\247a'"},
        quote_case{"zero_width_space", "a\xe2\x80\x8b", "$'a\\342\\200\\213'"},
        quote_case{"byte_order_mark",
                   "\xef\xbb\xbf"
                   "x",
                   "$'\\357\\273\\277x'"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace recpeek
