// recpeek-length from its command line to its exit status, with the
// streams, the ranking and the starting of the viewer supplied from outside
// so that tests can stand in for them.
#pragma once

#include <cstdio>
#include <span>

#include "analysis/rank.h"
#include "companion/report_output.h"
#include "companion/terminal_input.h"
#include "length/view_command.h"
#include "length/viewer_launch.h"

namespace recpeek {

inline constexpr int FINDER_FOUND = 0;
inline constexpr int FINDER_NO_RECORDS = 1;
inline constexpr int FINDER_TROUBLE = 2;  // a usage error, or input or output that failed

using ranking_function = length_ranking (*)(std::span<const unsigned char>, std::size_t,
                                            const ranking_options&);

struct finder_io {
  std::FILE* standard_input = stdin;
  std::FILE* standard_output = stdout;
  bool standard_output_closed = false;  // at start, as standard_output_closed() says
  std::FILE* standard_error = stderr;
  ranking_function rank = rank_record_lengths;
  terminal_test is_terminal = recpeek::is_terminal;
  viewer_launcher launch_viewer;
  command_style commands;  // how the printed command starts the viewer
};

// `arguments` are those after the program's name.
int run_finder(std::span<const char* const> arguments, const finder_io& io);

}  // namespace recpeek
