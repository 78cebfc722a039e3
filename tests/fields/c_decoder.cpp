/*
 * Builds the text of a C program: c_decoder_source writes the includes, the byte-swapping helpers
 * and a main that loops over the records, and print_statement supplies one statement for each
 * field in layout order. Members are reached by the names that name() forms from a field's start,
 * so the included header must declare them alike. Each statement ends its output with one line
 * feed, so a reader can match lines to fields by counting.
 */
#include "tests/fields/c_decoder.h"

namespace recpeek::check {

namespace {

std::string name(const field& f) {
  return "r.f" + std::to_string(f.start);
}

std::string bits(const field& f) {
  return std::to_string(f.size * 8);
}

std::string print_statement(const field& f) {
  const std::string member = name(f);
  const std::string size = std::to_string(f.size);
  // A text that fills its field has no NUL, so strnlen stops at the field's size. The generated n
  // > 0 test keeps a field of spaces from being read before its start.
  if (f.type == field_type::text)
    return "{ size_t n = strnlen(" + member + ", " + size + "); while (n > 0 && " + member +
           "[n - 1] == ' ') --n; fwrite(" + member + ", 1, n, stdout); putchar('\\n'); }";
  if (numeric_size(f.type) != f.size || f.size == 0)
    return "{ for (size_t i = 0; i < " + size + "; ++i) printf(\"%02x\", " + member +
           "[i]); putchar('\\n'); }";
  const std::string value = is_big_endian(f.type) ? "swap" + bits(f) + "(" + member + ")" : member;
  if (is_float(f.type)) {
    const std::string c_type = f.size == 4 ? "float" : "double";
    const std::string digits = f.size == 4 ? "9" : "17";
    if (!is_big_endian(f.type)) return "printf(\"%." + digits + "g\\n\", " + member + ");";
    // The swapped integer's bits are copied into the float, since a cast would convert the number
    // instead.
    return "{ uint" + bits(f) + "_t u = " + value + "; " + c_type +
           " x; memcpy(&x, &u, sizeof x); printf(\"%." + digits + "g\\n\", x); }";
  }
  const bool is_signed = is_signed_integer(f.type);
  const std::string type = (is_signed ? "int" : "uint") + bits(f) + "_t";
  const std::string format = std::string(is_signed ? "PRId" : "PRIu") + bits(f);
  // The sign is applied after the swap: on a little-endian machine the i16be bytes FF FE load as
  // 0xFEFF, swap to 0xFFFE and print as -2.
  return "printf(\"%\" " + format + " \"\\n\", (" + type + ")" +
         (is_big_endian(f.type) ? "swap" + bits(f) + "((uint" + bits(f) + "_t)" + member + ")"
                                : member) +
         ");";
}

}  // namespace

std::string c_decoder_source(const field_layout& layout, const std::string& header) {
  std::string text = "#include <inttypes.h>\n#include <stdio.h>\n#include <string.h>\n#include \"" +
                     header + "\"\n\n";
  text +=
      "static uint16_t swap16(uint16_t v) { return (uint16_t)(v >> 8 | v << 8); }\n"
      "static uint32_t swap32(uint32_t v) {\n"
      "  return (uint32_t)swap16((uint16_t)v) << 16 | swap16((uint16_t)(v >> 16));\n}\n"
      "static uint64_t swap64(uint64_t v) {\n"
      "  return (uint64_t)swap32((uint32_t)v) << 32 | swap32((uint32_t)(v >> 32));\n}\n\n";
  text += "int main(int argc, char** argv) {\n  if (argc != 2) return 2;\n";
  text += "  FILE* in = fopen(argv[1], \"rb\");\n  if (!in || fseek(in, " +
          std::to_string(layout.offset) + ", SEEK_SET) != 0) return 2;\n";
  text += "  struct record r;\n  while (fread(&r, sizeof r, 1, in) == 1) {\n";
  for (const field& f : layout.fields) text += "    " + print_statement(f) + "\n";
  // The casts to void use each helper once, as a layout without big-endian fields would otherwise
  // bring unused-function warnings.
  text += "  }\n  (void)swap16; (void)swap32; (void)swap64;\n  return 0;\n}\n";
  return text;
}

}  // namespace recpeek::check
