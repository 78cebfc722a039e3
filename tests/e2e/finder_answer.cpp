/*
 * Asks the built program for one candidate in its tab-separated form and parses the length and
 * offset out of it.
 */
#include "tests/e2e/finder_answer.h"

#include <cstdio>
#include <stdexcept>

#include "tests/e2e/process.h"

namespace recpeek::e2e {

finder_answer best_candidate(const std::string& path) {
  process_result result = run_process({RECPEEK_LENGTH_BINARY, "--porcelain", "-n", "1", "--", path},
                                      utf8_environment());
  finder_answer answer;
  double confidence = 0;
  // The confidence is parsed only so that a line must hold all three fields to count as an answer.
  if (result.status != 0 || std::sscanf(result.out.c_str(), "%d\t%d\t%lf\n", &answer.length,
                                        &answer.offset, &confidence) != 3)
    throw std::runtime_error("no answer for " + path + ": " + result.out + result.err);
  return answer;
}

}  // namespace recpeek::e2e
