#include <fcntl.h>
#include <io.h>

#include <span>
#include <string>
#include <vector>

#include "companion/report_output.h"
#include "driver/windows_text.h"
#include "length/program.h"

// As the viewer's wmain: the arguments as typed, taken on as UTF-8, and
// the data read as bytes. Standard output and error stay in text mode, so
// that the report's and the messages' lines end in CR LF, as the console
// and the programs that read them from a pipe expect.
int wmain(int argc, wchar_t** argv) {
  _setmode(_fileno(stdin), _O_BINARY);
  std::vector<std::string> texts;
  for (int i = 0; i < argc; ++i) texts.push_back(recpeek::utf8_from_utf16(argv[i]));
  std::vector<const char*> arguments;
  for (std::size_t i = 1; i < texts.size(); ++i) arguments.push_back(texts[i].c_str());

  recpeek::finder_io io;
  io.standard_output_closed = recpeek::standard_output_closed();
  const char* argv0 = texts.empty() ? nullptr : texts[0].c_str();
  io.launch_viewer = recpeek::system_viewer_launcher(argv0, stderr);
  io.commands = recpeek::system_command_style(argv0);
  return recpeek::run_finder(std::span<const char* const>(arguments), io);
}
