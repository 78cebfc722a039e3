#include "fields/csv_export.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "fields/field_name.h"
#include "fields/value_text.h"
#include "viewer/view_state.h"

namespace recpeek {

namespace {

// Large enough that reads and writes cost little per byte, small enough
// to stay in the cache.
constexpr std::size_t BLOCK_SIZE = 1 << 20;

char* write_cell(char* out, std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
  }
  *out++ = '"';
  for (char c : text) {
    if (c == '"') *out++ = '"';
    *out++ = c;
  }
  *out++ = '"';
  return out;
}

// Whether decode_field gives the number itself, not the raw bytes.
bool decodes_as_number(const field& f) {
  return f.size > 0 && numeric_size(f.type) == f.size;
}

// The decimal digits of every byte value.
struct byte_digits {
  std::array<std::array<char, 4>, 256> digits{};
  std::array<unsigned char, 256> sizes{};
  constexpr byte_digits() {
    for (unsigned value = 0; value < 256; ++value) {
      unsigned char size = value >= 100 ? 3 : value >= 10 ? 2 : 1;
      for (unsigned rest = value, at = size; at > 0; rest /= 10)
        digits[value][--at] = static_cast<char>('0' + rest % 10);
      sizes[value] = size;
    }
  }
};
constexpr byte_digits BYTE_DIGITS;

char* write_byte(char* out, unsigned char value) {
  std::memcpy(out, BYTE_DIGITS.digits[value].data(), 4);
  return out + BYTE_DIGITS.sizes[value];
}

char* write_signed_byte(char* out, unsigned char value) {
  if (value < 128) return write_byte(out, value);
  *out++ = '-';
  return write_byte(out, static_cast<unsigned char>(256 - value));
}

// Rows are written straight into one buffer, which goes out when full.
class csv_writer {
 public:
  csv_writer(std::FILE* out, std::size_t row_room)
      : out_(out), buffer_(BLOCK_SIZE + row_room), row_room_(row_room) {}

  // Where the next row goes: room for one row, at least.
  char* end() { return buffer_.data() + used_; }
  void wrote(char* end) { used_ = static_cast<std::size_t>(end - buffer_.data()); }
  // False, with errno set, when the output fails.
  bool add(std::string_view text) {
    for (std::size_t done = 0; done < text.size();) {
      const std::size_t part = std::min(text.size() - done, buffer_.size() - used_);
      std::memcpy(end(), text.data() + done, part);
      used_ += part;
      done += part;
      if (used_ == buffer_.size() && !flush()) return false;
    }
    return true;
  }

  // Makes room for a row. False, with errno set, when the output fails.
  bool make_room() { return used_ + row_room_ <= buffer_.size() || flush(); }
  bool flush() {
    if (used_ > 0 && std::fwrite(buffer_.data(), 1, used_, out_) != used_) return false;
    used_ = 0;
    return true;
  }

 private:
  std::FILE* out_;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
  std::size_t row_room_;
};

}  // namespace

std::string csv_header(const field_layout& layout) {
  std::string text;
  for (const field& f : layout.fields) {
    if (!text.empty()) text += ',';
    text += field_name(f);
  }
  return text + "\n";
}

csv_rows::csv_rows(const field_layout& layout) {
  room_ = layout.fields.size() + 1;  // the commas and the line feed
  for (const field& f : layout.fields) {
    const cell_kind kind = f.type == field_type::text ? cell_kind::text
                           : !decodes_as_number(f)    ? cell_kind::hexadecimal
                           : f.type == field_type::u8 ? cell_kind::unsigned_byte
                           : f.type == field_type::i8 ? cell_kind::signed_byte
                                                      : cell_kind::number;
    cells_.push_back({f, kind});
    // Quoted text doubles its quotes; hexadecimal takes two a byte.
    room_ += kind == cell_kind::text          ? 2 * f.size + 2
             : kind == cell_kind::hexadecimal ? 2 * f.size
                                              : NUMBER_ROOM;
  }
}

char* csv_rows::write(char* out, std::span<const unsigned char> record) const {
  char* const row = out;
  bool first = true;
  for (const cell& c : cells_) {
    if (!first) *out++ = ',';
    first = false;
    switch (c.kind) {
      case cell_kind::text:
        out = write_cell(out, std::get<std::string>(decode_field(c.f, record)));
        break;
      // A byte is its own value: no decoding, and its digits come from a table.
      case cell_kind::unsigned_byte:
        out = write_byte(out, record[c.f.start]);
        break;
      case cell_kind::signed_byte:
        out = write_signed_byte(out, record[c.f.start]);
        break;
      case cell_kind::number:
        out = write_value_text(out, c.f.type, decode_field(c.f, record));
        break;
      case cell_kind::hexadecimal:
        // Const and bytes decode to the bytes as they are.
        out = write_hex(out, record.subspan(c.f.start, c.f.size));
        break;
    }
  }
  // A lone empty cell would make a blank line, which readers skip as no
  // row at all; quoted, it is one empty value.
  if (out == row) {
    *out++ = '"';
    *out++ = '"';
  }
  *out++ = '\n';
  return out;
}

void append_csv_row(std::string& out, const field_layout& layout,
                    std::span<const unsigned char> record) {
  const csv_rows rows(layout);
  const std::size_t start = out.size();
  out.resize(start + rows.room());
  char* end = rows.write(out.data() + start, record);
  out.resize(static_cast<std::size_t>(end - out.data()));
}

csv_export_result export_csv(const field_layout& layout, std::span<const unsigned char> first,
                             std::FILE* more, std::FILE* out) {
  csv_export_result result;
  const csv_rows rows(layout);
  csv_writer writer(out, rows.room());
  auto write_failed = [&result] {
    result.result = csv_export_result::outcome::write_failed;
    result.error = errno;
    return result;
  };
  if (!writer.add(csv_header(layout))) return write_failed();
  const std::size_t length = layout.length;
  // The rows of the whole records of `bytes` from `from` on; where the
  // rest begins, or nothing when the output fails.
  auto write_rows = [&](std::span<const unsigned char> bytes,
                        std::size_t from) -> std::optional<std::size_t> {
    for (; from + length <= bytes.size(); from += length, ++result.records) {
      if (!writer.make_room()) return std::nullopt;
      writer.wrote(rows.write(writer.end(), bytes.subspan(from, length)));
    }
    return from;
  };

  // Records of the first block are read where they lie; after it, each
  // block is read behind the part of a record the previous one left.
  std::optional<std::size_t> at = write_rows(first, std::min(layout.offset, first.size()));
  if (!at) return write_failed();
  std::vector<unsigned char> block(first.begin() + static_cast<std::ptrdiff_t>(*at), first.end());
  std::size_t skip = layout.offset > first.size() ? layout.offset - first.size() : 0;
  bool more_to_read = first.size() == static_cast<std::size_t>(LOAD_LIMIT);
  while (more_to_read) {
    const std::size_t kept = block.size();
    block.resize(kept + BLOCK_SIZE);
    const std::size_t read = std::fread(block.data() + kept, 1, BLOCK_SIZE, more);
    block.resize(kept + read);
    if (std::ferror(more)) {
      result.result = csv_export_result::outcome::read_failed;
      result.error = errno;
      return result;
    }
    more_to_read = read == BLOCK_SIZE;
    const std::size_t skipped = std::min(skip, block.size());
    skip -= skipped;
    std::optional<std::size_t> rest = write_rows(block, skipped);
    if (!rest) return write_failed();
    block.erase(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(*rest));
  }
  result.short_record = block.size();
  if (!writer.flush() || std::fflush(out) != 0 || std::ferror(out)) return write_failed();
  return result;
}

}  // namespace recpeek
