// Text in records: runs of columns that hold only characters and padding,
// cut where one padded string ends and the next begins, and where words
// give way to numbers.
#pragma once

#include <span>
#include <vector>

#include "analysis/field_columns.h"
#include "analysis/field_layout.h"

namespace recpeek {

// The text fields of the records, in order, none overlapping. A run of text
// varies in at least two columns that mostly hold characters other than
// padding and has no control characters; it keeps the padding that follows
// it when that is its own (spaces after spaces, or eight NULs or more).
// With fewer than eight records there is none.
std::vector<field> find_text_fields(const record_view& records,
                                    std::span<const column_stats> columns);

}  // namespace recpeek
