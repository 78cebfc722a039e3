/*
 * Turns a command line into one action and its exit status. Help and version are printed before
 * any input is touched. Otherwise the input is opened, its first block is read and ranked, and
 * either the viewer is started on the best candidate or a report of the kept candidates is
 * printed. Each step returns early when it fails, so the later ones can rely on an open stream, a
 * block read without error and at least one candidate.
 */
#include "length/program.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "companion/data_input.h"
#include "companion/messages.h"
#include "length/options.h"
#include "length/report.h"
#include "length/view_command.h"

namespace recpeek {

namespace {

constexpr std::string_view PROGRAM = "recpeek-length";

int complain(const finder_io& io, const std::string& message, int status) {
  return recpeek::complain(io.standard_error, PROGRAM, message, status);
}

int print(const finder_io& io, std::string_view text) {
  std::string failure =
      write_report(report_output{io.standard_output, io.standard_output_closed}, text);
  // Output that fails turns a successful ranking into FINDER_TROUBLE, so a script does not take a
  // cut report for a full one.
  if (!failure.empty()) return complain(io, "cannot write the report: " + failure, FINDER_TROUBLE);
  return FINDER_FOUND;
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
  opened_input input = open_input(options.file_name, io.standard_input);
  if (!input.stream) return complain(io, input.error, FINDER_TROUBLE);
  std::FILE* stream = input.stream;
  std::optional<long long> start;
  // Must come before read_first_block, which moves the stream on; the viewer is later sent to this
  // position plus the candidate's offset.
  if (options.action == finder_action::view) start = seekable_position(stream);
  const first_block block = read_first_block(stream, options.file_name);
  if (!block.error.empty()) return complain(io, block.error, FINDER_TROUBLE);
  std::span<const unsigned char> data = block.data();

  length_ranking ranking =
      io.rank(data, options.count, {.threads = 0, .file_size = block.whole_size});
  // The check for an empty list guards the front() below.
  if (ranking.verdict != ranking_verdict::found || ranking.candidates.empty())
    return complain(io, no_records_reason(ranking.verdict, data), FINDER_NO_RECORDS);
  std::span<const length_candidate> candidates(ranking.candidates);
  // first() must not be asked for more than there is: with 3 candidates and a count of 5, 3 are
  // kept.
  candidates = candidates.first(std::min(candidates.size(), options.count));
  const length_candidate& best = candidates.front();

  if (options.action == finder_action::view) {
    if (!viewer_can_show(best))
      return complain(io,
                      "the viewer cannot show records of " + std::to_string(best.length) +
                          " bytes: its longest is " + std::to_string(MAX_RECORD_LENGTH),
                      FINDER_TROUBLE);
    // data is a span that owns nothing, so block has to live until the launcher returns.
    return io.launch_viewer(view_request{stream, start, data, best});
  }
  if (options.porcelain) return print(io, porcelain_report(candidates));
  return print(io, human_report(candidates, options.file_name, io.commands));
}

}  // namespace recpeek
