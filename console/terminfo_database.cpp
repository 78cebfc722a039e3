#include "console/terminfo_database.h"

// Only the terminfo layer: the output is ours.
#include <curses.h>
#include <term.h>

namespace recpeek::terminfo_database {

bool set_up(int fd) {
  use_env(FALSE);
  int error = 0;
  return setupterm(nullptr, fd, &error) == OK;
}

std::string string_capability(const char* name) {
  const char* value = tigetstr(name);
  // (char*)-1 means the name is not a string capability.
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

bool flag_capability(const char* name) {
  return tigetflag(name) > 0;
}

int number_capability(const char* name) {
  int value = tigetnum(name);
  return value < 0 ? -1 : value;
}

std::string expand(const std::string& format, int first, int second) {
  const char* text = tiparm(format.c_str(), first, second);
  return text == nullptr ? std::string() : text;
}

}  // namespace recpeek::terminfo_database
