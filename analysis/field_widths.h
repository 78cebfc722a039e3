// Integers as wide as the bytes that vary need: high bytes that are zero
// in every record may be the unused top of a wide number or the padding
// after a narrow one, and both read the same as a constant beside the
// narrow integer, which decodes to the same values.
#pragma once

#include <span>
#include <vector>

#include "analysis/field_columns.h"
#include "analysis/field_layout.h"

namespace recpeek {

// Each integer whose most significant bytes are zero in every record
// becomes the integer of 1, 2, 4 or 8 bytes (a time of 4 or 8) that holds
// the ones below them, in place at its least significant end and with its
// role, and a constant over the rest.
std::vector<field> narrowed_integers(const std::vector<field>& fields,
                                     std::span<const column_stats> columns);

}  // namespace recpeek
