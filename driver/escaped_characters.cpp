#include "driver/escaped_characters.h"

namespace recpeek {

namespace {

struct code_range {
  char32_t first;
  char32_t last;
};

constexpr code_range ESCAPED[] = {
    {0x0000, 0x001F},    // C0 controls
    {0x007F, 0x009F},    // DEL, C1 controls
    {0x00AD, 0x00AD},    // soft hyphen
    {0x061C, 0x061C},    // Arabic letter mark
    {0x180E, 0x180E},    // Mongolian vowel separator
    {0x200B, 0x200F},    // zero-width space, non-joiner, joiner; LRM, RLM
    {0x2028, 0x202E},    // line and paragraph separators; embeddings, overrides
    {0x2060, 0x2064},    // word joiner, invisible operators
    {0x2066, 0x206F},    // isolates; deprecated format controls
    {0xFEFF, 0xFEFF},    // zero-width no-break space (byte order mark)
    {0xFFF9, 0xFFFB},    // interlinear annotation
    {0x1D173, 0x1D17A},  // musical format marks
    {0xE0001, 0xE0001},  // language tag
    {0xE0020, 0xE007F},  // tag characters
};

}  // namespace

bool escaped_in_names(char32_t code) {
  for (const code_range& range : ESCAPED)
    if (code >= range.first && code <= range.last) return true;
  return false;
}

void append_octal_escape(std::string& text, char byte) {
  auto value = static_cast<unsigned char>(byte);
  text += '\\';
  text += static_cast<char>('0' + (value >> 6));
  text += static_cast<char>('0' + ((value >> 3) & 7));
  text += static_cast<char>('0' + (value & 7));
}

}  // namespace recpeek
