#include "fields/value_text.h"

#include <charconv>
#include <type_traits>

namespace recpeek {

namespace {

template <typename Number>
void append_number(std::string& out, Number number) {
  // Wide enough for any 64-bit integer and any double's shortest form.
  char text[32];
  auto [end, error] = std::to_chars(text, text + sizeof text, number);
  if (error == std::errc()) out.append(text, end);
}

void append_hex(std::string& out, const std::vector<unsigned char>& bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  for (unsigned char b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 0x0F];
  }
}

}  // namespace

void append_value_text(std::string& out, field_type type, const field_value& value) {
  std::visit(
      [&out, type](const auto& v) {
        using value_type = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<value_type, double>) {
          if (numeric_size(type) == 4)
            append_number(out, static_cast<float>(v));
          else
            append_number(out, v);
        } else if constexpr (std::is_same_v<value_type, std::string>) {
          out += v;
        } else if constexpr (std::is_same_v<value_type, std::vector<unsigned char>>) {
          append_hex(out, v);
        } else {
          append_number(out, v);
        }
      },
      value);
}

std::string value_text(field_type type, const field_value& value) {
  std::string text;
  append_value_text(text, type, value);
  return text;
}

}  // namespace recpeek
