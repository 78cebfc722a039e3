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
    if (!padding(records.at(i, last)))
      ++full;
    else if (text.size > 1 && !padding(records.at(i, last - 1)))
      ++short_by_one;
  }
  return full > short_by_one;
}

// Whether the strings of `text` end at many lengths and fewer reach its
// last byte than stop one short of it: the tail of the strings' own
// lengths, not strings cut to fit an array that ends there, which pile up
// at its width.
bool ends_short_of_its_array(const record_view& records, const field& text) {
  constexpr std::size_t several_lengths = 3;
  std::vector<std::size_t> at_length(text.size + 1, 0);
  for (std::size_t i = 0; i < records.count(); ++i) {
    std::size_t length = text.size;
    while (length > 0 && records.at(i, text.start + length - 1) == 0) --length;
    ++at_length[length];
  }
  const auto lengths = static_cast<std::size_t>(
      std::count_if(at_length.begin(), at_length.end(), [](std::size_t k) { return k > 0; }));
  return text.size > 1 && lengths >= several_lengths &&
         at_length[text.size] < at_length[text.size - 1];
}

// Whether `size` NULs before `after` may pad it to its alignment: it is
// a number starting at a multiple of a width it may have (the low bytes
// of a wider one read narrower), more than the NULs; or, at the end of
// records of `length` bytes, a multiple of the records' alignment.
bool may_pad_a_number(const field* after, std::size_t size, std::size_t length,
                      std::size_t alignment, std::size_t widest) {
  if (!after) return length % alignment == 0 && size < alignment;
  if (!is_number(after->type)) return false;
  for (std::size_t width = 2; width <= widest; width *= 2)
    if (width >= after->size && after->start % width == 0 && size < width) return true;
  return false;
}

}  // namespace

std::size_t alignment_of(const std::vector<field>& fields, std::size_t widest) {
  std::size_t align = widest;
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
        nuls.size >= widest || !all_nuls(columns, nuls, records.count()))
      continue;
    // Strings that end short of their array own the NULs after them, unless
    // those NULs end where a number of any width could be aligned.
    const bool ends_short = ends_short_of_its_array(records, fields[i]);
    if (ends_short && may_pad_a_number(after, nuls.size, records.length(), alignment, widest))
      continue;
    if (!ends_short &&
        (nuls.size < room(after) || may_be_top || may_align ||
         (after && after->type == field_type::text && cut_to_fit(records, fields[i]))))
      continue;
    fields[i].size += nuls.size;
    fields.erase(fields.begin() + static_cast<std::ptrdiff_t>(i + 1));
  }
}

}  // namespace recpeek
