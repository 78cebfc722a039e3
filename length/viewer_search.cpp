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

// The files named `name` in each directory of `path_variable`, in order.
std::vector<std::string> path_files(std::string_view path, const std::string& name) {
  std::vector<std::string> files;
  while (!path.empty()) {
    std::size_t colon = path.find(':');
    std::string_view entry = path.substr(0, colon);
    // An empty entry is the working directory, as for the shell.
    std::string directory = entry.empty() ? "." : std::string(entry);
    if (directory.back() != '/') directory += '/';
    files.push_back(directory + name);
    if (colon == std::string_view::npos) break;
    path.remove_prefix(colon + 1);
    if (path.empty()) files.push_back("./" + name);
  }
  return files;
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
  for (const std::string& file : path_files(places.path_variable, VIEWER_NAME)) add(file);
  return files;
}

std::optional<std::string> find_viewer(const viewer_places& places, const file_test& runnable) {
  for (const std::string& file : viewer_candidates(places))
    if (runnable(file)) return file;
  return std::nullopt;
}

std::optional<std::string> find_on_path(const std::string& path_variable, const std::string& name,
                                        const file_test& runnable) {
  for (const std::string& file : path_files(path_variable, name))
    if (runnable(file)) return file;
  return std::nullopt;
}

std::string viewer_as_typed(const viewer_places& places, const file_test& runnable,
                            const same_file_test& same_file) {
  std::optional<std::string> viewer = find_viewer(places, runnable);
  if (!viewer) return VIEWER_NAME;
  std::optional<std::string> on_path = find_on_path(places.path_variable, VIEWER_NAME, runnable);
  if (on_path && same_file(*on_path, *viewer)) return VIEWER_NAME;
  return *viewer;
}

}  // namespace recpeek
