// Files of records made to a layout, with content of the kinds real
// records hold: counters, negative numbers, prices, names, padding.
#pragma once

#include <cstddef>
#include <string>

#include "analysis/field_layout.h"

namespace recpeek::check {

struct record_file_shape {
  std::size_t records = 50;
  std::size_t short_tail = 0;  // bytes of a last record cut short
};

// A header of layout.offset bytes, then the records, then the short tail.
// Text is ASCII or UTF-8 with no line breaks, NUL-padded in fields that
// start at an even offset and space-padded in the others; some of it holds
// commas and quotes. The same layout and shape always give the same bytes.
std::string record_file(const field_layout& layout, const record_file_shape& shape);

}  // namespace recpeek::check
