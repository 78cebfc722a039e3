#include "analysis/field_bytes.h"

namespace recpeek {
namespace {

// A byte that takes any value, and jumps about from record to record as
// random bytes do rather than moving as a signal does.
bool takes_any_value(const column_stats& c) {
  return c.fullness >= 0.8 && c.mean_step >= 40;
}

// Four or more single bytes in a row that take few values each are an
// array of bytes (an identifier, a code), not as many small numbers;
// signals side by side are not.
constexpr std::size_t byte_array = 4;

void join_byte_arrays(std::vector<field>& fields, std::span<const column_stats> columns) {
  std::vector<field> joined;
  std::size_t i = 0;
  while (i < fields.size()) {
    std::size_t j = i;
    while (j < fields.size() && fields[j].type == field_type::u8 &&
           !takes_any_value(columns[fields[j].start]) && !moves_as_signal(columns[fields[j].start]))
      ++j;
    if (j - i >= byte_array) {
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

// Single bytes side by side that each take any value are one run of
// opaque bytes.
void join_opaque_bytes(std::vector<field>& fields, std::span<const column_stats> columns) {
  std::vector<field> joined;
  for (const field& f : fields) {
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

}  // namespace

void join_single_bytes(std::vector<field>& fields, std::span<const column_stats> columns) {
  join_byte_arrays(fields, columns);
  join_opaque_bytes(fields, columns);
}

}  // namespace recpeek
