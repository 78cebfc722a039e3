/*
 * Drives a tmux server by running one tmux client command per operation, all aimed at a socket in
 * the pane's own temporary directory. Construction starts a detached session running the script;
 * after that, keys go in through send-keys and the screen comes back through capture-pane. The
 * waiting methods poll that capture until a predicate accepts it or time runs out. A tmux command
 * that exits nonzero becomes an exception.
 */
#include "tests/e2e/tmux_pane.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <thread>

#include "tests/e2e/process.h"

namespace recpeek::e2e {
namespace {

constexpr const char* SESSION = "e2e";
constexpr std::chrono::milliseconds POLL_INTERVAL{20};

}  // namespace

tmux_pane::tmux_pane(const std::string& script, const pane_setup& setup)
    : socket_(dir_ / "tmux.socket"), environment_(utf8_environment()) {
  // Read before the session exists, so the script starts in a pane that is
  // already the whole 80 x 25 window and sends Esc on its own at once.
  dir_.write_file("tmux.conf",
                  "set -g status off\n"
                  "set -sg escape-time 0\n"
                  "set -g default-terminal '" +
                      setup.term + "'\n");
  // Only the command that starts the server reads the -f file, so later calls leave it out.
  tmux({"-f", dir_ / "tmux.conf", "new-session", "-d", "-s", SESSION, "-x",
        std::to_string(setup.columns), "-y", std::to_string(setup.rows), "-c", setup.start_dir,
        "-e", "LANG=C.UTF-8", "-e", "LC_ALL=C.UTF-8", "sh", "-c", script});
  running_ = true;
}

tmux_pane::~tmux_pane() {
  try {
    kill();
  } catch (const std::exception&) {
    // The server is gone already; nothing is left to clean up.
  }
}

std::string tmux_pane::tmux(const std::vector<std::string>& arguments) const {
  std::vector<std::string> argv{TMUX_PROGRAM, "-u", "-S", socket_};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  process_result result = run_process(argv, environment_);
  if (result.status != 0)
    throw std::runtime_error("tmux " + arguments.front() + " failed (" +
                             std::to_string(result.status) + "): " + result.err);
  return result.out;
}

void tmux_pane::send_keys(const std::vector<std::string>& names) const {
  std::vector<std::string> arguments{"send-keys", "-t", SESSION};
  arguments.insert(arguments.end(), names.begin(), names.end());
  tmux(arguments);
}

void tmux_pane::send_text(const std::string& text) const {
  tmux({"send-keys", "-t", SESSION, "-l", text});
}

void tmux_pane::send_hex(const std::string& bytes) const {
  std::vector<std::string> arguments{"send-keys", "-t", SESSION, "-H"};
  // Unsigned, because a negative char would be sign-extended: 0xc3 would format as ffffffc3 and be
  // cut to fff, not c3.
  for (unsigned char byte : bytes) {
    char text[4];
    std::snprintf(text, sizeof text, "%02x", byte);
    arguments.emplace_back(text);
  }
  tmux(arguments);
}

screen tmux_pane::capture() const {
  std::string text = tmux({"capture-pane", "-p", "-t", SESSION});
  screen rows;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string row = text.substr(start, end - start);
    // For a blank row the search gives npos, and npos + 1 wraps to 0, so the whole row is erased.
    row.erase(row.find_last_not_of(' ') + 1);
    rows.push_back(std::move(row));
    // Stepping past the newline ends the loop after the last one: "a\nb\n" gives two rows, not a
    // third empty one.
    start = end + 1;
  }
  return rows;
}

screen tmux_pane::wait_for(const std::function<bool(const screen&)>& done) const {
  auto deadline = std::chrono::steady_clock::now() + SETTLE_LIMIT;
  for (;;) {
    screen shown = capture();
    // A timeout returns the same way as success, so callers must check the screen they get.
    if (done(shown) || std::chrono::steady_clock::now() >= deadline) return shown;
    std::this_thread::sleep_for(POLL_INTERVAL);
  }
}

screen tmux_pane::wait_for_text(const std::string& text) const {
  return wait_for([&](const screen& shown) {
    return std::any_of(shown.begin(), shown.end(),
                       [&](const std::string& row) { return row.find(text) != std::string::npos; });
  });
}

screen tmux_pane::wait_for_screen(const screen& expected) const {
  return wait_for([&](const screen& shown) { return shown == expected; });
}

void tmux_pane::resize(int columns, int rows) const {
  tmux({"resize-window", "-t", SESSION, "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

pid_t tmux_pane::pane_pid() const {
  // stol stops at the newline that ends tmux's reply.
  return static_cast<pid_t>(
      std::stol(tmux({"display-message", "-p", "-t", SESSION, "#{pane_pid}"})));
}

void tmux_pane::kill() {
  if (!running_) return;
  // Cleared before the command, so if kill-server throws, the destructor does not try again.
  running_ = false;
  tmux({"kill-server"});
}

}  // namespace recpeek::e2e
