/*
 * Compares two printed forms of the same records. The CSV is parsed into rows of cells, the
 * decoder's output is cut into lines, and first_difference walks both in step. A line belongs to a
 * cell by position alone, so the number of values is checked before any is compared, and each
 * row's width before its cells are read.
 */
#include "tests/fields/decoded_values.h"

#include <cmath>
#include <cstdlib>

namespace recpeek::check {

namespace {

std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.emplace_back(text.substr(0, end));
    // Without the npos case, end + 1 would wrap to 0 and the loop would never finish.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return lines;
}

bool same_value(field_type type, const std::string& a, const std::string& b) {
  if (!is_float(type)) return a == b;
  const double x = std::strtod(a.c_str(), nullptr);
  const double y = std::strtod(b.c_str(), nullptr);
  // NaN is unequal even to itself, so two NaNs are matched here.
  if (std::isnan(x) || std::isnan(y)) return std::isnan(x) && std::isnan(y);
  // Read as doubles, 0.1 and 0.100000001 differ; rounded to float they are the same value.
  if (numeric_size(type) == 4) return static_cast<float>(x) == static_cast<float>(y);
  return x == y;
}

}  // namespace

std::vector<std::vector<std::string>> csv_rows(std::string_view text) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string cell;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c != '"') {
        cell += c;
      } else if (i + 1 < text.size() && text[i + 1] == '"') {
        // A doubled quote inside a quoted cell stands for one, so "say ""hi""" reads as say "hi".
        cell += '"';
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      row.push_back(std::move(cell));
      cell.clear();
    } else if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      row.push_back(std::move(cell));
      cell.clear();
      rows.push_back(std::move(row));
      row.clear();
    } else {
      cell += c;
    }
  }
  return rows;
}

std::string first_difference(const field_layout& layout, std::string_view csv,
                             std::string_view lines) {
  const auto rows = csv_rows(csv);
  const auto values = split_lines(lines);
  const std::size_t width = layout.fields.size();
  if (rows.empty()) return "the CSV has no header";
  // The header row holds no values: four rows of two fields need six lines.
  if (values.size() != (rows.size() - 1) * width)
    return std::to_string(values.size()) + " values, not " +
           std::to_string((rows.size() - 1) * width) + " as in the CSV";
  for (std::size_t r = 1; r < rows.size(); ++r) {
    if (rows[r].size() != width) return "CSV row " + std::to_string(r) + " has the wrong width";
    for (std::size_t i = 0; i < width; ++i) {
      // With two fields, row 3 is record 2 and its second field is values[5].
      const std::string& value = values[(r - 1) * width + i];
      if (!same_value(layout.fields[i].type, rows[r][i], value))
        return "record " + std::to_string(r - 1) + " field " + std::to_string(i) + ": CSV '" +
               rows[r][i] + "', decoder '" + value + "'";
    }
  }
  return "";
}

}  // namespace recpeek::check
