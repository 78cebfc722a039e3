/*
 * Takes a command line to an exit status. run_program picks the input stream, a named file or
 * standard input, and wraps the caller's terminal in a console. run_viewer then loads the input,
 * draws the first page and feeds keys to handle_key one at a time, until one sets quit_requested
 * in the shared view state or the session ends. The input is opened before the terminal is looked
 * at, so a file that cannot be opened is the failure reported when both are missing.
 */
#include "driver/program.h"

#include "driver/input.h"
#include "driver/options.h"
#include "driver/printable_name.h"
#include "viewer/commands.h"

namespace recpeek {

namespace {

void report_unreadable(const program_io& io, const std::string& name) {
  std::fprintf(io.standard_error, "recpeek: couldn't open %s for read, aborting\n",
               printable_name(name).c_str());
}

}  // namespace

load_result start_viewer(view_state& vs, console& con, std::FILE* stream, data_allocator allocate) {
  load_result loaded = load_input(vs, con, stream, allocate);
  if (loaded == load_result::loaded) draw_page(vs, con);
  return loaded;
}

void handle_key(view_state& vs, console& con, key_code key) {
  if (key == 'q' || key == 'Q' || key == KEY_ESC)
    vs.quit_requested = true;
  else
    dispatch_key(vs, con, key);
}

int run_viewer(view_state& vs, console& con, std::FILE* stream, data_allocator allocate) {
  switch (start_viewer(vs, con, stream, allocate)) {
    case load_result::no_memory:
      return EXIT_NO_MEMORY;
    case load_result::read_failed:
      return EXIT_CANNOT_OPEN;
    case load_result::loaded:
      break;
  }
  // The flag is tested before each read, so no further key is waited for once one has asked to
  // quit.
  while (!vs.quit_requested) {
    key_code key = con.read_key();
    // Not a key to dispatch: the backend supplies the exit status instead.
    if (key == SESSION_ENDED) return con.backend().end_status();
    handle_key(vs, con, key);
  }
  return 0;
}

int run_program(std::span<const char* const> arguments, const program_io& io) {
  view_state vs;
  command_line options = parse_command_line(arguments);
  // Without the option, the length view_state starts with stays.
  if (options.record_length) vs.record_length = static_cast<std::uint16_t>(*options.record_length);

  // Declared at this level because stream only borrows its pointer: the handle has to outlive
  // run_viewer.
  file_handle file;
  std::FILE* stream = io.standard_input;
  if (options.file_name) {
    file = open_data_file(options.file_name->c_str());
    if (!file) {
      report_unreadable(io, *options.file_name);
      return EXIT_CANNOT_OPEN;
    }
    stream = file.get();
    vs.input_name = *options.file_name;
  } else {
    vs.input_name = "stdin";
  }

  if (io.terminal == nullptr) {
    if (io.terminal_failure.empty())
      std::fprintf(io.standard_error, "recpeek: couldn't open the terminal, aborting\n");
    else
      // The reason may quote TERM, which is anybody's text.
      std::fprintf(io.standard_error, "recpeek: couldn't open the terminal (%s), aborting\n",
                   printable_name(io.terminal_failure).c_str());
    return EXIT_CANNOT_OPEN;
  }
  console con(*io.terminal);
  con.save_screen();
  int status = run_viewer(vs, con, stream, io.allocate);
  // Without the data buffer the program ends at once, as it started.
  if (status != EXIT_NO_MEMORY) con.restore_screen();
  // A failed read comes before the first frame: the terminal is as it was.
  if (status == EXIT_CANNOT_OPEN) report_unreadable(io, vs.input_name);
  return status;
}

}  // namespace recpeek
