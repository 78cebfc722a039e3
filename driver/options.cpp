#include "driver/options.h"

#include "viewer/view_state.h"

namespace recpeek {

int record_length_option(const char* argument) {
  if (argument[0] != '-') return 0;
  // The usual decimal conversion (blanks and tabs, a sign, digits up to the
  // first non-digit), with the magnitude held at the largest record length
  // so that no number can overflow.
  const char* p = argument;
  while (*p == ' ' || *p == '\t') ++p;
  if (*p == '-' || *p == '+') ++p;
  int magnitude = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    magnitude = magnitude * 10 + (*p - '0');
    if (magnitude > MAX_RECORD_LENGTH) magnitude = MAX_RECORD_LENGTH;
  }
  return magnitude;
}

command_line parse_command_line(std::span<const char* const> arguments) {
  command_line result;
  if (!arguments.empty()) {
    int length = record_length_option(arguments[0]);
    if (length > 0) {
      result.record_length = length;
      arguments = arguments.subspan(1);
    }
  }
  if (!arguments.empty()) result.file_name = arguments[0];
  return result;
}

}  // namespace recpeek
