/*
 * Words a field's role for a comment, adding the unit for times only, as a count cannot be read as
 * a date without it.
 */
#include "fields/role_text.h"

namespace recpeek {

namespace {

std::string_view unit_name(time_unit unit) {
  switch (unit) {
    case time_unit::seconds:
      return "seconds";
    case time_unit::milliseconds:
      return "milliseconds";
    case time_unit::microseconds:
      return "microseconds";
    case time_unit::nanoseconds:
      return "nanoseconds";
  }
  // Reached only by a value that is none of the enumerators.
  return "seconds";
}

}  // namespace

std::string role_text(const field& f) {
  if (f.role == field_role::none) return "";
  if (f.role == field_role::time) return "time: " + std::string(unit_name(f.unit)) + " since 1970";
  return std::string(field_role_name(f.role));
}

}  // namespace recpeek
