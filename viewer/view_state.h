// The viewer's state: the loaded data, the record grid laid over it and the
// panes that show it, with the layout rules that keep them consistent.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "console/console.h"

namespace recpeek {

inline constexpr int LOAD_LIMIT = 64000;
inline constexpr int DATA_LINES = 24;
inline constexpr int STATUS_ROW = 24;
inline constexpr int CELL_SPACE = 74;
inline constexpr const char* BLANK_LABEL = "      ";
inline constexpr int DEFAULT_RECORD_LENGTH = 16;
// A longer record length on the command line is cut down to this; L can
// still grow the length up to the size of the data.
inline constexpr int MAX_RECORD_LENGTH = 32767;

struct view_state {
  std::unique_ptr<unsigned char[]> data;  // LOAD_LIMIT bytes once loaded
  std::uint16_t bytes_loaded = 0;
  std::uint16_t record_length = DEFAULT_RECORD_LENGTH;
  std::uint16_t start_offset = 0;
  std::uint16_t shift = 0;
  std::uint16_t max_shift = 0;
  std::uint16_t top_record = 0;
  std::uint16_t last_top = 0;
  std::uint16_t last_record = 0;
  bool show_chars = false;
  bool show_hex = true;
  bool show_decimal = false;
  bool number_labels = false;
  std::string input_name;
  // Set by the quit keys and by space or Enter past the last page; the
  // command loop ends once a key has been handled with it on.
  bool quit_requested = false;
};

inline int pane_count(const view_state& vs) {
  return int{vs.show_chars} + int{vs.show_hex} + int{vs.show_decimal};
}

// All panes give a byte the width the widest pane on needs, so that a
// byte's renderings stand one above the other.
inline int cell_width(const view_state& vs) {
  if (vs.show_decimal) return 4;
  if (vs.show_hex) return 3;
  return 1;
}

inline int records_per_page(const view_state& vs) {
  return DATA_LINES / pane_count(vs);
}

inline int cells_per_line(const view_state& vs) {
  int fit = CELL_SPACE / cell_width(vs);
  return vs.record_length < fit ? vs.record_length : fit;
}

// Recomputes the limits after a change of the data, the record grid or the
// panes, pulls the shift and the top record back into range and redraws the
// status line.
void relayout(view_state& vs, console& con);

// Whether the state keeps the layout's rules, as it does after relayout and
// after every command: the limits are the ones relayout works out, the
// shift and the top record are within them (a quit by space past the last
// page leaves the top one record beyond), at least one pane is on, the
// record length is at least 1 and above MAX_RECORD_LENGTH only while
// shorter than the data, and the start offset lies inside the data.
bool consistent(const view_state& vs);

void draw_status(const view_state& vs, console& con);
void draw_page(const view_state& vs, console& con);
void draw_record(const view_state& vs, console& con, int line, int record);
void draw_char_line(const view_state& vs, console& con, int line, int record, const char* label,
                    int width);
void draw_hex_line(const view_state& vs, console& con, int line, int record, const char* label,
                   int width);
void draw_decimal_line(const view_state& vs, console& con, int line, int record, const char* label,
                       int width);

}  // namespace recpeek
