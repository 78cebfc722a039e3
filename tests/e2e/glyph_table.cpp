/*
 * Gives the glyph expected for a byte, either from a hand-written table of UTF-8 rows or by a
 * plain ASCII rule.
 */
#include "tests/e2e/glyph_table.h"

#include <array>
#include <stdexcept>

namespace recpeek::e2e {
namespace {

// Sixteen glyphs a row, from 00h to FFh; FFh is a no-break space.
constexpr std::array<const char*, 16> ROWS = {
    "@☺☻♥♦♣♠•◘○◙♂♀♪♫☼", "►◄↕‼¶§▬↨↑↓→←∟↔▲▼",  " !\"#$%&'()*+,-./", "0123456789:;<=>?",
    "@ABCDEFGHIJKLMNO", "PQRSTUVWXYZ[\\]^_", "`abcdefghijklmno",  "pqrstuvwxyz{|}~⌂",
    "ÇüéâäàåçêëèïîìÄÅ", "ÉæÆôöòûùÿÖÜ¢£¥₧ƒ",  "áíóúñÑªº¿⌐¬½¼¡«»",  "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐",
    "└┴┬├─┼╞╟╚╔╩╦╠═╬╧", "╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀",  "αßΓπΣσµτΦΘΩδ∞φε∩",  "≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0",
};

// The `index`th UTF-8 character of `row`.
std::string character_at(const char* row, int index) {
  std::string text = row;
  std::size_t at = 0;
  for (int seen = 0;; ++seen) {
    if (at >= text.size()) throw std::logic_error("a glyph row is short");
    // Bytes of the form 10xxxxxx continue a character, so `end` stops at the next lead byte. ☺
    // takes three bytes and é two, which is why a row cannot be indexed directly.
    std::size_t end = at + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    if (seen == index) return text.substr(at, end - at);
    at = end;
  }
}

}  // namespace

std::string pane_glyph(unsigned char byte) {
  // The high four bits pick the row and the low four the place in it: 41h is row 4, place 1, 'A'.
  return character_at(ROWS[byte >> 4], byte & 15);
}

std::string ascii_pane_glyph(unsigned char byte) {
  if (byte == 0) return "@";
  if (byte >= 0x20 && byte <= 0x7E) return std::string(1, static_cast<char>(byte));
  return ".";
}

std::string pane_glyphs(const std::string& bytes) {
  std::string text;
  for (unsigned char byte : bytes) text += pane_glyph(byte);
  return text;
}

}  // namespace recpeek::e2e
