#include "length/viewer_launch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "companion/shell_quote.h"
#include "length/first_record_bytes.h"

namespace recpeek {

namespace {

constexpr int LAUNCH_FAILED = 2;

int fail(std::FILE* error, const std::string& what) {
  std::fprintf(error, "recpeek-length: %s: %s\n", what.c_str(), std::strerror(errno));
  return LAUNCH_FAILED;
}

bool write_all(int fd, std::span<const unsigned char> bytes) {
  while (!bytes.empty()) {
    ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return true;
}

// The pipe's buffer takes it all at once as a rule (64000 bytes at most),
// so that no process is left behind; whatever does not fit goes to a writer
// that is a grandchild, left to init, so that nothing waits for it and the
// viewer, which takes this process over, inherits no child.
bool fill_pipe(int write_end, std::span<const unsigned char> bytes) {
  auto size = static_cast<int>(bytes.size());
  if (fcntl(write_end, F_GETPIPE_SZ) < size) fcntl(write_end, F_SETPIPE_SZ, size);
  fcntl(write_end, F_SETFL, O_NONBLOCK);
  while (!bytes.empty()) {
    ssize_t written = write(write_end, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  if (bytes.empty()) return true;
  if (errno != EAGAIN) return false;
  pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    pid_t writer = fork();
    if (writer == 0) {
      fcntl(write_end, F_SETFL, 0);
      _exit(write_all(write_end, bytes) ? 0 : 1);
    }
    _exit(writer < 0 ? 1 : 0);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0)
    if (errno != EINTR) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Makes standard input start at the best candidate's first record.
bool redirect_input(const view_request& request) {
  int fd = fileno(request.source);
  if (request.start) {
    if (lseek(fd, *request.start + request.best.offset, SEEK_SET) < 0) return false;
    if (fd == STDIN_FILENO) return true;
    if (dup2(fd, STDIN_FILENO) < 0) return false;
    return fcntl(fd, F_SETFD, FD_CLOEXEC) == 0;
  }
  // Both ends close on exec; the copy on standard input does not.
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  if (fd != STDIN_FILENO && fcntl(fd, F_SETFD, FD_CLOEXEC) != 0) return false;
  bool filled = fill_pipe(fds[1], bytes_from_first_record(request));
  close(fds[1]);
  return filled && dup2(fds[0], STDIN_FILENO) >= 0;
}

bool runnable(const std::string& file) {
  struct stat info {};
  return stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(file.c_str(), X_OK) == 0;
}

bool same_file(const std::string& one, const std::string& other) {
  struct stat first {};
  struct stat second {};
  return stat(one.c_str(), &first) == 0 && stat(other.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::string own_file() {
  std::string file(4096, '\0');
  ssize_t length = readlink("/proc/self/exe", file.data(), file.size());
  if (length <= 0 || static_cast<std::size_t>(length) == file.size()) return "";
  file.resize(static_cast<std::size_t>(length));
  return file;
}

}  // namespace

std::optional<long long> seekable_position(std::FILE* stream) {
  off_t position = lseek(fileno(stream), 0, SEEK_CUR);
  if (position < 0) return std::nullopt;
  return static_cast<long long>(position);
}

int launch_viewer(const view_request& request, const viewer_places& places, std::FILE* error) {
  std::optional<std::string> viewer = find_viewer(places, runnable);
  if (!viewer) {
    std::fprintf(error,
                 "recpeek-length: cannot find the viewer, %s, beside this program or on PATH\n",
                 VIEWER_NAME);
    return LAUNCH_FAILED;
  }
  if (!redirect_input(request)) return fail(error, "cannot hand the input to the viewer");
  // Appended: a front insert here trips g++ 12 at -O3 (-Wrestrict).
  std::string length_option = "-";
  length_option += std::to_string(request.best.length);
  std::vector<char*> argv = {viewer->data(), length_option.data(), nullptr};
  std::fflush(nullptr);
  // An ignored SIGPIPE would outlive the exec: the viewer gets the default.
  std::signal(SIGPIPE, SIG_DFL);
  execv(viewer->c_str(), argv.data());
  return fail(error, "cannot start " + shell_word(*viewer));
}

namespace {

viewer_places system_places(const char* argv0) {
  const char* path = std::getenv("PATH");
  return viewer_places{own_file(), argv0 ? argv0 : "", path ? path : ""};
}

}  // namespace

viewer_launcher system_viewer_launcher(const char* argv0, std::FILE* error) {
  viewer_places places = system_places(argv0);
  return [places, error](const view_request& request) {
    return launch_viewer(request, places, error);
  };
}

command_style system_command_style(const char* argv0) {
  command_style style;
  style.viewer = viewer_as_typed(system_places(argv0), runnable, same_file);
  return style;
}

}  // namespace recpeek
