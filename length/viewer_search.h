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

using file_test = std::function<bool(const std::string&)>;
using same_file_test = std::function<bool(const std::string&, const std::string&)>;

// The first candidate that `runnable` accepts.
std::optional<std::string> find_viewer(const viewer_places& places, const file_test& runnable);

// The file that a shell runs for the bare name `name`: the first on
// `path_variable` that `runnable` accepts.
std::optional<std::string> find_on_path(const std::string& path_variable, const std::string& name,
                                        const file_test& runnable);

// How a pasted command line is to name the viewer that find_viewer gives:
// by its bare name when PATH leads to that same file, else by its path, so
// that the line starts the viewer that --view would. The bare name when
// there is no viewer at all, which the line then fails to find.
std::string viewer_as_typed(const viewer_places& places, const file_test& runnable,
                            const same_file_test& same_file);

}  // namespace recpeek
