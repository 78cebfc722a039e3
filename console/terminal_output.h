// The bytes for the terminal, queued as a frame is built and written in one
// go before the next wait for a key.
#pragma once

#include <string>

namespace recpeek {

class terminal_output {
 public:
  explicit terminal_output(int fd) : fd_(fd) {}

  void add(const std::string& bytes) { queued_ += bytes; }
  bool empty() const { return queued_.empty(); }
  // Writes everything queued; false when the terminal is gone. The queue is
  // empty afterwards either way.
  bool flush();

 private:
  int fd_;
  std::string queued_;
};

}  // namespace recpeek
