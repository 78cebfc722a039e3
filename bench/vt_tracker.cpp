/*
 * Follows a terminal's output byte by byte and keeps the characters its screen would show. feed
 * passes each byte through a state machine that survives between calls, so a sequence or a UTF-8
 * character may be split across reads. Plain bytes end in print, while finished sequences move the
 * cursor, erase, scroll or switch between the main and the alternate cells. Answers to terminal
 * queries pile up until take_replies fetches them. Sequences it does not know are counted by name,
 * and compare_screens measures what changed between two screens.
 */
#include "bench/vt_tracker.h"

#include <algorithm>

namespace recpeek::bench {

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;
constexpr int TAB_WIDTH = 8;
// A parameter bigger than any screen; keeps a hostile number from overflowing.
constexpr int PARAM_CAP = 100000;

// The first byte carries the length mark and the top bits, each later byte six more bits: U+20AC
// becomes E2 82 AC.
void append_utf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

}  // namespace

// The limits must match those of append_utf8, which writes the same lengths.
std::size_t utf8_length(char32_t ch) {
  return ch < 0x80 ? 1 : ch < 0x800 ? 2 : ch < 0x10000 ? 3 : 4;
}

screen_change compare_screens(const screen_text& before, const screen_text& after, int cols) {
  screen_change change;
  std::size_t width = static_cast<std::size_t>(cols);
  std::size_t common = std::min(before.size(), after.size());
  for (std::size_t row_start = 0; row_start < common; row_start += width) {
    std::size_t row_end = std::min(row_start + width, common);
    // Starting with first at the row's end and last at its start makes the span loop below skip a
    // row without changes.
    std::size_t first = row_end;
    std::size_t last = row_start;
    for (std::size_t i = row_start; i < row_end; ++i) {
      if (before[i] == after[i]) continue;
      ++change.cells;
      change.utf8_bytes += utf8_length(after[i]);
      first = std::min(first, i);
      last = i;
    }
    for (std::size_t i = first; i <= last && i < row_end; ++i)
      change.span_utf8_bytes += utf8_length(after[i]);
  }
  return change;
}

vt_tracker::vt_tracker(int rows, int cols) : rows_(rows), cols_(cols), bottom_(rows - 1) {
  main_.cells.assign(static_cast<std::size_t>(rows * cols), U' ');
  alt_.cells = main_.cells;
}

std::size_t vt_tracker::index(int row, int col) const {
  return static_cast<std::size_t>(row * cols_ + col);
}

char32_t vt_tracker::at(int row, int col) const {
  return active().cells[index(row, col)];
}

std::string vt_tracker::row_text(int row) const {
  std::string text;
  for (int col = 0; col < cols_; ++col) append_utf8(text, at(row, col));
  return text;
}

// The swap leaves replies_ empty, so each answer is handed out once.
std::string vt_tracker::take_replies() {
  std::string out;
  out.swap(replies_);
  return out;
}

void vt_tracker::feed(std::string_view bytes) {
  for (char c : bytes) byte(static_cast<unsigned char>(c));
}

void vt_tracker::note_unknown(std::string what) {
  ++unknown_[std::move(what)];
}

// A missing parameter is stored as -1, and both it and 0 give the fallback: "CSI A" and "CSI 0 A"
// each move one row.
int vt_tracker::param(std::size_t n, int fallback) const {
  return n < params_.size() && params_[n] > 0 ? params_[n] : fallback;
}

void vt_tracker::byte(unsigned char b) {
  // This comes before the control checks, so that text inside a string neither prints nor moves
  // the cursor.
  if (state_ == state::string) {
    // OSC may end with BEL; every string ends with ST (ESC \).
    if (b == 0x07 || b == 0x18 || b == 0x1A) state_ = state::ground;
    if (b == 0x1B) state_ = state::string_escape;
    return;
  }
  if (state_ == state::string_escape) {
    if (b == '\\') {
      state_ = state::ground;
      return;
    }
    // An ESC that does not end the string starts a new sequence, and this byte is handled below as
    // the one after that ESC.
    state_ = state::escape;
  }
  // A character cut short shows as one replacement mark, then the new byte is handled in its own
  // right: E2 41 prints U+FFFD and "A".
  if (utf8_left_ > 0 && (b & 0xC0) != 0x80) {
    utf8_left_ = 0;
    print(REPLACEMENT);
  }
  if (b == 0x1B) {
    state_ = state::escape;
    return;
  }
  // CAN and SUB drop a sequence halfway, with nothing carried out.
  if (b == 0x18 || b == 0x1A) {
    state_ = state::ground;
    return;
  }
  // Controls act even in the middle of a sequence, as on a real VT.
  if (b < 0x20) {
    ground(b);
    return;
  }
  switch (state_) {
    case state::ground:
      ground(b);
      break;
    case state::escape:
      escape(b);
      break;
    // Swallows the one byte that completes the sequence, such as the "B" of "ESC ( B", which would
    // otherwise be printed.
    case state::escape_charset:
      state_ = state::ground;
      break;
    case state::csi:
      csi_byte(b);
      break;
    case state::string:
    case state::string_escape:
      break;
  }
}

void vt_tracker::ground(unsigned char b) {
  switch (b) {
    case '\r':
      move_to(row_, 0);
      return;
    case '\n':
    case 0x0B:
    case 0x0C:
      line_feed();
      return;
    case '\b':
      move_to(row_, col_ - 1);
      return;
    case '\t':
      // Goes to the next multiple of 8 but not past the last column: 5 goes to 8, and on 80
      // columns 78 goes to 79.
      move_to(row_, std::min((col_ / TAB_WIDTH + 1) * TAB_WIDTH, cols_ - 1));
      return;
    default:
      break;
  }
  if (b < 0x20 || b == 0x7F) return;  // BEL, SO, SI and the rest show nothing
  if (b < 0x80) {
    print(b);
  } else {
    utf8_byte(b);
  }
}

// A lead byte leaves its low bits and the number of bytes to come; each continuation shifts in six
// bits. E2 82 AC goes 0x2, 0x82, 0x20AC. Stray continuations and bytes that cannot lead become
// replacement marks.
void vt_tracker::utf8_byte(unsigned char b) {
  if (utf8_left_ > 0) {
    utf8_value_ = (utf8_value_ << 6) | (b & 0x3F);
    if (--utf8_left_ == 0) print(utf8_value_);
    return;
  }
  if (b >= 0xC2 && b <= 0xDF) {
    utf8_value_ = b & 0x1F;
    utf8_left_ = 1;
  } else if (b >= 0xE0 && b <= 0xEF) {
    utf8_value_ = b & 0x0F;
    utf8_left_ = 2;
  } else if (b >= 0xF0 && b <= 0xF4) {
    utf8_value_ = b & 0x07;
    utf8_left_ = 3;
  } else {
    print(REPLACEMENT);
  }
}

void vt_tracker::escape(unsigned char b) {
  // Most sequences end with this byte, so ground is the default and only those that go on set
  // another state.
  state_ = state::ground;
  switch (b) {
    case '[':
      state_ = state::csi;
      // One omitted parameter is there from the start, so csi_byte can write to params_.back()
      // with the first digit.
      params_.assign(1, -1);
      intermediates_.clear();
      private_marker_ = 0;
      break;
    case ']':
    case 'P':
    case '_':
    case '^':
    case 'X':
      state_ = state::string;
      break;
    case '(':
    case ')':
    case '*':
    case '+':
    case '-':
    case '.':
    case '/':
    case '#':
    case '%':
    case ' ':
      state_ = state::escape_charset;
      break;
    case '7':
      saved_ = {row_, col_};
      break;
    case '8':
      move_to(saved_.row, saved_.col);
      break;
    case 'D':
      line_feed();
      break;
    case 'E':
      move_to(row_, 0);
      line_feed();
      break;
    case 'M':
      reverse_index();
      break;
    case 'c':
      main_.cells.assign(main_.cells.size(), U' ');
      alt_.cells = main_.cells;
      alternate_ = false;
      soft_reset();
      move_to(0, 0);
      break;
    case '=':
    case '>':
    case 'H':
    case '\\':
      break;
    default:
      note_unknown(std::string("ESC ") + static_cast<char>(b));
  }
}

void vt_tracker::csi_byte(unsigned char b) {
  if (b >= '0' && b <= '9') {
    int& value = params_.back();
    // The first digit turns -1 into 0 before it is added: "12" goes -1, 1, 12. An untouched -1
    // still means omitted, as before the semicolon in "CSI ;5H".
    value = std::min(std::max(value, 0) * 10 + (b - '0'), PARAM_CAP);
  } else if (b == ';' || b == ':') {
    params_.push_back(-1);
  } else if (b >= '<' && b <= '?') {
    private_marker_ = static_cast<char>(b);
  } else if (b >= 0x20 && b <= 0x2F) {
    intermediates_ += static_cast<char>(b);
  } else if (b >= 0x40 && b <= 0x7E) {
    state_ = state::ground;
    dispatch_csi(static_cast<char>(b));
  }
}

void vt_tracker::dispatch_csi(char final_byte) {
  // Intermediates change the meaning of the final byte, so they are settled before the plain
  // commands can match it.
  if (!intermediates_.empty()) {
    if (intermediates_ == "!" && final_byte == 'p') {
      soft_reset();
    } else if (!(intermediates_ == " " && final_byte == 'q')) {
      note_unknown("CSI " + intermediates_ + final_byte);
    }
    return;
  }
  if (private_marker_ == '?') {
    if (final_byte == 'h' || final_byte == 'l') {
      for (int mode : params_) set_private_mode(mode, final_byte == 'h');
      return;
    }
    // Selective erase acts like the plain one when nothing is protected.
    if (final_byte != 'J' && final_byte != 'K') return;
  } else if (private_marker_ == '>') {
    if (final_byte == 'c') replies_ += "\x1b[>0;276;0c";
    return;
  } else if (private_marker_ != 0) {
    return;
  }

  int n = param(0, 1);
  // Erase and report commands need a real 0, which n would turn into 1, so they read first
  // instead.
  int first = params_.empty() || params_[0] < 0 ? 0 : params_[0];
  switch (final_byte) {
    case 'A':
      // A cursor at or below the top margin stops there, one above it stops at row 0. With top_ 5,
      // going up 10 takes row 7 to 5 and row 3 to 0. Downward moves mirror this with bottom_.
      move_to(std::max(row_ - n, row_ >= top_ ? top_ : 0), col_);
      break;
    case 'B':
    case 'e':
      move_to(std::min(row_ + n, row_ <= bottom_ ? bottom_ : rows_ - 1), col_);
      break;
    case 'C':
    case 'a':
      move_to(row_, col_ + n);
      break;
    case 'D':
      move_to(row_, col_ - n);
      break;
    case 'E':
      move_to(std::min(row_ + n, row_ <= bottom_ ? bottom_ : rows_ - 1), 0);
      break;
    case 'F':
      move_to(std::max(row_ - n, row_ >= top_ ? top_ : 0), 0);
      break;
    case 'G':
    case '`':
      move_to(row_, n - 1);
      break;
    case 'd':
      move_to(n - 1, col_);
      break;
    case 'H':
    case 'f':
      // Positions count from 1 on the wire and from 0 here, so "CSI 5;10H" goes to row 4, column
      // 9.
      move_to(param(0, 1) - 1, param(1, 1) - 1);
      break;
    case 'J':
      if (first == 0) erase(row_, col_, rows_ - 1, cols_ - 1);
      if (first == 1) erase(0, 0, row_, col_);
      if (first == 2) erase(0, 0, rows_ - 1, cols_ - 1);
      break;  // 3 clears only the scrollback
    case 'K':
      if (first == 0) erase(row_, col_, row_, cols_ - 1);
      if (first == 1) erase(row_, 0, row_, col_);
      if (first == 2) erase(row_, 0, row_, cols_ - 1);
      pending_wrap_ = false;
      break;
    case 'L':
      // Outside the scroll region the command does nothing. Inside, rows from the cursor down
      // shift and those pushed past bottom_ are lost.
      if (row_ >= top_ && row_ <= bottom_) {
        scroll_down(row_, bottom_, n);
        move_to(row_, 0);
      }
      break;
    case 'M':
      if (row_ >= top_ && row_ <= bottom_) {
        scroll_up(row_, bottom_, n);
        move_to(row_, 0);
      }
      break;
    case '@':
      insert_chars(n);
      break;
    case 'P':
      delete_chars(n);
      break;
    case 'X':
      erase(row_, col_, row_, std::min(col_ + n, cols_) - 1);
      pending_wrap_ = false;
      break;
    case 'S':
      scroll_up(top_, bottom_, n);
      break;
    case 'T':
      // With several parameters this final byte is a mouse tracking request, which must not
      // scroll.
      if (params_.size() <= 1) scroll_down(top_, bottom_, n);
      break;
    case 'b':
      for (int i = 0; i < n; ++i) print(last_printed_);
      break;
    case 'r': {
      int top = param(0, 1) - 1;
      int bottom = std::min(param(1, rows_), rows_) - 1;
      // A region needs at least two rows; anything less leaves the old margins and the cursor
      // alone. "CSI 2;5r" sets rows 1 to 4.
      if (top < bottom) {
        top_ = top;
        bottom_ = bottom;
        move_to(0, 0);
      }
      break;
    }
    case 's':
      saved_ = {row_, col_};
      break;
    case 'u':
      move_to(saved_.row, saved_.col);
      break;
    case 'n':
      if (first == 5) replies_ += "\x1b[0n";
      if (first == 6)
        replies_ += "\x1b[" + std::to_string(row_ + 1) + ';' + std::to_string(col_ + 1) + 'R';
      break;
    case 'c':
      if (first == 0) replies_ += "\x1b[?1;2c";
      break;
    case 'h':
    case 'l':
      for (int mode : params_)
        if (mode == 4) insert_mode_ = final_byte == 'h';
      break;
    case 'm':
    case 't':
    case 'g':
      break;
    default:
      note_unknown(std::string("CSI ") + final_byte);
  }
}

void vt_tracker::set_private_mode(int mode, bool on) {
  switch (mode) {
    case 1:
      application_cursor_ = on;
      break;
    case 7:
      autowrap_ = on;
      pending_wrap_ = false;
      break;
    case 47:
      switch_screen(on, false);
      break;
    case 1047:
      // Wiped while still in use, so the next switch by mode 47 or 1047 finds it blank.
      if (!on && alternate_) alt_.cells.assign(alt_.cells.size(), U' ');
      switch_screen(on, false);
      break;
    case 1048:
      if (on) {
        saved_for_alternate_ = {row_, col_};
      } else {
        move_to(saved_for_alternate_.row, saved_for_alternate_.col);
      }
      break;
    case 1049:
      if (on) {
        // The position is saved before the switch and restored after the way back. It has its own
        // slot, so ESC 7 inside the alternate screen cannot overwrite it.
        saved_for_alternate_ = {row_, col_};
        switch_screen(true, true);
      } else {
        switch_screen(false, false);
        move_to(saved_for_alternate_.row, saved_for_alternate_.col);
      }
      break;
    default:
      break;  // cursor shape, mouse, paste and the like change no cell
  }
}

// Both screens share one cursor, so a switch alone leaves it where it was.
void vt_tracker::switch_screen(bool alternate, bool clear) {
  alternate_ = alternate;
  if (clear) active().cells.assign(active().cells.size(), U' ');
  pending_wrap_ = false;
}

void vt_tracker::soft_reset() {
  insert_mode_ = false;
  autowrap_ = true;
  application_cursor_ = false;
  top_ = 0;
  bottom_ = rows_ - 1;
  saved_ = {};
  pending_wrap_ = false;
}

void vt_tracker::print(char32_t ch) {
  // Filling the last column only marks a wrap; the next character carries it out. On 80 columns
  // the 80th character leaves the cursor at 79 and the 81st lands on the next row, so a full row
  // followed by CR LF leaves no blank line.
  if (pending_wrap_) {
    move_to(row_, 0);
    line_feed();
  }
  if (insert_mode_) insert_chars(1);
  active().cells[index(row_, col_)] = ch;
  last_printed_ = ch;
  if (col_ < cols_ - 1) {
    ++col_;
  } else if (autowrap_) {
    pending_wrap_ = true;
  }
}

void vt_tracker::line_feed() {
  pending_wrap_ = false;
  // Only the bottom margin scrolls. A cursor below the region moves down and stays put on the last
  // row.
  if (row_ == bottom_) {
    scroll_up(top_, bottom_, 1);
  } else if (row_ < rows_ - 1) {
    ++row_;
  }
}

void vt_tracker::reverse_index() {
  pending_wrap_ = false;
  if (row_ == top_) {
    scroll_down(top_, bottom_, 1);
  } else if (row_ > 0) {
    --row_;
  }
}

// Callers may pass positions off the screen, as they are clamped here. Any move also cancels a
// waiting wrap.
void vt_tracker::move_to(int row, int col) {
  row_ = std::clamp(row, 0, rows_ - 1);
  col_ = std::clamp(col, 0, cols_ - 1);
  pending_wrap_ = false;
}

void vt_tracker::scroll_up(int top, int bottom, int count) {
  // Keeps the copy inside the region when count exceeds its height. For rows 0 to 4 and count 2,
  // rows 2 to 4 move to 0 to 2, and 3 and 4 go blank.
  count = std::min(count, bottom - top + 1);
  auto& cells = active().cells;
  auto row_start = [&](int row) {
    return cells.begin() + static_cast<std::ptrdiff_t>(index(row, 0));
  };
  std::copy(row_start(top + count), row_start(bottom + 1), row_start(top));
  std::fill(row_start(bottom + 1 - count), row_start(bottom + 1), U' ');
}

void vt_tracker::scroll_down(int top, int bottom, int count) {
  count = std::min(count, bottom - top + 1);
  auto& cells = active().cells;
  auto row_start = [&](int row) {
    return cells.begin() + static_cast<std::ptrdiff_t>(index(row, 0));
  };
  // Source and target overlap with the target further on, so copying must start from the end or
  // rows would be overwritten before they are read.
  std::copy_backward(row_start(top), row_start(bottom + 1 - count), row_start(bottom + 1));
  std::fill(row_start(top), row_start(top + count), U' ');
}

// Both ends are included, and the cells between them run on through whole rows, so the end must
// not come before the start.
void vt_tracker::erase(int from_row, int from_col, int to_row, int to_col) {
  auto& cells = active().cells;
  std::fill(cells.begin() + static_cast<std::ptrdiff_t>(index(from_row, from_col)),
            cells.begin() + static_cast<std::ptrdiff_t>(index(to_row, to_col)) + 1, U' ');
}

void vt_tracker::insert_chars(int count) {
  auto& cells = active().cells;
  auto at = [&](int col) { return cells.begin() + static_cast<std::ptrdiff_t>(index(row_, col)); };
  count = std::min(count, cols_ - col_);
  // With "abcde" and the cursor on "b", inserting 2 gives "a  bc": "d" and "e" fall off the row.
  std::copy_backward(at(col_), at(cols_ - count), at(cols_ - 1) + 1);
  std::fill(at(col_), at(col_ + count), U' ');
  pending_wrap_ = false;
}

void vt_tracker::delete_chars(int count) {
  auto& cells = active().cells;
  auto at = [&](int col) { return cells.begin() + static_cast<std::ptrdiff_t>(index(row_, col)); };
  count = std::min(count, cols_ - col_);
  // With "abcde" and the cursor on "b", deleting 2 gives "ade  ": the rest moves left and blanks
  // fill the end.
  std::copy(at(col_ + count), at(cols_ - 1) + 1, at(col_));
  std::fill(at(cols_ - count), at(cols_ - 1) + 1, U' ');
  pending_wrap_ = false;
}

}  // namespace recpeek::bench
