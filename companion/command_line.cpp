/*
 * Walks the arguments once, left to right, and returns at the first help or version request or
 * error. A program's own options go to its handler, which can pull the following argument through
 * the loop's index. The helpers below serve such handlers and the usage text.
 */
#include "companion/command_line.h"

#include <charconv>

#include "companion/shell_quote.h"

namespace recpeek {

common_command_line read_command_line(std::span<const char* const> arguments,
                                      const option_handler& handle_option) {
  common_command_line result;
  bool options_ended = false;
  std::size_t i = 0;
  // Moves the loop's own index, so an argument taken as a value is not read again as an input. It
  // refers to locals and must not be kept after this call.
  const next_argument next = [&]() -> const char* {
    return i + 1 < arguments.size() ? arguments[++i] : nullptr;
  };
  for (; i < arguments.size(); ++i) {
    std::string_view argument = arguments[i];
    bool is_option = !options_ended && argument.size() > 1 && argument[0] == '-';
    if (!is_option) {
      // Tests the flag, not file_name, which "-" leaves unset: "- a" is still two inputs.
      if (result.input_named) {
        result.error = "one input at most, not also " + shell_word(argument);
        return result;
      }
      result.input_named = true;
      // "-" is standard input, which is also what no name at all gives.
      if (argument != "-") result.file_name = std::string(argument);
    } else if (argument == "--") {
      options_ended = true;
    } else if (argument == "--help" || argument == "--version") {
      result.request = argument == "--help" ? command_request::help : command_request::version;
      return result;
    } else if (std::string error = handle_option(argument, next); !error.empty()) {
      result.error = std::move(error);
      return result;
    }
  }
  return result;
}

std::optional<std::string_view> option_value(std::string_view option, const next_argument& next) {
  // Fits one-letter options only: whatever follows the second character is the value.
  if (option.size() > 2) return option.substr(2);
  const char* value = next();
  if (!value) return std::nullopt;
  return value;
}

std::string_view first_line(std::string_view text) {
  // With no line break, find gives npos and the whole text is returned.
  return text.substr(0, text.find('\n'));
}

std::optional<std::size_t> whole_number(std::string_view text) {
  std::size_t number = 0;
  // Empty text and a number too large for size_t also set an error.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // from_chars takes no sign or blanks, so "+5", " 5" and "5x" all fail here.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

}  // namespace recpeek
