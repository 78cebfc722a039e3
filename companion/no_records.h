// The one line, shared by the companion programs, that says why the data
// holds no records.
#pragma once

#include <span>
#include <string>

#include "analysis/rank.h"

namespace recpeek {

// The line, with no program name, for a ranking that found nothing in `data`.
std::string no_records_reason(ranking_verdict verdict, std::span<const unsigned char> data);

}  // namespace recpeek
