/*
 * Parses a layout by turning semicolons into line feeds and reading tokens from a stream, which
 * skips spaces, tabs and line feeds alike.
 */
#include "tests/fields/layout_text.h"

#include <sstream>
#include <stdexcept>
#include <string>

namespace recpeek::check {

field_layout layout_from_text(std::string_view text) {
  std::string lines(text);
  for (char& c : lines)
    if (c == ';') c = '\n';
  std::istringstream in(lines);
  field_layout layout;
  if (!(in >> layout.length >> layout.offset)) throw std::runtime_error("no LENGTH OFFSET line");
  std::string type, role;
  field f;
  while (in >> f.start >> f.size >> type >> role) {
    std::optional<field_type> t = field_type_from_name(type);
    std::optional<field_role> r = field_role_from_name(role);
    if (!t || !r) throw std::runtime_error("unknown type or role: " + type + " " + role);
    f.type = *t;
    f.role = *r;
    layout.fields.push_back(f);
  }
  // A start or size that is not a number stops the loop before the end of the text, and eof()
  // tells that from a normal finish.
  if (!in.eof()) throw std::runtime_error("a field line is not START SIZE TYPE ROLE");
  return layout;
}

}  // namespace recpeek::check
