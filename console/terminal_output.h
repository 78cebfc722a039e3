// The bytes for the terminal, queued as a frame is built and written as
// fast as the terminal takes them, never waiting on it: the descriptor is
// non-blocking, and the session waits for room together with keys and
// signals.
#pragma once

#include <cstddef>
#include <string>

namespace recpeek {

enum class write_result {
  done,     // all queued bytes are written
  blocked,  // the terminal takes no more for now
  failed,   // it is gone; errno says why
};

class terminal_output {
 public:
  explicit terminal_output(int fd) : fd_(fd) {}

  void add(const std::string& bytes) { queued_ += bytes; }
  bool empty() const { return sent_ == queued_.size(); }
  // Writes what the terminal takes without waiting.
  write_result write_some();
  // Forgets what is not written yet.
  void discard();

 private:
  int fd_;
  std::string queued_;
  std::size_t sent_ = 0;
};

}  // namespace recpeek
