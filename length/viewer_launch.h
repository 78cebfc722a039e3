// Starting the viewer on the best candidate in place of this process, with
// its standard input at the first record, so that it opens aligned, reads
// its keys from the terminal as always and its exit status is ours.
#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <span>

#include "analysis/rank.h"
#include "length/view_command.h"
#include "length/viewer_search.h"

namespace recpeek {

struct view_request {
  std::FILE* source = nullptr;     // the input, read up to the end of `data`
  std::optional<long long> start;  // where `data` began in the source, when it can seek
  std::span<const unsigned char> data;
  length_candidate best;
};

// Returns only when the viewer could not be started: the status then.
using viewer_launcher = std::function<int(const view_request&)>;

// Where `stream` stands in its file, or none when it cannot seek (a pipe, a
// terminal); to be taken before anything is read.
std::optional<long long> seekable_position(std::FILE* stream);

// A seekable input is handed over at the record's position; any other is
// fed through a pipe from the first record on, by a writer process of its
// own. Returns 2, after a one-line message on `error`, when the viewer
// cannot be found or started.
int launch_viewer(const view_request& request, const viewer_places& places, std::FILE* error);

// The launcher that looks beside this program's file, then on PATH.
viewer_launcher system_viewer_launcher(const char* argv0, std::FILE* error);

// How the printed command line starts the viewer that this system's
// launcher would start.
command_style system_command_style(const char* argv0);

}  // namespace recpeek
