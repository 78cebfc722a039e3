/*
 * Turns a key's name into the bytes to send by looking through two constant tables, first the keys
 * whose prefix depends on the cursor mode, then those with one fixed sequence. A single printable
 * character stands for itself, and any other name gives nullopt.
 */
#include "bench/key_names.h"

#include <array>
#include <utility>

namespace recpeek::bench {

namespace {

// The keys whose CSI form turns into SS3 when the program asks for it.
constexpr std::array<std::pair<std::string_view, char>, 6> CURSOR_KEYS{{
    {"Up", 'A'},
    {"Down", 'B'},
    {"Right", 'C'},
    {"Left", 'D'},
    {"Home", 'H'},
    {"End", 'F'},
}};

constexpr std::array<std::pair<std::string_view, std::string_view>, 18> FIXED_KEYS{{
    {"PgUp", "\x1b[5~"},
    {"PgDn", "\x1b[6~"},
    {"Esc", "\x1b"},
    {"Enter", "\r"},
    {"Space", " "},
    {"Tab", "\t"},
    {"F1", "\x1bOP"},
    {"F2", "\x1bOQ"},
    {"F3", "\x1bOR"},
    {"F4", "\x1bOS"},
    {"F5", "\x1b[15~"},
    {"F6", "\x1b[17~"},
    {"F7", "\x1b[18~"},
    {"F8", "\x1b[19~"},
    {"F9", "\x1b[20~"},
    {"F10", "\x1b[21~"},
    {"F11", "\x1b[23~"},
    {"F12", "\x1b[24~"},
}};

}  // namespace

std::optional<std::string> key_bytes(std::string_view name, bool application_cursor) {
  for (auto [key, final_byte] : CURSOR_KEYS)
    if (key == name) return std::string(application_cursor ? "\x1bO" : "\x1b[") + final_byte;
  for (auto [key, bytes] : FIXED_KEYS)
    if (key == name) return std::string(bytes);
  // A blank is refused here because it goes by the name Space; control characters, DEL and bytes
  // beyond ASCII fail the range too.
  if (name.size() == 1 && name[0] > ' ' && name[0] < 0x7F) return std::string(name);
  return std::nullopt;
}

}  // namespace recpeek::bench
