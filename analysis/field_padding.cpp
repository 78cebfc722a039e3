/*
 * Widens text fields over the constant NULs that follow them, editing the list in place so that
 * the fields still tile the record. The alignment the numbers keep sets how long a run must be
 * before it counts as more than padding. Column figures then show whether the run is NUL in every
 * record, and the records themselves are read only to judge how the strings end.
 */
#include "analysis/field_padding.h"

#include <algorithm>

namespace recpeek {
namespace {

bool is_number(field_type type) {
  return is_float(type) || is_signed_integer(type) || is_unsigned_integer(type);
}

bool is_integer(field_type type) {
  return is_signed_integer(type) || is_unsigned_integer(type);
}

bool all_nuls(std::span<const column_stats> columns, const field& f, std::size_t records) {
  return std::all_of(columns.begin() + static_cast<std::ptrdiff_t>(f.start),
                     columns.begin() + static_cast<std::ptrdiff_t>(f.start + f.size),
                     [&](const column_stats& c) { return c.zeros == records; });
}

// Whether more strings of `text` fill it to its last byte than stop one
// byte short of it.
bool cut_to_fit(const record_view& records, const field& text) {
  const auto padding = [](unsigned char c) { return c == 0 || c == ' '; };
  const std::size_t last = text.start + text.size - 1;
  std::size_t full = 0;
  std::size_t short_by_one = 0;
  for (std::size_t i = 0; i < records.count(); ++i) {
    // Strings that stop two or more bytes short, empty ones included, count for neither side, and
    // a tie is not cut to fit.
    if (!padding(records.at(i, last)))
      ++full;
    else if (text.size > 1 && !padding(records.at(i, last - 1)))
      ++short_by_one;
  }
  return full > short_by_one;
}

}  // namespace

std::size_t alignment_of(const std::vector<field>& fields, std::size_t widest) {
  std::size_t align = widest;
  // A u32 at offset 6 fails at 8 and at 4 (6 % 4 = 2) and passes at 2, so the result is 2.
  while (align > 1 && std::any_of(fields.begin(), fields.end(), [&](const field& f) {
           return f.size > 1 && is_number(f.type) && f.start % std::min(f.size, align) != 0;
         }))
    align /= 2;
  return align;
}

void give_nuls_to_texts(std::vector<field>& fields, const record_view& records,
                        std::span<const column_stats> columns, std::size_t widest) {
  const std::size_t alignment = alignment_of(fields, widest);
  // No padding comes before a text, which needs no alignment, nor at the
  // end of records of an odd length.
  const auto room = [&](const field* after) -> std::size_t {
    // Where the alignment equals `widest`, no run meets both bounds, so only these one-byte cases
    // can still merge.
    if (!after) return records.length() % 2 != 0 ? 1 : alignment;
    return after->type == field_type::text ? 1 : alignment;
  };
  for (std::size_t i = 0; i + 1 < fields.size(); ++i) {
    const field& nuls = fields[i + 1];
    const field* after = i + 2 < fields.size() ? &fields[i + 2] : nullptr;
    const bool may_be_top =
        after && is_integer(after->type) && (after->size == 1 || is_big_endian(after->type));
    const bool may_align = after && is_number(after->type) && after->start % after->size == 0 &&
                           nuls.size < after->size;
    if (fields[i].type != field_type::text || nuls.type != field_type::constant ||
        nuls.size >= widest || nuls.size < room(after) || may_be_top || may_align ||
        !all_nuls(columns, nuls, records.count()) ||
        (after && after->type == field_type::text && cut_to_fit(records, fields[i])))
      continue;
    // Grow the text before the erase, since `nuls` refers into the vector and would then name the
    // next field.
    fields[i].size += nuls.size;
    fields.erase(fields.begin() + static_cast<std::ptrdiff_t>(i + 1));
  }
}

}  // namespace recpeek
