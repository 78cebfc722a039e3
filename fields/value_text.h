// A decoded field value as text, as the CSV export and the report show it:
// integers in decimal, floats in their shortest form that reads back to the
// same value, text as its bytes, const and bytes in hexadecimal.
#pragma once

#include <string>

#include "analysis/field_layout.h"

namespace recpeek {

// Appends `value`, decoded from a field of `type`, to `out`. A 32-bit
// float is written as the float it was, not as the double it became.
void append_value_text(std::string& out, field_type type, const field_value& value);

std::string value_text(field_type type, const field_value& value);

}  // namespace recpeek
