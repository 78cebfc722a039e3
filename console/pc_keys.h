// The PC keyboard's codes for keys held with Shift, Ctrl or Alt, which the
// viewer's key bindings are written against.
#pragma once

#include "console/console.h"

namespace recpeek {

inline constexpr key_code KEY_BACKSPACE = 8;
inline constexpr key_code KEY_TAB = 9;
inline constexpr key_code KEY_BACKTAB = 256 + 0x0F;
inline constexpr key_code KEY_INSERT = 256 + 0x52;
inline constexpr key_code KEY_DELETE = 256 + 0x53;
// Ctrl+2 (NUL) is an extended key on the PC, so that 0 never reaches the
// viewer as a character.
inline constexpr key_code KEY_CTRL_2 = 256 + 0x03;

// F1 to F12 for n = 1..12.
constexpr key_code function_key(int n) {
  return static_cast<key_code>(n <= 10 ? 256 + 0x3A + n : 256 + 0x84 + (n - 10));
}

// Bits as xterm counts them: its modifier parameter is 1 + these.
enum key_modifier : unsigned {
  MOD_SHIFT = 1,
  MOD_ALT = 2,
  MOD_CTRL = 4,
  MOD_META = 8,  // taken as Alt: the PC has one such key
};

// The code the PC gives for the key whose unmodified code is `plain` when
// `modifiers` are held, the BIOS way: Alt decides first, then Ctrl, then
// Shift. Characters only change with Alt (the terminal has applied Shift and
// Ctrl already) and take the US layout's scan codes. NO_KEY when the PC has
// no code for the combination.
key_code modified_key(key_code plain, unsigned modifiers);

}  // namespace recpeek
