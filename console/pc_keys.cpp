#include "console/pc_keys.h"

#include <string_view>

#include "console/key_decoder.h"

namespace recpeek {
namespace {

// Scan codes, not key codes, to keep the table narrow.
struct extended_key {
  unsigned char plain, shift, ctrl, alt;
};

constexpr extended_key EXTENDED_KEYS[] = {
    {0x48, 0x48, 0x8D, 0x98},  // Up
    {0x50, 0x50, 0x91, 0xA0},  // Down
    {0x4B, 0x4B, 0x73, 0x9B},  // Left
    {0x4D, 0x4D, 0x74, 0x9D},  // Right
    {0x47, 0x47, 0x77, 0x97},  // Home
    {0x4F, 0x4F, 0x75, 0x9F},  // End
    {0x49, 0x49, 0x84, 0x99},  // PgUp
    {0x51, 0x51, 0x76, 0xA1},  // PgDn
    {0x52, 0x52, 0x92, 0xA2},  // Insert
    {0x53, 0x53, 0x93, 0xA3},  // Delete
    {0x85, 0x87, 0x89, 0x8B},  // F11
    {0x86, 0x88, 0x8A, 0x8C},  // F12
};

// F1-F10 sit in four runs of ten.
constexpr unsigned char F1_PLAIN = 0x3B, F1_SHIFT = 0x54, F1_CTRL = 0x5E, F1_ALT = 0x68;

// One row of the US layout: what its keys type unshifted and shifted, and
// the scan code of its first key.
struct keyboard_row {
  std::string_view plain, shifted;
  unsigned char first_scan_code;
};

constexpr keyboard_row KEYBOARD_ROWS[] = {
    {"1234567890-=", "!@#$%^&*()_+", 0x02},  {"qwertyuiop[]", "QWERTYUIOP{}", 0x10},
    {"asdfghjkl;'`", "ASDFGHJKL:\"~", 0x1E}, {"\\", "|", 0x2B},
    {"zxcvbnm,./", "ZXCVBNM<>?", 0x2C},
};

// The top row's Alt codes moved out of the way of the keypad's scan codes.
constexpr unsigned char TOP_ROW_ALT_OFFSET = 0x76;

key_code extended(unsigned char scan_code) {
  return static_cast<key_code>(256 + scan_code);
}

key_code alt_character(key_code c) {
  switch (c) {
    case KEY_BACKSPACE:
      return extended(0x0E);
    case KEY_TAB:
      return extended(0xA5);
    case KEY_ENTER:
      return extended(0x1C);
    default:
      break;
  }
  if (c < 0x21 || c > 0x7E) return NO_KEY;
  const char ch = static_cast<char>(c);
  for (const keyboard_row& row : KEYBOARD_ROWS) {
    std::size_t at = row.plain.find(ch);
    if (at == std::string_view::npos) at = row.shifted.find(ch);
    if (at == std::string_view::npos) continue;
    const auto scan_code = static_cast<unsigned char>(row.first_scan_code + at);
    return extended(row.first_scan_code == 0x02
                        ? static_cast<unsigned char>(scan_code + TOP_ROW_ALT_OFFSET)
                        : scan_code);
  }
  return NO_KEY;
}

key_code pick(const extended_key& key, unsigned modifiers) {
  if (modifiers & (MOD_ALT | MOD_META)) return extended(key.alt);
  if (modifiers & MOD_CTRL) return extended(key.ctrl);
  if (modifiers & MOD_SHIFT) return extended(key.shift);
  return extended(key.plain);
}

}  // namespace

key_code modified_key(key_code plain, unsigned modifiers) {
  if (modifiers == 0) return plain;
  if (plain < 256) {
    if (modifiers & (MOD_ALT | MOD_META)) return alt_character(plain);
    return plain;
  }
  const unsigned scan_code = plain - 256u;
  if (scan_code >= F1_PLAIN && scan_code < F1_PLAIN + 10u) {
    const auto n = static_cast<unsigned char>(scan_code - F1_PLAIN);
    return pick({static_cast<unsigned char>(F1_PLAIN + n), static_cast<unsigned char>(F1_SHIFT + n),
                 static_cast<unsigned char>(F1_CTRL + n), static_cast<unsigned char>(F1_ALT + n)},
                modifiers);
  }
  for (const extended_key& key : EXTENDED_KEYS)
    if (key.plain == scan_code) return pick(key, modifiers);
  return NO_KEY;
}

}  // namespace recpeek
