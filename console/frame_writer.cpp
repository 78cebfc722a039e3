#include "console/frame_writer.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "console/cp437.h"

namespace recpeek {
namespace {

constexpr std::uint16_t BLANK = 0x20;
constexpr std::uint16_t UNKNOWN = 0xFFFF;
// More candidate scroll distances than this are not worth pricing.
constexpr std::size_t MAX_SCROLL_CANDIDATES = 3;

std::size_t index(int row, int col) {
  return static_cast<std::size_t>(row * SCREEN_COLUMNS + col);
}

}  // namespace

// A frame being built: its bytes so far and the terminal as they leave it.
struct frame_writer::pen {
  std::string out;
  int row = -1;  // -1: the cursor position is not known
  int col = 0;
  cell_ids shown{};
};

frame_writer::frame_writer(terminal_caps caps, bool utf8, int rows, int cols)
    : caps_(std::move(caps)),
      shortest_address_(caps_.move_cursor ? caps_.move_cursor(0, 0).size() : 0) {
  for (int code = 0; code < 256; ++code) {
    auto ch = static_cast<unsigned char>(code);
    glyphs_[static_cast<std::size_t>(code)] = utf8 ? cp437_glyph(ch) : cp437_ascii_fallback(ch);
  }
  resize(rows, cols);
}

void frame_writer::resize(int rows, int cols) {
  rows_ = std::max(rows, 1);
  cols_ = std::max(cols, 1);
  repaint_ = true;
  cursor_row_ = -1;
}

int frame_writer::visible_rows() const {
  return std::min(rows_, SCREEN_ROWS);
}
int frame_writer::visible_cols() const {
  return std::min(cols_, SCREEN_COLUMNS);
}

bool frame_writer::writable(int row, int col) const {
  if (row >= visible_rows() || col >= visible_cols()) return false;
  // Writing the bottom-right cell would scroll the whole screen.
  bool scrolls = caps_.wraps_at_margin && !caps_.defers_wrap;
  return !(scrolls && row == rows_ - 1 && col == cols_ - 1);
}

void frame_writer::put(pen& p, const cell_ids& target, int row, int col) const {
  std::uint16_t id = target[index(row, col)];
  p.out += glyphs_[id];
  p.shown[index(row, col)] = id;
  ++p.col;
  // At the right edge the cursor either wrapped or waits to wrap; only an
  // absolute move is safe from there.
  if (p.col >= cols_) p.row = -1;
}

std::string frame_writer::horizontal(const pen& p, const cell_ids& target, int row, int from,
                                     int to) const {
  if (from == to) return {};
  std::string best;
  bool found = false;
  auto offer = [&](std::string candidate) {
    if (!found || candidate.size() < best.size()) {
      best = std::move(candidate);
      found = true;
    }
  };
  // Rewriting cells that already show the right glyph moves the cursor as
  // well as any escape sequence, and often for fewer bytes.
  auto rewrite = [&](int start, std::string prefix) {
    std::string text = std::move(prefix);
    for (int col = start; col < to; ++col) {
      std::uint16_t id = target[index(row, col)];
      if (!writable(row, col) || p.shown[index(row, col)] != id) return;
      text += glyphs_[id];
      if (found && text.size() >= best.size()) return;
    }
    offer(std::move(text));
  };
  if (caps_.move_to_column) offer(caps_.move_to_column(to));
  if (to == 0) offer("\r");
  if (to > from) {
    if (caps_.move_right_by) offer(caps_.move_right_by(to - from));
    rewrite(from, {});
  } else if (!caps_.step_left.empty() && from - to <= 4) {
    std::string left;
    for (int i = to; i < from; ++i) left += caps_.step_left;
    offer(std::move(left));
  }
  if (to > 0) {
    // Appended, not `"\r" + string`: g++ 12 at -O3 cannot prove the front
    // insert that builds free of overlap (-Wrestrict).
    if (caps_.move_right_by) {
      std::string from_margin = "\r";
      from_margin += caps_.move_right_by(to);
      offer(std::move(from_margin));
    }
    rewrite(0, "\r");
  }
  return best;
}

void frame_writer::move_to(pen& p, const cell_ids& target, int row, int col, int lf_bottom) const {
  if (p.row == row && p.col == col) return;
  std::optional<std::string> relative;
  if (p.row == row) {
    relative = horizontal(p, target, row, p.col, col);
  } else if (p.row >= 0 && row > p.row && row <= lf_bottom) {
    // CR first: the tty may or may not add one to each LF.
    std::string down = "\r";
    down.append(static_cast<std::size_t>(row - p.row), '\n');
    down += horizontal(p, target, row, 0, col);
    relative = std::move(down);
  }
  const bool home = row == 0 && col == 0 && !caps_.home.empty();
  std::string best;
  if (relative && relative->size() < shortest_address_) {
    // No cursor address is shorter than the home position's, so this one
    // would lose: it is not worked out, which on a first frame spares a few
    // hundred of them, each a terminfo expansion and a cache entry.
    best = std::move(*relative);
    if (home && caps_.home.size() <= best.size()) best = caps_.home;
  } else {
    best = caps_.move_cursor(row, col);
    if (home && caps_.home.size() < best.size()) best = caps_.home;
    if (relative && relative->size() < best.size()) best = std::move(*relative);
  }
  p.out += best;
  p.row = row;
  p.col = col;
}

void frame_writer::paint_cells(pen& p, const cell_ids& target, int row, int lf_bottom,
                               bool use_eol) const {
  int width = visible_cols();
  int tail = width;
  if (use_eol) {
    tail = 0;
    for (int col = 0; col < width; ++col)
      if (target[index(row, col)] != BLANK) tail = col + 1;
  }
  for (int col = 0; col < width; ++col) {
    std::size_t at = index(row, col);
    if (col >= tail) {
      auto first_dirty =
          std::find_if(p.shown.begin() + static_cast<std::ptrdiff_t>(at),
                       p.shown.begin() + static_cast<std::ptrdiff_t>(at) + (width - col),
                       [](std::uint16_t id) { return id != BLANK; });
      int dirty_col =
          col + static_cast<int>(first_dirty - (p.shown.begin() + static_cast<std::ptrdiff_t>(at)));
      if (dirty_col < width) {
        move_to(p, target, row, dirty_col, lf_bottom);
        p.out += caps_.erase_to_eol;
        std::fill(p.shown.begin() + static_cast<std::ptrdiff_t>(index(row, dirty_col)),
                  p.shown.begin() + static_cast<std::ptrdiff_t>(index(row, width - 1)) + 1, BLANK);
      }
      return;
    }
    if (p.shown[at] == target[at] || !writable(row, col)) continue;
    move_to(p, target, row, col, lf_bottom);
    put(p, target, row, col);
  }
}

void frame_writer::paint_row(pen& p, const cell_ids& target, int row, int lf_bottom) const {
  bool changed = false;
  for (int col = 0; col < visible_cols() && !changed; ++col)
    changed = writable(row, col) && p.shown[index(row, col)] != target[index(row, col)];
  if (!changed) return;
  // Either way of painting changes only this row's cells, so only they are
  // set aside to try the other: a copy of the whole pen would cost 4 kB of
  // stack apiece.
  using row_cells = std::array<std::uint16_t, SCREEN_COLUMNS>;
  const auto row_begin = p.shown.begin() + static_cast<std::ptrdiff_t>(index(row, 0));
  auto save_row = [&](row_cells& into) {
    std::copy(row_begin, row_begin + SCREEN_COLUMNS, into.begin());
  };
  auto load_row = [&](const row_cells& from) { std::copy(from.begin(), from.end(), row_begin); };
  const std::size_t start = p.out.size();
  const int start_row = p.row;
  const int start_col = p.col;
  row_cells before{};
  if (!caps_.erase_to_eol.empty()) save_row(before);
  paint_cells(p, target, row, lf_bottom, false);
  if (caps_.erase_to_eol.empty()) return;

  std::string plain = p.out.substr(start);
  const int plain_row = p.row;
  const int plain_col = p.col;
  row_cells plain_cells{};
  save_row(plain_cells);
  p.out.resize(start);
  p.row = start_row;
  p.col = start_col;
  load_row(before);
  paint_cells(p, target, row, lf_bottom, true);
  if (p.out.size() - start < plain.size()) return;
  p.out.resize(start);
  p.out += plain;
  p.row = plain_row;
  p.col = plain_col;
  load_row(plain_cells);
}

row_range frame_writer::visible(row_range rows) const {
  return {std::max(rows.top, 0), std::min(rows.bottom, visible_rows() - 1)};
}

// Scrolls `region` by `shift` rows (up when positive) inside a scroll
// region, leaving the region set; false when the terminal cannot.
bool frame_writer::scroll(pen& p, row_range region, int shift) const {
  const int top = region.top;
  const int bottom = region.bottom;
  int count = std::abs(shift);
  if (!caps_.scroll_region || count == 0 || count > bottom - top) return false;
  const std::string& one = shift > 0 ? caps_.scroll_up : caps_.scroll_down;
  const auto& many = shift > 0 ? caps_.scroll_up_by : caps_.scroll_down_by;
  std::string steps;
  if (!one.empty())
    for (int i = 0; i < count; ++i) steps += one;
  if (many) {
    std::string at_once = many(count);
    if (steps.empty() || at_once.size() < steps.size()) steps = std::move(at_once);
  }
  if (steps.empty()) return false;

  p.out += caps_.scroll_region(top, bottom);
  int edge = shift > 0 ? bottom : top;
  std::string to_edge = caps_.move_cursor(edge, 0);
  if (edge == 0 && !caps_.home.empty() && caps_.home.size() < to_edge.size()) to_edge = caps_.home;
  p.out += to_edge;
  p.out += steps;
  p.row = edge;
  p.col = 0;

  int width = visible_cols();
  auto row_at = [&](int row) {
    return p.shown.begin() + static_cast<std::ptrdiff_t>(index(row, 0));
  };
  if (shift > 0) {
    for (int row = top; row + count <= bottom; ++row)
      std::copy(row_at(row + count), row_at(row + count) + width, row_at(row));
    for (int row = bottom - count + 1; row <= bottom; ++row)
      std::fill(row_at(row), row_at(row) + width, BLANK);
  } else {
    for (int row = bottom; row - count >= top; --row)
      std::copy(row_at(row - count), row_at(row - count) + width, row_at(row));
    for (int row = top; row < top + count; ++row)
      std::fill(row_at(row), row_at(row) + width, BLANK);
  }
  return true;
}

// `scrolled`: the region that scroll() left set, painted first while it is
// still set; empty when nothing scrolled.
void frame_writer::paint_all(pen& p, const cell_ids& target, row_range scrolled) const {
  if (!scrolled.empty()) {
    for (int row = scrolled.top; row <= scrolled.bottom; ++row)
      paint_row(p, target, row, scrolled.bottom);
    p.out += caps_.scroll_region(0, rows_ - 1);
    p.row = -1;  // where a region change leaves the cursor is not defined
  }
  for (int row = 0; row < visible_rows(); ++row)
    if (row < scrolled.top || row > scrolled.bottom) paint_row(p, target, row, rows_ - 1);
  // Parked on the last row, so the next frame's moves start from a known
  // place.
  move_to(p, target, visible_rows() - 1, 0, rows_ - 1);
}

frame_writer::cell_ids frame_writer::target_of(const screen_grid& grid) const {
  cell_ids target{};
  for (std::size_t i = 0; i < target.size(); ++i) target[i] = grid[i].ch;
  if (glyphs_[0] == glyphs_[BLANK])
    for (auto& id : target)
      if (id == 0) id = BLANK;
  return target;
}

// The terminal as the last frame left it, or cleared (or unknown, where it
// cannot clear) when everything is to be painted again.
frame_writer::pen frame_writer::starting_pen() {
  pen base{{}, cursor_row_, cursor_col_, shown_};
  if (!repaint_) return base;
  if (!caps_.clear_all.empty()) {
    base.out = caps_.clear_all;
    base.row = 0;
    base.col = 0;
    base.shown.fill(BLANK);
  } else {
    base.row = -1;
    base.shown.fill(UNKNOWN);
  }
  repaint_ = false;
  return base;
}

// The distances `region` could scroll by (up when positive) that bring the
// most of its rows into place, the best first.
std::vector<int> frame_writer::scroll_shifts(const cell_ids& shown, const cell_ids& target,
                                             row_range region) const {
  const int width = visible_cols();
  auto same_row = [&](int shown_row, int target_row) {
    return std::equal(shown.begin() + static_cast<std::ptrdiff_t>(index(shown_row, 0)),
                      shown.begin() + static_cast<std::ptrdiff_t>(index(shown_row, 0)) + width,
                      target.begin() + static_cast<std::ptrdiff_t>(index(target_row, 0)));
  };
  std::vector<std::pair<int, int>> candidates;  // (rows that would match, shift)
  for (int count = 1; count <= region.bottom - region.top; ++count) {
    for (int shift : {count, -count}) {
      int matches = 0;
      for (int row = region.top; row <= region.bottom; ++row) {
        int from = row + shift;
        if (from >= region.top && from <= region.bottom && same_row(from, row)) ++matches;
      }
      if (matches > 0) candidates.emplace_back(matches, shift);
    }
  }
  std::sort(candidates.begin(), candidates.end(), std::greater<>());
  if (candidates.size() > MAX_SCROLL_CANDIDATES) candidates.resize(MAX_SCROLL_CANDIDATES);
  std::vector<int> shifts;
  for (auto [matches, shift] : candidates) shifts.push_back(shift);
  return shifts;
}

std::string frame_writer::frame(const screen_grid& grid, row_range scrolling) {
  const cell_ids target = target_of(grid);
  const bool may_scroll = !repaint_;
  pen best = starting_pen();
  paint_all(best, target, {});

  const row_range region = visible(scrolling);
  if (may_scroll && !best.out.empty() && !region.empty()) {
    // Without a repaint the frame starts from the terminal as the last one
    // left it, which the members still hold: no third copy of the cells.
    for (int shift : scroll_shifts(shown_, target, region)) {
      pen moved{{}, cursor_row_, cursor_col_, shown_};
      if (!scroll(moved, region, shift)) continue;
      paint_all(moved, target, region);
      if (moved.out.size() < best.out.size()) best = std::move(moved);
    }
  }

  cursor_row_ = best.row;
  cursor_col_ = best.col;
  shown_ = best.shown;
  return std::move(best.out);
}

}  // namespace recpeek
