#include <fcntl.h>
#include <io.h>

#include <span>
#include <string>
#include <vector>

#include "driver/windows_text.h"
#include "fields/program.h"

// As the viewer's wmain: the arguments as typed, taken on as UTF-8, the
// data read as bytes and the CSV written as bytes.
int wmain(int argc, wchar_t** argv) {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  std::vector<std::string> texts;
  for (int i = 0; i < argc; ++i) texts.push_back(recpeek::utf8_from_utf16(argv[i]));
  std::vector<const char*> arguments;
  for (std::size_t i = 1; i < texts.size(); ++i) arguments.push_back(texts[i].c_str());
  recpeek::fields_io io;
  io.standard_output_closed = recpeek::standard_output_closed();
  return recpeek::run_fields(std::span<const char* const>(arguments), io);
}
