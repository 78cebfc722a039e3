// What the built recpeek-length finds best in a file, read from its
// porcelain output, so that a test can check that what follows from the
// answer (the viewer's screen, the printed command) agrees with it.
#pragma once

#include <string>

namespace recpeek::e2e {

struct finder_answer {
  int length = 0;
  int offset = 0;
};

// Throws when the program does not answer with status 0.
finder_answer best_candidate(const std::string& path);

}  // namespace recpeek::e2e
