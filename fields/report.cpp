/*
 * Prints a field layout in two forms. The porcelain form comes from the layout alone, while the
 * table also summarizes each field's values over the record part of the data and turns the summary
 * into a short phrase. The table's rows are collected as strings first, because the column widths
 * are known only when every row is there; the placement line goes above them once the records have
 * been counted.
 */
#include "fields/report.h"

#include <algorithm>
#include <array>
#include <vector>

#include "driver/printable_name.h"
#include "fields/field_name.h"
#include "fields/field_summary.h"
#include "fields/time_text.h"
#include "fields/value_text.h"

namespace recpeek {

namespace {

// Long text and bytes are cut so that a row stays readable.
constexpr std::size_t SHOWN_CHARACTERS = 24;

// The cut comes before printable_name, so the limit counts the value's own bytes and whatever that
// function writes for a character stays whole. Bytes are already hexadecimal here: 12 of them fill
// the 24 characters exactly, and 13 are cut and get the dots. The longest double takes 24
// characters, so numbers are shown in full.
std::string shown_value(const field& f, const field_value& value) {
  std::string text = value_text(f.type, value);
  const bool is_text = std::holds_alternative<std::string>(value);
  bool cut = text.size() > SHOWN_CHARACTERS;
  if (cut) text.resize(SHOWN_CHARACTERS);
  if (!is_text) return cut ? text + "..." : text;
  std::string quoted = "\"";
  quoted += printable_name(text);
  quoted += cut ? "...\"" : "\"";
  return quoted;
}

std::string listed(const field& f, const std::vector<field_value>& values, bool more) {
  std::string text;
  for (const field_value& value : values) {
    if (!text.empty()) text += ", ";
    text += shown_value(f, value);
  }
  return more ? text + ", ..." : text;
}

// A time field's least and greatest values as dates.
std::string time_range(const field& f, const field_summary& summary) {
  // Expects a number: what is neither double nor signed is taken as unsigned without a test. The
  // clamp bounds lie just inside the 64-bit range, about 9.22e18, so that a huge double can still
  // be converted.
  auto date = [&f](const field_value& value) {
    const auto* count = std::get_if<std::int64_t>(&value);
    const auto* unsigned_count = std::get_if<std::uint64_t>(&value);
    // A float time is whole seconds enough; one out of range is clamped.
    if (const auto* seconds = std::get_if<double>(&value))
      return utc_time_text(static_cast<std::int64_t>(std::clamp(*seconds, -9e18, 9e18)), f.unit);
    return utc_time_text(count ? *count : static_cast<std::int64_t>(*unsigned_count), f.unit);
  };
  return date(*summary.low) + " to " + date(*summary.high);
}

// Needs a summary of at least one record, because a constant field reads its first value. A number
// field holding 1, 2 and 3 gives "1..3, 3 distinct: 1, 2, 3"; without a least and greatest value
// the range is left out.
std::string what_values_do(const field& f, const field_summary& summary) {
  if (summary.distinct == 1) return "always " + shown_value(f, summary.first.front());
  std::string text;
  if (summary.low && summary.high) {
    text = value_text(f.type, *summary.low) + ".." + value_text(f.type, *summary.high);
    if (f.role == field_role::time) text += " (" + time_range(f, summary) + " UTC)";
    text += ", ";
  }
  text += std::to_string(summary.distinct) + " distinct";
  if (f.type == field_type::text)
    text += ", longest " + shown_value(f, field_value(summary.longest));
  // Dots follow the list when there are more distinct values than the summary kept.
  return text + ": " + listed(f, summary.first, summary.distinct > summary.first.size());
}

using row = std::array<std::string, 6>;

// Works in two passes, first the widest cell of each column and then the padded lines. The header
// row counts like the others, so a size of "2" under "size" is padded to "   2".
std::string aligned(const std::vector<row>& rows) {
  std::array<std::size_t, 6> widths{};
  for (const row& r : rows)
    for (std::size_t i = 0; i < r.size(); ++i) widths[i] = std::max(widths[i], r[i].size());
  std::string text;
  for (const row& r : rows) {
    std::string line;
    for (std::size_t i = 0; i < r.size(); ++i) {
      // Start and size are numbers: right-aligned, the rest left-aligned.
      const bool right = i == 1 || i == 2;
      std::string pad(widths[i] - r[i].size(), ' ');
      if (i > 0) line += "  ";
      line += right ? pad + r[i] : r[i] + pad;
    }
    // Drops the padding after the last cell. For a line of blanks the search gives npos, and
    // adding 1 wraps it to 0, which erases the whole line.
    line.erase(line.find_last_not_of(' ') + 1);
    text += line + "\n";
  }
  return text;
}

// With 4 records of 16 bytes in 70 bytes it reads "records of 16 bytes from offset 0: 4 whole
// records in the 70 bytes read", or names the end byte when the records stop early.
std::string placement_line(const field_layout& layout, std::size_t records,
                           std::span<const unsigned char> data) {
  const std::string read = std::to_string(data.size()) + " bytes read";
  return "records of " + std::to_string(layout.length) + (layout.length == 1 ? " byte" : " bytes") +
         " from offset " + std::to_string(layout.offset) + ": " + std::to_string(records) +
         (records == 1 ? " whole record" : " whole records") +
         (records_end_early(layout, data)
              ? ", ending at byte " + std::to_string(layout.end) + " of the " + read
              : " in the " + read) +
         "\n";
}

}  // namespace

std::string fields_porcelain(const field_layout& layout) {
  std::string text = std::to_string(layout.length) + "\t" + std::to_string(layout.offset) + "\n";
  for (const field& f : layout.fields)
    text += std::to_string(f.start) + "\t" + std::to_string(f.size) + "\t" +
            std::string(field_type_name(f.type)) + "\t" + std::string(field_role_name(f.role)) +
            "\n";
  return text;
}

std::string fields_table(const field_layout& layout, std::span<const unsigned char> data) {
  std::vector<row> rows{{"field", "start", "size", "type", "role", "values"}};
  std::size_t records = 0;
  const std::span<const unsigned char> records_part = record_part(layout, data);
  for (const field& f : layout.fields) {
    // Every field is summarized over the same bytes and record length, so the count kept from the
    // last one serves the placement line. With no records the values cell stays blank, since
    // what_values_do would have no first value to show.
    field_summary summary = summarize_field(f, records_part, layout.length, layout.offset);
    records = summary.records;
    rows.push_back({field_name(f), std::to_string(f.start), std::to_string(f.size),
                    std::string(field_type_name(f.type)), std::string(field_role_name(f.role)),
                    summary.records == 0 ? "" : what_values_do(f, summary)});
  }
  return placement_line(layout, records, data) + "\n" + aligned(rows);
}

}  // namespace recpeek
