// The exact byte where records of a known length begin, near a first guess.
#pragma once

#include <cstddef>
#include <span>

namespace recpeek {

// Among the starts near `guess`, the one under which the data codes
// shortest: the bytes before it byte by byte (each by its share of the
// data), the first record by its columns' values, each later record by its
// columns' values or changes from the record before (as each column codes
// best), in a whole file the bytes after the last whole record byte by byte
// again (a trailer), and the header's length, named more cheaply where it
// is a multiple of 2, 4 or 8, as much as headers of the development set
// are (analysis/header_alignment.inc). The columns are learnt from the
// records after the starts compared, so a header that looks like no record
// costs its bytes plainly, and the first bytes that fit their columns are
// records. Gives `guess` back where too few records follow to learn the
// columns.
std::size_t refine_record_start(std::span<const unsigned char> data, std::size_t length,
                                std::size_t guess, bool whole);

}  // namespace recpeek
