// Placeholder until the terminal layer lands.
#include "console/terminal_backend.h"

namespace recpeek {

struct terminal_backend::impl {};

std::unique_ptr<terminal_backend> terminal_backend::open() { return nullptr; }
terminal_backend::terminal_backend(std::unique_ptr<impl> self) : self_(std::move(self)) {}
terminal_backend::~terminal_backend() = default;
void terminal_backend::present(const screen_grid&) {}
key_code terminal_backend::wait_key() { return SESSION_ENDED; }
int terminal_backend::end_status() const { return 0; }
void terminal_backend::release() {}

}  // namespace recpeek
