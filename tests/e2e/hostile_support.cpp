/*
 * Observes a process through its /proc files and queries a tmux server by its socket. The small
 * parsers at the top turn a /proc file into fields or a single value, and the public functions
 * build on them. The shell text from recording_pid and recording_tmux leaves a pid or a socket in
 * a file, which a test reads back and passes to the other functions. The waits poll against a
 * steady-clock deadline and look once before they check it.
 */
#include "tests/e2e/hostile_support.h"

#include <sys/syscall.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tests/e2e/process.h"
#include "tests/e2e/shell_script.h"
#include "tests/e2e/tmux_pane.h"

namespace recpeek::e2e {
namespace {

constexpr std::chrono::milliseconds POLL_INTERVAL{10};
// Far beyond the viewer's wait for the rest of an escape sequence.
constexpr std::chrono::milliseconds PAST_ESCAPE_DELAY{400};

std::optional<std::string> proc_file(pid_t pid, const char* name) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/" + name);
  // The directory /proc/PID goes away with the process, so a failed open is an ordinary answer
  // here, not an error.
  if (!file) return std::nullopt;
  std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (!file.eof() && file.fail()) return std::nullopt;
  return text;
}

// The fields of /proc/PID/stat after the command name, which may itself
// hold blanks and parentheses: the state first.
std::optional<std::vector<std::string>> stat_fields(pid_t pid) {
  std::optional<std::string> text = proc_file(pid, "stat");
  if (!text) return std::nullopt;
  // The last parenthesis ends the command name: in "7 (a) b) S 1" the fields start at S, where the
  // first one would give "b)".
  std::size_t close = text->rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream rest(text->substr(close + 1));
  std::vector<std::string> fields{std::istream_iterator<std::string>(rest),
                                  std::istream_iterator<std::string>()};
  return fields;
}

// The value after "name:" in a /proc file of "name: value" lines.
std::optional<std::string> proc_value(pid_t pid, const char* file, const std::string& name) {
  std::optional<std::string> text = proc_file(pid, file);
  if (!text) return std::nullopt;
  std::istringstream lines(*text);
  for (std::string line; std::getline(lines, line);) {
    // The colon is part of the match, so a longer name that merely begins with this one is passed
    // over.
    if (line.rfind(name + ":", 0) != 0) continue;
    std::istringstream value(line.substr(name.size() + 1));
    std::string word;
    value >> word;
    return word;
  }
  return std::nullopt;
}

enum class wait_state { untimed_poll, other, hidden };

// /proc/PID/syscall: the call's number and arguments while it is blocked
// in one. ppoll's third argument is its time limit, null for none.
wait_state current_wait(pid_t pid) {
  std::optional<std::string> text = proc_file(pid, "syscall");
  if (!text || text->empty()) return wait_state::hidden;
  std::istringstream fields(*text);
  long number = -1;
  std::string fds, count, limit;
  // A process that is running, or blocked outside a system call, has too few words here and counts
  // as other.
  if (!(fields >> number >> fds >> count >> limit)) return wait_state::other;
  bool is_ppoll = number == SYS_ppoll;
#ifdef SYS_ppoll_time64
  // Some 32-bit platforms have a second ppoll call with 64-bit times; elsewhere the name is
  // undefined, hence the guard.
  is_ppoll = is_ppoll || number == SYS_ppoll_time64;
#endif
  return is_ppoll && limit == "0x0" ? wait_state::untimed_poll : wait_state::other;
}

}  // namespace

std::string recording_pid(const std::string& pid_file, const std::string& command) {
  // The word sh after the quoted script becomes its $0, so "$@" holds exactly the words of the
  // command. The command is left unquoted for the outer shell to split, and exec keeps the pid
  // that $$ wrote.
  return "sh -c " + shell_quote("echo $$ > " + shell_quote(pid_file) + "; exec \"$@\"") + " sh " +
         command;
}

std::string recording_tmux(const std::string& file) {
  return "echo \"$TMUX\" > " + shell_quote(file);
}

pid_t wait_for_pid_file(const temp_dir& dir, const std::string& name) {
  auto deadline = std::chrono::steady_clock::now() + SETTLE_LIMIT;
  for (;;) {
    std::string text = dir.read_file(name);
    // Whole once the line has its end.
    if (!text.empty() && text.back() == '\n') return static_cast<pid_t>(std::stol(text));
    if (std::chrono::steady_clock::now() >= deadline)
      throw std::runtime_error("no pid in " + dir / name);
    std::this_thread::sleep_for(POLL_INTERVAL);
  }
}

bool process_gone(pid_t pid) {
  std::optional<std::vector<std::string>> fields = stat_fields(pid);
  if (!fields || fields->empty()) return true;
  const std::string& state = fields->front();
  // A zombie keeps its /proc entry until its parent collects it, so the state has to be checked as
  // well as the file.
  return state == "Z" || state == "X";
}

bool wait_until_gone(pid_t pid, std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (process_gone(pid)) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(POLL_INTERVAL);
  }
}

std::optional<long> cpu_ticks(pid_t pid) {
  std::optional<std::vector<std::string>> fields = stat_fields(pid);
  // utime and stime are fields 14 and 15 of the whole line.
  if (!fields || fields->size() < 13) return std::nullopt;
  // The fields begin with the third of the line, so field n is at index n - 3: 14 is at 11 and 15
  // at 12.
  return std::stol((*fields)[11]) + std::stol((*fields)[12]);
}

std::optional<unsigned long long> blocked_signals(pid_t pid) {
  std::optional<std::string> mask = proc_value(pid, "status", "SigBlk");
  if (!mask) return std::nullopt;
  // The mask is hexadecimal without a prefix, and signal n is bit n - 1: a mask ending in 2 has
  // only signal 2 blocked among the first four.
  return std::stoull(*mask, nullptr, 16);
}

std::optional<long> read_calls(pid_t pid) {
  std::optional<std::string> count = proc_value(pid, "io", "syscr");
  if (!count) return std::nullopt;
  return std::stol(*count);
}

// Take reads_before from read_calls before sending the key; taken later, it may already include
// the read this waits for.
bool wait_until_idle(pid_t pid, long reads_before) {
  auto deadline = std::chrono::steady_clock::now() + SETTLE_LIMIT;
  for (;;) {
    std::optional<long> reads = read_calls(pid);
    if (!reads) return false;
    // Without a new read, an untimed poll may be the one from before the key was taken, and the
    // wait would end too early.
    if (*reads > reads_before) {
      wait_state state = current_wait(pid);
      if (state == wait_state::untimed_poll) return true;
      if (state == wait_state::hidden) {
        std::this_thread::sleep_for(PAST_ESCAPE_DELAY);
        return true;
      }
    }
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(POLL_INTERVAL);
  }
}

std::string tmux_at(const std::string& tmux_value, const std::vector<std::string>& arguments) {
  // The value is the socket path, the server's pid and the session, parted by commas:
  // "/tmp/s,12,0" gives "/tmp/s".
  std::string socket = tmux_value.substr(0, tmux_value.find(','));
  if (socket.empty()) throw std::runtime_error("no tmux socket in \"" + tmux_value + "\"");
  // The explicit socket makes tmux ask the pane's own server and not the user's default one.
  std::vector<std::string> argv{TMUX_PROGRAM, "-u", "-S", socket};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  process_result result = run_process(argv, utf8_environment());
  if (result.status != 0)
    throw std::runtime_error("tmux " + arguments.front() + " failed: " + result.err);
  return result.out;
}

}  // namespace recpeek::e2e
