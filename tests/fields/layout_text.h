// Layouts written as recpeek-fields --porcelain writes them, so that a
// test states a layout in one line and reads the program's answer back.
#pragma once

#include <string_view>

#include "analysis/field_layout.h"

namespace recpeek::check {

// "LENGTH<TAB>OFFSET\nSTART<TAB>SIZE<TAB>TYPE<TAB>ROLE\n..."; tabs may be
// spaces and lines may be separated by ';'. Throws on anything else.
field_layout layout_from_text(std::string_view text);

}  // namespace recpeek::check
