/*
 * Opens the named file or borrows the given standard input, then reads the first block from it and
 * works out how many bytes the input holds in all. Failures come back as text in the error fields.
 */
#include "companion/data_input.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "companion/shell_quote.h"

namespace recpeek {

std::string input_title(const std::optional<std::string>& file_name) {
  return file_name ? shell_word(*file_name) : "standard input";
}

opened_input open_input(const std::optional<std::string>& file_name, std::FILE* standard_input) {
  opened_input input;
  if (!file_name) {
    // `file` stays empty, as the caller's stream is not owned here.
    input.stream = standard_input;
    return input;
  }
  input.file = open_data_file(file_name->c_str());
  if (!input.file)
    input.error = "cannot open " + input_title(file_name) + ": " + std::strerror(errno);
  input.stream = input.file.get();
  return input;
}

namespace {

// The bytes of a regular file from `position` to its end; none for anything
// else, whose size says nothing of what is still to come.
std::optional<std::size_t> size_from(std::FILE* stream, long position) {
  struct stat status {};
  // ftell gives -1 for a pipe. A file shorter than the position is ruled out too, as the
  // subtraction would go negative and wrap; position 100 in a 4096-byte file gives 3996.
  if (position < 0 || fstat(fileno(stream), &status) != 0 || (status.st_mode & S_IFMT) != S_IFREG ||
      status.st_size < position)
    return std::nullopt;
  return static_cast<std::size_t>(status.st_size - position);
}

}  // namespace

first_block read_first_block(std::FILE* stream, const std::optional<std::string>& file_name) {
  first_block block;
  block.buffer.resize(LOAD_LIMIT);
  // Taken before the read moves it, because whole_size counts from the first byte read.
  const long position = std::ftell(stream);
  std::optional<std::size_t> size =
      read_input(stream, std::span<unsigned char, LOAD_LIMIT>(block.buffer.data(), LOAD_LIMIT));
  if (!size)
    block.error = "cannot read " + input_title(file_name) + ": " + std::strerror(errno);
  else
    block.size = *size;
  block.whole_size = size_from(stream, position);
  return block;
}

first_block read_file_start(const std::string& file_name) {
  const opened_input input = open_input(file_name, nullptr);
  // On this path the buffer is empty, not LOAD_LIMIT bytes long.
  if (!input.stream) return {{}, 0, input.error, std::nullopt};
  return read_first_block(input.stream, file_name);
}

}  // namespace recpeek
