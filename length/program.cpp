#include "length/program.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "companion/messages.h"
#include "companion/shell_quote.h"
#include "driver/input.h"
#include "length/options.h"
#include "length/report.h"
#include "length/view_command.h"

namespace recpeek {

namespace {

constexpr std::string_view PROGRAM = "recpeek-length";

int complain(const finder_io& io, const std::string& message, int status) {
  return recpeek::complain(io.standard_error, PROGRAM, message, status);
}

// A full disk or a closed pipe must not pass for a report.
int print(const finder_io& io, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), io.standard_output);
  if (std::fflush(io.standard_output) != 0 || std::ferror(io.standard_output))
    return complain(io, std::string("cannot write the report: ") + std::strerror(errno),
                    FINDER_TROUBLE);
  return FINDER_FOUND;
}

std::string input_title(const finder_options& options) {
  return options.file_name ? shell_word(*options.file_name) : "standard input";
}

}  // namespace

int run_finder(std::span<const char* const> arguments, const finder_io& io) {
  parsed_finder_options parsed = parse_finder_options(arguments);
  if (!parsed.error.empty()) return complain(io, parsed.error + " (see --help)", FINDER_TROUBLE);
  const finder_options& options = parsed.options;
  if (options.action == finder_action::help) return print(io, finder_usage());
  if (options.action == finder_action::version)
    return print(io, std::string("recpeek-length ") + RECPEEK_VERSION + "\n");

  if (refuse_terminal_input(io.standard_input, options.input_named, io.is_terminal, PROGRAM,
                            finder_usage_line(), io.standard_error))
    return FINDER_TROUBLE;
  file_handle file;
  std::FILE* stream = io.standard_input;
  if (options.file_name) {
    file = open_data_file(options.file_name->c_str());
    if (!file)
      return complain(io, "cannot open " + input_title(options) + ": " + std::strerror(errno),
                      FINDER_TROUBLE);
    stream = file.get();
  }
  std::optional<long long> start;
  if (options.action == finder_action::view) start = seekable_position(stream);
  std::vector<unsigned char> buffer(LOAD_LIMIT);
  std::optional<std::size_t> size =
      read_input(stream, std::span<unsigned char, LOAD_LIMIT>(buffer.data(), LOAD_LIMIT));
  if (!size)
    return complain(io, "cannot read " + input_title(options) + ": " + std::strerror(errno),
                    FINDER_TROUBLE);
  std::span<const unsigned char> data(buffer.data(), *size);

  length_ranking ranking = io.rank(data, options.count);
  if (ranking.verdict != ranking_verdict::found || ranking.candidates.empty())
    return complain(io, no_records_reason(ranking.verdict, data), FINDER_NO_RECORDS);
  std::span<const length_candidate> candidates(ranking.candidates);
  candidates = candidates.first(std::min(candidates.size(), options.count));
  const length_candidate& best = candidates.front();

  if (options.action == finder_action::view) {
    if (!viewer_can_show(best))
      return complain(io,
                      "the viewer cannot show records of " + std::to_string(best.length) +
                          " bytes: its longest is " + std::to_string(MAX_RECORD_LENGTH),
                      FINDER_TROUBLE);
    return io.launch_viewer(view_request{stream, start, data, best});
  }
  if (options.porcelain) return print(io, porcelain_report(candidates));
  return print(io, human_report(candidates, options.file_name, io.commands));
}

}  // namespace recpeek
