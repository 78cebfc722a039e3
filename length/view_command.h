// The command line that opens the viewer on a candidate, aligned at its
// first record with no key presses.
#pragma once

#include <optional>
#include <string>

#include "analysis/rank.h"

namespace recpeek {

enum class command_shell {
  posix,        // sh, bash, zsh: the viewer reads a file cut by tail from a pipe
  windows_cmd,  // cmd.exe, which has no tail: recpeek-length --view cuts it
};

// How the printed command names the programs it starts: by their bare
// names when PATH finds them so, else by their paths (see viewer_as_typed).
struct command_style {
  command_shell shell = command_shell::posix;
  std::string viewer = "recpeek";
  std::string finder = "recpeek-length";  // only where a header is cut for cmd.exe
};

// The viewer's option cannot give it a longer record than this.
bool viewer_can_show(const length_candidate& candidate);

// For a named file, `recpeek -LENGTH FILE`, or where there is a header,
// `tail -c +N FILE | recpeek -LENGTH` (POSIX) or `recpeek-length --view
// FILE` (cmd.exe); for standard input (no name), the part that the same
// data is to be piped into. None when the viewer cannot show records that
// long, or no word of the shell gives back the name (see shell_word and
// cmd_word).
std::optional<std::string> view_command(const std::optional<std::string>& file_name,
                                        const length_candidate& candidate,
                                        const command_style& style = {});

}  // namespace recpeek
