/*
 * Turns the arguments of recpeek-length into an action and its settings, or an error text.
 * read_command_line walks the arguments and reports the file name, a help or version request and
 * any error, while the callback here deals with the finder's own options. What depends on several
 * options together is decided once the walk is over.
 */
#include "length/options.h"

#include <string>

#include "companion/command_line.h"
#include "companion/shell_quote.h"

namespace recpeek {

namespace {

// Text that is no number and a number out of range end alike, with no value: 0 and 1001 are both
// refused.
std::optional<std::size_t> candidate_count(std::string_view text) {
  std::optional<std::size_t> count = whole_number(text);
  if (!count || *count < 1 || *count > MAX_CANDIDATE_COUNT) return std::nullopt;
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
  // Kept apart from the action until the end, so that --view cannot override a help or version
  // request.
  bool view = false;
  common_command_line line = read_command_line(
      arguments, [&](std::string_view argument, const next_argument& next) -> std::string {
        if (argument == "--porcelain") {
          options.porcelain = true;
        } else if (argument == "--view") {
          view = true;
        } else if (argument.substr(0, 2) == "-n") {
          std::optional<std::string_view> value = option_value(argument, next);
          if (!value) return "-n wants a count";
          std::optional<std::size_t> count = candidate_count(*value);
          if (!count) return bad_count(*value);
          // A repeated -n overwrites the earlier count.
          options.count = *count;
        } else {
          return "unknown option " + shell_word(argument);
        }
        // An empty text means the option was accepted; any other is the error message.
        return "";
      });
  options.file_name = line.file_name;
  options.input_named = line.input_named;
  result.error = line.error;
  if (line.request == command_request::help) options.action = finder_action::help;
  if (line.request == command_request::version) options.action = finder_action::version;
  // Help, version and earlier errors leave here, so the clash below is reported only for an
  // otherwise valid run.
  if (line.request != command_request::run || !result.error.empty()) return result;
  // Checked after the walk, which makes the order of the two options irrelevant. The action still
  // becomes view on a clash, so callers must look at the error first.
  if (view && options.porcelain) result.error = "--porcelain and --view do not go together";
  if (view) options.action = finder_action::view;
  return result;
}

// The default of 5 and the limit of 1000 are written out here and must change along with their
// constants.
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

// Cut from the full usage, so the two cannot drift apart.
std::string_view finder_usage_line() {
  return first_line(finder_usage());
}

}  // namespace recpeek
