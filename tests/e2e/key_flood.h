// A paste that never pauses: keys written into a held terminal from a
// thread of their own, as fast as the terminal takes them, until a total
// has gone or the flood is stopped.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <thread>

#include "tests/e2e/held_terminal.h"

namespace recpeek::e2e {

class key_flood {
 public:
  // `keys` over and over, `total` bytes of them.
  key_flood(held_terminal& terminal, std::string keys, std::size_t total);
  ~key_flood() { stop(); }
  key_flood(const key_flood&) = delete;
  key_flood& operator=(const key_flood&) = delete;

  // Waits until `bytes` have gone; false when they have not within
  // SETTLE_LIMIT.
  bool wait_for(std::size_t bytes) const;
  // Ends the flood and waits for its thread.
  void stop();
  // Whether all of the total went before `stop`.
  bool ran_out() const { return sent_ >= total_; }

 private:
  void run(held_terminal& terminal, const std::string& keys);

  std::size_t total_;
  std::atomic<std::size_t> sent_{0};
  std::atomic<bool> stopping_{false};
  std::thread writer_;
};

}  // namespace recpeek::e2e
