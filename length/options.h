// The command line of recpeek-length: options first or mixed with at most
// one input name, "-" meaning standard input, "--" ending the options.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace recpeek {

inline constexpr std::size_t DEFAULT_CANDIDATE_COUNT = 5;
inline constexpr std::size_t MAX_CANDIDATE_COUNT = 1000;

enum class finder_action { report, view, help, version };

struct finder_options {
  finder_action action = finder_action::report;
  std::size_t count = DEFAULT_CANDIDATE_COUNT;
  bool porcelain = false;
  std::optional<std::string> file_name;  // none: standard input
  bool input_named = false;              // a FILE or "-" was given
};

struct parsed_finder_options {
  finder_options options;
  std::string error;  // empty unless the command line is a usage error
};

// `arguments` are those after the program's name. The first of --help,
// --version or a usage error decides, as they come.
parsed_finder_options parse_finder_options(std::span<const char* const> arguments);

std::string_view finder_usage();

// Its first line: "Usage: recpeek-length ...", without the line end.
std::string_view finder_usage_line();

}  // namespace recpeek
