// The fields of a fixed-length record: where each starts, how wide it is,
// what it holds and what its values do from record to record. The types
// and their names are shared by the inference, the reports and the
// exports; decoding one field of one record is a pure function here too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace recpeek {

enum class field_type {
  constant,  // the same bytes in every record: padding, reserved, a magic
  text,      // characters, possibly NUL- or space-padded
  u8,
  i8,
  u16le,
  u16be,
  i16le,
  i16be,
  u32le,
  u32be,
  i32le,
  i32be,
  u64le,
  u64be,
  i64le,
  i64be,
  f32le,
  f32be,
  f64le,
  f64be,
  bytes,  // anything else: hashes, packed bits, opaque
};

enum class field_role {
  none,
  counter,      // changes by a constant step from record to record
  time,         // Unix time: seconds, or ms, µs or ns in 64 bits
  enumeration,  // few distinct values
  flags,        // bits set and cleared independently
};

enum class time_unit { seconds, milliseconds, microseconds, nanoseconds };

struct field {
  std::size_t start = 0;  // within the record
  std::size_t size = 1;
  field_type type = field_type::bytes;
  field_role role = field_role::none;
  time_unit unit = time_unit::seconds;  // for role time only
};

// The fields tile the record exactly: the first starts at 0, each starts
// where the one before ends, the last ends at the record length.
struct field_layout {
  std::size_t length = 0;  // record length
  std::size_t offset = 0;  // start of the first record in the data
  std::vector<field> fields;
  // Where the records stop in the data inferred from: the end of its last
  // whole record, or earlier where other bytes follow a table; 0: unknown,
  // all of the data.
  std::size_t end = 0;
};

// The part of `data` that holds the layout's records: up to its end where
// that is known, else all of it.
std::span<const unsigned char> record_part(const field_layout& layout,
                                           std::span<const unsigned char> data);
// Whether other bytes, a record or more of them, follow the records.
bool records_end_early(const field_layout& layout, std::span<const unsigned char> data);

// "const", "text", "u8", ..., "f64be", "bytes"; and back (nullopt for an
// unknown name).
std::string_view field_type_name(field_type type);
std::optional<field_type> field_type_from_name(std::string_view name);
// "-", "counter", "time", "enum", "flags"; and back.
std::string_view field_role_name(field_role role);
std::optional<field_role> field_role_from_name(std::string_view name);

// The size a numeric type has (1, 2, 4 or 8); 0 for const, text and bytes.
std::size_t numeric_size(field_type type);
bool is_signed_integer(field_type type);
bool is_unsigned_integer(field_type type);
bool is_float(field_type type);
bool is_big_endian(field_type type);

// One field of one record, decoded: integers as themselves, floats as
// double, text without its NUL or space padding, const and bytes as the
// raw bytes.
using field_value =
    std::variant<std::uint64_t, std::int64_t, double, std::string, std::vector<unsigned char>>;
// `record` holds the whole record; the field must lie within it.
field_value decode_field(const field& f, std::span<const unsigned char> record);

}  // namespace recpeek
