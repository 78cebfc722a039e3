#include <clocale>
#include <span>

#include "console/terminal_backend.h"
#include "driver/program.h"

int main(int argc, char** argv) {
  // Only the character type: it decides whether the terminal speaks UTF-8.
  std::setlocale(LC_CTYPE, "");
  recpeek::program_io io;
  io.open_console = []() -> std::unique_ptr<recpeek::console_backend> {
    return recpeek::terminal_backend::open();
  };
  std::span<const char* const> arguments(argv + 1,
                                         static_cast<std::size_t>(argc > 0 ? argc - 1 : 0));
  return recpeek::run_program(arguments, io);
}
