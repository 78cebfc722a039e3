// A small terminal emulator for tests: applies what a frame writer sends to
// an xterm-like screen and records anything it does not understand, so a
// test can compare the screen with the grid it was meant to show.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace recpeek::testing {

// Bytes enter through `apply`, and `step` sends each to a control action, to `escape` or to
// `utf8`, which decodes a character and prints it. The cells are one row-major array; rows and
// columns count from 0, and the scroll region runs from `top_` to `bottom_` inclusive. Anything
// not understood adds to `errors_` and reading goes on, so a test should check that list as well
// as the cells.
class vt_screen {
 public:
  vt_screen(int rows, int cols, bool auto_margins, bool margin_glitch)
      : rows_(rows), cols_(cols), am_(auto_margins), xenl_(margin_glitch), bottom_(rows - 1) {
    cells_.assign(static_cast<std::size_t>(rows * cols), U' ');
  }

  // `step` returns the index of the next unread byte, always past `i`, so the loop ends. Cursor,
  // region and pending wrap carry over between calls, but a sequence cut off at the end of `bytes`
  // is recorded as an error rather than continued.
  void apply(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) i = step(bytes, i);
  }

  char32_t at(int row, int col) const { return cells_[index(row, col)]; }
  int cursor_row() const { return row_; }
  int cursor_col() const { return col_; }
  // Scrolls the terminal did by itself because text ran past the edge.
  int wrap_scrolls() const { return wrap_scrolls_; }
  const std::vector<std::string>& errors() const { return errors_; }

 private:
  std::size_t index(int row, int col) const { return static_cast<std::size_t>(row * cols_ + col); }

  // Rows are copied from the top down, so each is read before it is overwritten. Rows outside the
  // region stay put, and the cursor does not move.
  void scroll_up(int count) {
    for (int n = 0; n < count; ++n) {
      for (int row = top_; row < bottom_; ++row)
        std::copy_n(cells_.begin() + static_cast<std::ptrdiff_t>(index(row + 1, 0)), cols_,
                    cells_.begin() + static_cast<std::ptrdiff_t>(index(row, 0)));
      std::fill_n(cells_.begin() + static_cast<std::ptrdiff_t>(index(bottom_, 0)), cols_, U' ');
    }
  }

  void scroll_down(int count) {
    for (int n = 0; n < count; ++n) {
      // Runs from the bottom up, the reverse of `scroll_up`; the other order would copy the top
      // row over the whole region.
      for (int row = bottom_; row > top_; --row)
        std::copy_n(cells_.begin() + static_cast<std::ptrdiff_t>(index(row - 1, 0)), cols_,
                    cells_.begin() + static_cast<std::ptrdiff_t>(index(row, 0)));
      std::fill_n(cells_.begin() + static_cast<std::ptrdiff_t>(index(top_, 0)), cols_, U' ');
    }
  }

  // Only the region's last row scrolls. Below the region the cursor moves down until the screen's
  // last row and then stays there. The column is kept.
  void line_feed() {
    pending_wrap_ = false;
    if (row_ == bottom_) {
      scroll_up(1);
    } else if (row_ < rows_ - 1) {
      ++row_;
    }
  }

  // With both margin flags set, a character in the last column leaves the cursor there and the
  // wrap waits for the next character: on 80 columns it stays at column 79. With auto margins
  // alone the wrap happens at once; with neither, later characters overwrite the last cell.
  void print(char32_t ch) {
    if (pending_wrap_) {
      col_ = 0;
      if (row_ == bottom_) ++wrap_scrolls_;
      line_feed();
    }
    cells_[index(row_, col_)] = ch;
    if (col_ < cols_ - 1) {
      ++col_;
    } else if (am_ && xenl_) {
      pending_wrap_ = true;
    } else if (am_) {
      col_ = 0;
      if (row_ == bottom_) ++wrap_scrolls_;
      line_feed();
    }
  }

  // Every explicit move drops a waiting wrap, so a carriage return after a full row goes back to
  // the start of that same row.
  void move(int row, int col) {
    row_ = std::clamp(row, 0, rows_ - 1);
    col_ = std::clamp(col, 0, cols_ - 1);
    pending_wrap_ = false;
  }

  std::size_t step(std::string_view bytes, std::size_t i) {
    auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte == '\r') {
      move(row_, 0);
      return i + 1;
    }
    if (byte == '\n') {
      line_feed();
      return i + 1;
    }
    if (byte == '\b') {
      move(row_, col_ - 1);
      return i + 1;
    }
    if (byte == 0x1B) return escape(bytes, i);
    if (byte < 0x20 || byte == 0x7F) {
      errors_.push_back("control byte " + std::to_string(byte));
      return i + 1;
    }
    return utf8(bytes, i);
  }

  std::size_t utf8(std::string_view bytes, std::size_t i) {
    auto byte = static_cast<unsigned char>(bytes[i]);
    // Length 0 marks 0x80 to 0xBF, which can't begin a character.
    int length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 0;
    if (length == 0 || i + static_cast<std::size_t>(length) > bytes.size()) {
      errors_.push_back("bad UTF-8");
      return i + 1;
    }
    // The mask keeps the lead byte's payload bits. For E2 94 82 it is 0x0F, leaving 2; the loop
    // then makes 0x94 and 0x2502.
    char32_t ch = length == 1 ? byte : byte & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      auto next = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) {
        errors_.push_back("bad UTF-8");
        // Skips only the lead byte, so the byte that broke the sequence is read afresh.
        return i + 1;
      }
      ch = (ch << 6) | (next & 0x3F);
    }
    if (ch >= 0x80 && ch < 0xA0) errors_.push_back("C1 control");
    print(ch);
    return i + static_cast<std::size_t>(length);
  }

  std::size_t escape(std::string_view bytes, std::size_t i) {
    if (i + 1 >= bytes.size()) {
      errors_.push_back("ESC at the end");
      return i + 1;
    }
    if (bytes[i + 1] == 'M') {
      pending_wrap_ = false;
      if (row_ == top_) {
        scroll_down(1);
      } else if (row_ > 0) {
        --row_;
      }
      return i + 2;
    }
    if (bytes[i + 1] != '[') {
      errors_.push_back("unknown escape");
      return i + 2;
    }
    std::vector<int> params;
    // -1 stands for a parameter not given. The digits of "12" take it from -1 to 1 to 12.
    int value = -1;
    std::size_t j = i + 2;
    for (; j < bytes.size(); ++j) {
      char c = bytes[j];
      if (c >= '0' && c <= '9') {
        value = std::max(value, 0) * 10 + (c - '0');
      } else if (c == ';') {
        params.push_back(value);
        value = -1;
      } else {
        break;
      }
    }
    params.push_back(value);
    if (j >= bytes.size()) {
      errors_.push_back("unfinished CSI");
      return j;
    }
    // Missing and zero parameters both take the fallback: ";5H" gives row 1 and column 5, which
    // `move` receives as 0 and 4.
    auto param = [&](std::size_t n, int fallback) {
      return n < params.size() && params[n] > 0 ? params[n] : fallback;
    };
    switch (bytes[j]) {
      case 'H':
        move(param(0, 1) - 1, param(1, 1) - 1);
        break;
      case 'G':
        move(row_, param(0, 1) - 1);
        break;
      case 'd':
        move(param(0, 1) - 1, col_);
        break;
      case 'C':
        move(row_, col_ + param(0, 1));
        break;
      case 'K':
        if (params[0] > 0) errors_.push_back("unsupported erase");
        std::fill(cells_.begin() + static_cast<std::ptrdiff_t>(index(row_, col_)),
                  cells_.begin() + static_cast<std::ptrdiff_t>(index(row_, cols_ - 1)) + 1, U' ');
        pending_wrap_ = false;
        break;
      case 'J':
        if (params[0] != 2) errors_.push_back("unsupported clear");
        std::fill(cells_.begin(), cells_.end(), U' ');
        break;
      // "2;5r" sets rows 1 to 4 and homes the cursor; without parameters the region is the whole
      // screen again.
      case 'r':
        top_ = param(0, 1) - 1;
        bottom_ = param(1, rows_) - 1;
        if (top_ >= bottom_ || bottom_ >= rows_) errors_.push_back("bad scroll region");
        move(0, 0);
        break;
      case 'S':
        scroll_up(param(0, 1));
        break;
      case 'T':
        scroll_down(param(0, 1));
        break;
      default:
        errors_.push_back(std::string("unknown CSI ") + bytes[j]);
    }
    return j + 1;
  }

  int rows_;
  int cols_;
  bool am_;
  bool xenl_;
  int top_ = 0;
  int bottom_;
  int row_ = 0;
  int col_ = 0;
  bool pending_wrap_ = false;
  int wrap_scrolls_ = 0;
  std::vector<char32_t> cells_;
  std::vector<std::string> errors_;
};

}  // namespace recpeek::testing
