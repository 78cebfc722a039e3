/*
 * Drives libvterm and mirrors what it reports into members: callbacks record the cursor, modes,
 * replies and unrecognised input as bytes are fed. Cell contents are not mirrored at once; a
 * change only sets cells_stale_, and cells() reads the whole grid again when next asked.
 */
#include "tests/terminal/xterm_screen.h"

#include <vterm.h>

#include <cstdio>

namespace recpeek::terminal {

// Being nested, these static functions can reach the private members; `user` is the xterm_screen
// registered in the constructor.
struct xterm_screen::callbacks {
  static xterm_screen& self(void* user) { return *static_cast<xterm_screen*>(user); }

  static int damage(VTermRect, void* user) {
    self(user).cells_stale_ = true;
    return 1;
  }

  static int moverect(VTermRect dest, VTermRect src, void* user) {
    xterm_screen& s = self(user);
    s.cells_stale_ = true;
    // Text only runs on past the edge from the last column; a writer steps
    // down from the first one.
    if (dest.start_row != src.start_row && s.cursor_col_ == s.cols_ - 1) ++s.wrap_scrolls_;
    return 0;  // libvterm then marks the moved rows as changed
  }

  static int movecursor(VTermPos pos, VTermPos, int, void* user) {
    // Kept up to date here because moverect judges a wrap by the column last reported.
    self(user).cursor_row_ = pos.row;
    self(user).cursor_col_ = pos.col;
    return 1;
  }

  static int settermprop(VTermProp prop, VTermValue* value, void* user) {
    if (prop == VTERM_PROP_ALTSCREEN) self(user).alternate_ = value->boolean != 0;
    if (prop == VTERM_PROP_CURSORVISIBLE) self(user).cursor_visible_ = value->boolean != 0;
    return 1;
  }

  static void output(const char* bytes, std::size_t length, void* user) {
    self(user).output_.append(bytes, length);
  }

  static int control(unsigned char byte, void* user) {
    char name[16];
    std::snprintf(name, sizeof name, "control %02X", byte);
    ++self(user).unknown_[name];
    return 1;
  }

  static int escape(const char* bytes, std::size_t length, void* user) {
    ++self(user).unknown_["ESC " + std::string(bytes, length)];
    return 1;
  }

  static int csi(const char* leader, const long[], int, const char* intermediates, char command,
                 void* user) {
    // Window operations (the title stack that smcup pushes) change no cell.
    if (leader == nullptr && intermediates == nullptr && command == 't') return 1;
    std::string name = "CSI ";
    if (leader != nullptr) name += leader;
    if (intermediates != nullptr) name += intermediates;
    name += command;
    ++self(user).unknown_[name];
    return 1;
  }

  // Strings (titles, status requests) change no cell: read and ignored.
  static int string(const char*, std::size_t, void*) { return 1; }
};

// libvterm holds `this` as the callbacks' user pointer, so the object must stay at one address.
xterm_screen::xterm_screen(int rows, int cols, bool auto_margins)
    : rows_(rows), cols_(cols), vt_(vterm_new(rows, cols)), screen_(vterm_obtain_screen(vt_)) {
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, callbacks::output, this);
  // Static because libvterm keeps a pointer to the table and does not copy it.
  static const VTermScreenCallbacks screen_callbacks = {
      .damage = callbacks::damage,
      .moverect = callbacks::moverect,
      .movecursor = callbacks::movecursor,
      .settermprop = callbacks::settermprop,
      .bell = nullptr,
      .resize = nullptr,
      .sb_pushline = nullptr,
      .sb_popline = nullptr,
  };
  static const VTermParserCallbacks unrecognised = {
      .text = nullptr,
      .control = callbacks::control,
      .escape = callbacks::escape,
      .csi = callbacks::csi,
      .osc = callbacks::string,
      .dcs = callbacks::string,
      .resize = nullptr,
  };
  vterm_screen_set_callbacks(screen_, &screen_callbacks, this);
  vterm_screen_set_unrecognised_fallbacks(screen_, &unrecognised, this);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
  // This must follow the reset, which would turn automatic wrapping on again.
  if (!auto_margins) feed("\x1b[?7l");
}

xterm_screen::~xterm_screen() {
  // This frees the screen too, as it belongs to the VTerm.
  vterm_free(vt_);
}

void xterm_screen::feed(std::string_view bytes) {
  // A byte at a time: libvterm reports the cursor once per write, and a
  // wrap is told from a scroll by where the cursor was just before it.
  for (const char& byte : bytes) vterm_input_write(vt_, &byte, 1);
  // Delivers damage that libvterm still holds back, so that cells_stale_ is set before a caller
  // asks for the cells.
  vterm_screen_flush_damage(screen_);
}

const screen_text& xterm_screen::cells() const {
  if (!cells_stale_) return cells_;
  cells_.assign(static_cast<std::size_t>(rows_ * cols_), U' ');
  for (int row = 0; row < rows_; ++row) {
    for (int col = 0; col < cols_; ++col) {
      VTermScreenCell cell{};
      vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
      // An empty cell has 0 as its first character and keeps the space assigned above. Combining
      // characters after the first are left out.
      if (cell.chars[0] != 0) cells_[static_cast<std::size_t>(row * cols_ + col)] = cell.chars[0];
    }
  }
  cells_stale_ = false;
  return cells_;
}

// Presses Up and looks at what libvterm sends: ESC O A in application mode, ESC [ A otherwise.
// Pending replies are set aside first and swapped back afterwards, so the probe neither mixes with
// them nor reaches take_replies.
bool xterm_screen::application_cursor_keys() {
  std::string replies;
  replies.swap(output_);
  vterm_keyboard_key(vt_, VTERM_KEY_UP, VTERM_MOD_NONE);
  bool application = output_.rfind("\x1bO", 0) == 0;
  output_.swap(replies);
  return application;
}

// Swapping leaves output_ empty, so each reply is handed out once.
std::string xterm_screen::take_replies() {
  std::string out;
  out.swap(output_);
  return out;
}

}  // namespace recpeek::terminal
