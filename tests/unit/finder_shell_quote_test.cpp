/*
 * Checks how a file name is turned into one word of a shell command line. Each row of the table is
 * used twice: its word is compared with the expected spelling, and real shells then read the word
 * back to show that it stands for the same bytes. The second check runs dash, bash and zsh, so all
 * three must be installed. Names that no word can express are tested apart at the end, through
 * shell_word_is_exact.
 */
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
  // The process number keeps test programs that run side by side from overwriting each other's
  // script.
  std::string script = ::testing::TempDir() + "recpeek_quote_" + std::to_string(getpid()) + ".sh";
  // The temporary stream is closed at the end of this statement, so the script is complete on disk
  // before the shell opens it. The format %s adds no line break of its own; the output is the
  // bytes of the word and nothing else.
  std::ofstream(script, std::ios::binary) << "printf %s " << word << "\n";
  std::FILE* output = popen((shell + " " + script).c_str(), "r");
  std::string text;
  // ch is an int so that a 0xFF byte, which one of the rows contains, is not taken for EOF. If
  // popen fails, the loop ends at once and the text stays empty.
  for (int ch; output && (ch = std::fgetc(output)) != EOF;) text += static_cast<char>(ch);
  if (output) pclose(output);
  // Removed only after pclose has waited for the shell to finish reading it.
  unlink(script.c_str());
  return text;
}

class ShellWord : public ::testing::TestWithParam<quote_case> {};

TEST_P(ShellWord, IsExactAndPrintable) {
  const quote_case& c = GetParam();
  std::string word = shell_word(c.text);
  EXPECT_EQ(word, c.word);
  for (char ch : word) {
    // Where char is signed, bytes from 0x80 up would be negative and fail the test below, though
    // valid UTF-8 such as \xc3\xa9 may stay in a word as it is.
    auto byte = static_cast<unsigned char>(ch);
    EXPECT_TRUE(byte >= 0x20 && byte != 0x7F) << "control byte " << int{byte} << " in " << word;
  }
}

// Every form is for every POSIX shell: dash, Debian's sh, reads no $'...'.
TEST_P(ShellWord, ReadsBackAsTheSameBytesInEveryShell) {
  const quote_case& c = GetParam();
  std::string word = shell_word(c.text);
  // Stops here if the name has no exact word, since reading it back could then not give the same
  // bytes.
  ASSERT_TRUE(shell_word_is_exact(c.text));
  for (const char* shell : {"dash", "bash", "zsh"})
    EXPECT_EQ(as_read_by(shell, word), c.text) << shell;
}

// `text` as octal escapes in a command substitution, as the word has it.
std::string printf_part(const std::string& octal) {
  // The double quotes keep the shell from splitting the result at blanks or tabs, or expanding it
  // as a pattern.
  return "\"$(printf '" + octal + "')\"";
}

// Harmless names stay bare and others go in single quotes, where a quote is written by closing,
// adding \' and opening again: it's becomes 'it'\''s'. Control, invalid and invisible characters
// become octal, so \xc2\x9b is \302\233. In a\nb the b follows as \142, so that the substitution
// does not end in a line break. A leading minus is left alone here.
INSTANTIATE_TEST_SUITE_P(
    Table, ShellWord,
    ::testing::Values(
        quote_case{"plain", "image.bmp", "image.bmp"},
        quote_case{"path", "dir/sub-dir/a_b+c,d:e@f%1.2", "dir/sub-dir/a_b+c,d:e@f%1.2"},
        quote_case{"leading_minus", "-rf", "-rf"}, quote_case{"empty", "", "''"},
        quote_case{"blank", "my file.wav", "'my file.wav'"},
        quote_case{"single_quote", "it's", "'it'\\''s'"},
        quote_case{"quotes_at_the_ends", "'a'", "\\''a'\\'"},
        quote_case{"command_substitution", "$(touch pwned)", "'$(touch pwned)'"},
        quote_case{"backquotes", "`id`", "'`id`'"}, quote_case{"variable", "$HOME", "'$HOME'"},
        quote_case{"glob", "*.bin", "'*.bin'"}, quote_case{"tilde", "~root", "'~root'"},
        quote_case{"zsh_equals", "=ls", "'=ls'"}, quote_case{"history", "a!b", "'a!b'"},
        quote_case{"semicolon_and_pipe", "a;b|c&d", "'a;b|c&d'"},
        quote_case{"backslash", "a\\b", "'a\\b'"},
        quote_case{"utf8", "caf\xc3\xa9.dat", "'caf\xc3\xa9.dat'"},
        // A line break takes the next character into its printf, which
        // would otherwise drop it.
        quote_case{"newline", "a\nb", "'a'" + printf_part("\\012\\142")},
        quote_case{"newline_before_a_quote", "a\n'b", "'a'" + printf_part("\\012\\047") + "'b'"},
        quote_case{"newlines_before_a_control", "\n\n\x01", printf_part("\\012\\012\\001")},
        quote_case{"tab", "a\tb", "'a'" + printf_part("\\011") + "'b'"},
        quote_case{"terminal_escape", "\x1b[31mred", printf_part("\\033") + "'[31mred'"},
        quote_case{"escape_with_quote_and_backslash", "\x01'\\", printf_part("\\001") + "\\''\\'"},
        quote_case{"quote_breakout", "x';touch PWNED;'\x01",
                   "'x'\\'';touch PWNED;'\\'" + printf_part("\\001")},
        quote_case{"delete", "a\x7f", "'a'" + printf_part("\\177")},
        quote_case{"c1_control",
                   "a\xc2\x9b"
                   "1m",
                   "'a'" + printf_part("\\302\\233") + "'1m'"},
        quote_case{"invalid_utf8", "\xff\xfe.bin", printf_part("\\377\\376") + "'.bin'"},
        quote_case{"overlong_utf8", "\xc0\xaf", printf_part("\\300\\257")},
        quote_case{"cut_utf8", "caf\xc3", "'caf'" + printf_part("\\303")},
        quote_case{"right_to_left_override",
                   "gpj\xe2\x80\xae"
                   "exe",
                   "'gpj'" + printf_part("\\342\\200\\256") + "'exe'"},
        quote_case{"isolate",
                   "\xe2\x81\xa7"
                   "a",
                   printf_part("\\342\\201\\247") + "'a'"},
        quote_case{"zero_width_space", "a\xe2\x80\x8b", "'a'" + printf_part("\\342\\200\\213")},
        quote_case{"byte_order_mark",
                   "\xef\xbb\xbf"
                   "x",
                   printf_part("\\357\\273\\277") + "'x'"}),
    [](const auto& info) { return std::string(info.param.name); });

// A command substitution drops the line breaks at the end of its output:
// no word gives such a name back, and the word says so.
TEST(ShellWord, ATrailingLineBreakHasNoExactWord) {
  // The third name ends in two breaks after a control character, so one printf part would hold all
  // three and still lose the breaks.
  for (const std::string text : {"a\n", "\n", "a\x01\n\n"}) {
    EXPECT_FALSE(shell_word_is_exact(text));
    // Even a word that is not exact has to be free of control characters, since it may still be
    // shown.
    for (char ch : shell_word(text))
      EXPECT_TRUE(static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7F);
  }
  // A break inside the name is no obstacle, because the character after it is carried along; the
  // empty name is exact as ''.
  EXPECT_TRUE(shell_word_is_exact("a\nb"));
  EXPECT_TRUE(shell_word_is_exact(""));
}

}  // namespace
}  // namespace recpeek
