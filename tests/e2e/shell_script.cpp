/*
 * Composes shell text for the panes: binaries are quoted as single words, while arguments go in
 * unquoted so that the shell still splits them and honours redirections.
 */
#include "tests/e2e/shell_script.h"

namespace recpeek::e2e {

std::string shell_quote(const std::string& text) {
  std::string out = "'";
  for (char ch : text) {
    // A single quote cannot stand inside single quotes, so it closes, escapes and reopens them:
    // it's becomes 'it'\''s'.
    if (ch == '\'')
      out += "'\\''";
    else
      out += ch;
  }
  return out + "'";
}

std::string recpeek_command(const std::string& arguments) {
  std::string command = shell_quote(RECPEEK_BINARY);
  if (!arguments.empty()) command += " " + arguments;
  return command;
}

std::string finder_command(const std::string& arguments) {
  std::string command = shell_quote(RECPEEK_LENGTH_BINARY);
  if (!arguments.empty()) command += " " + arguments;
  return command;
}

std::string fields_command(const std::string& arguments) {
  std::string command = shell_quote(RECPEEK_FIELDS_BINARY);
  if (!arguments.empty()) command += " " + arguments;
  return command;
}

std::string reporting_status(const std::string& command) {
  // The echo must follow the command directly, or $? would belong to something else.
  return command + "\necho \"rc=$?\"\nexec sleep 3600";
}

}  // namespace recpeek::e2e
