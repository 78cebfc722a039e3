// The shell command line that opens the viewer on a candidate, aligned at
// its first record with no key presses: the viewer reads its data from
// standard input, so a header is cut off in front of it.
#pragma once

#include <optional>
#include <string>

#include "analysis/rank.h"

namespace recpeek {

// How the printed command names the programs it starts.
struct command_style {
  // The viewer as a command line is to start it: its bare name when PATH
  // finds it so, else its path (see viewer_as_typed).
  std::string viewer = "recpeek";
};

// The viewer's option cannot give it a longer record than this.
bool viewer_can_show(const length_candidate& candidate);

// For a named file, `recpeek -LENGTH FILE` or `tail -c +N FILE | recpeek
// -LENGTH`; for standard input (no name), the part that the same data is to
// be piped into. None when the viewer cannot show records that long.
std::optional<std::string> view_command(const std::optional<std::string>& file_name,
                                        const length_candidate& candidate,
                                        const command_style& style = {});

}  // namespace recpeek
