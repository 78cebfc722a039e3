/*
 * Builds the screens that tests compare with a pane, as vectors of UTF-8 rows without trailing
 * blanks. viewer_screen and padded fill up to a fixed height with empty rows, top_left cuts a full
 * screen down to another size, and as_text numbers the rows from 0 for failure messages.
 */
#include "tests/e2e/screen_text.h"

#include <cstdio>
#include <stdexcept>

namespace recpeek::e2e {
namespace {

// Cuts UTF-8 `row` after `columns` code points; every glyph is one column.
std::string first_columns(const std::string& row, int columns) {
  std::size_t at = 0;
  for (int column = 0; column < columns && at < row.size(); ++column) {
    // Steps over the lead byte, then over continuation bytes (10xxxxxx). An arrow in the status
    // row takes three bytes but counts as one column.
    ++at;
    while (at < row.size() && (static_cast<unsigned char>(row[at]) & 0xC0) == 0x80) ++at;
  }
  std::string cut = row.substr(0, at);
  // For a row of blanks the search gives npos, and npos + 1 is 0, so the whole row is erased.
  cut.erase(cut.find_last_not_of(' ') + 1);
  return cut;
}

}  // namespace

std::string status_line(const std::string& name, int length, int offset) {
  return name + " length: " + std::to_string(length) + ", offset: " + std::to_string(offset) +
         " ← ↑ ↓ →  pgup pgdn home end enter space esc";
}

screen viewer_screen(const std::vector<std::string>& rows, const std::string& status) {
  if (rows.size() > 24) throw std::invalid_argument("more than 24 record rows");
  screen out = rows;
  out.resize(24);
  out.push_back(status);
  return out;
}

screen padded(const screen& top, int rows) {
  if (static_cast<int>(top.size()) > rows) throw std::invalid_argument("too many rows");
  screen out = top;
  out.resize(static_cast<std::size_t>(rows));
  return out;
}

screen top_left(const screen& full, int columns, int rows) {
  screen out;
  // A size larger than `full` gets empty rows below: 25 rows shown at 30 gain five.
  for (int row = 0; row < rows; ++row)
    out.push_back(row < static_cast<int>(full.size())
                      ? first_columns(full[static_cast<std::size_t>(row)], columns)
                      : "");
  return out;
}

std::string as_text(const screen& rows) {
  std::string text;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    char number[24];
    std::snprintf(number, sizeof number, "%2zu|", i);
    text += number + rows[i] + "\n";
  }
  return text;
}

std::string hex_row(const std::string& label, const std::vector<int>& bytes) {
  std::string row = label;
  for (int byte : bytes) {
    char cell[8];
    // Values under 10 hex are padded with a blank, not a zero: 5 becomes " 5 ".
    std::snprintf(cell, sizeof cell, "%2X ", static_cast<unsigned>(byte));
    row += cell;
  }
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

}  // namespace recpeek::e2e
