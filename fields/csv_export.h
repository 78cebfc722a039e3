// Every record of the input as a CSV row, read and written in blocks so
// that an input of any size takes the same memory.
#pragma once

#include <cstddef>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "analysis/field_layout.h"

namespace recpeek {

// The header row: the field names, then a line feed.
std::string csv_header(const field_layout& layout);

// Appends the row of `record` (layout.length bytes): integers in decimal,
// floats in their shortest round-trip form, text without its padding,
// const and bytes in hexadecimal; a cell holding a comma, a quote, CR or
// LF is quoted with its quotes doubled (RFC 4180). Rows end in a line feed.
void append_csv_row(std::string& out, const field_layout& layout,
                    std::span<const unsigned char> record);

// The rows of one layout, with how each cell is written worked out once.
class csv_rows {
 public:
  explicit csv_rows(const field_layout& layout);

  // The most characters a row takes, its line feed included.
  std::size_t room() const { return room_; }
  // The row of `record` at `out`, which has room(); returns its end.
  char* write(char* out, std::span<const unsigned char> record) const;

 private:
  enum class cell_kind { text, unsigned_byte, signed_byte, number, hexadecimal };
  struct cell {
    field f;
    cell_kind kind;
  };
  std::vector<cell> cells_;
  std::size_t room_ = 0;
};

struct csv_export_result {
  enum class outcome { done, read_failed, write_failed };
  outcome result = outcome::done;
  int error = 0;  // errno, for a failure
  std::size_t records = 0;
  std::size_t short_record = 0;  // bytes after the last whole record, if any
};

// Writes the header and a row for every whole record of the input to
// `out`: the input is `first` (the bytes already read from the start of
// it) and, when `first` is a full LOAD_LIMIT block, the rest of `more`.
// The bytes before layout.offset are skipped.
csv_export_result export_csv(const field_layout& layout, std::span<const unsigned char> first,
                             std::FILE* more, std::FILE* out);

}  // namespace recpeek
