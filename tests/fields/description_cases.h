// The layouts on which the descriptions are checked against the CSV: every
// numeric type in both byte orders, text padded both ways, const and
// bytes, a header, members that natural alignment would move, a record
// that alignment would pad, one-byte records and a last record cut short.
#pragma once

#include <ostream>

#include "tests/fields/record_file.h"

namespace recpeek::check {

struct description_case {
  const char* name;
  const char* layout;  // as layout_from_text reads it
  record_file_shape shape;
};

inline void PrintTo(const description_case& c, std::ostream* out) {
  *out << c.name;
}

inline const description_case DESCRIPTION_CASES[] = {
    {"little_endian",
     "40 0;0 4 u32le counter;4 4 i32le -;8 8 f64le -;16 4 f32le -;20 2 u16le enum;"
     "22 2 i16le -;24 16 text -",
     {}},
    {"big_endian_after_a_header",
     "23 10;0 2 u16be -;2 4 i32be -;6 8 f64be -;14 4 f32be -;18 1 i8 -;19 3 text -;"
     "22 1 u8 flags",
     {}},
    {"wide_integers_const_and_bytes",
     "48 0;0 8 u64le time;8 8 i64be -;16 8 u64be -;24 8 i64le -;32 5 text -;37 3 const -;"
     "40 8 bytes -",
     {}},
    {"padded_by_alignment", "12 0;0 8 f64le -;8 4 u32le -", {}},
    {"one_byte_records", "1 0;0 1 u8 -", {}},
    {"last_record_short", "16 4;0 4 u32be -;4 2 i16le -;6 10 text -", {40, 5}},
};

}  // namespace recpeek::check
