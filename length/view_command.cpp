#include "length/view_command.h"

#include "companion/shell_quote.h"
#include "viewer/view_state.h"

namespace recpeek {

namespace {

// A name that begins with "-" would be read as an option by tail; a path
// in front keeps it a name to both programs.
std::string file_operand(const std::string& name) {
  return shell_word(!name.empty() && name.front() == '-' ? "./" + name : name);
}

}  // namespace

bool viewer_can_show(const length_candidate& candidate) {
  return candidate.length <= MAX_RECORD_LENGTH;
}

std::optional<std::string> view_command(const std::optional<std::string>& file_name,
                                        const length_candidate& candidate,
                                        const command_style& style) {
  if (!viewer_can_show(candidate)) return std::nullopt;
  // Built by appending: `"literal" + std::string` inserts at the front, and
  // g++ 12 at -O3 cannot prove that insert free of overlap (-Wrestrict).
  std::string viewer = shell_word(style.viewer);
  viewer += " -";
  viewer += std::to_string(candidate.length);
  std::string name;
  if (file_name) {
    name = " ";
    name += file_operand(*file_name);
  }
  if (candidate.offset == 0) return viewer + name;
  // tail counts from 1: +N starts at byte N - 1.
  std::string command = "tail -c +";
  command += std::to_string(candidate.offset + 1);
  command += name;
  command += " | ";
  command += viewer;
  return command;
}

}  // namespace recpeek
