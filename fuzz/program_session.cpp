/*
 * Runs run_program over in-memory streams and a memory terminal, then compares the exit status,
 * the error text and the frames shown with what the input's flags call for. The flags first settle
 * which file stands in the arguments. The argument pointers borrow from that file name and from
 * the input, so both must outlive the run. The streams are closed before the error text is read,
 * and only a successful run hands a last frame back.
 */
#include "fuzz/program_session.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>

#include "console/memory_backend.h"
#include "driver/options.h"
#include "driver/program.h"
#include "fuzz/require.h"

namespace recpeek::fuzz {
namespace {

// Below a file that is not a directory: no system can have it.
constexpr const char* UNOPENABLE_FILE = "/dev/null/none";
constexpr const char* A_DIRECTORY = "/tmp";

// The data in a file of its own, removed again after the run.
class data_file {
 public:
  explicit data_file(const std::vector<unsigned char>& data) {
    char pattern[] = "/tmp/recpeek_fuzz_XXXXXX";
    // mkstemp writes the name it chose into the pattern, so the path can be copied only after the
    // call.
    const int fd = mkstemp(pattern);
    FUZZ_REQUIRE(fd >= 0);
    path_ = pattern;
    FUZZ_REQUIRE(write(fd, data.data(), data.size()) == static_cast<ssize_t>(data.size()));
    close(fd);
  }
  ~data_file() { unlink(path_.c_str()); }
  // A copy would unlink the same path a second time, and the first destructor would remove the
  // file under the other object.
  data_file(const data_file&) = delete;
  data_file& operator=(const data_file&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

std::unique_ptr<unsigned char[]> no_memory() {
  return nullptr;
}

// The arguments with the file the flags choose in place of the file they
// name, if any.
std::vector<const char*> with_chosen_file(const viewer_input& input, const char* file) {
  std::vector<const char*> arguments = input.arguments;
  const command_line parsed = parse_command_line(arguments);
  // A parsed record length takes up argument 0, which puts the file at index 1.
  const std::size_t file_at = parsed.record_length ? 1 : 0;
  if (file == nullptr) {
    // Everything from the file on is dropped, so that the program falls back to standard input.
    if (arguments.size() > file_at) arguments.resize(file_at);
  } else if (arguments.size() > file_at) {
    arguments[file_at] = file;
  } else {
    // With no file argument to replace, one is added: "-80" alone becomes "-80" and the file.
    arguments.push_back(file);
  }
  return arguments;
}

}  // namespace

program_outcome run_checked_program(const viewer_input& input) {
  // Declared out here so that the file exists until the function returns, well after the run.
  std::optional<data_file> written;
  std::string file;
  switch (input.input_kind()) {
    case program_input::standard_input:
      break;
    case program_input::data_file:
      written.emplace(input.data);
      file = written->path();
      break;
    case program_input::unopenable_file:
      file = UNOPENABLE_FILE;
      break;
    case program_input::directory:
      file = A_DIRECTORY;
      break;
  }
  const std::vector<const char*> arguments =
      with_chosen_file(input, file.empty() ? nullptr : file.c_str());

  unsigned char none = 0;
  void* bytes = input.data.empty() ? &none : const_cast<unsigned char*>(input.data.data());
  std::FILE* standard_input = fmemopen(bytes, input.data.size(), "rb");
  char* error_text = nullptr;
  std::size_t error_size = 0;
  std::FILE* standard_error = open_memstream(&error_text, &error_size);
  FUZZ_REQUIRE(standard_input != nullptr && standard_error != nullptr);

  memory_backend backend;
  for (key_code key : input.keys) backend.push_key(key);
  program_io io;
  io.standard_input = standard_input;
  io.standard_error = standard_error;
  io.terminal = (input.flags & NO_TERMINAL) ? nullptr : &backend;
  if (input.flags & NO_MEMORY) io.allocate = no_memory;

  program_outcome outcome;
  outcome.status = run_program(arguments, io);
  std::fclose(standard_input);
  // The text and size of a memory stream are settled only by a flush or close, and the buffer is
  // then the caller's to free.
  std::fclose(standard_error);
  const std::string errors(error_text, error_size);
  std::free(error_text);

  // The file is judged before the terminal and the memory. Flags of 24 choose the unopenable file
  // (24 >> 2 & 3 is 2) and also set NO_TERMINAL, and the message expected is the one about the
  // file.
  const bool unopenable = input.input_kind() == program_input::unopenable_file ||
                          input.input_kind() == program_input::directory;
  if (unopenable) {
    FUZZ_REQUIRE(outcome.status == EXIT_CANNOT_OPEN);
    // The terminal is never touched.
    FUZZ_REQUIRE(backend.frames_presented() == 0 && !backend.script_ran_out());
    FUZZ_REQUIRE(errors == "recpeek: couldn't open " + file + " for read, aborting\n");
  } else if (input.flags & NO_TERMINAL) {
    FUZZ_REQUIRE(outcome.status == EXIT_CANNOT_OPEN);
    FUZZ_REQUIRE(errors == "recpeek: couldn't open the terminal, aborting\n");
  } else if (input.flags & NO_MEMORY) {
    FUZZ_REQUIRE(outcome.status == EXIT_NO_MEMORY && errors.empty());
    FUZZ_REQUIRE(backend.frames_presented() == 0);
  } else {
    FUZZ_REQUIRE(outcome.status == 0 && errors.empty());
    outcome.last_frame = backend.last_frame();
  }
  return outcome;
}

}  // namespace recpeek::fuzz
