/*
 * Reads a tab-separated list of data files with the layout stated for each, and turns field lists
 * into text and back. read_fields_manifest splits a line into columns and passes them to number
 * and parse_field_list, which throw std::invalid_argument on bad text; it rethrows that with the
 * manifest's path and line number in front. One bad line therefore ends the whole read. The
 * remaining functions find an entry's data file and load the start of a file.
 */
#include "tests/fields_corpus/fields_manifest.h"

#include <charconv>
#include <fstream>
#include <stdexcept>

#include "tests/corpus/corpus_manifest.h"
#include "viewer/view_state.h"

namespace recpeek {
namespace {

// The pieces of `text` between `separator`s, empty ones included.
std::vector<std::string_view> pieces(std::string_view text, char separator) {
  std::vector<std::string_view> out;
  for (std::size_t from = 0;;) {
    const std::size_t to = text.find(separator, from);
    // The last piece runs to the end of the text. "a,,b" gives three pieces, the middle one empty,
    // and an empty text gives one empty piece.
    out.push_back(text.substr(from, to == std::string_view::npos ? to : to - from));
    if (to == std::string_view::npos) return out;
    from = to + 1;
  }
}

std::size_t number(std::string_view text, const std::string& what) {
  std::size_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so the comparison with the end refuses
  // "12x". A minus sign, a leading space or a value too large for size_t is an error as well.
  if (error != std::errc{} || end != text.data() + text.size() || text.empty())
    throw std::invalid_argument(what + " is not a number: '" + std::string(text) + "'");
  return value;
}

field parse_field(std::string_view item) {
  const auto parts = pieces(item, ':');
  const std::string where = "field '" + std::string(item) + "'";
  if (parts.size() != 4) throw std::invalid_argument(where + ": expected START:SIZE:TYPE:ROLE");
  field f;
  f.start = number(parts[0], where + ": start");
  f.size = number(parts[1], where + ": size");
  const auto type = field_type_from_name(parts[2]);
  const auto role = field_role_from_name(parts[3]);
  if (!type) throw std::invalid_argument(where + ": unknown type");
  if (!role) throw std::invalid_argument(where + ": unknown role");
  f.type = *type;
  f.role = *role;
  const std::size_t width = numeric_size(f.type);
  // A width of 0 marks a type without a fixed size, which may take any size but 0; a four-byte
  // number in a field of two bytes is refused.
  if (f.size == 0 || (width != 0 && width != f.size))
    throw std::invalid_argument(where + ": size does not fit the type");
  return f;
}

}  // namespace

std::vector<field> parse_field_list(std::string_view text, std::size_t length) {
  std::vector<field> fields;
  std::size_t next = 0;
  for (const auto item : pieces(text, ',')) {
    const field f = parse_field(item);
    // Each field must begin where the one before it ended. After 0:4 and 4:2 the next start is 6;
    // 5 would overlap and 7 would leave a gap. With the length check after the loop, the fields
    // cover the record exactly.
    if (f.start != next)
      throw std::invalid_argument("field '" + std::string(item) + "' does not start at " +
                                  std::to_string(next));
    next = f.start + f.size;
    fields.push_back(f);
  }
  if (next != length)
    throw std::invalid_argument("the fields end at " + std::to_string(next) +
                                ", not at the record length " + std::to_string(length));
  return fields;
}

std::string format_field_list(const std::vector<field>& fields) {
  std::string out;
  for (const field& f : fields) {
    if (!out.empty()) out += ',';
    out += std::to_string(f.start) + ':' + std::to_string(f.size) + ':' +
           std::string(field_type_name(f.type)) + ':' + std::string(field_role_name(f.role));
  }
  return out;
}

std::vector<fields_corpus_entry> read_fields_manifest(const std::filesystem::path& manifest) {
  std::ifstream in(manifest);
  if (!in) throw std::runtime_error("cannot read " + manifest.string());
  std::vector<fields_corpus_entry> entries;
  std::string line;
  for (int line_number = 1; std::getline(in, line); ++line_number) {
    if (line.empty() || line[0] == '#') continue;
    const std::string where = manifest.string() + ":" + std::to_string(line_number) + ": ";
    // The columns are views into `line`, valid until the next getline.
    const auto columns = pieces(line, '\t');
    if (columns.size() != 6)
      throw std::runtime_error(where + "expected file, length, offset, kind, made_by, fields");
    try {
      fields_corpus_entry entry;
      entry.file = columns[0];
      entry.truth.length = number(columns[1], "length");
      entry.truth.offset = number(columns[2], "offset");
      entry.kind = columns[3];
      entry.made_by = columns[4];
      // The length has to be read before this, since the field list is checked against it.
      entry.truth.fields = parse_field_list(columns[5], entry.truth.length);
      entries.push_back(std::move(entry));
    } catch (const std::invalid_argument& error) {
      throw std::runtime_error(where + error.what());
    }
  }
  return entries;
}

std::filesystem::path fields_corpus_file(const std::filesystem::path& manifest,
                                         const fields_corpus_entry& entry) {
  // Only the file name is filled in, as corpus_file gets the directory from the manifest's own
  // path.
  corpus_entry located;
  located.file = entry.file;
  return corpus_file(manifest.parent_path(), located);
}

std::vector<unsigned char> read_inference_input(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<unsigned char> head(LOAD_LIMIT);
  // A file shorter than LOAD_LIMIT makes read() fail with the end-of-file flag set, which is
  // accepted. A file that could not be opened fails without that flag and throws.
  if (!in.read(reinterpret_cast<char*>(head.data()), LOAD_LIMIT) && !in.eof())
    throw std::runtime_error("cannot read " + file.string());
  // Cuts the buffer to the bytes read, so an empty file gives an empty vector.
  head.resize(static_cast<std::size_t>(in.gcount()));
  return head;
}

}  // namespace recpeek
