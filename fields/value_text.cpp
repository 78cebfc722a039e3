/*
 * Writes decoded values as text into room the caller provides, choosing the form by the type the
 * variant holds. value_text wraps this for callers that want a string: it reserves the most the
 * value can take, writes, and shrinks to the end returned.
 */
#include "fields/value_text.h"

#include <charconv>
#include <cstring>
#include <type_traits>

namespace recpeek {

namespace {

template <typename Number>
char* write_number(char* out, Number number) {
  // The result is not checked, so NUMBER_ROOM must hold any number written here. No terminating
  // null is added.
  return std::to_chars(out, out + NUMBER_ROOM, number).ptr;
}

std::size_t room_for(const field_value& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return text->size();
  if (const auto* bytes = std::get_if<std::vector<unsigned char>>(&value)) return 2 * bytes->size();
  return NUMBER_ROOM;
}

}  // namespace

char* write_hex(char* out, std::span<const unsigned char> bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  // High half first, so byte 10 becomes "0a".
  for (unsigned char b : bytes) {
    *out++ = digits[b >> 4];
    *out++ = digits[b & 0x0F];
  }
  return out;
}

char* write_value_text(char* out, field_type type, const field_value& value) {
  return std::visit(
      [out, type](const auto& v) {
        using value_type = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<value_type, double>) {
          // Narrowing first keeps the text short: a 32-bit 0.1 gives "0.1", where its double would
          // give 0.10000000149011612.
          if (numeric_size(type) == 4) return write_number(out, static_cast<float>(v));
          return write_number(out, v);
        } else if constexpr (std::is_same_v<value_type, std::string>) {
          std::memcpy(out, v.data(), v.size());
          return out + v.size();
        } else if constexpr (std::is_same_v<value_type, std::vector<unsigned char>>) {
          return write_hex(out, v);
        } else {
          return write_number(out, v);
        }
      },
      value);
}

std::string value_text(field_type type, const field_value& value) {
  std::string text(room_for(value), '\0');
  text.resize(static_cast<std::size_t>(write_value_text(text.data(), type, value) - text.data()));
  return text;
}

}  // namespace recpeek
