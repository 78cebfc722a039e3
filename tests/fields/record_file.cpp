/*
 * Makes the same file again for the same layout and shape. Numbers and text are worked out from
 * the record number, while the header, the fields without a numeric form and the tail draw on one
 * noise stream, so the order of writing decides their bytes. Fields are written one after another
 * without looking at gaps, so a layout must list them in order and cover the whole record.
 */
#include "tests/fields/record_file.h"

#include <array>
#include <bit>
#include <cstdint>
#include <limits>

namespace recpeek::check {

namespace {

constexpr std::array<std::string_view, 10> WORDS{"alpha",  "bolt, M4", "say \"hi\"", "caf\xC3\xA9",
                                                 "washer", "New York", "x",          "gear-004",
                                                 "",       "zeta"};

constexpr std::array<double, 8> PRICES{0.1, 12.5, -3.25e-7, 123456.789, 1e30, -0.0, 2.5e-3, 99.99};

void put_number(std::string& out, std::uint64_t value, std::size_t size, bool big_endian) {
  for (std::size_t i = 0; i < size; ++i) {
    // For four bytes the shifts run 24, 16, 8, 0 in big-endian order and 0, 8, 16, 24 in
    // little-endian order.
    const std::size_t shift = 8 * (big_endian ? size - 1 - i : i);
    out += static_cast<char>((value >> shift) & 0xFF);
  }
}

std::uint64_t integer_value(const field& f, std::size_t record) {
  const std::size_t bits = numeric_size(f.type) * 8;
  // Shifting a 64-bit value by 64 is undefined, so the full mask is a case of its own.
  const std::uint64_t mask = bits == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bits) - 1;
  std::uint64_t value = 1000 + 7 * record;
  if (record % 5 == 3) value = mask;  // the largest unsigned, or -1
  // In an i16 field record 1 holds 1007, which becomes 0xFC11, or -1007. Record 3 is odd too, so
  // its all-ones value turns into 1, while record 8 keeps -1.
  if (is_signed_integer(f.type) && record % 2 == 1) value = 0 - value;  // negatives
  return value & mask;
}

std::uint64_t float_bits(const field& f, std::size_t record) {
  double value = PRICES[record % PRICES.size()] + static_cast<double>(record) * 0.37;
  if (record % 11 == 10) value = std::numeric_limits<double>::infinity();
  // The value is rounded to float first, so that the four bytes written are a whole float and not
  // half of a double.
  if (numeric_size(f.type) == 4) return std::bit_cast<std::uint32_t>(static_cast<float>(value));
  return std::bit_cast<std::uint64_t>(value);
}

void put_text(std::string& out, const field& f, std::size_t record) {
  // Adding the start gives text fields of one record different words in most cases: at start 24,
  // record 0 takes WORDS[4], "washer".
  std::string_view word = WORDS[(record + f.start) % WORDS.size()];
  word = word.substr(0, f.size);
  out += word;
  const char pad = f.start % 2 == 0 ? '\0' : ' ';
  out.append(f.size - word.size(), pad);
}

// Deterministic bytes that look random.
struct noise {
  std::uint64_t state;
  unsigned char next() {
    // The product is meant to wrap at 64 bits. The top byte is returned because the low bits of
    // such a generator repeat after short periods.
    state = state * 6364136223846793005u + 1442695040888963407u;
    return static_cast<unsigned char>(state >> 56);
  }
};

void put_field(std::string& out, const field& f, std::size_t record, noise& bytes) {
  if (f.type == field_type::text) return put_text(out, f, record);
  if (f.type == field_type::constant) {
    // The bytes depend on the position only, so they are equal in every record: a size of 3 gives
    // A0 A1 A2.
    for (std::size_t i = 0; i < f.size; ++i) out += static_cast<char>(0xA0 + i);
    return;
  }
  const std::size_t size = numeric_size(f.type);
  if (size == 0 || size != f.size) {
    for (std::size_t i = 0; i < f.size; ++i) out += static_cast<char>(bytes.next());
    return;
  }
  put_number(out, is_float(f.type) ? float_bits(f, record) : integer_value(f, record), size,
             is_big_endian(f.type));
}

}  // namespace

std::string record_file(const field_layout& layout, const record_file_shape& shape) {
  noise bytes{layout.length * 131 + layout.offset};
  std::string out;
  for (std::size_t i = 0; i < layout.offset; ++i) out += static_cast<char>(bytes.next());
  for (std::size_t record = 0; record < shape.records; ++record)
    for (const field& f : layout.fields) put_field(out, f, record, bytes);
  for (std::size_t i = 0; i < shape.short_tail; ++i) out += static_cast<char>(bytes.next());
  return out;
}

}  // namespace recpeek::check
