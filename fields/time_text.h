// A Unix time as the date and time it stands for, in UTC.
#pragma once

#include <cstdint>
#include <string>

#include "analysis/field_layout.h"

namespace recpeek {

// "2024-03-01 12:00:00" for 1709294400 seconds (the fraction of a second
// is dropped); years outside 0 to 9999 are written as they come.
std::string utc_time_text(std::int64_t count, time_unit unit);

}  // namespace recpeek
