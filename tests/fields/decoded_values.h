// Comparing what another decoder printed with recpeek-fields' CSV.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "analysis/field_layout.h"

namespace recpeek::check {

// The rows of RFC 4180 text (line feed or CRLF line ends), each a list of
// its cells with the quoting undone.
std::vector<std::vector<std::string>> csv_rows(std::string_view text);

// Empty when `lines` (one value a line, record after record, field after
// field) say what the CSV rows after the header say; else the first
// difference. Floats are compared as the numbers they read as, at the
// precision of their field, since decoders print them differently.
std::string first_difference(const field_layout& layout, std::string_view csv,
                             std::string_view lines);

}  // namespace recpeek::check
