#include <fcntl.h>
#include <io.h>

#include <span>
#include <string>
#include <vector>

#include "driver/windows_text.h"
#include "length/program.h"

// As the viewer's wmain: the arguments as typed, taken on as UTF-8, and
// the data read as bytes.
int wmain(int argc, wchar_t** argv) {
  _setmode(_fileno(stdin), _O_BINARY);
  std::vector<std::string> texts;
  for (int i = 0; i < argc; ++i) texts.push_back(recpeek::utf8_from_utf16(argv[i]));
  std::vector<const char*> arguments;
  for (std::size_t i = 1; i < texts.size(); ++i) arguments.push_back(texts[i].c_str());

  recpeek::finder_io io;
  io.launch_viewer =
      recpeek::system_viewer_launcher(texts.empty() ? nullptr : texts[0].c_str(), stderr);
  return recpeek::run_finder(std::span<const char* const>(arguments), io);
}
