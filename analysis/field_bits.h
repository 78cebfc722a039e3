// Flag words: an integer of 2, 4 or 8 bytes whose bits are set and cleared
// independently shows, byte by byte, as small integers of few values each
// and constant bytes where no flag is defined. Read whole they are one
// field.
#pragma once

#include <span>
#include <vector>

#include "analysis/field_columns.h"
#include "analysis/field_layout.h"

namespace recpeek {

// Joins the integers and constants of each aligned stretch of 8, 4 or 2
// bytes, widest first, that reads as flags whole, with two or more bits
// that vary in two bytes or more, into one integer with the flags role, in
// the byte order most wider numbers of the record have; not where one of
// its bytes takes every value of a short range, as a count does.
void join_flag_words(std::vector<field>& fields, const record_view& records);

// Joins two single bytes side by side into one integer of two bytes (in
// the byte order most wider numbers of the record have) where their
// values go together beyond chance (field_columns' `tied`): the low and
// high byte of one number, an enum's codes above 255 say; not where both
// are signals (many values, small steps), nor out of line where neither
// jumps about and neither byte's values each go with one of the other's.
// Then two plain integers of two bytes, aligned to four, of one byte
// order, whose bytes across the middle are tied, into one of four bytes.
void join_dependent_bytes(std::vector<field>& fields, const record_view& records,
                          std::span<const column_stats> columns);

}  // namespace recpeek
