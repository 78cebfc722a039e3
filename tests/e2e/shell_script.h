// Building the shell scripts that the panes run.
#pragma once

#include <string>

namespace recpeek::e2e {

// `text` as one shell word, whatever it holds.
std::string shell_quote(const std::string& text);

// The built viewer followed by `arguments`, which are shell text.
std::string recpeek_command(const std::string& arguments);

// The built recpeek-length followed by `arguments`, which are shell text.
std::string finder_command(const std::string& arguments);

// The built recpeek-fields followed by `arguments`, which are shell text.
std::string fields_command(const std::string& arguments);

// Runs `command`, then prints its exit status as "rc=N" and idles, so the
// status and the screen it left stay there to be read.
std::string reporting_status(const std::string& command);

}  // namespace recpeek::e2e
