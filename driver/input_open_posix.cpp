#include <sys/stat.h>

#include <cerrno>

#include "driver/input.h"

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

}  // namespace recpeek
