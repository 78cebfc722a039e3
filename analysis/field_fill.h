// Records of zero bytes that fill the data up to a block size are left out
// of the reading, but they are still bytes of the file: a byte that is the
// same in every record and not zero is contradicted by them. Such a byte
// is no constant of the format but the high end of the number beside it,
// which happens to stay the same in this file.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "analysis/field_columns.h"
#include "analysis/field_layout.h"

namespace recpeek {

// Whether `records` left out zero records that end the whole records of
// `length` bytes from `offset` in `data` (those beyond `limit` aside).
bool ends_in_zero_records(std::span<const unsigned char> data, std::size_t length,
                          std::size_t offset, std::size_t limit, const record_view& records);

// Widens each integer whose constant high bytes beside it are not all zero
// over them, to the narrowest width of 2, 4 or 8 bytes that takes in every
// such byte and lies within the integer and that constant; a time whose
// top bytes are those becomes one. The other fields stay as they are.
void widen_over_nonzero_constants(std::vector<field>& fields, const record_view& records);

}  // namespace recpeek
