#include <csignal>
#include <cstdio>
#include <span>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "companion/report_output.h"
#include "driver/standard_descriptors.h"
#include "length/program.h"

int main(int argc, char** argv) {
#ifdef __GLIBC__
  // The ranking allocates and frees tables of up to a few megabytes, one
  // after another: memory handed back to the system between them is
  // faulted in afresh by the next, which costs more than the ranking's
  // work on them. The process is short: it keeps what it takes.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
#endif
  // Asked first: /dev/null is about to fill the place.
  bool output_closed = recpeek::standard_output_closed();
  // A reader that has gone is a report that cannot be written, told and
  // exited with status 2, not a silent death.
  std::signal(SIGPIPE, SIG_IGN);
  if (!recpeek::open_closed_standard_descriptors()) {
    std::fputs("recpeek-length: cannot open /dev/null\n", stderr);
    return recpeek::FINDER_TROUBLE;
  }
  recpeek::finder_io io;
  io.standard_output_closed = output_closed;
  const char* argv0 = argc > 0 ? argv[0] : nullptr;
  io.launch_viewer = recpeek::system_viewer_launcher(argv0, stderr);
  io.commands = recpeek::system_command_style(argv0);
  std::span<const char* const> arguments(argv + (argc > 0 ? 1 : 0),
                                         static_cast<std::size_t>(argc > 0 ? argc - 1 : 0));
  return recpeek::run_finder(arguments, io);
}
