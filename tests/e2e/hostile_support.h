// Watching the viewer's own process from outside, through /proc, and
// asking the pane's tmux server about the pane: what tests of lost
// terminals and hostile input need beyond the screen.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/temp_dir.h"

namespace recpeek::e2e {

// Shell text that runs `command` (shell words, a program first) in a
// process that writes its pid to `pid_file` and then execs it, so the pid
// is the program's and stays known after the pane's shell is gone.
std::string recording_pid(const std::string& pid_file, const std::string& command);

// Shell text that writes the pane's $TMUX, which names the server's socket,
// to `file`.
std::string recording_tmux(const std::string& file);

// The pid in `name` once the script has written it; throws after
// SETTLE_LIMIT.
pid_t wait_for_pid_file(const temp_dir& dir, const std::string& name);

// No such process any more, or only its zombie.
bool process_gone(pid_t pid);
// Polls until the process is gone; false if it is still there at `limit`.
bool wait_until_gone(pid_t pid, std::chrono::milliseconds limit);

// User plus system CPU time, in clock ticks; nothing once it is gone.
std::optional<long> cpu_ticks(pid_t pid);
// The signal mask in force right now (SigBlk): while the viewer waits for
// a key, the one it waits with.
std::optional<unsigned long long> blocked_signals(pid_t pid);
// How many read calls the process has made so far.
std::optional<long> read_calls(pid_t pid);

// Waits until the process has made a read call since `reads_before` and is
// back waiting for input with no time limit, which it only does with
// nothing half-read: bytes sent after that are a new key. Where the kernel
// does not show another process's system call, waits well past the
// escape delay instead.
bool wait_until_idle(pid_t pid, long reads_before);

// Runs tmux with `arguments` against the server named by `tmux_value` (the
// pane's $TMUX) and returns what it printed; throws if it fails.
std::string tmux_at(const std::string& tmux_value, const std::vector<std::string>& arguments);

}  // namespace recpeek::e2e
