#include <clocale>
#include <cstdio>
#include <span>

#include "console/terminal_backend.h"
#include "driver/program.h"
#include "driver/standard_descriptors.h"

int main(int argc, char** argv) {
  if (!recpeek::open_closed_standard_descriptors()) {
    std::fputs("recpeek: couldn't open /dev/null, aborting\n", stderr);
    return 255;
  }
  // Only the character type: it decides whether the terminal speaks UTF-8.
  std::setlocale(LC_CTYPE, "");
  recpeek::program_io io;
  std::unique_ptr<recpeek::terminal_backend> terminal =
      recpeek::terminal_backend::open(io.terminal_failure);
  io.terminal = terminal.get();
  std::span<const char* const> arguments(argv + 1,
                                         static_cast<std::size_t>(argc > 0 ? argc - 1 : 0));
  int status = recpeek::run_program(arguments, io);
  if (terminal) {
    // Dies here of the signal that ended the session, if one did.
    terminal->release();
    if (!terminal->failure().empty())
      std::fprintf(stderr, "recpeek: lost the terminal (%s)\n", terminal->failure().c_str());
  }
  return status;
}
