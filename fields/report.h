// What recpeek-fields prints about a layout: a table for people, and the
// stable lines for scripts.
#pragma once

#include <span>
#include <string>

#include "analysis/field_layout.h"

namespace recpeek {

// LENGTH<TAB>OFFSET, then START<TAB>SIZE<TAB>TYPE<TAB>ROLE a field, in
// order. Scripts read this: keep it stable.
std::string fields_porcelain(const field_layout& layout);

// The length and offset, then one aligned row a field: its name, start,
// size, type, role and what its values do in the whole records of `data`.
std::string fields_table(const field_layout& layout, std::span<const unsigned char> data);

}  // namespace recpeek
