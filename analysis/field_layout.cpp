/*
 * Turns field types and roles into their short names and back, and decodes one field of a record
 * into a value. Decoding picks its path by type: text loses its padding, numbers are gathered into
 * 64 bits and then reinterpreted as unsigned, signed or floating, and whatever has no number width
 * stays raw bytes. The type predicates steer that choice, so a new field type has to be added to
 * the name table and to each predicate it belongs to. Nothing here keeps state between calls.
 */
#include "analysis/field_layout.h"

#include <array>
#include <bit>
#include <cstring>
#include <utility>

namespace recpeek {
namespace {

// The array length must match the entries: spare elements would be value-initialised with an empty
// name, which a lookup of an empty string would then find.
constexpr std::array<std::pair<field_type, std::string_view>, 21> type_names{{
    {field_type::constant, "const"}, {field_type::text, "text"},   {field_type::u8, "u8"},
    {field_type::i8, "i8"},          {field_type::u16le, "u16le"}, {field_type::u16be, "u16be"},
    {field_type::i16le, "i16le"},    {field_type::i16be, "i16be"}, {field_type::u32le, "u32le"},
    {field_type::u32be, "u32be"},    {field_type::i32le, "i32le"}, {field_type::i32be, "i32be"},
    {field_type::u64le, "u64le"},    {field_type::u64be, "u64be"}, {field_type::i64le, "i64le"},
    {field_type::i64be, "i64be"},    {field_type::f32le, "f32le"}, {field_type::f32be, "f32be"},
    {field_type::f64le, "f64le"},    {field_type::f64be, "f64be"}, {field_type::bytes, "bytes"},
}};

constexpr std::array<std::pair<field_role, std::string_view>, 5> role_names{{
    {field_role::none, "-"},
    {field_role::counter, "counter"},
    {field_role::time, "time"},
    {field_role::enumeration, "enum"},
    {field_role::flags, "flags"},
}};

template <typename Table, typename Key>
auto name_of(const Table& table, Key key) {
  for (const auto& [k, name] : table)
    if (k == key) return name;
  // A key missing from the table gives an empty name rather than an error.
  return std::string_view{};
}

// Key comes first so that callers can name it while Table is deduced; it appears only in the
// return type.
template <typename Key, typename Table>
std::optional<Key> key_of(const Table& table, std::string_view name) {
  for (const auto& [k, n] : table)
    if (n == name) return k;
  return std::nullopt;
}

std::uint64_t read_unsigned(std::span<const unsigned char> bytes, bool big_endian) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // The most significant byte is taken first in either order, so bytes 34 12 read little-endian
    // give 0x12, then 0x1234.
    const unsigned char b = big_endian ? bytes[i] : bytes[bytes.size() - 1 - i];
    value = (value << 8) | b;
  }
  return value;
}

// Expects the bits above `size` bytes to be zero, as read_unsigned leaves them, and `size` to be
// at least 1.
std::int64_t sign_extend(std::uint64_t value, std::size_t size) {
  if (size >= 8) return static_cast<std::int64_t>(value);
  const std::uint64_t sign = std::uint64_t{1} << (size * 8 - 1);
  // Flipping the sign bit and subtracting it again carries it through the upper bits: for two
  // bytes, 0xFFFE becomes 0x7FFE, less 0x8000 is -2, while 5 becomes 0x8005 and returns to 5.
  return static_cast<std::int64_t>((value ^ sign) - sign);
}

std::string unpadded_text(std::span<const unsigned char> bytes) {
  std::size_t end = bytes.size();
  // A C string ends at its first NUL; what follows is left-over buffer.
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (bytes[i] == 0) {
      end = i;
      break;
    }
  while (end > 0 && bytes[end - 1] == ' ') --end;
  // Spaces are trimmed after the cut at the NUL, so "AB", a space, a NUL and leftovers give "AB";
  // all spaces give an empty string.
  return std::string(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(end));
}

}  // namespace

std::string_view field_type_name(field_type type) {
  return name_of(type_names, type);
}

std::optional<field_type> field_type_from_name(std::string_view name) {
  return key_of<field_type>(type_names, name);
}

std::string_view field_role_name(field_role role) {
  return name_of(role_names, role);
}

std::optional<field_role> field_role_from_name(std::string_view name) {
  return key_of<field_role>(role_names, name);
}

std::size_t numeric_size(field_type type) {
  switch (type) {
    case field_type::u8:
    case field_type::i8:
      return 1;
    case field_type::u16le:
    case field_type::u16be:
    case field_type::i16le:
    case field_type::i16be:
      return 2;
    case field_type::u32le:
    case field_type::u32be:
    case field_type::i32le:
    case field_type::i32be:
    case field_type::f32le:
    case field_type::f32be:
      return 4;
    case field_type::u64le:
    case field_type::u64be:
    case field_type::i64le:
    case field_type::i64be:
    case field_type::f64le:
    case field_type::f64be:
      return 8;
    case field_type::constant:
    case field_type::text:
    case field_type::bytes:
      // Zero marks a type without a width of its own, which decode_field takes as a sign to return
      // the raw bytes.
      return 0;
  }
  return 0;
}

bool is_signed_integer(field_type type) {
  switch (type) {
    case field_type::i8:
    case field_type::i16le:
    case field_type::i16be:
    case field_type::i32le:
    case field_type::i32be:
    case field_type::i64le:
    case field_type::i64be:
      return true;
    default:
      return false;
  }
}

bool is_unsigned_integer(field_type type) {
  switch (type) {
    case field_type::u8:
    case field_type::u16le:
    case field_type::u16be:
    case field_type::u32le:
    case field_type::u32be:
    case field_type::u64le:
    case field_type::u64be:
      return true;
    default:
      return false;
  }
}

bool is_float(field_type type) {
  switch (type) {
    case field_type::f32le:
    case field_type::f32be:
    case field_type::f64le:
    case field_type::f64be:
      return true;
    default:
      return false;
  }
}

// Single-byte integers answer false, though for them both orders read the same.
bool is_big_endian(field_type type) {
  switch (type) {
    case field_type::u16be:
    case field_type::i16be:
    case field_type::u32be:
    case field_type::i32be:
    case field_type::u64be:
    case field_type::i64be:
    case field_type::f32be:
    case field_type::f64be:
      return true;
    default:
      return false;
  }
}

// The field must lie within `record`, since subspan does not check its bounds.
field_value decode_field(const field& f, std::span<const unsigned char> record) {
  const auto bytes = record.subspan(f.start, f.size);
  if (f.type == field_type::text) return unpadded_text(bytes);
  const std::size_t size = numeric_size(f.type);
  // A numeric type whose width disagrees with the field's size is also given as bytes, so
  // read_unsigned never meets more than eight.
  if (size == 0 || size != f.size) return std::vector<unsigned char>(bytes.begin(), bytes.end());
  const std::uint64_t raw = read_unsigned(bytes, is_big_endian(f.type));
  if (is_unsigned_integer(f.type)) return raw;
  if (is_signed_integer(f.type)) return sign_extend(raw, size);
  // Only floats are left by now; four bytes must be narrowed to 32 bits for the cast, and widening
  // to double is exact.
  if (size == 4) return static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(raw)));
  return std::bit_cast<double>(raw);
}

std::span<const unsigned char> record_part(const field_layout& layout,
                                           std::span<const unsigned char> data) {
  // An end of 0 means that none is set, so all the data counts; the minimum keeps first() in range
  // when the data is shorter than the layout's end.
  return layout.end == 0 ? data : data.first(std::min(layout.end, data.size()));
}

bool records_end_early(const field_layout& layout, std::span<const unsigned char> data) {
  // Leftovers shorter than a record do not count: with an end of 100 and a length of 20, 119 bytes
  // give false and 120 give true.
  return layout.end != 0 && layout.end + layout.length <= data.size();
}

}  // namespace recpeek
