#include "analysis/field_text.h"

#include <algorithm>
#include <array>
#include <cmath>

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

// NULs and bytes above 0x7F only, as the sign byte of a small number is.
bool no_characters(const column_stats& c) {
  return c.letters + c.digits + c.other_printable + c.spaces == 0;
}

bool is_pad(unsigned char b) {
  return b == 0 || b == ' ';
}

// The share of records where a string begins at `column` right after
// padding: a left-justified field starts there, unless words inside one
// string do it now and then, at many columns.
double restarts(const record_view& records, std::size_t column) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < records.count(); ++i)
    count += is_pad(records.at(i, column - 1)) && !is_pad(records.at(i, column));
  return share(count, records.count());
}

// Whether strings that end one space before `column` go on past it in
// some records and stop there in others: a second word of one string,
// not a field of its own, which would hold characters whenever the
// first field does. A string stops where it is blank for as long as the
// shortest word that starts there.
bool word_break(const record_view& records, std::size_t start, std::size_t column,
                std::size_t end) {
  if (column < start + 2) return false;
  const auto word_ends_before = [&](const unsigned char* r) {
    return is_pad(r[column - 1]) && !is_pad(r[column - 2]);
  };
  std::size_t shortest = end - column;
  std::size_t after_one_space = 0, restarted = 0;
  for (std::size_t i = 0; i < records.count(); ++i) {
    const unsigned char* r = records.record(i);
    if (!is_pad(r[column - 1]) || is_pad(r[column])) continue;
    ++restarted;
    after_one_space += r[column - 1] == ' ' && !is_pad(r[column - 2]);
    std::size_t k = column;
    while (k < end && !is_pad(r[k])) ++k;
    shortest = std::min(shortest, k - column);
  }
  if (2 * after_one_space <= restarted) return false;
  std::size_t stopped = 0, empty_before = 0;
  for (std::size_t i = 0; i < records.count(); ++i) {
    const unsigned char* r = records.record(i);
    empty_before += std::all_of(r + start, r + column, is_pad);
    stopped += word_ends_before(r) && std::all_of(r + column, r + column + shortest, is_pad);
  }
  return stopped >= 3 && stopped > 2 * empty_before;
}

bool numeric(unsigned char b) {
  return (b >= '0' && b <= '9') || b == '-' || b == '+' || b == '.';
}

// The share of records where padding begins at `column` after a character
// and a number follows it before `end`: a number right-justified in its
// field starts there after a full field. Text is left-justified: a string
// that ends there is followed by padding or by the next field's text.
double right_justified_starts(const record_view& records, std::size_t column, std::size_t end) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < records.count(); ++i) {
    if (is_pad(records.at(i, column - 1)) || !is_pad(records.at(i, column))) continue;
    std::size_t next = column + 1;
    while (next < end && is_pad(records.at(i, next))) ++next;
    count += next < end && numeric(records.at(i, next));
  }
  return share(count, records.count());
}

// Whether the figure at `c` stands out from the columns around it.
bool peaks(const std::vector<double>& r, std::size_t c) {
  constexpr double least = 0.1;
  if (r[c] < least) return false;
  for (std::size_t k = c >= 2 ? c - 2 : 0; k <= c + 2 && k < r.size(); ++k)
    if (k != c && r[c] < 2 * r[k]) return false;
  return true;
}

// Letters in one column and none but digits in the next, or the other way
// round: a number's field beside a word's.
bool changes_class(const column_stats& before, const column_stats& after, std::size_t n) {
  const auto wordy = [n](const column_stats& c) { return c.letters * 10 >= n * 3; };
  const auto numeric_only = [n](const column_stats& c) {
    return c.letters == 0 && c.digits * 2 >= n;
  };
  return (wordy(before) && numeric_only(after)) || (numeric_only(before) && wordy(after));
}

// Two columns of capitals and digits, no small letters, then one of
// small letters in most records: a code of fixed width before a word.
// A capital that starts a word is one column, not two.
bool code_before_word(std::span<const column_stats> columns, std::size_t c, std::size_t start,
                      std::size_t n) {
  constexpr std::size_t code_width = 2;
  if (c < start + code_width) return false;
  for (std::size_t k = c - code_width; k < c; ++k) {
    const column_stats& col = columns[k];
    if (col.constant() || col.lower_case > 0 || (col.letters + col.digits) * 2 < n) return false;
  }
  return columns[c].lower_case * 2 >= n;
}

bool is_digit(unsigned char b) {
  return b >= '0' && b <= '9';
}

// Whether the eight characters from `column` are a calendar date, year
// first (19991231), in every record. Dates are written in one field, but
// their month and day, of few values, would read as numbers of their own.
bool reads_as_date(const record_view& records, std::span<const column_stats> columns,
                   std::size_t column) {
  constexpr std::size_t size = 8;
  bool varies = false;
  for (std::size_t k = column; k < column + size; ++k) varies = varies || !columns[k].constant();
  if (!varies) return false;
  for (std::size_t i = 0; i < records.count(); ++i) {
    const unsigned char* s = records.record(i) + column;
    for (std::size_t k = 0; k < size; ++k)
      if (!is_digit(s[k])) return false;
    const int month = (s[4] - '0') * 10 + (s[5] - '0');
    const int day = (s[6] - '0') * 10 + (s[7] - '0');
    if (month < 1 || month > 12 || day < 1 || day > 31) return false;
  }
  return true;
}

// Where the field [at, to) starts if it holds a number right-justified in
// every record: at the first column any of its values reaches after
// padding (a longer value, a sign), its digits mostly starting later, as
// long as the string before it ends before that column, beyond `from`.
// A number right after a full string may run into the string's digits;
// it shows nothing of where either starts.
std::size_t right_justified_start(const record_view& records, std::size_t from, std::size_t at,
                                  std::size_t to) {
  std::size_t first = at;
  for (std::size_t i = 0; i < records.count(); ++i) {
    const unsigned char* r = records.record(i);
    if (is_pad(r[to - 1])) return at;
    std::size_t k = to;
    while (k > from && numeric(r[k - 1])) --k;
    // Nothing pads a number that starts the record.
    const bool padded_before = k > 0 && is_pad(r[k - 1]);
    if (k < at && !padded_before) continue;
    if (k == to || !padded_before) return at;
    first = std::min(first, k);
  }
  if (first <= from + 1) return at;
  std::vector<std::size_t> padded(at - first, 0);
  for (std::size_t i = 0; i < records.count(); ++i)
    for (std::size_t k = first; k < at; ++k) {
      if (!is_pad(records.at(i, k)) && !numeric(records.at(i, k))) return at;
      padded[k - first] += is_pad(records.at(i, k));
    }
  for (const std::size_t count : padded)
    if (2 * count < records.count()) return at;
  return first;
}

// Cuts [start, end) where strings start after padding, or padding before a
// number starts after a full field, in many records, more than at the
// columns around; where letters give way to digits or back; and round dates.
void split_into_fields(const record_view& records, std::span<const column_stats> columns,
                       std::size_t start, std::size_t end, std::vector<field>& out) {
  std::vector<double> restart(end - start, 0.0);
  std::vector<double> padding(end - start, 0.0);
  for (std::size_t c = start + 1; c < end; ++c) {
    // Spaces before a constant character are the fixed shape of one
    // right-justified number, not a string starting; a NUL there ends a
    // C string.
    if (!columns[c - 1].constant() || !columns[c].constant() || columns[c - 1].zeros > 0)
      restart[c - start] = restarts(records, c);
    padding[c - start] = right_justified_starts(records, c, end);
  }
  // Dates cut where they start and end, left to right.
  std::vector<bool> date_edge(end - start + 1, false);
  for (std::size_t c = start; c + 8 <= end;) {
    if (!reads_as_date(records, columns, c)) {
      ++c;
      continue;
    }
    date_edge[c - start] = date_edge[c + 8 - start] = true;
    c += 8;
  }
  // A field holds characters in most records somewhere: the spaces before
  // a right-justified number, where its digits start at a column that
  // shifts with their count, are no field of their own. A date fills its
  // field: the spaces before it are one.
  const auto blank = [&](std::size_t column) {
    return columns[column].spaces * 2 >= records.count();
  };
  std::vector<std::size_t> starts{start};
  bool characters = false;  // whether [starts.back(), c) holds them
  for (std::size_t c = start + 1; c < end; ++c) {
    characters = characters || !blank(c - 1);
    if (!characters && !date_edge[c - start]) continue;
    const bool string_starts = peaks(restart, c - start) && !word_break(records, start, c, end);
    if (!string_starts && !peaks(padding, c - start) && !date_edge[c - start] &&
        !changes_class(columns[c - 1], columns[c], records.count()) &&
        !code_before_word(columns, c, start, records.count()))
      continue;
    starts.push_back(c);
    characters = false;
  }
  for (std::size_t k = 1; k < starts.size(); ++k) {
    const std::size_t to = k + 1 < starts.size() ? starts[k + 1] : end;
    starts[k] = right_justified_start(records, starts[k - 1], starts[k], to);
  }
  for (std::size_t k = 0; k < starts.size(); ++k) {
    const std::size_t to = k + 1 < starts.size() ? starts[k + 1] : end;
    out.push_back(field{starts[k], to - starts[k], field_type::text, field_role::none});
  }
}

// Numbers are at most this wide.
constexpr std::size_t widest_number = 8;

// Where the text of [c, end) starts, less the constant characters at its
// beginning that are the top bytes of a little-endian number whose low
// bytes vary before them (a time's top bytes read as letters): a number
// holds one varying byte at least, so at most seven constant ones above it.
std::size_t after_number_top(std::span<const column_stats> columns, std::size_t c,
                             std::size_t end) {
  std::size_t low = c;
  while (low > 0 && low + widest_number - 1 > c && columns[low - 1].constant()) --low;
  if (low == 0 || columns[low - 1].constant()) return c;
  std::size_t k = c;
  while (k < end && k < low + widest_number - 1 && columns[k].constant()) ++k;
  return k < end && !columns[k].constant() ? k : c;
}

// Whether the values between the smallest and the largest of column `c`
// come about equally often, as a quantity's top byte does over a span of
// its values (the two ends only partly covered are left out): a chi-square
// within two standard deviations of its mean. Letters, even a vocabulary's
// first ones, come far more unevenly.
bool evenly_spread(const record_view& records, std::size_t c, const column_stats& col) {
  std::array<std::size_t, 256> counts{};
  for (std::size_t i = 0; i < records.count(); ++i) ++counts[records.at(i, c)];
  std::size_t inner = 0;
  for (unsigned v = col.low + 1u; v < col.high; ++v) inner += counts[v];
  const double values = static_cast<double>(col.high - col.low - 1);
  const double mean = static_cast<double>(inner) / values;
  double chi = 0;
  for (unsigned v = col.low + 1u; v < col.high; ++v) {
    const double d = static_cast<double>(counts[v]) - mean;
    chi += d * d / mean;
  }
  const double df = values - 1;
  return chi <= df + 2 * std::sqrt(2 * df);
}

// Whether the first column of a run of text is rather the top byte of the
// little-endian number just before it: the byte below takes more values,
// and the top one takes every value of a span, four at least, about
// equally often.
bool varying_number_top(const record_view& records, std::span<const column_stats> columns,
                        std::size_t c) {
  if (c == 0 || c + 1 >= columns.size()) return false;
  const column_stats& top = columns[c];
  const column_stats& below = columns[c - 1];
  return top.distinct >= 4 && top.distinct == static_cast<unsigned>(top.high - top.low) + 1 &&
         below.distinct > top.distinct && evenly_spread(records, c, top);
}

}  // namespace

std::vector<field> find_text_fields(const record_view& records,
                                    std::span<const column_stats> columns) {
  std::vector<field> found;
  const std::size_t n = records.count();
  // Too few records tell characters from bytes that happen to be printable.
  if (n < 8) return found;
  std::size_t c = 0;
  while (c < columns.size()) {
    if (!holds_text(columns[c], n)) {
      ++c;
      continue;
    }
    std::size_t end = c;
    while (end < columns.size() && holds_text(columns[end], n)) ++end;
    // Constant padding or codes before the characters are a constant of
    // their own, unless the characters are numbers right-justified after
    // that padding; constant characters may begin the text, but not just
    // after the varying low bytes of a number, whose top bytes they are.
    std::size_t start = c;
    while (start < end && columns[start].constant() &&
           (columns[start].zeros == n || columns[start].spaces == n))
      ++start;
    // The record's own first byte is the exception: a constant space there
    // is a status byte of its own, as it is before a word, and only the
    // spaces after it pad the number (digits or a sign first, no letter).
    if (start < end && start > c && columns[c].spaces == n && columns[start].letters == 0 &&
        columns[start].digits + columns[start].other_printable > 0)
      start = c == 0 ? 1 : c;
    // A varying top byte of the number before goes back to it, NULs above
    // it with it; constant characters after it, or after one byte of
    // padding, are the number's top bytes as they are at the run's start.
    if (start == c && varying_number_top(records, columns, c)) {
      ++start;
      while (start < end && columns[start].constant() && columns[start].zeros == n) ++start;
    }
    if (start <= c + 1) start = after_number_top(columns, start, end);
    // Nor is a byte of NULs and bytes above 0x7F at either end a string's:
    // it is the sign of a small number beside it.
    while (start < end && !columns[start].constant() && no_characters(columns[start])) ++start;
    // Constant bytes after the last column of characters belong to the
    // text only as its own padding: spaces, or many NULs. Fewer NULs than
    // the widest alignment are as likely the padding before the next field.
    std::size_t last = end;
    while (last > start && (columns[last - 1].constant() || no_characters(columns[last - 1])))
      --last;
    // The last string of the run decides its padding: the strings before
    // it may be padded otherwise.
    const bool space_padded = last > start && columns[last - 1].spaces > columns[last - 1].zeros;
    std::size_t stop = last;
    const auto padding = [&](const column_stats& col) {
      return space_padded ? col.spaces == n : col.zeros == n;
    };
    while (stop < end && padding(columns[stop])) ++stop;
    if (!space_padded && stop - last < 8) stop = last;
    std::size_t characters = 0;
    for (std::size_t k = start; k < last; ++k) characters += mostly_characters(columns[k], n);
    if (characters >= 2) split_into_fields(records, columns, start, stop, found);
    c = end;
  }
  return found;
}

}  // namespace recpeek
