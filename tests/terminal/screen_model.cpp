/*
 * Picks the screen model that fits a terminal's margin flags, and turns cells into UTF-8 for
 * row_text and other callers.
 */
#include "tests/terminal/screen_model.h"

#include "tests/terminal/eager_wrap_screen.h"
#include "tests/terminal/xterm_screen.h"

namespace recpeek::terminal {

std::string screen_model::row_text(int row) const {
  std::string text;
  for (int col = 0; col < cols(); ++col) append_utf8(text, at(row, col));
  return text;
}

std::unique_ptr<screen_model> make_screen(int rows, int cols, bool auto_margins,
                                          bool margin_glitch) {
  // Without automatic margins nothing wraps, so margin_glitch then makes no difference.
  if (auto_margins && !margin_glitch) return std::make_unique<eager_wrap_screen>(rows, cols);
  return std::make_unique<xterm_screen>(rows, cols, auto_margins);
}

std::size_t utf8_length(char32_t ch) {
  return ch < 0x80 ? 1 : ch < 0x800 ? 2 : ch < 0x10000 ? 3 : 4;
}

void append_utf8(std::string& out, char32_t ch) {
  std::size_t length = utf8_length(ch);
  if (length == 1) {
    out += static_cast<char>(ch);
    return;
  }
  static constexpr unsigned char LEAD[] = {0, 0, 0xC0, 0xE0, 0xF0};
  // The lead byte takes the top bits and each later byte six more: U+20AC becomes E2 82 AC.
  out += static_cast<char>(LEAD[length] | (ch >> (6 * (length - 1))));
  for (std::size_t k = length - 1; k-- > 0;)
    out += static_cast<char>(0x80 | ((ch >> (6 * k)) & 0x3F));
}

}  // namespace recpeek::terminal
