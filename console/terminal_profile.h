// What the terminal on a file descriptor is and can do: its terminfo entry
// and whether it is spoken to in UTF-8.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "console/terminfo.h"

namespace recpeek {

struct terminal_profile {
  terminfo_entry terminfo;
  bool utf8 = false;

  // Empty when TERM names no usable entry, with `why_not` saying why.
  static std::optional<terminal_profile> look_up(int fd, std::string& why_not);

  // The size the terminal reports, else the one its entry gives.
  std::pair<int, int> size(std::optional<std::pair<int, int>> reported) const {
    return reported ? *reported : terminfo.default_size();
  }
};

}  // namespace recpeek
