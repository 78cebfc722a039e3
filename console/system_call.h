// System calls on the terminal path, each of whose results is looked at.
#pragma once

#include <cerrno>
#include <cstring>
#include <string>

namespace recpeek {

// Runs `call` again for as long as a signal interrupts it (-1 with EINTR);
// its last result.
template <typename Call>
auto retried(Call call) {
  for (;;) {
    auto result = call();
    if (!(result < 0 && errno == EINTR)) return result;
  }
}

// "what: the system's words for errno", for a message.
inline std::string failed(const char* what) {
  return std::string(what) + ": " + std::strerror(errno);
}

}  // namespace recpeek
