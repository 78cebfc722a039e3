// What the command lines of the companion programs share: at most one
// input name, "-" meaning standard input, "--" ending the options, and
// --help and --version deciding at once, with the program's own options
// mixed in anywhere.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace recpeek {

enum class command_request { run, help, version };

struct common_command_line {
  command_request request = command_request::run;
  std::optional<std::string> file_name;  // none: standard input
  bool input_named = false;              // a FILE or "-" was given
  std::string error;                     // empty unless a usage error
};

// The argument after the option being handled, taken from the command line;
// nullptr when there is none.
using next_argument = std::function<const char*()>;

// Handles one of the program's own options (anything beginning with "-"
// but "-", "--", --help and --version); returns a usage error, or "".
using option_handler = std::function<std::string(std::string_view option, const next_argument&)>;

// `arguments` are those after the program's name. The first of --help,
// --version or a usage error decides, as they come.
common_command_line read_command_line(std::span<const char* const> arguments,
                                      const option_handler& handle_option);

// The value of a short option such as -n, written "-n3" or "-n 3";
// nullopt when it is last with no value.
std::optional<std::string_view> option_value(std::string_view option, const next_argument& next);

// The first line of `text`, without its line end: a usage's synopsis.
std::string_view first_line(std::string_view text);

// A whole decimal number: no sign, no blanks, nothing after it.
std::optional<std::size_t> whole_number(std::string_view text);

}  // namespace recpeek
