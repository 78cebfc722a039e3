// Integers at their natural width: a number found narrower than its C
// type, because its high bytes never change in this file, takes those zero
// bytes back where its alignment and a varying neighbour say they are its.
#pragma once

#include <vector>

#include "analysis/field_columns.h"
#include "analysis/field_layout.h"

namespace recpeek {

// Widens each integer over the zero constant bytes beside it (after it
// little-endian, before it big-endian) to twice its size while the wider
// field is aligned to its size and the constant run ends exactly there.
// A one-byte integer takes the byte order most of the wider numbers have.
void widen_integers(std::vector<field>& fields, std::span<const column_stats> columns);

}  // namespace recpeek
