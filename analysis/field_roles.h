// What an integer's values do from record to record: step by a constant
// (counter), take few values (enum), or set and clear bits independently
// of each other (flags). Times are known from their range when the field is
// found.
#pragma once

#include "analysis/field_columns.h"
#include "analysis/field_layout.h"
#include "analysis/field_numbers.h"

namespace recpeek {

// The values at `at` repeat, and each pair of the bits that vary is set
// together about as often as their own shares predict.
bool reads_as_flags(const record_view& records, const number_span& at);

// The role of integer field `f`, or none; other fields keep theirs.
field_role role_of(const record_view& records, const field& f);

}  // namespace recpeek
