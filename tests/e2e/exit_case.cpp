/*
 * Runs one table row as a shell script, holds its status and both output streams against the row,
 * and makes repeatable pseudo-random bytes for fixtures.
 */
#include "tests/e2e/exit_case.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/e2e/process.h"
#include "tests/e2e/shell_script.h"

namespace recpeek::e2e {

void expect_exit(const exit_case& c, const temp_dir& fixtures, const std::string& placeholder,
                 const std::string& command) {
  std::string script = c.script;
  // The search restarts at the front after each replacement, so `command` must not contain
  // `placeholder`, or this never ends.
  for (std::size_t at; (at = script.find(placeholder)) != std::string::npos;)
    script.replace(at, placeholder.size(), command);
  process_result result = run_process(
      {"sh", "-c", "cd " + shell_quote(fixtures.path()) + " && " + script}, utf8_environment());
  EXPECT_EQ(result.status, c.status);
  EXPECT_EQ(result.err, c.err);
  if (c.out_start.empty())
    EXPECT_EQ(result.out, "");
  else
    EXPECT_EQ(result.out.substr(0, c.out_start.size()), c.out_start) << result.out;
}

std::string noise(std::size_t size) {
  std::string bytes;
  // Must not be zero: the shifts would keep it zero for ever.
  std::uint64_t state = 0x9E3779B97F4A7C15u;
  while (bytes.size() < size) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    bytes += static_cast<char>(state >> 56);
  }
  return bytes;
}

}  // namespace recpeek::e2e
