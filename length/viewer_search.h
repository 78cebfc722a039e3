// Where recpeek-length looks for the viewer: beside itself first, so that
// an installed pair or a build tree uses its own viewer, then on PATH.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace recpeek {

inline constexpr const char* VIEWER_NAME = "recpeek";

struct viewer_places {
  std::string own_file;       // this program's file (/proc/self/exe); empty when unknown
  std::string argv0;          // as it was started
  std::string path_variable;  // PATH; empty when unset
};

// The files to try, in order, without repeats.
std::vector<std::string> viewer_candidates(const viewer_places& places);

// The first candidate that `runnable` accepts.
std::optional<std::string> find_viewer(const viewer_places& places,
                                       const std::function<bool(const std::string&)>& runnable);

}  // namespace recpeek
