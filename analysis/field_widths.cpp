#include "analysis/field_widths.h"

#include <algorithm>

#include "analysis/field_types.h"

namespace recpeek {
namespace {

bool zeros(std::span<const column_stats> columns, std::size_t start, std::size_t size) {
  return std::all_of(columns.begin() + static_cast<std::ptrdiff_t>(start),
                     columns.begin() + static_cast<std::ptrdiff_t>(start + size),
                     [](const column_stats& c) { return c.constant() && c.low == 0; });
}

bool is_integer(const field& f) {
  return is_unsigned_integer(f.type) || is_signed_integer(f.type);
}

// More wide numbers of the record are big-endian than little-endian.
bool mostly_big_endian(const std::vector<field>& fields) {
  long vote = 0;
  for (const field& f : fields)
    if (f.size > 1 && numeric_size(f.type) == f.size) vote += is_big_endian(f.type) ? 1 : -1;
  return vote > 0;
}

// The natural size of the integer with the constant beside it, when that
// constant is zero and ends (or starts) exactly where an aligned integer of
// that size would; 0 when there is none.
std::size_t size_with(const field& f, const field& beside, bool after,
                      std::span<const column_stats> columns) {
  if (beside.type != field_type::constant || !zeros(columns, beside.start, beside.size)) return 0;
  // Zero bytes beyond four are as often the padding before an eight-byte
  // field as the top of a wide integer.
  const std::size_t size = f.size + beside.size;
  if (size != 2 && size != 4) return 0;
  const std::size_t start = after ? f.start : beside.start;
  return start % size == 0 ? size : 0;
}

}  // namespace

void widen_integers(std::vector<field>& fields, std::span<const column_stats> columns) {
  const bool big_default = mostly_big_endian(fields);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    field& f = fields[i];
    if (!is_integer(f)) continue;
    const bool one = f.size == 1;
    const bool big = one ? big_default : is_big_endian(f.type);
    const std::size_t after =
        i + 1 < fields.size() ? size_with(f, fields[i + 1], true, columns) : 0;
    const std::size_t before = i > 0 ? size_with(f, fields[i - 1], false, columns) : 0;
    const bool take_after = after != 0 && (!big || before == 0);
    const bool take_before = before != 0 && (big || after == 0);
    const bool is_signed = is_signed_integer(f.type);
    if (take_after) {
      f.size = after;
      f.type = integer_type(f.size, one ? false : big, is_signed);
      fields.erase(fields.begin() + static_cast<std::ptrdiff_t>(i + 1));
    } else if (take_before) {
      f.start = fields[i - 1].start;
      f.size = before;
      f.type = integer_type(f.size, one ? true : big, is_signed);
      fields.erase(fields.begin() + static_cast<std::ptrdiff_t>(i - 1));
      --i;
    }
  }
}

}  // namespace recpeek
