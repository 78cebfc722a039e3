/*
 * Splits integer fields whose most significant bytes are zero in every record into a narrower
 * integer and a constant field, passing other fields through, so the output covers the same bytes
 * in the same order.
 */
#include "analysis/field_widths.h"

#include "analysis/field_types.h"

namespace recpeek {

std::vector<field> narrowed_integers(const std::vector<field>& fields,
                                     std::span<const column_stats> columns) {
  std::vector<field> out;
  for (const field& f : fields) {
    if (!is_unsigned_integer(f.type) && !is_signed_integer(f.type)) {
      out.push_back(f);
      continue;
    }
    const bool big = is_big_endian(f.type);
    const auto column = [&](std::size_t k) -> const column_stats& {
      return columns[big ? f.start + f.size - 1 - k : f.start + k];
    };
    // Byte 0 is the least significant in either byte order. Stopping at one leaves an all-zero
    // field a byte wide.
    std::size_t needed = f.size;
    while (needed > 1 && column(needed - 1).constant() && column(needed - 1).low == 0) --needed;
    // A Unix time needs its four bytes to be read as one.
    std::size_t width = f.role == field_role::time ? 4 : 1;
    while (width < needed) width *= 2;
    // Three needed bytes round up to four: an eight-byte field splits, a four-byte one stays
    // whole.
    if (width >= f.size) {
      out.push_back(f);
      continue;
    }
    field low = f;
    low.size = width;
    low.type = integer_type(width, big, is_signed_integer(f.type));
    const field top{big ? f.start : f.start + width, f.size - width, field_type::constant,
                    field_role::none};
    if (big) {
      low.start = f.start + f.size - width;
      out.push_back(top);
      out.push_back(low);
    } else {
      out.push_back(low);
      out.push_back(top);
    }
  }
  return out;
}

}  // namespace recpeek
