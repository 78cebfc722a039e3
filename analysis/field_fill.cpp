#include "analysis/field_fill.h"

#include <algorithm>
#include <optional>

#include "analysis/field_numbers.h"
#include "analysis/field_types.h"

namespace recpeek {
namespace {

bool is_integer(const field& f) {
  return is_unsigned_integer(f.type) || is_signed_integer(f.type);
}

bool nonzero(const record_view& records, std::size_t from, std::size_t to) {
  for (std::size_t c = from; c < to; ++c)
    if (records.at(0, c) != 0) return true;
  return false;
}

// The span of the integer `f` grown towards its most significant end into
// the constant `c` beside it, to the narrowest width that takes in every
// byte of `c` that is not zero.
std::optional<number_span> widened(const record_view& records, const field& f, const field& c,
                                   bool big) {
  for (const std::size_t width : {2, 4, 8}) {
    if (width <= f.size) continue;
    const std::size_t grow = width - f.size;
    if (grow > c.size) return std::nullopt;
    // The bytes of `c` left outside the widened integer.
    const std::size_t rest_from = big ? c.start : c.start + grow;
    const std::size_t rest_to = big ? c.start + c.size - grow : c.start + c.size;
    if (!nonzero(records, rest_from, rest_to))
      return number_span{big ? f.start - grow : f.start, width, big};
  }
  return std::nullopt;
}

field as_integer(const record_view& records, const number_span& at) {
  field f{at.start, at.size, integer_type(at.size, at.big_endian, false), field_role::none};
  if (const auto unit = reads_as_time(records, at)) {
    f.role = field_role::time;
    f.unit = *unit;
  }
  return f;
}

// Replaces the constant and the integer beside it by `f`, with the bytes
// of the constant that `f` leaves as a constant of their own.
void replace(std::vector<field>& fields, std::size_t constant, std::size_t integer,
             const field& f) {
  const field c = fields[constant];
  const std::size_t first = std::min(constant, integer);
  fields.erase(fields.begin() + static_cast<std::ptrdiff_t>(first),
               fields.begin() + static_cast<std::ptrdiff_t>(first + 2));
  std::vector<field> parts;
  if (c.start < f.start)
    parts.push_back(field{c.start, f.start - c.start, field_type::constant, field_role::none});
  parts.push_back(f);
  if (c.start + c.size > f.start + f.size)
    parts.push_back(field{f.start + f.size, c.start + c.size - f.start - f.size,
                          field_type::constant, field_role::none});
  fields.insert(fields.begin() + static_cast<std::ptrdiff_t>(first), parts.begin(), parts.end());
}

}  // namespace

bool ends_in_zero_records(std::span<const unsigned char> data, std::size_t length,
                          std::size_t offset, std::size_t limit, const record_view& records) {
  if (length == 0 || offset >= data.size()) return false;
  return records.count() < std::min((data.size() - offset) / length, limit);
}

void widen_over_nonzero_constants(std::vector<field>& fields, const record_view& records) {
  // A single byte takes the byte order most numbers of the record have.
  const bool usual_big = mostly_big_endian(fields);
  const auto big = [&](const field& f) { return f.size == 1 ? usual_big : is_big_endian(f.type); };
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const field& c = fields[i];
    if (c.type != field_type::constant || !nonzero(records, c.start, c.start + c.size)) continue;
    // A big-endian integer after the constant, or a little-endian one
    // before it, has its high end there.
    if (i + 1 < fields.size() && is_integer(fields[i + 1]) && big(fields[i + 1]))
      if (const auto at = widened(records, fields[i + 1], c, true)) {
        replace(fields, i, i + 1, as_integer(records, *at));
        continue;
      }
    if (i > 0 && is_integer(fields[i - 1]) && !big(fields[i - 1]))
      if (const auto at = widened(records, fields[i - 1], c, false))
        replace(fields, i, i - 1, as_integer(records, *at));
  }
}

}  // namespace recpeek
