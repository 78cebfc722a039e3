// What a field is called in every report and export: `f` and its start,
// since nothing in the bytes tells its real name.
#pragma once

#include <string>

#include "analysis/field_layout.h"

namespace recpeek {

inline std::string field_name(const field& f) {
  return "f" + std::to_string(f.start);
}

}  // namespace recpeek
