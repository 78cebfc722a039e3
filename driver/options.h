// The command line: an optional record length written as "-" and a number,
// then an optional file name; anything after that is ignored.
#pragma once

#include <optional>
#include <span>
#include <string>

namespace recpeek {

struct command_line {
  std::optional<int> record_length;
  std::optional<std::string> file_name;  // none: standard input
};

// The record length that `argument` asks for, or 0 when it is not a
// record-length option (and so is a file name).
int record_length_option(const char* argument);

// `arguments` are those after the program's name.
command_line parse_command_line(std::span<const char* const> arguments);

}  // namespace recpeek
