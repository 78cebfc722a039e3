// Key events of the Windows console turned into PC key codes, the same
// codes the terminal backend yields for the same keys. Pure, so that it is
// tested on every platform.
#pragma once

#include <cstdint>

#include "console/console.h"

namespace recpeek {

// The fields of a console KEY_EVENT_RECORD that decide the key.
struct console_key_event {
  bool key_down = true;
  std::uint16_t virtual_key = 0;
  std::uint16_t scan_code = 0;
  char16_t character = 0;
  std::uint32_t control_keys = 0;  // dwControlKeyState
};

// The console's dwControlKeyState bits, as the Windows headers define them.
inline constexpr std::uint32_t CONSOLE_RIGHT_ALT = 0x0001;
inline constexpr std::uint32_t CONSOLE_LEFT_ALT = 0x0002;
inline constexpr std::uint32_t CONSOLE_RIGHT_CTRL = 0x0004;
inline constexpr std::uint32_t CONSOLE_LEFT_CTRL = 0x0008;
inline constexpr std::uint32_t CONSOLE_SHIFT = 0x0010;
inline constexpr std::uint32_t CONSOLE_NUM_LOCK = 0x0020;
inline constexpr std::uint32_t CONSOLE_ENHANCED_KEY = 0x0100;

// Virtual-key codes the mapping looks at.
inline constexpr std::uint16_t VK_CODE_BACK = 0x08;
inline constexpr std::uint16_t VK_CODE_TAB = 0x09;
inline constexpr std::uint16_t VK_CODE_RETURN = 0x0D;
inline constexpr std::uint16_t VK_CODE_MENU = 0x12;  // Alt
inline constexpr std::uint16_t VK_CODE_ESCAPE = 0x1B;
inline constexpr std::uint16_t VK_CODE_PRIOR = 0x21;
inline constexpr std::uint16_t VK_CODE_NEXT = 0x22;
inline constexpr std::uint16_t VK_CODE_END = 0x23;
inline constexpr std::uint16_t VK_CODE_HOME = 0x24;
inline constexpr std::uint16_t VK_CODE_LEFT = 0x25;
inline constexpr std::uint16_t VK_CODE_UP = 0x26;
inline constexpr std::uint16_t VK_CODE_RIGHT = 0x27;
inline constexpr std::uint16_t VK_CODE_DOWN = 0x28;
inline constexpr std::uint16_t VK_CODE_INSERT = 0x2D;
inline constexpr std::uint16_t VK_CODE_DELETE = 0x2E;
inline constexpr std::uint16_t VK_CODE_F1 = 0x70;
inline constexpr std::uint16_t VK_CODE_F12 = 0x7B;

// The key code of one event, or NO_KEY for events that are no keystroke
// of their own (releases, lone Shift/Ctrl/Alt) and for combinations the PC
// has no code for.
key_code windows_key(const console_key_event& event);

}  // namespace recpeek
