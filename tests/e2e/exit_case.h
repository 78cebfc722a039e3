// Tables of shell command lines run against a built companion program,
// each with the exit status and messages it must end with.
#pragma once

#include <ostream>
#include <string>

#include "tests/e2e/temp_dir.h"

namespace recpeek::e2e {

struct exit_case {
  const char* name;
  std::string script;  // shell text; a placeholder stands for the program
  int status;
  std::string err;
  std::string out_start;  // what standard output begins with; "" for nothing
};

inline void PrintTo(const exit_case& c, std::ostream* out) {
  *out << c.name;
}

// Runs `c.script` in `fixtures`, each `placeholder` replaced by `command`,
// and checks its status, standard error and standard output.
void expect_exit(const exit_case& c, const temp_dir& fixtures, const std::string& placeholder,
                 const std::string& command);

// The same bytes on every run, with no structure to find.
std::string noise(std::size_t size);

}  // namespace recpeek::e2e
