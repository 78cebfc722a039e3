#include "driver/input.h"

#include <sys/stat.h>

#include <cerrno>

namespace recpeek {

// A directory opens on this system but has no bytes to read; taking it as
// empty would hide the mistake.
file_handle open_data_file(const char* name) {
  file_handle file(std::fopen(name, "rb"));
  struct stat info {};
  if (file && fstat(fileno(file.get()), &info) == 0 && S_ISDIR(info.st_mode)) {
    file.reset();
    errno = EISDIR;
  }
  return file;
}

std::optional<std::size_t> read_input(std::FILE* stream,
                                      std::span<unsigned char, LOAD_LIMIT> buffer) {
  std::size_t read = std::fread(buffer.data(), 1, buffer.size(), stream);
  if (std::ferror(stream)) return std::nullopt;
  return read;
}

}  // namespace recpeek
