#include <cstdio>
#include <string>

#include "viewer/view_state.h"

namespace recpeek {

namespace {

enum class pane { chars, hex, decimal };

constexpr char HEX_DIGITS[] = "0123456789ABCDEF";

// Appends one cell of exactly `width` columns; the value's last character
// falls in the same column of the cell in every pane.
char* format_cell(char* out, pane kind, unsigned value, int width) {
  if (kind == pane::chars) {
    for (int i = 0; i < width - 2; ++i) *out++ = ' ';
    *out++ = value == 0 ? '@' : static_cast<char>(value);  // a zero would end the row
    if (width > 1) *out++ = ' ';
    return out;
  }
  if (kind == pane::hex) {
    if (width == 4) *out++ = ' ';
    *out++ = value < 16 ? ' ' : HEX_DIGITS[value >> 4];
    *out++ = HEX_DIGITS[value & 15];
    *out++ = ' ';
    return out;
  }
  *out++ = value < 100 ? ' ' : static_cast<char>('0' + value / 100);
  *out++ = value < 10 ? ' ' : static_cast<char>('0' + value / 10 % 10);
  *out++ = static_cast<char>('0' + value % 10);
  *out++ = ' ';
  return out;
}

void draw_pane_line(const view_state& vs, console& con, int line, int record, const char* label,
                    int width, pane kind) {
  if (record > vs.last_record) {
    con.put_line(line, " ");
    return;
  }
  // Label (at most 7 columns), then at most CELL_SPACE columns of cells.
  char text[8 + CELL_SPACE + 1];
  char* out = text;
  for (const char* p = label; *p != '\0'; ++p) *out++ = *p;
  long first = long{vs.start_offset} + long{record} * vs.record_length + vs.shift;
  int cells = cells_per_line(vs);
  for (int i = 0; i < cells; ++i) {
    long position = first + i;
    if (position < vs.bytes_loaded) {
      out = format_cell(out, kind, vs.data[static_cast<std::size_t>(position)], width);
    } else {
      // Past the loaded bytes (only in a record that is not whole): blank.
      for (int c = 0; c < width; ++c) *out++ = ' ';
    }
  }
  *out = '\0';
  con.put_line(line, text);
}

}  // namespace

void draw_status(const view_state& vs, console& con) {
  char numbers[64];
  std::snprintf(numbers, sizeof numbers, " length: %u, offset: %u ", unsigned{vs.record_length},
                unsigned{vs.start_offset});
  std::string line = vs.input_name;
  line += numbers;
  line += "\x1b \x18 \x19 \x1a ";  // the arrow glyphs of code page 437
  line += " pgup pgdn home end enter space esc";
  con.put_line(STATUS_ROW, line.c_str());
}

void draw_page(const view_state& vs, console& con) {
  // The records' rows move together as the page moves by whole records; the
  // status row below them stays.
  con.set_scrolling_rows({0, DATA_LINES - 1});
  int record = vs.top_record;
  for (int line = 0; line < DATA_LINES; line += pane_count(vs), ++record)
    draw_record(vs, con, line, record);
}

void draw_record(const view_state& vs, console& con, int line, int record) {
  char label[16];
  if (vs.number_labels)
    std::snprintf(label, sizeof label, "%4u: ", static_cast<unsigned>(record));
  else
    std::snprintf(label, sizeof label,
                  "%4lX: ", static_cast<unsigned long>(record) * vs.record_length);
  const char* row_label = label;
  int width = cell_width(vs);
  if (vs.show_chars) {
    draw_char_line(vs, con, line++, record, row_label, width);
    row_label = BLANK_LABEL;
  }
  if (vs.show_hex) {
    draw_hex_line(vs, con, line++, record, row_label, width);
    row_label = BLANK_LABEL;
  }
  if (vs.show_decimal) draw_decimal_line(vs, con, line, record, row_label, width);
}

void draw_char_line(const view_state& vs, console& con, int line, int record, const char* label,
                    int width) {
  draw_pane_line(vs, con, line, record, label, width, pane::chars);
}

void draw_hex_line(const view_state& vs, console& con, int line, int record, const char* label,
                   int width) {
  draw_pane_line(vs, con, line, record, label, width, pane::hex);
}

void draw_decimal_line(const view_state& vs, console& con, int line, int record, const char* label,
                       int width) {
  draw_pane_line(vs, con, line, record, label, width, pane::decimal);
}

}  // namespace recpeek
