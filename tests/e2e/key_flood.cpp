/*
 * Repeats a key string into a terminal from a writer thread, which shares its progress and the
 * stop request with the caller through atomics.
 */
#include "tests/e2e/key_flood.h"

#include <chrono>
#include <string_view>

#include "tests/e2e/tmux_pane.h"

namespace recpeek::e2e {

// The writer starts during construction. It is the last member, so the counters it uses are
// already initialised; the terminal must outlive it.
key_flood::key_flood(held_terminal& terminal, std::string keys, std::size_t total)
    : total_(total), writer_([this, &terminal, keys = std::move(keys)] { run(terminal, keys); }) {}

void key_flood::run(held_terminal& terminal, const std::string& keys) {
  // Many copies at once, so that each write fills what room there is.
  std::string block;
  while (block.size() < 65536) block += keys;
  std::size_t at = 0;
  while (!stopping_ && sent_ < total_) {
    // Cut to what is left of the total, so sent_ can't pass it.
    const std::string_view rest = std::string_view(block).substr(at, total_ - sent_);
    const std::size_t went = terminal.type_some(rest);
    sent_ += went;
    // A write may end inside a key sequence; with 3 bytes of keys, 4 sent from offset 1 resume at
    // 2.
    at = (at + went) % keys.size();
  }
}

bool key_flood::wait_for(std::size_t bytes) const {
  const auto deadline = std::chrono::steady_clock::now() + SETTLE_LIMIT;
  while (sent_ < bytes) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

void key_flood::stop() {
  stopping_ = true;
  // The destructor calls this again after an explicit stop, when there is no thread left to join.
  if (writer_.joinable()) writer_.join();
}

}  // namespace recpeek::e2e
