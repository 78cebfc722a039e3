// The whole recpeek-length process, start-up included, timed over many runs
// on 64000 bytes: each run is spawned afresh with its output thrown away;
// the wall time is from the spawn to the end of the process, and the CPU
// time the kernel's count for it, steadier on a busy machine. /bin/true is
// timed the same way beside it, as the floor that process start sets.
//
//   finder_timing [--finder PATH] [--runs N] [--data FILE]...
//
// Without --data it times three inputs made here from fixed seeds: records
// (rows of 304 bytes after a 54-byte header, like an image), random bytes
// (no structure, which the finder has to search through in full), and ten
// bytes, too few to rank: the program's own cost around the ranking.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct input_file {
  std::string label;
  std::string path;
};

struct run_time {
  double wall_ms = 0;
  double cpu_ms = 0;  // user and system, as the kernel counted them
};

struct spread {
  double min = 0;
  double median = 0;
  double max = 0;
};

struct timing {
  spread wall;
  spread cpu;
};

std::string record_bytes() {
  std::string bytes = "BM";
  bytes.resize(54, '\0');
  for (int row = 0; bytes.size() < 64000; ++row)
    for (int column = 0; column < 304 && bytes.size() < 64000; ++column)
      bytes += static_cast<char>(column < 303 ? (column * 5 + row * 3) & 0xFF : 0);
  return bytes;
}

std::string random_bytes() {
  std::string bytes;
  std::uint64_t state = 0x2545F4914F6CDD1Du;
  while (bytes.size() < 64000) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    bytes += static_cast<char>(state >> 56);
  }
  return bytes;
}

double milliseconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
}

// One run of `argv`, its output to /dev/null.
run_time time_run(const std::vector<std::string>& argv) {
  std::vector<char*> pointers;
  for (const std::string& argument : argv) pointers.push_back(const_cast<char*>(argument.c_str()));
  pointers.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  auto start = std::chrono::steady_clock::now();
  pid_t pid = -1;
  int error = posix_spawn(&pid, pointers[0], &actions, nullptr, pointers.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    std::fprintf(stderr, "finder_timing: cannot run %s: %s\n", argv[0].c_str(),
                 std::strerror(error));
    std::exit(1);
  }
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) {
      std::perror("finder_timing: wait4");
      std::exit(1);
    }
  }
  auto end = std::chrono::steady_clock::now();
  // 0 and 1 are the finder's answers; anything else means it did not run.
  if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) {
    std::fprintf(stderr, "finder_timing: %s failed\n", argv[0].c_str());
    std::exit(1);
  }
  return {std::chrono::duration<double, std::milli>(end - start).count(),
          milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime)};
}

spread spread_of(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return {values.front(), values[values.size() / 2], values.back()};
}

timing time_runs(const std::vector<std::string>& argv, int runs) {
  time_run(argv);  // the first run pays for the page cache
  std::vector<double> wall;
  std::vector<double> cpu;
  for (int i = 0; i < runs; ++i) {
    run_time t = time_run(argv);
    wall.push_back(t.wall_ms);
    cpu.push_back(t.cpu_ms);
  }
  return {spread_of(wall), spread_of(cpu)};
}

void print_row(const std::string& label, const timing& t) {
  std::printf("%-28s %8.2f %8.2f %8.2f   %8.2f %8.2f %8.2f\n", label.c_str(), t.wall.min,
              t.wall.median, t.wall.max, t.cpu.min, t.cpu.median, t.cpu.max);
}

[[noreturn]] void usage() {
  std::fprintf(stderr, "usage: finder_timing [--finder PATH] [--runs N] [--data FILE]...\n");
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  std::string finder = RECPEEK_LENGTH_BINARY;
  int runs = 100;
  std::vector<input_file> inputs;
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    if (i + 1 >= argc) usage();
    if (argument == "--finder") {
      finder = argv[++i];
    } else if (argument == "--runs") {
      runs = std::atoi(argv[++i]);
      if (runs < 1) usage();
    } else if (argument == "--data") {
      std::string path = argv[++i];
      inputs.push_back({path.substr(path.rfind('/') + 1), path});
    } else {
      usage();
    }
  }

  char scratch[] = "/tmp/finder-timing-XXXXXX";
  const bool generated = inputs.empty();
  if (generated) {
    if (mkdtemp(scratch) == nullptr) {
      std::perror("finder_timing: mkdtemp");
      return 1;
    }
    struct made_input {
      const char* label;
      const char* name;
      std::string bytes;
    };
    const made_input made[] = {{"records: 304 after 54", "records", record_bytes()},
                               {"random", "random", random_bytes()},
                               {"10 bytes", "tiny", random_bytes().substr(0, 10)}};
    for (const made_input& m : made) {
      std::string path = std::string(scratch) + "/" + m.name;
      std::ofstream(path, std::ios::binary) << m.bytes;
      inputs.push_back({m.label, path});
    }
  }

  std::printf("%d runs each, milliseconds: wall from spawn to exit, and CPU (user + system)\n",
              runs);
  std::printf("%-28s %8s %8s %8s   %8s %8s %8s\n", "input", "min", "median", "max", "cpu min",
              "median", "max");
  print_row("/bin/true (process start)", time_runs({"/bin/true"}, runs));
  for (const input_file& input : inputs)
    print_row(input.label, time_runs({finder, "--porcelain", input.path}, runs));

  if (generated) {
    for (const input_file& input : inputs) unlink(input.path.c_str());
    rmdir(scratch);
  }
  return 0;
}
