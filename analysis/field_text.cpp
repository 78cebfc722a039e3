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

// The share of records where the byte at `column` is a character and the
// one before it padding (`pad_before`), or the other way round: a string
// left-justified in its field starts after padding, a right-justified one
// starts with padding after a full field. Words inside one string and
// strings of different lengths do either now and then, at many columns.
double transitions(const record_view& records, std::size_t column, bool pad_before) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < records.count(); ++i) {
    const bool before = is_pad(records.at(i, column - 1));
    const bool here = is_pad(records.at(i, column));
    count += before == pad_before && here != pad_before;
  }
  return share(count, records.count());
}

// Whether the figure at `c` stands out from the columns around it.
bool peaks(const std::vector<double>& r, std::size_t c) {
  constexpr double least = 0.2;
  if (r[c] < least) return false;
  for (std::size_t k = c >= 2 ? c - 2 : 0; k <= c + 2 && k < r.size(); ++k)
    if (k != c && r[c] < 2 * r[k]) return false;
  return true;
}

// Cuts [start, end) where strings start after padding, or padding starts
// after a full field, in many records, more than at the columns around.
void split_at_restarts(const record_view& records, std::size_t start, std::size_t end,
                       std::vector<field>& out) {
  std::vector<double> restart(end - start, 0.0);
  std::vector<double> padding(end - start, 0.0);
  for (std::size_t c = start + 1; c < end; ++c) {
    restart[c - start] = transitions(records, c, true);
    padding[c - start] = transitions(records, c, false);
  }
  std::size_t from = start;
  for (std::size_t c = start + 1; c < end; ++c) {
    if (!peaks(restart, c - start) && !peaks(padding, c - start)) continue;
    out.push_back(field{from, c - from, field_type::text, field_role::none});
    from = c;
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
    // Constant padding or codes before the characters are a constant of
    // their own; constant characters may begin the text.
    std::size_t start = c;
    while (start < end && columns[start].constant() &&
           (columns[start].zeros == n || columns[start].spaces == n))
      ++start;
    // Constant bytes after the last varying column belong to the text only
    // as its padding, and only many of them.
    std::size_t last = end;
    while (last > start && columns[last - 1].constant()) --last;
    std::size_t stop = last;
    while (stop < end && (columns[stop].zeros == n || columns[stop].spaces == n)) ++stop;
    // Fewer pad bytes than the widest alignment are as likely the padding
    // before the next field; more are the unused end of a text buffer.
    if (stop - last < 8) stop = last;
    std::size_t characters = 0;
    for (std::size_t k = start; k < last; ++k) characters += mostly_characters(columns[k], n);
    if (characters >= 2) split_at_restarts(records, start, stop, found);
    c = end;
  }
  return found;
}

}  // namespace recpeek
