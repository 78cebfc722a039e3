#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <span>
#include <string>
#include <vector>

#include "console/windows_console.h"
#include "driver/program.h"
#include "driver/windows_text.h"

namespace {

// Messages name the file in UTF-8, as on Unix; a console shows them right
// only with UTF-8 as its output code page, which is put back at the end.
class utf8_console_output {
 public:
  utf8_console_output() : saved_(GetConsoleOutputCP()) {
    if (saved_ != 0) SetConsoleOutputCP(CP_UTF8);
  }
  ~utf8_console_output() {
    if (saved_ != 0) SetConsoleOutputCP(saved_);
  }
  utf8_console_output(const utf8_console_output&) = delete;
  utf8_console_output& operator=(const utf8_console_output&) = delete;

 private:
  UINT saved_;
};

}  // namespace

// The arguments arrive as UTF-16, so that a name in any script survives;
// the program takes them as UTF-8, the bytes a Unix system would have.
int wmain(int argc, wchar_t** argv) {
  // The data are bytes: no CR LF pairs joined, no Ctrl-Z taken as the end.
  _setmode(_fileno(stdin), _O_BINARY);
  std::vector<std::string> texts;
  for (int i = 1; i < argc; ++i) texts.push_back(recpeek::utf8_from_utf16(argv[i]));
  std::vector<const char*> arguments;
  for (const std::string& text : texts) arguments.push_back(text.c_str());

  utf8_console_output messages;
  recpeek::program_io io;
  std::unique_ptr<recpeek::windows_console_backend> console =
      recpeek::windows_console_backend::open(io.terminal_failure);
  io.terminal = console.get();
  return recpeek::run_program(std::span<const char* const>(arguments), io);
}
