#include "fields/csv_export.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "fields/field_name.h"
#include "fields/value_text.h"
#include "viewer/view_state.h"

namespace recpeek {

namespace {

// Large enough that reads and writes cost little per byte, small enough
// to stay in the cache.
constexpr std::size_t BLOCK_SIZE = 1 << 20;

void append_cell(std::string& out, std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += text;
    return;
  }
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

class csv_writer {
 public:
  explicit csv_writer(std::FILE* out) : out_(out) { text_.reserve(2 * BLOCK_SIZE); }

  std::string& text() { return text_; }

  // False, with errno set, when the output fails.
  bool flush_if_full() { return text_.size() < BLOCK_SIZE || flush(); }
  bool flush() {
    if (!text_.empty() && std::fwrite(text_.data(), 1, text_.size(), out_) != text_.size())
      return false;
    text_.clear();
    return true;
  }

 private:
  std::FILE* out_;
  std::string text_;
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

void append_csv_row(std::string& out, const field_layout& layout,
                    std::span<const unsigned char> record) {
  bool first = true;
  for (const field& f : layout.fields) {
    if (!first) out += ',';
    first = false;
    field_value value = decode_field(f, record);
    if (const std::string* text = std::get_if<std::string>(&value))
      append_cell(out, *text);
    else
      append_value_text(out, f.type, value);
  }
  out += '\n';
}

csv_export_result export_csv(const field_layout& layout, std::span<const unsigned char> first,
                             std::FILE* more, std::FILE* out) {
  csv_export_result result;
  csv_writer writer(out);
  auto write_failed = [&result] {
    result.result = csv_export_result::outcome::write_failed;
    result.error = errno;
    return result;
  };
  writer.text() = csv_header(layout);
  const std::size_t length = layout.length;

  // Records of the first block are read where they lie; after it, each
  // block is read behind the part of a record the previous one left.
  std::size_t at = std::min(layout.offset, first.size());
  for (; at + length <= first.size(); at += length, ++result.records) {
    append_csv_row(writer.text(), layout, first.subspan(at, length));
    if (!writer.flush_if_full()) return write_failed();
  }
  std::vector<unsigned char> block(first.begin() + static_cast<std::ptrdiff_t>(at), first.end());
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
    std::size_t from = std::min(skip, block.size());
    skip -= from;
    for (; from + length <= block.size(); from += length, ++result.records) {
      append_csv_row(writer.text(), layout, std::span(block).subspan(from, length));
      if (!writer.flush_if_full()) return write_failed();
    }
    block.erase(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(from));
  }
  result.short_record = block.size();
  if (!writer.flush() || std::fflush(out) != 0 || std::ferror(out)) return write_failed();
  return result;
}

}  // namespace recpeek
