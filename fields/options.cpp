/*
 * Turns the arguments of recpeek-fields into options or one error message. read_command_line
 * drives the parse and calls back into a lambda, which takes the format switches, -L and -o, and
 * answers with an empty string for success or the text of the usage error. File name, request and
 * error come back in the common part and are copied over at the end. The help text also lives
 * here, and its first line doubles as the short usage line.
 */
#include "fields/options.h"

#include <string>

#include "companion/command_line.h"
#include "companion/shell_quote.h"
#include "viewer/view_state.h"

namespace recpeek {

namespace {

// The fields are inferred from the first LOAD_LIMIT bytes, so a record
// must start and end within them.
constexpr std::size_t MAX_LENGTH = LOAD_LIMIT;
// One less than the limit, since the last offset allowed must still leave a byte for a record of
// length 1.
constexpr std::size_t MAX_OFFSET = LOAD_LIMIT - 1;

// Both bounds are inclusive. Text that is no whole number and a number out of range give the same
// empty answer, so the caller needs one message for both.
std::optional<std::size_t> number_within(std::string_view text, std::size_t low, std::size_t high) {
  std::optional<std::size_t> number = whole_number(text);
  if (!number || *number < low || *number > high) return std::nullopt;
  return number;
}

// The bounds serve the check and the error message alike, so the range told is the range enforced.
struct number_option {
  char letter;
  std::size_t low;
  std::size_t high;
  const char* what;
};

constexpr number_option LENGTH_OPTION{'L', 1, MAX_LENGTH, "a record length"};
constexpr number_option OFFSET_OPTION{'o', 0, MAX_OFFSET, "an offset"};

std::string bad_number(const number_option& option, std::string_view text) {
  return std::string("-") + option.letter + " wants " + option.what + " from " +
         std::to_string(option.low) + " to " + std::to_string(option.high) + ", not " +
         shell_word(text);
}

std::optional<fields_format> format_option(std::string_view argument) {
  if (argument == "--porcelain") return fields_format::porcelain;
  if (argument == "--c") return fields_format::c;
  if (argument == "--ksy") return fields_format::ksy;
  if (argument == "--csv") return fields_format::csv;
  return std::nullopt;
}

}  // namespace

parsed_fields_options parse_fields_options(std::span<const char* const> arguments) {
  parsed_fields_options result;
  fields_options& options = result.options;
  // Empty until a format switch is seen. Repeating a switch is accepted, as in "--c --c", while
  // "--c --csv" is an error that names both.
  std::string_view format_given;
  common_command_line line = read_command_line(
      arguments, [&](std::string_view argument, const next_argument& next) -> std::string {
        if (std::optional<fields_format> format = format_option(argument)) {
          if (!format_given.empty() && format_given != argument)
            return std::string(format_given) + " and " + std::string(argument) +
                   " do not go together";
          format_given = argument;
          options.format = *format;
          return "";
        }
        // Only the first two characters choose the option, so a value joined to the letter, as in
        // "-L16", gets here too; option_value is given the whole argument and the means to take
        // the next one.
        const std::string_view letter = argument.substr(0, 2);
        if (letter != "-L" && letter != "-o") return "unknown option " + shell_word(argument);
        const number_option& option = letter == "-L" ? LENGTH_OPTION : OFFSET_OPTION;
        std::optional<std::string_view> value = option_value(argument, next);
        if (!value) return std::string("-") + option.letter + " wants " + option.what;
        std::optional<std::size_t> number = number_within(*value, option.low, option.high);
        if (!number) return bad_number(option, *value);
        (option.letter == 'L' ? options.length : options.offset) = *number;
        return "";
      });
  // These are copied even when there is an error, so a caller must look at the error before it
  // uses the options.
  options.file_name = line.file_name;
  options.input_named = line.input_named;
  result.error = line.error;
  options.request = line.request;
  return result;
}

// The synopsis must stay on the first line, because fields_usage_line cuts it from there. The byte
// count in the text is written out by hand and does not follow LOAD_LIMIT.
std::string_view fields_usage() {
  return "Usage: recpeek-fields [-L LENGTH] [-o OFFSET] [--porcelain | --c | --ksy | --csv] "
         "[--help] [--version] [FILE | -]\n"
         "Infer the fields of the fixed-length records of a file from its first 64000\n"
         "bytes (standard input when FILE is - or absent; a terminal there is read only\n"
         "when FILE is -), and describe or decode them.\n"
         "\n"
         "  -L LENGTH    the record length (default: recpeek-length's best)\n"
         "  -o OFFSET    where the first record starts (default: 0 with -L, else\n"
         "               recpeek-length's best)\n"
         "  --porcelain  print LENGTH<TAB>OFFSET, then START<TAB>SIZE<TAB>TYPE<TAB>ROLE\n"
         "               lines, one a field, for scripts\n"
         "  --c          print a C declaration of the record\n"
         "  --ksy        print a Kaitai Struct description of the file\n"
         "  --csv        decode every record of the whole input as CSV\n"
         "  --help       show this help and exit\n"
         "  --version    show the version and exit\n"
         "\n"
         "Exit status: 0 records found, 1 no records, 2 usage or input error.\n";
}

std::string_view fields_usage_line() {
  return first_line(fields_usage());
}

}  // namespace recpeek
