// Running a helper program to completion and collecting what it printed.
#pragma once

#include <string>
#include <vector>

namespace recpeek::e2e {

struct process_result {
  int status = -1;  // the exit status, or 128 + the signal that ended it
  std::string out;
  std::string err;
};

// Runs `argv` (looked up in PATH) with `environment` as its whole
// environment and no standard input; throws when it cannot be started.
process_result run_process(const std::vector<std::string>& argv,
                           const std::vector<std::string>& environment);

// The harness's own environment with the locale set to C.UTF-8 and any
// sign of an enclosing tmux removed.
std::vector<std::string> utf8_environment();

}  // namespace recpeek::e2e
