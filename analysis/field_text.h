// Text in records: runs of columns that hold only characters and padding,
// cut where one padded string ends and the next begins.
#pragma once

#include <span>
#include <vector>

#include "analysis/field_columns.h"
#include "analysis/field_layout.h"

namespace recpeek {

// The text fields of the records, in order, none overlapping. A text field
// varies in at least two columns that mostly hold characters other than
// padding, has no control characters, and keeps the NUL or space padding
// that follows it.
std::vector<field> find_text_fields(const record_view& records,
                                    std::span<const column_stats> columns);

}  // namespace recpeek
