// The file as a Kaitai Struct description (YAML): the header as a sized
// field, the whole records, and what is left at the end.
#pragma once

#include <span>
#include <string>

#include "analysis/field_layout.h"

namespace recpeek {

// Each field gets its Kaitai type (u1, s2be, u4le, f8le, ...), text a `str`
// of its size whose padding is cut as decode_field cuts it, const its
// `contents`, anything else sized bytes. The records are counted from the
// size of the stream rather than read to its end, so that a short last
// record lands in a field of its own instead of failing the parse. `data`
// (the bytes the layout was inferred from) decides each text field's
// encoding and padding.
std::string kaitai_description(const field_layout& layout, std::span<const unsigned char> data);

}  // namespace recpeek
