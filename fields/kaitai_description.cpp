/*
 * Writes a Kaitai Struct description of the records as YAML text. The top-level sequence covers
 * any header before the first record, the records themselves and whatever bytes follow them; the
 * record type then lists the fields. Most field keys follow from the layout alone, but text
 * encodings, padding and constant contents are taken from the data, so those parts hold for the
 * records that were looked at. Indentation is part of each string literal, and the pieces have to
 * be appended in order.
 */
#include "fields/kaitai_description.h"

#include <algorithm>

#include "fields/field_name.h"
#include "fields/role_text.h"

namespace recpeek {

namespace {

// A signed little-endian number of 2 bytes gives s2le; a single byte has no order, so it is plain
// u1 or s1.
std::string number_type(field_type type) {
  const std::size_t size = numeric_size(type);
  std::string name = is_float(type) ? "f" : is_signed_integer(type) ? "s" : "u";
  name += std::to_string(size);
  if (size > 1) name += is_big_endian(type) ? "be" : "le";
  return name;
}

// The byte order all multi-byte numbers share, if they share one.
std::string common_endian(const field_layout& layout) {
  bool little = false;
  bool big = false;
  for (const field& f : layout.fields) {
    // Single bytes have no order, and fields not read as one number have no say.
    if (numeric_size(f.type) < 2 || numeric_size(f.type) != f.size) continue;
    (is_big_endian(f.type) ? big : little) = true;
  }
  // Equal flags mean either no multi-byte number or both orders, so there is no common one to
  // declare.
  if (little == big) return "";
  return little ? "le" : "be";
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool valid_utf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t extra = 0;
    // These limits suit most leads; four leads below narrow them.
    unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
    if (lead < 0x80) {
      extra = 0;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      extra = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      extra = 2;
      // After E0 a byte under A0 would be an overlong form; after ED one above 9F would be a
      // surrogate.
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      extra = 3;
      // After F0 a byte under 90 would be overlong; after F4 one above 8F would pass U+10FFFF.
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    // A character cut off by the end: E2 as the last byte leaves 1, which is not more than its
    // extra 2.
    if (text.size() - i <= extra) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      // The second byte is held to low and high, later ones only to the form 10xxxxxx. C3 A9
      // passes, as A9 lies within 80 to BF, and i moves on by 2.
      if (k == 1 ? next < low || next > high : (next & 0xC0) != 0x80) return false;
    }
    i += extra + 1;
  }
  return true;
}

// How Kaitai is to read a text field so that it gives what decode_field
// gives: the encoding its values allow, and the padding it must cut.
struct text_reading {
  // Both hold until a value breaks them, so a layout without whole records in the data reads as
  // ASCII.
  bool ascii = true;
  bool utf8 = true;
  bool nul = false;             // some value ends at a NUL
  bool trailing_space = false;  // some value is padded with spaces
};

text_reading reading_of(const field& f, const field_layout& layout,
                        std::span<const unsigned char> data) {
  text_reading reading;
  // layout.length must be above zero here, or the loop would not advance.
  for (std::size_t at = layout.offset; at + layout.length <= data.size(); at += layout.length) {
    // Padding is looked for in the raw bytes, the encoding in the decoded value.
    std::span<const unsigned char> raw = data.subspan(at + f.start, f.size);
    if (std::find(raw.begin(), raw.end(), 0) != raw.end()) reading.nul = true;
    if (!raw.empty() && raw.back() == ' ') reading.trailing_space = true;
    const field_value value = decode_field(f, data.subspan(at, layout.length));
    const auto* text = std::get_if<std::string>(&value);
    if (!text) continue;
    if (std::any_of(text->begin(), text->end(), [](char c) { return (c & 0x80) != 0; }))
      reading.ascii = false;
    if (!valid_utf8(*text)) reading.utf8 = false;
  }
  return reading;
}

std::string text_keys(const field& f, const field_layout& layout,
                      std::span<const unsigned char> data) {
  const text_reading reading = reading_of(f, layout, data);
  // ISO-8859-1 takes every byte as one character, so bytes that are not
  // UTF-8 still read back as themselves.
  std::string encoding = reading.ascii ? "ASCII" : reading.utf8 ? "UTF-8" : "ISO-8859-1";
  std::string text = "        type: str\n        size: " + std::to_string(f.size) +
                     "\n        encoding: " + encoding + "\n";
  // Kaitai cuts the spaces before it looks for the NUL.
  if (reading.trailing_space) text += "        pad-right: 0x20\n";
  if (reading.nul) text += "        terminator: 0\n";
  return text;
}

std::string hex_byte(unsigned char b) {
  static constexpr char digits[] = "0123456789abcdef";
  return std::string("0x") + digits[b >> 4] + digits[b & 0x0F];
}

// The first record speaks for all, as the field is constant. The caller has checked that data
// holds that record whole.
std::string contents_key(const field& f, const field_layout& layout,
                         std::span<const unsigned char> data) {
  std::string text = "        contents: [";
  for (std::size_t i = 0; i < f.size; ++i) {
    if (i > 0) text += ", ";
    text += hex_byte(data[layout.offset + f.start + i]);
  }
  return text + "]\n";
}

// The order of the tests matters: a constant gets its contents only when a whole record is there
// to copy them from, and otherwise goes on to the later branches, the last of which gives just a
// size.
std::string field_keys(const field& f, const field_layout& layout,
                       std::span<const unsigned char> data) {
  std::string text = "      - id: " + field_name(f) + "\n";
  if (f.type == field_type::text)
    text += text_keys(f, layout, data);
  else if (f.type == field_type::constant && layout.offset + layout.length <= data.size())
    text += contents_key(f, layout, data);
  else if (numeric_size(f.type) == f.size && f.size > 0)
    text += "        type: " + number_type(f.type) + "\n";
  else
    text += "        size: " + std::to_string(f.size) + "\n";
  const std::string role = role_text(f);
  if (!role.empty()) text += "        doc: '" + role + "'\n";
  return text;
}

}  // namespace

std::string kaitai_description(const field_layout& layout, std::span<const unsigned char> data) {
  const std::string length = std::to_string(layout.length);
  const std::string offset = std::to_string(layout.offset);
  std::string text = "# Records of " + length + " bytes, the first at offset " + offset +
                     ".\nmeta:\n  id: records\n";
  const std::string endian = common_endian(layout);
  if (!endian.empty()) text += "  endian: " + endian + "\n";
  text += "seq:\n";
  // Without this entry the records would be read from byte 0 instead of the offset.
  if (layout.offset > 0) text += "  - id: header\n    size: " + offset + "\n";
  // With offset 16, end 116 and length 20, the count written is (116 - 16) / 20 = 5.
  if (records_end_early(layout, data)) {
    // A table followed by other bytes: as many records as it holds, then
    // the rest.
    text += "  - id: records\n    type: record\n    repeat: expr\n    repeat-expr: " +
            std::to_string((layout.end - layout.offset) / layout.length) + "\n";
    text += "  - id: rest\n    size-eos: true\n    doc: 'the bytes after the records'\n";
  } else {
    // Here the count is left as an expression on the file's size, so the description also fits a
    // longer file. The parentheses make the subtraction come before the division, which rounds
    // down: 110 bytes with offset 16 and length 20 give 4 records, and short_record takes the
    // other 14.
    const std::string whole = layout.offset > 0 ? "(_io.size - " + offset + ")" : "_io.size";
    text += "  - id: records\n    type: record\n    repeat: expr\n    repeat-expr: " + whole +
            " / " + length + "\n";
    text +=
        "  - id: short_record\n    size-eos: true\n    doc: 'the bytes after the last whole "
        "record'\n";
  }
  text += "types:\n  record:\n    seq:\n";
  // The field helpers add layout.offset themselves, so this span has to be indexed from the same
  // start as data.
  const std::span<const unsigned char> records = record_part(layout, data);
  for (const field& f : layout.fields) text += field_keys(f, layout, records);
  return text;
}

}  // namespace recpeek
