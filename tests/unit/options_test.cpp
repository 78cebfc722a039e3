/*
 * Pins down how the command line splits into an optional record length and a file name. A first
 * argument counts as a length only if a digit follows the minus directly and the value is not
 * zero; otherwise it is itself the file name, and later arguments are ignored.
 */
#include "driver/options.h"

#include <gtest/gtest.h>

#include <vector>

namespace recpeek {
namespace {

struct option_case {
  std::vector<const char*> arguments;
  std::optional<int> record_length;
  std::optional<std::string> file_name;
};

class CommandLine : public ::testing::TestWithParam<option_case> {};

TEST_P(CommandLine, TakesTheRecordLengthThenTheFileName) {
  const option_case& c = GetParam();
  command_line parsed = parse_command_line(c.arguments);
  // An absent value equals only another absent one, so a length of 0 would not pass for "-0".
  EXPECT_EQ(parsed.record_length, c.record_length);
  EXPECT_EQ(parsed.file_name, c.file_name);
}

// Too large a number is held at 32767, not wrapped: "-65552" is 65536 + 16 and would become 16 in
// 16 bits.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLine,
    ::testing::Values(
        option_case{{}, {}, {}}, option_case{{"-32", "data.bin"}, 32, "data.bin"},
        option_case{{"-8"}, 8, {}}, option_case{{"-12abc", "data.bin"}, 12, "data.bin"},
        option_case{{"-0", "data.bin"}, {}, "-0"}, option_case{{"-", "data.bin"}, {}, "-"},
        option_case{{"--5", "data.bin"}, {}, "--5"}, option_case{{"-+5"}, {}, "-+5"},
        option_case{{"-x"}, {}, "-x"}, option_case{{"-  5"}, {}, "-  5"},
        option_case{{"-5 "}, 5, {}}, option_case{{"a.bin", "b.bin"}, {}, "a.bin"},
        option_case{{"-8", "-16", "data.bin"}, 8, "-16"},
        option_case{{"a name with blanks"}, {}, "a name with blanks"}, option_case{{""}, {}, ""},
        option_case{{"", "-8"}, {}, ""}, option_case{{"-1"}, 1, {}},
        option_case{{"-32767"}, 32767, {}}, option_case{{"-32768"}, 32767, {}},
        option_case{{"-65552"}, 32767, {}}, option_case{{"-99999999999999999999"}, 32767, {}},
        option_case{{"-00000000000000000000000016", "f"}, 16, "f"}));

TEST(RecordLengthOption, NeverOverflowsOrGoesNegative) {
  // Every prefix of a long run of digits, and junk after it.
  std::string argument = "-";
  // The digits run 3, 0, 7, 4, 1 and so on, passing the range of a 32-bit int at ten digits and of
  // 64 bits at twenty. The first round has no digit at all.
  for (int digits = 0; digits < 40; ++digits) {
    int length = record_length_option((argument + "z9").c_str());
    ASSERT_GE(length, 0);
    ASSERT_LE(length, 32767);
    argument += static_cast<char>('0' + (digits * 7 + 3) % 10);
  }
}

}  // namespace
}  // namespace recpeek
