#include "analysis/field_bits.h"

#include <algorithm>
#include <array>
#include <bit>

#include "analysis/field_roles.h"
#include "analysis/field_types.h"

namespace recpeek {
namespace {

unsigned varying_bits(const record_view& records, std::size_t column) {
  unsigned char ever = 0, always = 0xFF;
  for (std::size_t i = 0; i < records.count(); ++i) {
    ever |= records.at(i, column);
    always &= records.at(i, column);
  }
  return static_cast<unsigned>(std::popcount(static_cast<unsigned>(ever & ~always)));
}

bool is_integer(const field& f) {
  return is_unsigned_integer(f.type) || is_signed_integer(f.type);
}

// Fields [first, last) are integers and constants, with `bits` bits that
// vary in both halves of the stretch they cover (else a narrower word
// would do).
bool integer_bytes(const std::vector<field>& fields, std::size_t first, std::size_t last,
                   const record_view& records, unsigned& bits) {
  bits = 0;
  const std::size_t middle =
      fields[first].start +
      (fields[last - 1].start + fields[last - 1].size - fields[first].start) / 2;
  bool low_half = false, high_half = false;
  for (std::size_t i = first; i < last; ++i) {
    const field& f = fields[i];
    if (f.type == field_type::constant) continue;
    if (!is_integer(f)) return false;
    for (std::size_t c = f.start; c < f.start + f.size; ++c) {
      const unsigned b = varying_bits(records, c);
      bits += b;
      (c < middle ? low_half : high_half) |= b > 0;
    }
  }
  return low_half && high_half;
}

// A part of fields [first, last) whose values are every number from their
// least to their greatest, short of all the ways its bits could be set:
// a small count or code beside a flag byte, not flags, though the word
// it makes with them passes for one.
bool counts_within(const std::vector<field>& fields, std::size_t first, std::size_t last,
                   const record_view& records) {
  for (std::size_t i = first; i < last; ++i) {
    const field& f = fields[i];
    if (f.type == field_type::constant || f.size != 1) continue;
    std::array<bool, 256> seen{};
    unsigned char ever = 0;
    for (std::size_t r = 0; r < records.count(); ++r) {
      seen[records.at(r, f.start)] = true;
      ever |= records.at(r, f.start);
    }
    unsigned low = 256, high = 0, distinct = 0;
    for (unsigned v = 0; v < 256; ++v)
      if (seen[v]) {
        low = std::min(low, v);
        high = std::max(high, v);
        ++distinct;
      }
    const unsigned combinations = 1u << std::popcount(static_cast<unsigned>(ever));
    if (distinct >= 3 && high - low + 1 == distinct && distinct < combinations) return true;
  }
  return false;
}

bool single_bytes(const std::vector<field>& fields, std::size_t first, std::size_t end) {
  for (std::size_t i = first; i < fields.size() && fields[i].start < end; ++i)
    if (fields[i].type != field_type::constant && fields[i].size != 1) return false;
  return true;
}

}  // namespace

void join_flag_words(std::vector<field>& fields, const record_view& records) {
  const bool big = mostly_big_endian(fields);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    for (const std::size_t size : {8, 4, 2}) {
      const std::size_t start = fields[i].start;
      // Packed records put words anywhere; single bytes read as one only
      // where they are aligned or nothing wider than a byte was found.
      if (start % size != 0 && !single_bytes(fields, i, start + size)) continue;
      std::size_t last = i;
      while (last < fields.size() && fields[last].start + fields[last].size <= start + size) ++last;
      if (last == i || fields[last - 1].start + fields[last - 1].size != start + size) continue;
      unsigned bits = 0;
      if (!integer_bytes(fields, i, last, records, bits) || bits < 2) continue;
      const number_span at{start, size, big};
      if (!reads_as_flags(records, at) || counts_within(fields, i, last, records)) continue;
      fields[i] = field{start, size, integer_type(size, big, false), field_role::flags};
      fields.erase(fields.begin() + static_cast<std::ptrdiff_t>(i + 1),
                   fields.begin() + static_cast<std::ptrdiff_t>(last));
      break;
    }
  }
}

void join_dependent_bytes(std::vector<field>& fields, const record_view& records,
                          std::span<const column_stats> columns) {
  const bool big = mostly_big_endian(fields);
  for (std::size_t i = 0; i + 1 < fields.size(); ++i) {
    const field& a = fields[i];
    const field& b = fields[i + 1];
    if (a.type != field_type::u8 || b.type != field_type::u8) continue;
    // Two signals side by side (the channels of a sound) move together
    // without being one number.
    if (moves_as_signal(columns[a.start]) && moves_as_signal(columns[b.start])) continue;
    // Out of line, bytes of few values that change together are as often
    // the ends of two fields; only bytes that jump about pair up there,
    // that leave their usual values in exactly the same records, or whose
    // every value goes with one of the other (a wide enum's codes).
    if (a.start % 2 != 0 && columns[a.start].mean_step < 40 && columns[b.start].mean_step < 40 &&
        !leave_usual_together(records, a.start, b.start) &&
        !one_determines_other(records, columns, a.start, b.start))
      continue;
    // Independent bytes meet in about every pairing the records leave
    // room for; the bytes of one number pair up far fewer ways.
    if (columns[a.start].constant() || columns[b.start].constant() ||
        !pair_up(records, columns, a.start, b.start))
      continue;
    fields[i] = field{a.start, 2, integer_type(2, big, false), field_role::none};
    fields.erase(fields.begin() + static_cast<std::ptrdiff_t>(i + 1));
  }
  // Two halves of one wider code, aligned, whose bytes across the middle
  // go together: the codes of a wide enum, rare ones set in its top half.
  for (std::size_t i = 0; i + 1 < fields.size(); ++i) {
    const field& a = fields[i];
    const field& b = fields[i + 1];
    const auto plain_half = [](const field& f) {
      return f.size == 2 && numeric_size(f.type) == 2 && !is_float(f.type) &&
             f.role == field_role::none;
    };
    if (!plain_half(a) || !plain_half(b) || a.start % 4 != 0 ||
        is_big_endian(a.type) != is_big_endian(b.type))
      continue;
    if (columns[b.start - 1].constant() || columns[b.start].constant() ||
        !tied(records, b.start - 1, b.start))
      continue;
    fields[i] = field{a.start, 4, integer_type(4, is_big_endian(a.type), false), field_role::none};
    fields.erase(fields.begin() + static_cast<std::ptrdiff_t>(i + 1));
  }
}

}  // namespace recpeek
