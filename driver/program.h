// The program from its command line to its exit status, with the terminal
// and the allocator supplied from outside so that tests can stand in.
#pragma once

#include <cstdio>
#include <memory>
#include <span>
#include <string>

#include "console/console.h"
#include "driver/load_input.h"
#include "viewer/view_state.h"

namespace recpeek {

inline constexpr int EXIT_CANNOT_OPEN = -1;  // 255 to the shell
inline constexpr int EXIT_NO_MEMORY = 1;

struct program_io {
  std::FILE* standard_input = stdin;
  std::FILE* standard_error = stderr;
  // Kept by the caller; nullptr when there is no usable terminal. Opening
  // one changes nothing on the screen, so the caller may open it before the
  // input is known to be readable.
  console_backend* terminal = nullptr;
  // Why there is none, in a few words, when that is known.
  std::string terminal_failure;
  data_allocator allocate = allocate_data;
};

// `arguments` are those after the program's name.
int run_program(std::span<const char* const> arguments, const program_io& io);

// The viewer's start: the input loaded into `vs` and laid out, and the first
// page and the status line drawn into the grid, which the first read_key
// shows. Nothing is drawn when the data buffer cannot be allocated or the
// input cannot be read. The terminal itself hands the user's screen back at
// the end, so nothing here saves it.
load_result start_viewer(view_state& vs, console& con, std::FILE* stream,
                         data_allocator allocate = allocate_data);

// One key of the command loop: a quit key asks to quit, any other goes to
// the key table.
void handle_key(view_state& vs, console& con, key_code key);

// Starts the viewer and handles keys until the user quits; returns the exit
// status: EXIT_CANNOT_OPEN when the input cannot be read, before anything is
// shown.
int run_viewer(view_state& vs, console& con, std::FILE* stream, data_allocator allocate);

}  // namespace recpeek
