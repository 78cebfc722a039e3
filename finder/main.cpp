/*
 * Sets up the viewer launcher and runs the finder on the arguments after the program name,
 * allowing for an empty argv.
 */
#include <span>

#include "finder/program.h"

int main(int argc, char** argv) {
  recpeek::finder_io io;
  io.launch_viewer = recpeek::system_viewer_launcher(argc > 0 ? argv[0] : nullptr, stderr);
  std::span<const char* const> arguments(argv + (argc > 0 ? 1 : 0),
                                         static_cast<std::size_t>(argc > 0 ? argc - 1 : 0));
  return recpeek::run_finder(arguments, io);
}
