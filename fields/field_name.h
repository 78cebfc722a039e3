// What a field is called in every report and export: `f` and its start,
// since nothing in the bytes tells its real name.
#pragma once

#include <string>

#include "analysis/field_layout.h"

namespace recpeek {

// Appended rather than concatenated, which g++ 12 at -O3 wrongly warns
// of (-Wrestrict).
inline std::string field_name(const field& f) {
  std::string name = "f";
  name += std::to_string(f.start);
  return name;
}

}  // namespace recpeek
