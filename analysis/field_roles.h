// What an integer's values do from record to record: step by a constant
// (counter), take few values (enum), or set and clear bits independently
// of each other (flags). Times are known from their range when the field is
// found.
#pragma once

#include "analysis/field_columns.h"
#include "analysis/field_layout.h"

namespace recpeek {

// The role of integer field `f`, or none; other fields keep theirs.
field_role role_of(const record_view& records, const field& f);

}  // namespace recpeek
