#include "length/view_command.h"

#include "companion/cmd_quote.h"
#include "companion/shell_quote.h"
#include "viewer/view_state.h"

namespace recpeek {

namespace {

// A name that begins with "-" would be read as an option by tail or by
// recpeek-length; a path in front keeps it a name to every program.
std::string file_operand(const std::string& name, const char* here) {
  if (name.empty() || name.front() != '-') return name;
  std::string operand = here;
  operand += name;
  return operand;
}

// Built by appending: `"literal" + std::string` inserts at the front, and
// g++ 12 at -O3 cannot prove that insert free of overlap (-Wrestrict).
std::string viewer_part(const std::string& viewer, const length_candidate& candidate) {
  std::string part = viewer;
  part += " -";
  part += std::to_string(candidate.length);
  return part;
}

std::optional<std::string> posix_command(const std::optional<std::string>& file_name,
                                         const length_candidate& candidate,
                                         const command_style& style) {
  if (!shell_word_is_exact(style.viewer)) return std::nullopt;
  std::string viewer = viewer_part(shell_word(style.viewer), candidate);
  if (file_name && !shell_word_is_exact(*file_name)) return std::nullopt;
  std::string name = file_name ? shell_word(file_operand(*file_name, "./")) : "";
  if (candidate.offset == 0) {
    if (!file_name) return viewer;
    viewer += ' ';
    return viewer + name;
  }
  // tail counts from 1: +N starts at byte N - 1.
  std::string command = "tail -c +";
  command += std::to_string(candidate.offset + 1);
  if (file_name) {
    command += ' ';
    command += name;
  }
  command += " | ";
  command += viewer;
  return command;
}

std::optional<std::string> cmd_command(const std::optional<std::string>& file_name,
                                       const length_candidate& candidate,
                                       const command_style& style) {
  std::optional<std::string> name;
  if (file_name) {
    name = cmd_word(file_operand(*file_name, ".\\"));
    if (!name) return std::nullopt;
  }
  std::optional<std::string> program =
      cmd_word(candidate.offset == 0 ? style.viewer : style.finder);
  if (!program) return std::nullopt;
  std::string command =
      candidate.offset == 0 ? viewer_part(*program, candidate) : *program + " --view";
  if (name) {
    command += " ";
    command += *name;
  }
  return command;
}

}  // namespace

bool viewer_can_show(const length_candidate& candidate) {
  return candidate.length <= MAX_RECORD_LENGTH;
}

std::optional<std::string> view_command(const std::optional<std::string>& file_name,
                                        const length_candidate& candidate,
                                        const command_style& style) {
  if (!viewer_can_show(candidate)) return std::nullopt;
  if (style.shell == command_shell::windows_cmd) return cmd_command(file_name, candidate, style);
  return posix_command(file_name, candidate, style);
}

}  // namespace recpeek
