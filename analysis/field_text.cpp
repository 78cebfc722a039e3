#include "analysis/field_text.h"

namespace recpeek {
namespace {

double share(std::size_t count, std::size_t n) {
  return static_cast<double>(count) / static_cast<double>(n);
}

bool holds_text(const column_stats& c, std::size_t n) {
  return c.controls == 0 && share(c.upper, n) <= 0.25;
}

bool mostly_characters(const column_stats& c, std::size_t n) {
  return !c.constant() && share(c.letters + c.digits + c.other_printable + c.upper, n) >= 0.5;
}

bool is_pad(unsigned char b) {
  return b == 0 || b == ' ';
}

// Records where a string begins at `column` right after padding: a new
// field, unless words inside one string do it now and then.
double restarts(const record_view& records, std::size_t column) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < records.count(); ++i)
    count += is_pad(records.at(i, column - 1)) && !is_pad(records.at(i, column));
  return share(count, records.count());
}

// Cuts [start, end) where strings restart after padding in many records,
// more than at the columns either side.
void split_at_restarts(const record_view& records, std::size_t start, std::size_t end,
                       std::vector<field>& out) {
  std::vector<double> r(end - start, 0.0);
  for (std::size_t c = start + 1; c < end; ++c) r[c - start] = restarts(records, c);
  std::size_t from = start;
  for (std::size_t c = start + 1; c < end; ++c) {
    const double here = r[c - start];
    const double before = r[c - start - 1];
    const double after = c + 1 < end ? r[c - start + 1] : 0.0;
    if (here >= 0.2 && here >= 2 * before && here >= 2 * after) {
      out.push_back(field{from, c - from, field_type::text, field_role::none});
      from = c;
    }
  }
  out.push_back(field{from, end - from, field_type::text, field_role::none});
}

}  // namespace

std::vector<field> find_text_fields(const record_view& records,
                                    std::span<const column_stats> columns) {
  std::vector<field> found;
  const std::size_t n = records.count();
  if (n < 2) return found;
  std::size_t c = 0;
  while (c < columns.size()) {
    if (!holds_text(columns[c], n)) {
      ++c;
      continue;
    }
    std::size_t end = c;
    while (end < columns.size() && holds_text(columns[end], n)) ++end;
    // Constant bytes before the characters are a constant of their own.
    std::size_t start = c;
    while (start < end && columns[start].constant()) ++start;
    // Constant bytes after the last varying column belong to the text only
    // as its padding.
    std::size_t last = end;
    while (last > start && columns[last - 1].constant()) --last;
    std::size_t stop = last;
    while (stop < end && (columns[stop].zeros == n || columns[stop].spaces == n)) ++stop;
    std::size_t characters = 0;
    for (std::size_t k = start; k < last; ++k) characters += mostly_characters(columns[k], n);
    if (characters >= 2) split_at_restarts(records, start, stop, found);
    c = end;
  }
  return found;
}

}  // namespace recpeek
