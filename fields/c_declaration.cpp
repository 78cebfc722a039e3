#include "fields/c_declaration.h"

#include <algorithm>
#include <vector>

#include "fields/field_name.h"
#include "fields/role_text.h"

namespace recpeek {

namespace {

// The width comes from the size in bytes: an unsigned type of 2 bytes gives uint16_t.
std::string integer_type(field_type type) {
  const std::string bits = std::to_string(numeric_size(type) * 8);
  return (is_signed_integer(type) ? "int" : "uint") + bits + "_t";
}

std::string member(const field& f) {
  const std::string name = field_name(f);
  if (f.type == field_type::text) return "char " + name + "[" + std::to_string(f.size) + "];";
  // A type whose numeric size is not the field's own size cannot be declared as one number, so its
  // bytes are kept as an array.
  if (numeric_size(f.type) != f.size || f.size == 0)
    return "uint8_t " + name + "[" + std::to_string(f.size) + "];";
  if (is_float(f.type) && !is_big_endian(f.type))
    return std::string(f.size == 4 ? "float " : "double ") + name + ";";
  // A big-endian float cannot be read in place: it is held as the unsigned
  // integer of its size until its bytes are swapped.
  if (is_float(f.type)) return "uint" + std::to_string(f.size * 8) + "_t " + name + ";";
  return integer_type(f.type) + " " + name + ";";
}

std::string comment(const field& f) {
  std::string text =
      "offset " + std::to_string(f.start) + ", " + std::string(field_type_name(f.type));
  if (f.role != field_role::none) text += ", " + role_text(f);
  if (is_big_endian(f.type))
    text += is_float(f.type) ? ", big-endian: swap the bytes, then read them as a float"
                             : ", big-endian: swap the bytes";
  return "/* " + text + " */";
}

// Natural alignment taken as the size of each number, the strictest any
// usual ABI asks, so that an unpacked declaration is right everywhere.
bool needs_packing(const field_layout& layout) {
  // 1 divides every length, so a record of nothing but arrays and single bytes is never packed.
  std::size_t strictest = 1;
  for (const field& f : layout.fields) {
    const std::size_t size = numeric_size(f.type);
    if (size != f.size || size <= 1 || f.type == field_type::text) continue;
    // A 4-byte number at offset 6 leaves 6 % 4 = 2: unpacked, the compiler would move it to 8.
    if (f.start % size != 0) return true;
    strictest = std::max(strictest, size);
  }
  // With a strictest size of 4, a length of 10 would be padded to 12 and fail the _Static_assert.
  return layout.length % strictest != 0;
}

}  // namespace

std::string c_declaration(const field_layout& layout) {
  std::vector<std::string> members;
  std::size_t width = 0;
  for (const field& f : layout.fields) {
    members.push_back(member(f));
    // The longest member sets the column: its comment follows after two spaces, those of shorter
    // ones after more.
    width = std::max(width, members.back().size());
  }
  const bool packed = needs_packing(layout);
  std::string text = "/* Records of " + std::to_string(layout.length) +
                     " bytes, the first at offset " + std::to_string(layout.offset) +
                     " of the file. */\n#include <stdint.h>\n\n";
  if (packed) text += "#pragma pack(push, 1)\n";
  text += "struct record {\n";
  for (std::size_t i = 0; i < members.size(); ++i)
    text += "  " + members[i] + std::string(width - members[i].size() + 2, ' ') +
            comment(layout.fields[i]) + "\n";
  text += "};\n";
  if (packed) text += "#pragma pack(pop)\n";
  return text + "\n_Static_assert(sizeof(struct record) == " + std::to_string(layout.length) +
         ", \"a record is " + std::to_string(layout.length) + " bytes\");\n";
}

}  // namespace recpeek
