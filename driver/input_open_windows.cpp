#include <sys/stat.h>

#include <cerrno>

#include "driver/input.h"
#include "driver/windows_text.h"

namespace recpeek {

// The name is UTF-8, as every name is inside the program; the narrow C
// functions would take it in the ANSI code page.
file_handle open_data_file(const char* name) {
  file_handle file(_wfopen(utf16_from_utf8(name).c_str(), L"rb"));
  struct _stat64 info {};
  if (file && _fstat64(_fileno(file.get()), &info) == 0 && (info.st_mode & _S_IFDIR) != 0) {
    file.reset();
    errno = EISDIR;
  }
  return file;
}

}  // namespace recpeek
