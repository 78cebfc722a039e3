// Runs the whole program over the in-memory terminal with a seeded random
// key script, one session after another (each quit or each used-up batch of
// keys starts the next, with a new record length), and reports the memory
// the process holds before and after. Under valgrind it shows leaks and bad
// reads; on its own it shows whether memory grows with the number of keys.
//
//   recpeek_scripted_session [--keys N] [--seed S] [--size BYTES] [--no-quit] [FILE]
//
// Without FILE the data is BYTES (default 70000) seeded random bytes in a
// temporary file. --no-quit leaves out the keys that can quit, so that all
// the keys go to one session.
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "console/memory_backend.h"
#include "driver/program.h"

namespace recpeek {
namespace {

struct settings {
  unsigned long keys = 3000;
  unsigned long seed = 1;
  unsigned long size = 70000;
  bool no_quit = false;
  std::optional<std::string> file;
};

std::optional<settings> parse_settings(int argc, char** argv) {
  settings s;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--no-quit") {
      s.no_quit = true;
      continue;
    }
    unsigned long* number = nullptr;
    if (argument == "--keys") number = &s.keys;
    if (argument == "--seed") number = &s.seed;
    if (argument == "--size") number = &s.size;
    if (number == nullptr) {
      if (argument.starts_with("--") || s.file) return std::nullopt;
      s.file = argument;
      continue;
    }
    if (++i == argc) return std::nullopt;
    char* end = nullptr;
    *number = std::strtoul(argv[i], &end, 10);
    if (*end != '\0' || end == argv[i]) return std::nullopt;
  }
  return s;
}

// Sizes in kB from /proc/self/status: the peak and the current resident set.
struct resident_memory {
  long peak_kb = -1;
  long current_kb = -1;
};

resident_memory read_resident_memory() {
  resident_memory memory;
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return memory;
  char line[256];
  while (std::fgets(line, sizeof line, status) != nullptr) {
    std::sscanf(line, "VmHWM: %ld kB", &memory.peak_kb);
    std::sscanf(line, "VmRSS: %ld kB", &memory.current_kb);
  }
  std::fclose(status);
  return memory;
}

void report(const char* when, const resident_memory& memory) {
  std::printf("%s: VmHWM %ld kB, VmRSS %ld kB\n", when, memory.peak_kb, memory.current_kb);
}

// Bound keys most of the time, as a user would press them, then unbound
// ones and now and then a quit.
class key_script {
 public:
  key_script(unsigned long seed, bool no_quit)
      : random_(static_cast<std::mt19937::result_type>(seed)), no_quit_(no_quit) {}

  key_code next() {
    for (;;) {
      const key_code key = any_key();
      if (!no_quit_ || !can_quit(key)) return key;
    }
  }

  int record_length() {
    if (pick(10) == 0) return 1 + static_cast<int>(pick(32767));
    return 1 + static_cast<int>(pick(300));
  }

 private:
  static bool can_quit(key_code key) {
    return key == 'q' || key == 'Q' || key == KEY_ESC || key == KEY_SPACE || key == KEY_ENTER;
  }

  key_code any_key() {
    static constexpr std::array<key_code, 22> BOUND = {
        KEY_UP,   KEY_DOWN,  KEY_PGUP, KEY_PGDN, KEY_HOME,  KEY_END,  KEY_LEFT, KEY_RIGHT,
        KEY_LEFT, KEY_RIGHT, 'l',      'L',      'o',       'O',      'a',      'h',
        'd',      'n',       'L',      'O',      KEY_SPACE, KEY_ENTER};
    const unsigned roll = pick(1000);
    if (roll < 2) return 'q';
    if (roll < 3) return KEY_ESC;
    if (roll < 60) return static_cast<key_code>(pick(512));
    return BOUND[pick(BOUND.size())];
  }

  unsigned pick(std::size_t count) {
    return std::uniform_int_distribution<unsigned>(0, static_cast<unsigned>(count - 1))(random_);
  }
  std::mt19937 random_;
  bool no_quit_;
};

// A generated input file that is removed again when done with.
class scratch_file {
 public:
  scratch_file(unsigned long size, unsigned long seed) {
    const char* directory = std::getenv("TMPDIR");
    path_ = std::string(directory && *directory ? directory : "/tmp") + "/recpeek_session_XXXXXX";
    const int fd = mkstemp(path_.data());
    if (fd < 0) {
      path_.clear();
      return;
    }
    std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
    std::vector<unsigned char> bytes(size);
    for (unsigned char& b : bytes) b = static_cast<unsigned char>(random());
    const bool written = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(size);
    close(fd);
    if (!written) {
      unlink(path_.c_str());
      path_.clear();
    }
  }
  ~scratch_file() {
    if (!path_.empty()) unlink(path_.c_str());
  }
  scratch_file(const scratch_file&) = delete;
  scratch_file& operator=(const scratch_file&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The script goes to the program a batch at a time, so that its own memory
// stays the same however long it is. A session that quits leaves the rest
// of the keys to the next one.
class key_feed final : public console_backend {
 public:
  key_feed(key_script& script, unsigned long total) : script_(script), total_(total) {}

  void present(const screen_grid& grid, row_range scrolling) override {
    keys_.present(grid, scrolling);
  }
  key_code wait_key() override {
    if (queued_ == 0) {
      for (; queued_ < BATCH && read_ + queued_ < total_; ++queued_) keys_.push_key(script_.next());
    }
    const key_code key = keys_.wait_key();
    if (key != SESSION_ENDED) {
      --queued_;
      ++read_;
    }
    return key;
  }
  unsigned long read() const { return read_; }
  bool done() const { return read_ == total_; }

 private:
  static constexpr unsigned long BATCH = 1000;
  key_script& script_;
  memory_backend keys_;
  unsigned long total_;
  unsigned long queued_ = 0;
  unsigned long read_ = 0;
};

// False when the session did not end as it should.
bool run_session(const std::string& file, key_script& script, key_feed& feed) {
  const std::string length = "-" + std::to_string(script.record_length());
  const std::array<const char*, 2> arguments = {length.c_str(), file.c_str()};
  program_io io;
  io.terminal = &feed;
  const int status = run_program(arguments, io);
  if (status != 0) std::fprintf(stderr, "recpeek_scripted_session: status %d\n", status);
  return status == 0;
}

}  // namespace
}  // namespace recpeek

int main(int argc, char** argv) {
  using namespace recpeek;
  const std::optional<settings> s = parse_settings(argc, argv);
  if (!s) {
    std::fprintf(stderr, "usage: %s [--keys N] [--seed S] [--size BYTES] [--no-quit] [FILE]\n",
                 argv[0]);
    return 2;
  }
  std::optional<scratch_file> generated;
  std::string file;
  if (s->file) {
    file = *s->file;
  } else {
    generated.emplace(s->size, s->seed);
    file = generated->path();
    if (file.empty()) {
      std::fprintf(stderr, "recpeek_scripted_session: cannot write a temporary file\n");
      return 2;
    }
  }

  report("start", read_resident_memory());
  key_script script(s->seed, s->no_quit);
  key_feed feed(script, s->keys);
  unsigned long sessions = 0;
  bool succeeded = true;
  while (succeeded && !feed.done()) {
    succeeded = run_session(file, script, feed);
    if (++sessions == 1) report("after the first session", read_resident_memory());
  }
  report("end", read_resident_memory());
  std::printf("%lu keys in %lu sessions\n", feed.read(), sessions);
  return succeeded ? 0 : 1;
}
