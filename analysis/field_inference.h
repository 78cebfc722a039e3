// Inferring the fields of fixed-length records from the bytes alone:
// a pure function from the data, the record length and the start offset
// to a field layout, with no I/O.
#pragma once

#include <cstddef>
#include <span>

#include "analysis/field_layout.h"

namespace recpeek {

// The fields of the records of `length` bytes that start at `offset` in
// `data`. The answer always tiles the record exactly (see field_layout);
// with fewer than one whole record it is one `bytes` field. The same bytes
// always give the same answer.
field_layout infer_fields(std::span<const unsigned char> data, std::size_t length,
                          std::size_t offset);

}  // namespace recpeek
