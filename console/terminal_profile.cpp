#include "console/terminal_profile.h"

#include <langinfo.h>
#include <strings.h>

namespace recpeek {
namespace {

// The locale's character type (set by the program at start) decides it, as
// it does for every other program on the terminal.
bool locale_is_utf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr &&
         (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "UTF8") == 0);
}

}  // namespace

std::optional<terminal_profile> terminal_profile::look_up(int fd, std::string& why_not) {
  std::optional<terminfo_entry> entry = terminfo_entry::load(fd, &why_not);
  if (!entry) return std::nullopt;
  return terminal_profile{std::move(*entry), locale_is_utf8()};
}

}  // namespace recpeek
