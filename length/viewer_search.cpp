#include "length/viewer_search.h"

#include <algorithm>
#include <string_view>

namespace recpeek {

namespace {

// The directory part of `file`, with its slash; empty when it has none.
std::string directory_of(const std::string& file) {
  std::size_t slash = file.rfind('/');
  return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

}  // namespace

std::vector<std::string> viewer_candidates(const viewer_places& places) {
  std::vector<std::string> files;
  auto add = [&files](const std::string& file) {
    if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
  };
  if (!directory_of(places.own_file).empty()) add(directory_of(places.own_file) + VIEWER_NAME);
  // A bare name was found on PATH, which comes next anyway.
  if (!directory_of(places.argv0).empty()) add(directory_of(places.argv0) + VIEWER_NAME);
  std::string_view path = places.path_variable;
  while (!path.empty()) {
    std::size_t colon = path.find(':');
    std::string_view entry = path.substr(0, colon);
    // An empty entry is the working directory, as for the shell.
    std::string directory = entry.empty() ? "." : std::string(entry);
    if (directory.back() != '/') directory += '/';
    add(directory + VIEWER_NAME);
    if (colon == std::string_view::npos) break;
    path.remove_prefix(colon + 1);
    if (path.empty()) add(std::string("./") + VIEWER_NAME);
  }
  return files;
}

std::optional<std::string> find_viewer(const viewer_places& places,
                                       const std::function<bool(const std::string&)>& runnable) {
  for (const std::string& file : viewer_candidates(places))
    if (runnable(file)) return file;
  return std::nullopt;
}

}  // namespace recpeek
