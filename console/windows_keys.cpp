#include "console/windows_keys.h"

#include <array>

#include "console/key_decoder.h"
#include "console/pc_keys.h"
#include "console/typed_char.h"

namespace recpeek {
namespace {

struct named_key {
  std::uint16_t virtual_key;
  key_code key;
};

// Keys known by their virtual-key code whatever they type: Esc types
// nothing on some consoles, and the keypad's cursor keys type digits.
constexpr named_key NAMED_KEYS[] = {
    {VK_CODE_BACK, KEY_BACKSPACE}, {VK_CODE_TAB, KEY_TAB},       {VK_CODE_RETURN, KEY_ENTER},
    {VK_CODE_ESCAPE, KEY_ESC},     {VK_CODE_PRIOR, KEY_PGUP},    {VK_CODE_NEXT, KEY_PGDN},
    {VK_CODE_END, KEY_END},        {VK_CODE_HOME, KEY_HOME},     {VK_CODE_LEFT, KEY_LEFT},
    {VK_CODE_UP, KEY_UP},          {VK_CODE_RIGHT, KEY_RIGHT},   {VK_CODE_DOWN, KEY_DOWN},
    {VK_CODE_INSERT, KEY_INSERT},  {VK_CODE_DELETE, KEY_DELETE},
};

// Console scan codes are the PC's, so a key reported without a virtual-key
// code is still known by them.
constexpr std::array<key_code, 10> SCAN_CODE_KEYS = {
    KEY_HOME, KEY_UP,   KEY_PGUP, KEY_LEFT,   KEY_RIGHT,
    KEY_END,  KEY_DOWN, KEY_PGDN, KEY_INSERT, KEY_DELETE,
};

key_code by_virtual_key(std::uint16_t virtual_key) {
  for (const named_key& named : NAMED_KEYS)
    if (named.virtual_key == virtual_key) return named.key;
  if (virtual_key >= VK_CODE_F1 && virtual_key <= VK_CODE_F12)
    return function_key(virtual_key - VK_CODE_F1 + 1);
  return NO_KEY;
}

key_code by_scan_code(std::uint16_t scan_code) {
  for (key_code key : SCAN_CODE_KEYS)
    if (key == 256 + scan_code) return key;
  return NO_KEY;
}

// A typed character goes the way the same character typed at a terminal
// goes, so both backends agree on Ctrl codes, DEL and code page 437.
key_code typed_key(char16_t ch) {
  std::array<unsigned char, 3> utf8{};
  std::size_t length = 0;
  if (ch >= 0xD800 && ch <= 0xDFFF) return NO_KEY;  // half of a character beyond code page 437
  if (ch < 0x80) {
    utf8[length++] = static_cast<unsigned char>(ch);
  } else if (ch < 0x800) {
    utf8[length++] = static_cast<unsigned char>(0xC0 | (ch >> 6));
    utf8[length++] = static_cast<unsigned char>(0x80 | (ch & 0x3F));
  } else {
    utf8[length++] = static_cast<unsigned char>(0xE0 | (ch >> 12));
    utf8[length++] = static_cast<unsigned char>(0x80 | ((ch >> 6) & 0x3F));
    utf8[length++] = static_cast<unsigned char>(0x80 | (ch & 0x3F));
  }
  key_decode decoded = decode_typed_character({utf8.data(), length}, true, true);
  return decoded.match == key_match::complete ? decoded.key : NO_KEY;
}

}  // namespace

key_code windows_key(const console_key_event& event) {
  const bool alt = (event.control_keys & (CONSOLE_LEFT_ALT | CONSOLE_RIGHT_ALT)) != 0;
  const bool ctrl = (event.control_keys & (CONSOLE_LEFT_CTRL | CONSOLE_RIGHT_CTRL)) != 0;
  const bool shift = (event.control_keys & CONSOLE_SHIFT) != 0;
  if (!event.key_down) {
    // A character entered as Alt and keypad digits comes with Alt's release.
    if (event.virtual_key == VK_CODE_MENU && event.character != 0)
      return typed_key(event.character);
    return NO_KEY;
  }
  const unsigned modifiers =
      (shift ? MOD_SHIFT : 0u) | (ctrl ? MOD_CTRL : 0u) | (alt ? MOD_ALT : 0u);

  key_code plain = by_virtual_key(event.virtual_key);
  if (plain == NO_KEY && event.virtual_key == 0 && event.character == 0)
    plain = by_scan_code(event.scan_code);
  if (plain != NO_KEY) {
    if (plain == KEY_TAB && modifiers == MOD_SHIFT) return KEY_BACKTAB;
    return modified_key(plain, modifiers);
  }

  if (event.character == 0) return NO_KEY;
  const key_code typed = typed_key(event.character);
  // Windows reports AltGr as Ctrl and Alt held; what it types is a plain
  // character, as on a terminal.
  if (alt && !ctrl) return typed == NO_KEY ? NO_KEY : modified_key(typed, MOD_ALT);
  return typed;
}

}  // namespace recpeek
