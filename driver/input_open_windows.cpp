#include <windows.h>

#include <cerrno>
#include <string>

#include "driver/input.h"
#include "driver/windows_text.h"

namespace recpeek {

// The name is UTF-8, as every name is inside the program; the narrow C
// functions would take it in the ANSI code page. Windows will not open a
// directory at all and says EACCES, which would send the user looking for
// a permission problem.
file_handle open_data_file(const char* name) {
  const std::wstring wide = utf16_from_utf8(name);
  file_handle file(_wfopen(wide.c_str(), L"rb"));
  if (file) return file;
  const int cause = errno;
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  errno = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0
              ? EISDIR
              : cause;
  return file;
}

}  // namespace recpeek
