#include "fields/options.h"

#include <charconv>
#include <string>

#include "companion/shell_quote.h"
#include "viewer/view_state.h"

namespace recpeek {

namespace {

// The fields are inferred from the first LOAD_LIMIT bytes, so a record
// must start and end within them.
constexpr std::size_t MAX_LENGTH = LOAD_LIMIT;
constexpr std::size_t MAX_OFFSET = LOAD_LIMIT - 1;

std::optional<std::size_t> number_within(std::string_view text, std::size_t low, std::size_t high) {
  std::size_t number = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // from_chars takes no sign or blanks, so "+5", " 5" and "5x" all fail here.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (number < low || number > high) return std::nullopt;
  return number;
}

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
  bool options_ended = false;
  bool input_seen = false;
  std::string_view format_given;
  auto usage_error = [&result](std::string message) {
    result.error = std::move(message);
    return result;
  };

  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string_view argument = arguments[i];
    bool is_option = !options_ended && argument.size() > 1 && argument[0] == '-';
    if (!is_option) {
      if (input_seen) return usage_error("one input at most, not also " + shell_word(argument));
      input_seen = true;
      options.input_named = true;
      // "-" is standard input, which is also what no name at all gives.
      if (argument != "-") options.file_name = std::string(argument);
      continue;
    }
    if (argument == "--") {
      options_ended = true;
    } else if (argument == "--help") {
      options.action = fields_action::help;
      return result;
    } else if (argument == "--version") {
      options.action = fields_action::version;
      return result;
    } else if (std::optional<fields_format> format = format_option(argument)) {
      if (!format_given.empty() && format_given != argument)
        return usage_error(std::string(format_given) + " and " + std::string(argument) +
                           " do not go together");
      format_given = argument;
      options.format = *format;
    } else if (argument.substr(0, 2) == "-L" || argument.substr(0, 2) == "-o") {
      const number_option& option = argument[1] == 'L' ? LENGTH_OPTION : OFFSET_OPTION;
      std::string_view value = argument.substr(2);
      if (value.empty()) {
        if (i + 1 == arguments.size())
          return usage_error(std::string("-") + option.letter + " wants " + option.what);
        value = arguments[++i];
      }
      std::optional<std::size_t> number = number_within(value, option.low, option.high);
      if (!number) return usage_error(bad_number(option, value));
      (option.letter == 'L' ? options.length : options.offset) = *number;
    } else {
      return usage_error("unknown option " + shell_word(argument));
    }
  }
  return result;
}

std::string_view fields_usage() {
  return "Usage: recpeek-fields [-L LENGTH] [-o OFFSET] [--porcelain | --c | --ksy | --csv] "
         "[--help] [--version] [FILE | -]\n"
         "Infer the fields of the fixed-length records of a file from its first 64000\n"
         "bytes (standard input when FILE is - or absent), and describe or decode them.\n"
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
  std::string_view usage = fields_usage();
  return usage.substr(0, usage.find('\n'));
}

}  // namespace recpeek
