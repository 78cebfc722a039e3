// What recpeek-length prints: the ranked candidates for people or for
// scripts; the line that says why there are none is shared (companion/).
#pragma once

#include <optional>
#include <span>
#include <string>

#include "analysis/rank.h"
#include "companion/no_records.h"
#include "length/view_command.h"

namespace recpeek {

// One line a candidate, best first: LENGTH<TAB>OFFSET<TAB>CONFIDENCE with
// the confidence to three decimals. Scripts read this: keep it stable.
std::string porcelain_report(std::span<const length_candidate> candidates);

// A table with a bar for each confidence, then the command line that opens
// the viewer on the best candidate (`file_name` none: standard input).
// `candidates` is not empty.
std::string human_report(std::span<const length_candidate> candidates,
                         const std::optional<std::string>& file_name,
                         const command_style& style = {});

}  // namespace recpeek
