#include "analysis/field_bytes.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "analysis/field_types.h"

namespace recpeek {
namespace {

// Four or more single bytes in a row that take few values each, most of
// them going with the one before (pairing up in few ways, and more than
// chance pairs bytes of the same values), are an array of bytes (an
// address, a code), not as many small numbers; signals side by side are
// not, nor are small numbers side by side that vary each on its own.
constexpr std::size_t byte_array = 4;

void join_byte_arrays(std::vector<field>& fields, const record_view& records,
                      std::span<const column_stats> columns) {
  const auto small_byte = [&](const field& f) {
    return f.type == field_type::u8 && !takes_any_value(columns[f.start]) &&
           !moves_as_signal(columns[f.start]);
  };
  std::vector<field> joined;
  std::size_t i = 0;
  while (i < fields.size()) {
    std::size_t j = i;
    std::size_t together = 0;
    while (j < fields.size() && small_byte(fields[j])) {
      together += j > i && pair_up(records, columns, fields[j - 1].start, fields[j].start) &&
                  !no_more_than_chance(records, fields[j - 1].start, fields[j].start);
      ++j;
    }
    if (j - i >= byte_array && together * 2 + 1 >= j - i) {
      const std::size_t size = fields[j - 1].start + 1 - fields[i].start;
      joined.push_back(field{fields[i].start, size, field_type::bytes, field_role::none});
      i = j;
      continue;
    }
    joined.push_back(fields[i]);
    ++i;
  }
  fields = std::move(joined);
}

// Every byte of `f` takes any value.
bool all_opaque(const field& f, std::span<const column_stats> columns) {
  for (std::size_t c = f.start; c < f.start + f.size; ++c)
    if (!takes_any_value(columns[c])) return false;
  return true;
}

// Single bytes side by side that each take any value are one run of
// opaque bytes; so is an integer of such bytes that ends the run, read
// apart only where padding after it stopped the run.
void join_opaque_bytes(std::vector<field>& fields, std::span<const column_stats> columns) {
  std::vector<field> joined;
  for (const field& f : fields) {
    if (is_unsigned_integer(f.type) && f.size > 1 && !joined.empty() &&
        joined.back().type == field_type::bytes && all_opaque(f, columns)) {
      joined.back().size += f.size;
      continue;
    }
    const bool opaque = f.type == field_type::u8 && takes_any_value(columns[f.start]);
    if (opaque && !joined.empty() &&
        (joined.back().type == field_type::bytes ||
         (joined.back().type == field_type::u8 && takes_any_value(columns[joined.back().start])))) {
      joined.back().type = field_type::bytes;
      joined.back().size += f.size;
      continue;
    }
    joined.push_back(f);
  }
  // A byte between two runs of opaque bytes that only looks less random
  // by chance belongs to them.
  fields.clear();
  for (std::size_t i = 0; i < joined.size(); ++i) {
    const bool between =
        i + 1 < joined.size() && !fields.empty() && fields.back().type == field_type::bytes &&
        joined[i].type == field_type::u8 && joined[i + 1].type == field_type::bytes &&
        columns[joined[i].start].fullness >= 0.5;
    if (between) {
      fields.back().size += joined[i].size + joined[i + 1].size;
      ++i;
      continue;
    }
    fields.push_back(joined[i]);
  }
}

// Text of a few bytes among the bytes of an identifier may be bytes that
// happen to be printable; a longer one is a string, no part of a run.
bool is_string(const field& f) {
  constexpr std::size_t shortest_string = 4;
  return f.type == field_type::text && f.size >= shortest_string;
}

// Numbers are at most this wide; a run of bytes wider than it that holds
// one value in lockstep is an identifier.
constexpr std::size_t widest_number = 8;

}  // namespace

void join_lockstep_runs(std::vector<field>& fields, const record_view& records,
                        std::span<const column_stats> columns) {
  std::vector<field> joined;
  std::size_t i = 0;
  while (i < fields.size()) {
    // The run ends after the last varying column in lockstep, which may lie
    // inside a field: a number read across the end of an identifier.
    std::size_t end = fields[i].start;
    std::optional<std::size_t> previous;
    std::size_t covered = 0;  // fields the run reaches into
    for (std::size_t k = i; k < fields.size() && !is_string(fields[k]); ++k) {
      bool lockstep = true;
      std::size_t c = fields[k].start;
      for (; c < fields[k].start + fields[k].size; ++c) {
        if (columns[c].constant()) continue;
        if (previous && !one_determines_other(records, columns, *previous, c)) {
          lockstep = false;
          break;
        }
        previous = c;
        end = c + 1;
      }
      if (end > fields[k].start) covered = k + 1 - i;
      if (!lockstep) break;
    }
    if (covered < 2 || fields[i].type == field_type::constant ||
        end - fields[i].start <= widest_number) {
      joined.push_back(fields[i]);
      ++i;
      continue;
    }
    joined.push_back(
        field{fields[i].start, end - fields[i].start, field_type::bytes, field_role::none});
    i += covered;
    // What is left of a field cut by the run's end is no number, and one
    // run with the opaque bytes after it.
    const field& last = fields[i - 1];
    if (last.start + last.size > end) {
      std::size_t rest = last.start + last.size - end;
      if (i < fields.size() && fields[i].type == field_type::bytes) rest += fields[i++].size;
      joined.push_back(field{end, rest, field_type::bytes, field_role::none});
    }
  }
  fields = std::move(joined);
}

void join_single_bytes(std::vector<field>& fields, const record_view& records,
                       std::span<const column_stats> columns) {
  join_byte_arrays(fields, records, columns);
  join_opaque_bytes(fields, columns);
}

namespace {

bool integer_or_bytes(const field& f) {
  return f.type == field_type::bytes || is_unsigned_integer(f.type) || is_signed_integer(f.type);
}

// Whether [start, start + size) holds about as many distinct values as its
// most varied byte, each a few times on average, and every byte varies
// with it (every byte but the zero top ones, where `top_zeros`).
bool repeats_as_one(const record_view& records, std::span<const column_stats> columns,
                    std::size_t start, std::size_t size, bool top_zeros) {
  unsigned most = 0, fewest = 256;
  for (std::size_t c = start; c < start + size; ++c) {
    if (columns[c].constant() && top_zeros) continue;
    most = std::max(most, columns[c].distinct);
    fewest = std::min(fewest, columns[c].distinct);
  }
  if (fewest < 2) return false;
  constexpr std::size_t sightings = 4;
  if (records.count() < sightings * most) return false;
  std::vector<std::uint64_t> values(records.count());
  for (std::size_t i = 0; i < records.count(); ++i)
    values[i] = records.number(i, start, size, false);
  std::sort(values.begin(), values.end());
  const auto distinct =
      static_cast<std::size_t>(std::unique(values.begin(), values.end()) - values.begin());
  // Values that share a byte by chance leave that byte a few values short;
  // a byte of far fewer values than the whole is a field of its own.
  return 4 * distinct < 5 * std::size_t{most} && 2 * std::size_t{fewest} > distinct;
}

}  // namespace

void join_identifiers(std::vector<field>& fields, const record_view& records,
                      std::span<const column_stats> columns) {
  const bool big = mostly_big_endian(fields);
  const auto zeros = [&](const field& f) {
    if (f.type != field_type::constant) return false;
    for (std::size_t c = f.start; c < f.start + f.size; ++c)
      if (columns[c].zeros != records.count()) return false;
    return true;
  };
  for (std::size_t i = 0; i < fields.size(); ++i) {
    for (const std::size_t size : {8, 4}) {
      const std::size_t start = fields[i].start;
      if (start + size > columns.size()) continue;
      // Zero bytes above a run of opaque bytes, in the record's byte order,
      // may be the top of a 64-bit identifier drawn below it: five bytes
      // at least vary, and the zeros' columns are left out of its figures.
      std::size_t last = i;
      bool varied = false, opaque = false;
      std::size_t top = 0;
      while (last < fields.size() && fields[last].start + fields[last].size <= start + size) {
        const field& f = fields[last];
        if (integer_or_bytes(f) && !(top > 0 && !big)) {
          varied = true;
          opaque = opaque || f.type == field_type::bytes;
        } else if (zeros(f) && (big ? !varied : varied)) {
          top += f.size;
        } else {
          break;
        }
        ++last;
      }
      const bool topped = top > 0;
      if (!varied || (topped && (size != widest_number || top > 3 || !opaque))) continue;
      if (last == i || fields[last - 1].start + fields[last - 1].size != start + size) continue;
      if (last - i == 1 && fields[i].type != field_type::bytes) continue;
      if (!repeats_as_one(records, columns, start, size, topped)) continue;
      fields[i] = field{start, size, integer_type(size, big, false), field_role::none};
      fields.erase(fields.begin() + static_cast<std::ptrdiff_t>(i + 1),
                   fields.begin() + static_cast<std::ptrdiff_t>(last));
      break;
    }
  }
}

}  // namespace recpeek
