// Which integers are signed: those whose values, read signed, lie closer
// together than read unsigned (a minority with the sign bit set, around
// zero).
#pragma once

#include <vector>

#include "analysis/field_columns.h"
#include "analysis/field_layout.h"

namespace recpeek {

// The signed type of the same size and byte order, where the values say so.
field_type signedness_of(const record_view& records, const field& f);

// The type of `size` bytes read as an integer in the given byte order and
// signedness.
field_type integer_type(std::size_t size, bool big_endian, bool is_signed);

// More of the numbers wider than a byte are big-endian than little-endian.
bool mostly_big_endian(const std::vector<field>& fields);

}  // namespace recpeek
