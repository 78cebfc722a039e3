// A terminal's screen as a program's output leaves it, for tests and
// benchmarks that check or measure what a terminal would show.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace recpeek::terminal {

// rows * cols cells, row by row.
using screen_text = std::vector<char32_t>;

class screen_model {
 public:
  virtual ~screen_model() = default;

  // Bytes may be cut anywhere, even inside a sequence or a character.
  virtual void feed(std::string_view bytes) = 0;

  virtual const screen_text& cells() const = 0;
  virtual int rows() const = 0;
  virtual int cols() const = 0;
  virtual int cursor_row() const = 0;
  virtual int cursor_col() const = 0;
  // Scrolls the terminal did by itself because text ran past the right
  // edge of the bottom row.
  virtual int wrap_scrolls() const = 0;
  // Sequences and bytes the model does not follow, and how often each came.
  virtual const std::map<std::string, int>& unknown() const = 0;

  char32_t at(int row, int col) const {
    return cells()[static_cast<std::size_t>(row * cols() + col)];
  }
  std::string row_text(int row) const;  // UTF-8
};

// The screen of a terminal whose margins behave as the terminfo flags `am`
// (writing the last column wraps) and `xenl` (only at the next character)
// say.
std::unique_ptr<screen_model> make_screen(int rows, int cols, bool auto_margins,
                                          bool margin_glitch);

void append_utf8(std::string& out, char32_t ch);
std::size_t utf8_length(char32_t ch);

}  // namespace recpeek::terminal
