/*
 * Emulates the terminal by passing each byte through a small parser whose state lives in members,
 * so a sequence or character cut between two feeds resumes where it stopped. Completed characters
 * and commands change the cell grid and the cursor. Line feeds, reverse indexes and scrolls work
 * within the rows top_ to bottom_, zero-based and inclusive. Input that is not followed is counted
 * through note.
 */
#include "tests/terminal/eager_wrap_screen.h"

#include <algorithm>

namespace recpeek::terminal {

eager_wrap_screen::eager_wrap_screen(int rows, int cols)
    : rows_(rows), cols_(cols), bottom_(rows - 1) {
  cells_.assign(static_cast<std::size_t>(rows * cols), U' ');
}

void eager_wrap_screen::feed(std::string_view bytes) {
  for (char c : bytes) byte(static_cast<unsigned char>(c));
}

// A parameter that is absent, left empty (-1) or 0 takes the fallback, so a bare CSI H goes to the
// top left.
int eager_wrap_screen::param(std::size_t n, int fallback) const {
  return n < params_.size() && params_[n] > 0 ? params_[n] : fallback;
}

void eager_wrap_screen::byte(unsigned char b) {
  if (utf8_left_ > 0) {
    if ((b & 0xC0) == 0x80) {
      utf8_value_ = (utf8_value_ << 6) | (b & 0x3F);
      if (--utf8_left_ == 0) print(utf8_value_);
      return;
    }
    // The byte that broke the character is not dropped: it goes on to the switch as the start of
    // something new.
    utf8_left_ = 0;
    note("bad UTF-8");
  }
  switch (state_) {
    case state::escape:
      escape(b);
      break;
    case state::csi:
      csi_byte(b);
      break;
    case state::ground:
      ground(b);
      break;
  }
}

void eager_wrap_screen::escape(unsigned char b) {
  state_ = state::ground;
  if (b == '[') {
    state_ = state::csi;
    params_.assign(1, -1);
  } else if (b == 'M') {
    reverse_index();
  } else {
    note(std::string("ESC ") + static_cast<char>(b));
  }
}

void eager_wrap_screen::csi_byte(unsigned char b) {
  if (b >= '0' && b <= '9') {
    // The first digit replaces the -1 of an empty parameter. The cap keeps a long run of digits
    // from overflowing int.
    params_.back() = std::min(std::max(params_.back(), 0) * 10 + (b - '0'), 100000);
  } else if (b == ';') {
    params_.push_back(-1);
  } else {
    state_ = state::ground;
    csi(static_cast<char>(b));
  }
}

void eager_wrap_screen::ground(unsigned char b) {
  switch (b) {
    case 0x1B:
      state_ = state::escape;
      return;
    case '\r':
      move(row_, 0);
      return;
    case '\n':
      line_feed();
      return;
    case '\b':
      move(row_, col_ - 1);
      return;
    default:
      break;
  }
  if (b < 0x20 || b == 0x7F) {
    note("control " + std::to_string(b));
  } else if (b < 0x80) {
    print(b);
  } else if (b >= 0xC2 && b <= 0xF4) {
    utf8_left_ = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
    // The mask keeps the lead byte's payload: 0xE2 has 2 bytes to follow and leaves 2, which 0x82
    // and 0xAC then extend to U+20AC.
    utf8_value_ = b & (0x3F >> utf8_left_);
  } else {
    note("bad UTF-8");
  }
}

void eager_wrap_screen::csi(char final_byte) {
  int first = params_[0];
  switch (final_byte) {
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
      if (first > 0) note("CSI K with a mode");
      std::fill(cells_.begin() + static_cast<std::ptrdiff_t>(index(row_, col_)),
                cells_.begin() + static_cast<std::ptrdiff_t>(index(row_, cols_ - 1)) + 1, U' ');
      break;
    case 'J':
      if (first != 2) note("CSI J without mode 2");
      std::fill(cells_.begin(), cells_.end(), U' ');
      break;
    case 'r':
      top_ = param(0, 1) - 1;
      // CSI 2;5 r sets top_ to 1 and bottom_ to 4; a missing or too large bottom means the last
      // row.
      bottom_ = std::min(param(1, rows_), rows_) - 1;
      if (top_ >= bottom_) note("bad scroll region");
      move(0, 0);
      break;
    case 'S':
      scroll_up(param(0, 1));
      break;
    case 'T':
      scroll_down(param(0, 1));
      break;
    default:
      note(std::string("CSI ") + final_byte);
  }
}

void eager_wrap_screen::print(char32_t ch) {
  if (ch >= 0x80 && ch < 0xA0) note("C1 control");
  cells_[index(row_, col_)] = ch;
  if (col_ < cols_ - 1) {
    ++col_;
    return;
  }
  col_ = 0;
  // Counted before line_feed, which scrolls exactly when the cursor is on bottom_; scrolls from a
  // plain newline stay out of this figure.
  if (row_ == bottom_) ++wrap_scrolls_;
  line_feed();
}

void eager_wrap_screen::line_feed() {
  if (row_ == bottom_) {
    scroll_up(1);
  } else if (row_ < rows_ - 1) {
    ++row_;
  }
}

void eager_wrap_screen::reverse_index() {
  if (row_ == top_) {
    scroll_down(1);
  } else if (row_ > 0) {
    --row_;
  }
}

void eager_wrap_screen::move(int row, int col) {
  row_ = std::clamp(row, 0, rows_ - 1);
  col_ = std::clamp(col, 0, cols_ - 1);
}

void eager_wrap_screen::scroll_up(int count) {
  auto row_start = [&](int row) {
    return cells_.begin() + static_cast<std::ptrdiff_t>(index(row, 0));
  };
  // Limited to the region's height, at which the copy is empty and every row is blanked. In a
  // region of rows 1 to 4, a count of 2 moves rows 3 and 4 to 1 and 2 and blanks 3 and 4.
  count = std::min(count, bottom_ - top_ + 1);
  std::copy(row_start(top_ + count), row_start(bottom_ + 1), row_start(top_));
  std::fill(row_start(bottom_ + 1 - count), row_start(bottom_ + 1), U' ');
}

void eager_wrap_screen::scroll_down(int count) {
  auto row_start = [&](int row) {
    return cells_.begin() + static_cast<std::ptrdiff_t>(index(row, 0));
  };
  count = std::min(count, bottom_ - top_ + 1);
  // Copied from the end because the target overlaps the source further down; a forward copy would
  // overwrite rows before reading them.
  std::copy_backward(row_start(top_), row_start(bottom_ + 1 - count), row_start(bottom_ + 1));
  std::fill(row_start(top_), row_start(top_ + count), U' ');
}

}  // namespace recpeek::terminal
