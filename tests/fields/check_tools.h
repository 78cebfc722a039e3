// The tools the description checks run, as found when the build was
// configured, and running them.
#pragma once

#include <string>
#include <vector>

#include "analysis/field_layout.h"
#include "tests/e2e/process.h"

namespace recpeek::check {

// Runs `argv`; throws with its standard error when it does not exit 0.
std::string output_of(const std::vector<std::string>& argv);

// The CSV that recpeek-fields' export writes for `path` with `layout`.
std::string csv_of(const field_layout& layout, const std::string& path);

}  // namespace recpeek::check
