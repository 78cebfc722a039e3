// A field's role in words, for the comments of the descriptions.
#pragma once

#include <string>

#include "analysis/field_layout.h"

namespace recpeek {

// "" for no role; "counter", "enum", "flags"; "time: seconds since 1970"
// (or milliseconds, microseconds, nanoseconds).
std::string role_text(const field& f);

}  // namespace recpeek
