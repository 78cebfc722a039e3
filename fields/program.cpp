/*
 * Takes recpeek-fields through its whole run: parse the options, open the input, read its first
 * block, place the records, infer the fields and print them in the chosen format. Each stage needs
 * the result of the one before, and a failure ends the run with a message and an exit status. Only
 * the CSV export goes on to use the stream after the first block; the other formats are made from
 * the layout and that block.
 */
#include "fields/program.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "companion/data_input.h"
#include "companion/messages.h"
#include "fields/c_declaration.h"
#include "fields/csv_export.h"
#include "fields/kaitai_description.h"
#include "fields/options.h"
#include "fields/report.h"

namespace recpeek {

namespace {

constexpr std::string_view PROGRAM = "recpeek-fields";

// Lets a caller report and return in one statement. The call must stay qualified: this function
// hides the outer one of the same name, which takes the stream and program name as well.
int complain(const fields_io& io, const std::string& message, int status) {
  return recpeek::complain(io.standard_error, PROGRAM, message, status);
}

int cannot_write(const fields_io& io, const std::string& reason) {
  return complain(io, "cannot write the report: " + reason, FIELDS_TROUBLE);
}

// An empty answer means that the text was written; otherwise it is the reason for the failure.
std::string write_failure(const fields_io& io, std::string_view text) {
  return write_report(report_output{io.standard_output, io.standard_output_closed}, text);
}

int print(const fields_io& io, std::string_view text) {
  std::string failure = write_failure(io, text);
  if (!failure.empty()) return cannot_write(io, failure);
  return FIELDS_FOUND;
}

int print_csv(const fields_io& io, const fields_options& options, const field_layout& layout,
              std::span<const unsigned char> data, std::FILE* stream) {
  // Rows written where the closed output was would vanish as a report does.
  if (std::string failure = write_failure(io, ""); !failure.empty())
    return cannot_write(io, failure);
  // The export needs both the block already read and the stream it came from, since it decodes the
  // whole input.
  csv_export_result result = export_csv(layout, data, stream, io.standard_output);
  errno = result.error;
  switch (result.result) {
    case csv_export_result::outcome::read_failed:
      return complain(io,
                      "cannot read " + input_title(options.file_name) + ": " + std::strerror(errno),
                      FIELDS_TROUBLE);
    case csv_export_result::outcome::write_failed:
      return cannot_write(io, std::strerror(errno));
    case csv_export_result::outcome::done:
      break;
  }
  // The rows are all there; the few bytes that make no record are only told.
  if (result.short_record > 0)
    complain(io,
             "the last record is short: " + std::to_string(result.short_record) + " of " +
                 std::to_string(layout.length) + " bytes, not decoded",
             FIELDS_FOUND);
  // A short end does not change the status: with records of 16 bytes and 5 bytes left over, the
  // message says "5 of 16 bytes" and the answer is still 0.
  return FIELDS_FOUND;
}

}  // namespace

int run_fields(std::span<const char* const> arguments, const fields_io& io) {
  parsed_fields_options parsed = parse_fields_options(arguments);
  // Tested before the request and the other options, which are filled in even when the command
  // line is wrong.
  if (!parsed.error.empty()) return complain(io, parsed.error + " (see --help)", FIELDS_TROUBLE);
  const fields_options& options = parsed.options;
  if (options.request == command_request::help) return print(io, fields_usage());
  if (options.request == command_request::version)
    return print(io, std::string("recpeek-fields ") + RECPEEK_VERSION + "\n");

  // Decided before the input is opened, so that a refused terminal is not left waiting for typed
  // data.
  if (refuse_terminal_input(io.standard_input, options.input_named, io.is_terminal, PROGRAM,
                            fields_usage_line(), io.standard_error))
    return FIELDS_TROUBLE;
  opened_input input = open_input(options.file_name, io.standard_input);
  if (!input.stream) return complain(io, input.error, FIELDS_TROUBLE);
  const first_block block = read_first_block(input.stream, options.file_name);
  if (!block.error.empty()) return complain(io, block.error, FIELDS_TROUBLE);
  // The span owns no bytes, so the block must outlive the placement, the inference and the
  // printing that all use it.
  std::span<const unsigned char> data = block.data();

  placement_answer answer =
      place_records(options.length, options.offset, data, block.whole_size, io.rank);
  // Readable input without records has a status of its own, 1, so scripts can tell it from a
  // failure.
  if (!answer.placement) return complain(io, answer.reason, FIELDS_NO_RECORDS);
  const field_layout layout = io.infer(data, answer.placement->length, answer.placement->offset);

  switch (options.format) {
    case fields_format::porcelain:
      return print(io, fields_porcelain(layout));
    case fields_format::c:
      return print(io, c_declaration(layout));
    case fields_format::ksy:
      return print(io, kaitai_description(layout, data));
    case fields_format::csv:
      return print_csv(io, options, layout, data, input.stream);
    // The table is the default format and is printed after the switch, which gives the function a
    // return on every path.
    case fields_format::table:
      break;
  }
  return print(io, fields_table(layout, data));
}

}  // namespace recpeek
