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
  std::unique_ptr<recpeek::terminal_backend> terminal = recpeek::terminal_backend::open();
  recpeek::program_io io;
  io.terminal = terminal.get();
  std::span<const char* const> arguments(argv + 1,
                                         static_cast<std::size_t>(argc > 0 ? argc - 1 : 0));
  return recpeek::run_program(arguments, io);
}
