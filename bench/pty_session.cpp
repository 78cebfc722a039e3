/*
 * Forks a program onto a new pseudo-terminal and watches two descriptors: the terminal's master
 * side for output and a pidfd for the end of the process. Reading goes through poll_once(), which
 * hands each chunk to the sink and types the sink's answer back; collect() and wait_exit() are
 * loops around it with different stopping rules. The end of the output and the end of the process
 * are tracked apart, in output_closed_ and ended_, because either can come first. Once reap() has
 * filled ended_, the process is no longer waited for or signalled.
 */
#include "bench/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace recpeek::bench {

namespace {

// Settings of the bench's own shell that would change what the programs
// show or how they read their size.
constexpr const char* CLEARED_VARIABLES[] = {"LC_ALL", "LC_CTYPE", "LINES",     "COLUMNS",
                                             "LESS",   "LESSOPEN", "LESSCLOSE", "ESCDELAY"};

// Runs in the forked child and does not come back: either execvp() replaces the process or it ends
// with status 127, which shells also use for a command not found. The message goes to stderr,
// which is the new terminal by then, so the parent reads it as the program's output.
[[noreturn]] void exec_child(const std::vector<std::string>& argv, const pty_setup& setup) {
  for (const char* name : CLEARED_VARIABLES) unsetenv(name);
  setenv("TERM", setup.term.c_str(), 1);
  setenv("LANG", setup.lang.c_str(), 1);
  std::vector<char*> args;
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  execvp(args[0], args.data());
  std::fprintf(stderr, "ptybench: cannot run %s: %s\n", args[0], std::strerror(errno));
  // _exit() skips the exit handlers and stdio buffers the child inherited from the parent, which
  // would otherwise run or be flushed twice.
  _exit(127);
}

// glibc 2.36's <sys/pidfd.h> declares pidfd_open without C linkage, so a
// C++ caller cannot link against it; the system call itself is plain.
int open_pidfd(pid_t pid) {
  return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
}

// Splits a duration into whole seconds and the remaining nanoseconds, so 1.5 s becomes {1,
// 500000000}. A negative duration becomes zero, since ppoll() refuses a negative time.
timespec to_timespec(bench_clock::duration d) {
  auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(d).count();
  if (ns < 0) ns = 0;
  return {static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
}

}  // namespace

pty_session::pty_session(const std::vector<std::string>& argv, const pty_setup& setup,
                         output_sink sink)
    : sink_(std::move(sink)) {
  if (argv.empty()) throw std::runtime_error("no command");
  winsize size{};
  size.ws_row = static_cast<unsigned short>(setup.rows);
  size.ws_col = static_cast<unsigned short>(setup.cols);
  // Taken before the fork, so times counted from started() include making the process and loading
  // the program.
  started_ = bench_clock::now();
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
  if (pid_ == 0) exec_child(argv, setup);
  // Close-on-exec keeps the master out of programs started later; a copy held there would keep
  // this terminal from hanging up when the session closes it.
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  // Non-blocking, so a read or write that finds nothing to do returns EAGAIN instead of holding up
  // the deadlines.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  pidfd_ = open_pidfd(pid_);
  if (pidfd_ < 0) {
    kill(pid_, SIGKILL);
    reap();
    throw std::runtime_error(std::string("pidfd_open: ") + std::strerror(errno));
  }
}

// A program still running is killed and reaped first, so that it does not outlive the session or
// stay behind as a zombie.
pty_session::~pty_session() {
  if (!ended_) {
    kill(pid_, SIGKILL);
    reap();
  }
  if (pidfd_ >= 0) close(pidfd_);
  if (master_ >= 0) close(master_);
}

// Blocks until the process has ended, so callers use it after the pidfd turned readable or after
// SIGKILL. wait4() is used because it gives the resource usage together with the status.
void pty_session::reap() {
  int status = 0;
  rusage usage{};
  pid_t got;
  do {
    got = wait4(pid_, &status, 0, &usage);
  } while (got < 0 && errno == EINTR);
  auto time = [](const timeval& t) {
    return std::chrono::seconds(t.tv_sec) + std::chrono::microseconds(t.tv_usec);
  };
  ended_ = pty_exit{status, usage.ru_maxrss, time(usage.ru_utime) + time(usage.ru_stime),
                    bench_clock::now()};
}

bool pty_session::poll_once(bench_clock::duration timeout, std::string& into) {
  // ppoll() skips negative descriptors. A closed terminal or a reaped process would otherwise
  // report an event on each call and turn the waiting loops into busy ones.
  pollfd fds[2] = {{output_closed_ ? -1 : master_, POLLIN, 0}, {ended_ ? -1 : pidfd_, POLLIN, 0}};
  timespec wait = to_timespec(timeout);
  // A timeout and an interrupted wait both count as no bytes; the callers look at the clock again
  // and decide whether to go on.
  if (ppoll(fds, 2, &wait, nullptr) <= 0) return false;
  bool got_bytes = false;
  if (fds[0].revents != 0) {
    char chunk[65536];
    ssize_t n = read(master_, chunk, sizeof chunk);
    if (n > 0) {
      std::string_view bytes(chunk, static_cast<std::size_t>(n));
      into.append(bytes);
      got_bytes = true;
      // The answer goes out before the next read, because a program that has asked the terminal
      // something may wait for it before drawing on.
      std::string reply = sink_(bytes);
      if (!reply.empty()) type(reply);
    } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
      output_closed_ = true;  // EIO: the program's side is closed
    }
  }
  if (fds[1].revents != 0) reap();
  return got_bytes;
}

// Until a byte has come the deadline is `from + first_byte`; after that each chunk moves it to its
// own arrival plus `quiet`. With a quiet time of 30 ms and a limit of 100 ms, a chunk at 90 ms
// would give 120 ms, which is cut to 100.
pty_output pty_session::collect(bench_clock::time_point from, bench_clock::duration first_byte,
                                bench_clock::duration quiet, bench_clock::duration limit) {
  pty_output out;
  bench_clock::time_point end = from + limit;
  for (;;) {
    bench_clock::time_point deadline = out.last_byte ? *out.last_byte + quiet : from + first_byte;
    deadline = std::min(deadline, end);
    bench_clock::time_point now = bench_clock::now();
    if (now >= deadline) break;
    // Both are needed: output can still be waiting after the process has ended, and a program can
    // close its terminal and run on.
    if (output_closed_ && ended_) break;
    if (poll_once(deadline - now, out.bytes)) out.last_byte = bench_clock::now();
  }
  return out;
}

// The time is taken before the first write, so a latency counted from it includes the writing. A
// partial write drops what was sent and goes on with the rest; an error other than EINTR or EAGAIN
// ends the typing without a report.
bench_clock::time_point pty_session::type(std::string_view bytes) {
  bench_clock::time_point sent = bench_clock::now();
  while (!bytes.empty()) {
    ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      break;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return sent;
}

std::size_t pty_session::type_some(std::string_view bytes, bench_clock::duration limit) {
  pollfd room{master_, POLLOUT, 0};
  timespec wait = to_timespec(limit);
  if (ppoll(&room, 1, &wait, nullptr) <= 0 || (room.revents & POLLOUT) == 0) return 0;
  ssize_t n = write(master_, bytes.data(), bytes.size());
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

void pty_session::set_output_flow(int action) {
  // The program's side itself: on the master's side tcflow() would stop
  // the keys instead.
  int program_side = ioctl(master_, TIOCGPTPEER, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (program_side < 0)
    throw std::runtime_error(std::string("TIOCGPTPEER: ") + std::strerror(errno));
  const int flowed = tcflow(program_side, action);
  // Saved at once, since close() may change errno before the message is made.
  const int error = errno;
  close(program_side);
  if (flowed != 0) throw std::runtime_error(std::string("tcflow: ") + std::strerror(error));
}

// Output is read and dropped while waiting, because a program blocked on a full terminal buffer
// could never reach its exit.
std::optional<pty_exit> pty_session::wait_exit(bench_clock::duration limit) {
  bench_clock::time_point end = bench_clock::now() + limit;
  std::string discarded;
  while (!ended_) {
    bench_clock::time_point now = bench_clock::now();
    if (now >= end) return std::nullopt;
    poll_once(end - now, discarded);
  }
  // What it wrote on the way out still goes through the sink.
  while (!output_closed_ && poll_once(std::chrono::milliseconds(0), discarded)) {
  }
  return ended_;
}

// Polls the pidfd alone, so the output stays in the terminal and the sink is not called.
std::optional<pty_exit> pty_session::wait_exit_unread(bench_clock::duration limit) {
  bench_clock::time_point end = bench_clock::now() + limit;
  while (!ended_) {
    bench_clock::time_point now = bench_clock::now();
    if (now >= end) return std::nullopt;
    pollfd process{pidfd_, POLLIN, 0};
    timespec wait = to_timespec(end - now);
    if (ppoll(&process, 1, &wait, nullptr) > 0) reap();
  }
  return ended_;
}

void pty_session::hang_up() {
  if (master_ < 0) return;
  close(master_);
  // Marks the descriptor as gone, so that a second call returns early and the destructor does not
  // close a number that may have been reused.
  master_ = -1;
  output_closed_ = true;
}

termios pty_session::modes() const {
  // The master's side answers with the modes of the program's side.
  termios modes{};
  if (tcgetattr(master_, &modes) != 0)
    throw std::runtime_error(std::string("tcgetattr: ") + std::strerror(errno));
  return modes;
}

}  // namespace recpeek::bench
