#include "length/options.h"

#include <charconv>
#include <string>

#include "companion/shell_quote.h"

namespace recpeek {

namespace {

std::optional<std::size_t> candidate_count(std::string_view text) {
  std::size_t count = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  // from_chars takes no sign or blanks, so "+5", " 5" and "5x" all fail here.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (count < 1 || count > MAX_CANDIDATE_COUNT) return std::nullopt;
  return count;
}

std::string bad_count(std::string_view text) {
  return "-n wants a count from 1 to " + std::to_string(MAX_CANDIDATE_COUNT) + ", not " +
         shell_word(text);
}

}  // namespace

parsed_finder_options parse_finder_options(std::span<const char* const> arguments) {
  parsed_finder_options result;
  finder_options& options = result.options;
  bool view = false;
  bool options_ended = false;
  bool input_seen = false;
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
      options.action = finder_action::help;
      return result;
    } else if (argument == "--version") {
      options.action = finder_action::version;
      return result;
    } else if (argument == "--porcelain") {
      options.porcelain = true;
    } else if (argument == "--view") {
      view = true;
    } else if (argument.substr(0, 2) == "-n") {
      std::string_view value = argument.substr(2);
      if (value.empty()) {
        if (i + 1 == arguments.size()) return usage_error("-n wants a count");
        value = arguments[++i];
      }
      std::optional<std::size_t> count = candidate_count(value);
      if (!count) return usage_error(bad_count(value));
      options.count = *count;
    } else {
      return usage_error("unknown option " + shell_word(argument));
    }
  }
  if (view && options.porcelain) return usage_error("--porcelain and --view do not go together");
  if (view) options.action = finder_action::view;
  return result;
}

std::string_view finder_usage() {
  return "Usage: recpeek-length [-n COUNT] [--porcelain] [--view] [--help] [--version] [FILE | -]\n"
         "Find the record length and start offset of a file of fixed-length records\n"
         "from its first 64000 bytes (standard input when FILE is - or absent; a\n"
         "terminal there is read only when FILE is -).\n"
         "\n"
         "  -n COUNT     show the best COUNT candidates (default 5, at most 1000)\n"
         "  --porcelain  print LENGTH<TAB>OFFSET<TAB>CONFIDENCE lines for scripts\n"
         "  --view       open recpeek on the best candidate, at its first record\n"
         "  --help       show this help and exit\n"
         "  --version    show the version and exit\n"
         "\n"
         "Exit status: 0 records found, 1 no record structure, 2 usage or input error.\n";
}

std::string_view finder_usage_line() {
  std::string_view usage = finder_usage();
  return usage.substr(0, usage.find('\n'));
}

}  // namespace recpeek
