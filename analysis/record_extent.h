// Where fixed-length records stop: a table is often followed by bytes of
// another kind (the strings its entries point to, an index, a trailer).
#pragma once

#include <cstddef>
#include <span>

namespace recpeek {

// The end of the records of `length` bytes from `offset`: the point, among
// a few evenly spread whole-record points, up to which coding the data as
// records saves the most bits (analysis/code_length.h), the bytes after it
// coded byte by byte. It is the end of the last whole record when the
// records go on to the end of `data`, and always leaves at least two
// records (or the one there is). `whole`: `data` is a whole file rather
// than its first part.
std::size_t records_end(std::span<const unsigned char> data, std::size_t length, std::size_t offset,
                        bool whole);

}  // namespace recpeek
