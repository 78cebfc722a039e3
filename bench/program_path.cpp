/*
 * Walks PATH entry by entry and returns the first candidate that access() accepts as executable.
 */
#include "bench/program_path.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace recpeek::bench {

std::optional<std::string> on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  std::size_t from = 0;
  while (from <= dirs.size()) {
    std::size_t to = dirs.find(':', from);
    if (to == std::string::npos) to = dirs.size();
    std::filesystem::path candidate = std::filesystem::path(dirs.substr(from, to - from)) / name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    // For the last entry `to` is the string's size, so this steps past it and ends the loop.
    from = to + 1;
  }
  return std::nullopt;
}

}  // namespace recpeek::bench
