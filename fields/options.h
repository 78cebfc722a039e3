// The command line of recpeek-fields: options first or mixed with at most
// one input name, "-" meaning standard input, "--" ending the options.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "companion/command_line.h"

namespace recpeek {

enum class fields_format { table, porcelain, c, ksy, csv };

struct fields_options {
  command_request request = command_request::run;
  fields_format format = fields_format::table;
  std::optional<std::size_t> length;     // none: the ranking's best
  std::optional<std::size_t> offset;     // none: 0 with -L, else the ranking's
  std::optional<std::string> file_name;  // none: standard input
  bool input_named = false;              // a FILE or "-" was given
};

struct parsed_fields_options {
  fields_options options;
  std::string error;  // empty unless the command line is a usage error
};

// `arguments` are those after the program's name. The first of --help,
// --version or a usage error decides, as they come.
parsed_fields_options parse_fields_options(std::span<const char* const> arguments);

std::string_view fields_usage();

// Its first line: "Usage: recpeek-fields ...", without the line end.
std::string_view fields_usage_line();

}  // namespace recpeek
