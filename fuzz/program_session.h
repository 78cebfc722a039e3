// The whole program, from its arguments to its exit status, over an
// in-memory terminal.
#pragma once

#include <optional>

#include "console/console.h"
#include "fuzz/viewer_input.h"

namespace recpeek::fuzz {

struct program_outcome {
  int status = 0;
  // The last frame the terminal showed; none when it was never opened.
  std::optional<screen_grid> last_frame;
};

// Runs run_program on the input's arguments, its data and its keys. The
// file named in the arguments (if any) is replaced by the one the input's
// flags choose, so that the fuzzer never opens an arbitrary path. Checks
// the exit status against what that choice calls for.
program_outcome run_checked_program(const viewer_input& input);

}  // namespace recpeek::fuzz
