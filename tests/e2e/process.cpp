/*
 * Spawns a program with its output and error on two pipes, collects both until they close, then
 * reaps the child and turns its wait status into one number. The order matters: the parent drops
 * its write ends before draining, and drains before waiting, because a child blocked on a full
 * pipe would not exit. It also builds the environment that gives such programs a UTF-8 locale.
 */
#include "tests/e2e/process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace recpeek::e2e {
namespace {

struct pipe_ends {
  int read = -1;
  int write = -1;
};

pipe_ends make_pipe() {
  int fds[2];
  // Close-on-exec, so that only the dup2'd copies reach the child and the
  // reader sees end-of-file once the child is gone.
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
  return {fds[0], fds[1]};
}

// The result points into `strings`, which must outlive it and stay unchanged. The closing null is
// how the spawn call finds the end of the array.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Reads both pipes together: a child that fills one while the other is
// being drained would otherwise block for good.
void drain(int out_fd, int err_fd, process_result& result) {
  std::array<pollfd, 2> fds{{{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}}};
  std::array<std::string*, 2> sinks{&result.out, &result.err};
  int open_count = 2;
  char buffer[4096];
  while (open_count > 0) {
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("poll failed");
    }
    for (std::size_t i = 0; i < fds.size(); ++i) {
      // poll skips a negative descriptor and reports no events for it, so a finished pipe can keep
      // its slot and the indexes still match the sinks.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        // End-of-file, or an error other than an interrupted read, finishes this pipe. The caller
        // closes the descriptor itself.
        fds[i].fd = -1;
        --open_count;
      }
    }
  }
}

}  // namespace

process_result run_process(const std::vector<std::string>& argv,
                           const std::vector<std::string>& environment) {
  std::vector<std::string> args = argv;
  std::vector<std::string> env = environment;
  std::vector<char*> arg_ptrs = pointers(args);
  std::vector<char*> env_ptrs = pointers(env);

  pipe_ends out = make_pipe();
  pipe_ends err = make_pipe();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // dup2 gives a copy without the close-on-exec flag, so descriptors 1 and 2 stay open in the new
  // program.
  posix_spawn_file_actions_adddup2(&actions, out.write, 1);
  posix_spawn_file_actions_adddup2(&actions, err.write, 2);
  pid_t pid = -1;
  int spawned =
      posix_spawnp(&pid, arg_ptrs[0], &actions, nullptr, arg_ptrs.data(), env_ptrs.data());
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held a write end, read would not report end-of-file and drain would not
  // return.
  close(out.write);
  close(err.write);

  process_result result;
  if (spawned == 0) drain(out.read, err.read, result);
  close(out.read);
  close(err.read);
  // posix_spawnp returns the error number, so it is kept in `spawned` until the pipes are closed.
  if (spawned != 0)
    throw std::runtime_error("cannot run " + argv.front() + ": " + std::strerror(spawned));

  int wait_status = 0;
  while (waitpid(pid, &wait_status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("waitpid failed");
  }
  if (WIFEXITED(wait_status)) result.status = WEXITSTATUS(wait_status);
  // The shell's convention: SIGTERM, 15, becomes 143.
  if (WIFSIGNALED(wait_status)) result.status = 128 + WTERMSIG(wait_status);
  return result;
}

std::vector<std::string> utf8_environment() {
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string text = *entry;
    std::string name = text.substr(0, text.find('='));
    // Old locale entries are dropped before the new ones are added, so no name appears twice. The
    // TMUX prefix also covers TMUX_PANE.
    if (name == "LANG" || name == "LANGUAGE" || name.rfind("LC_", 0) == 0 ||
        name.rfind("TMUX", 0) == 0)
      continue;
    env.push_back(std::move(text));
  }
  env.push_back("LANG=C.UTF-8");
  env.push_back("LC_ALL=C.UTF-8");
  return env;
}

}  // namespace recpeek::e2e
