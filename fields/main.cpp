#include <clocale>
#include <csignal>
#include <cstdio>
#include <span>

#include "companion/report_output.h"
#include "driver/standard_descriptors.h"
#include "fields/program.h"

int main(int argc, char** argv) {
  bool output_closed = recpeek::standard_output_closed();
  // A reader that has gone is a report that cannot be written, told and
  // exited with status 2, not a silent death.
  std::signal(SIGPIPE, SIG_IGN);
  if (!recpeek::open_closed_standard_descriptors()) {
    std::fputs("recpeek-fields: cannot open /dev/null\n", stderr);
    return recpeek::FIELDS_TROUBLE;
  }
  // Text values in the table show as characters where the terminal's
  // encoding has them; the CSV and the descriptions do not depend on it.
  std::setlocale(LC_CTYPE, "");
  std::span<const char* const> arguments(argv + (argc > 0 ? 1 : 0),
                                         static_cast<std::size_t>(argc > 0 ? argc - 1 : 0));
  recpeek::fields_io io;
  io.standard_output_closed = output_closed;
  return recpeek::run_fields(arguments, io);
}
