// Padding between members exists only where a member must be aligned, and
// is shorter than that alignment. The NULs after a string that are more
// than the records' alignment allows are that string's own.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "analysis/field_columns.h"
#include "analysis/field_layout.h"

namespace recpeek {

// The widest alignment, up to `widest` bytes, that every number wider than
// a byte keeps (as a multiple of its size or of that alignment): one where
// the records are packed.
std::size_t alignment_of(const std::vector<field>& fields, std::size_t widest);

// A constant run of NULs in every record right after a text, fewer than
// `widest` but at least the records' alignment (or any, before another
// text, which needs no alignment, or at the end of records of an odd
// length), goes to the text, which is then as wide as the array that
// holds it; unless a number follows that they may pad (one aligned to its
// size, wider than they are), a big-endian or single-byte integer, whose
// top bytes they may be, or, before a text, the strings end on the text's
// last byte more often than one short of it: strings cut to fit, the
// array ends there.
void give_nuls_to_texts(std::vector<field>& fields, const record_view& records,
                        std::span<const column_stats> columns, std::size_t widest);

}  // namespace recpeek
