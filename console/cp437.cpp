#include "console/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace recpeek {
namespace {

constexpr std::array<char32_t, 256> make_code_points() {
  constexpr char32_t low[32] = {
      0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
      0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
      0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
  };
  constexpr char32_t high[128] = {
      0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80h
      0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
      0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90h
      0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
      0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0h
      0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
      0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0h
      0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
      0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0h
      0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
      0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0h
      0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
      0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0h
      0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
      0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0h
      0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
  };
  std::array<char32_t, 256> table{};
  for (int i = 0; i < 32; ++i) table[i] = low[i];
  for (int i = 32; i < 127; ++i) table[i] = static_cast<char32_t>(i);
  // 7Fh has a glyph here, not the ASCII control character, so the loop above stops at 7Eh.
  table[127] = 0x2302;
  for (int i = 0; i < 128; ++i) table[128 + i] = high[i];
  return table;
}

constexpr std::array<char32_t, 256> CODE_POINTS = make_code_points();

using utf8_text = std::array<char, 4>;  // up to three bytes and the terminator

// Handles code points below 0x10000 only, which covers the whole table; a larger one would need a
// fourth byte and leave no room for the terminator. U+2588 becomes E2 96 88, and the zeroed fourth
// byte ends the string.
constexpr utf8_text encode(char32_t cp) {
  utf8_text out{};
  if (cp < 0x80) {
    out[0] = static_cast<char>(cp);
  } else if (cp < 0x800) {
    out[0] = static_cast<char>(0xC0 | (cp >> 6));
    out[1] = static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out[0] = static_cast<char>(0xE0 | (cp >> 12));
    out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

constexpr std::array<utf8_text, 256> make_glyphs() {
  std::array<utf8_text, 256> glyphs{};
  for (int i = 0; i < 256; ++i) glyphs[i] = encode(CODE_POINTS[i]);
  return glyphs;
}

constexpr std::array<utf8_text, 256> GLYPHS = make_glyphs();

// Sorted by code point so the reverse look-up is a binary search; code 0
// is left out so a blank maps back to 20h.
constexpr std::array<std::pair<char32_t, unsigned char>, 255> make_reverse() {
  std::array<std::pair<char32_t, unsigned char>, 255> reverse{};
  for (int i = 1; i < 256; ++i) reverse[i - 1] = {CODE_POINTS[i], static_cast<unsigned char>(i)};
  std::sort(reverse.begin(), reverse.end());
  return reverse;
}

constexpr auto REVERSE = make_reverse();

constexpr std::array<std::array<char, 2>, 256> make_fallback() {
  std::array<std::array<char, 2>, 256> out{};
  // The second char stays zero and ends the string. Code 0 gives '.' here but a blank in GLYPHS,
  // so the two tables differ on it.
  for (int i = 0; i < 256; ++i) out[i][0] = (i >= 0x20 && i < 0x7F) ? static_cast<char>(i) : '.';
  return out;
}

constexpr auto FALLBACK = make_fallback();

}  // namespace

// The pointer leads into a static table, so callers may keep it, as frame_writer does in its
// string views.
const char* cp437_glyph(unsigned char code) {
  return GLYPHS[code].data();
}

char32_t cp437_code_point(unsigned char code) {
  return CODE_POINTS[code];
}

int cp437_from_unicode(char32_t ch) {
  auto it = std::lower_bound(REVERSE.begin(), REVERSE.end(), ch,
                             [](const auto& entry, char32_t key) { return entry.first < key; });
  // lower_bound gives the first entry not below `ch`, which may be a neighbour or the end, so both
  // are ruled out. U+2588 finds DBh; U+0000 stops at the entry for 20h and gives -1.
  if (it == REVERSE.end() || it->first != ch) return -1;
  return it->second;
}

const char* cp437_ascii_fallback(unsigned char code) {
  return FALLBACK[code].data();
}

}  // namespace recpeek
