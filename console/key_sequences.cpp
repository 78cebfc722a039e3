#include "console/key_sequences.h"

#include <array>
#include <charconv>
#include <string>

#include "console/pc_keys.h"

namespace recpeek {
namespace {

// Keys named by the final byte of `ESC [ X`, `ESC O X` and their modified
// forms `ESC [ 1 ; m X` and `ESC O m X`.
struct lettered_key {
  char final_byte;
  key_code key;
};

constexpr lettered_key LETTERED_KEYS[] = {
    {'A', KEY_UP},          {'B', KEY_DOWN},        {'C', KEY_RIGHT},       {'D', KEY_LEFT},
    {'H', KEY_HOME},        {'F', KEY_END},         {'P', function_key(1)}, {'Q', function_key(2)},
    {'R', function_key(3)}, {'S', function_key(4)},
};

// Keys named by the number of `ESC [ n ~` and its modified forms.
struct numbered_key {
  int number;
  key_code key;
};

constexpr numbered_key NUMBERED_KEYS[] = {
    {1, KEY_HOME},         {2, KEY_INSERT},        {3, KEY_DELETE},        {4, KEY_END},
    {5, KEY_PGUP},         {6, KEY_PGDN},          {7, KEY_HOME},          {8, KEY_END},
    {11, function_key(1)}, {12, function_key(2)},  {13, function_key(3)},  {14, function_key(4)},
    {15, function_key(5)}, {17, function_key(6)},  {18, function_key(7)},  {19, function_key(8)},
    {20, function_key(9)}, {21, function_key(10)}, {23, function_key(11)}, {24, function_key(12)},
};

// xterm's modifier parameter runs from 1 (none) to 16 (all four).
constexpr int MAX_MODIFIER_PARAMETER = 16;

// rxvt marks Shift, Ctrl and both by the final byte instead of a parameter.
struct rxvt_marker {
  char final_byte;
  unsigned modifiers;
};

constexpr rxvt_marker RXVT_MARKERS[] = {
    {'$', MOD_SHIFT},
    {'^', MOD_CTRL},
    {'@', MOD_CTRL | MOD_SHIFT},
};

// rxvt's modified arrows, lower case instead of upper.
constexpr lettered_key RXVT_ARROWS[] = {
    {'a', KEY_UP}, {'b', KEY_DOWN}, {'c', KEY_RIGHT}, {'d', KEY_LEFT}};

// The Linux console's F1-F5.
constexpr lettered_key LINUX_FUNCTION_KEYS[] = {
    {'A', function_key(1)}, {'B', function_key(2)}, {'C', function_key(3)},
    {'D', function_key(4)}, {'E', function_key(5)},
};

// The numeric keypad in application mode types its own characters.
constexpr char KEYPAD_FINALS[] = "pqrstuvwxyjklmnoX";
constexpr char KEYPAD_CHARACTERS[] = "0123456789*+,-./=";

// The longest built-in sequence, ESC [ 2 4 ; 1 6 ~, with room to spare.
constexpr std::size_t MAX_BUILTIN_LENGTH = 12;

// Spells each sequence out in a buffer of its own, so that the table costs
// no allocation at all.
class table_builder {
 public:
  explicit table_builder(const std::function<void(std::string_view, key_code)>& take)
      : take_(take) {}

  // The sequence is ESC followed by `parts`: strings, characters and
  // numbers.
  template <typename... Parts>
  void add(key_code key, const Parts&... parts) {
    length_ = 0;
    append('\x1b');
    (append(parts), ...);
    take_(std::string_view(bytes_.data(), length_), key);
  }

 private:
  void append(char ch) { bytes_[length_++] = ch; }
  void append(std::string_view text) {
    for (char ch : text) append(ch);
  }
  void append(int number) {
    auto [end, error] =
        std::to_chars(bytes_.data() + length_, bytes_.data() + bytes_.size(), number);
    length_ = static_cast<std::size_t>(end - bytes_.data());
  }

  const std::function<void(std::string_view, key_code)>& take_;
  std::array<char, MAX_BUILTIN_LENGTH> bytes_{};
  std::size_t length_ = 0;
};

void add_lettered_keys(table_builder& table) {
  for (const lettered_key& k : LETTERED_KEYS) {
    table.add(k.key, "[", k.final_byte);
    table.add(k.key, "O", k.final_byte);
    for (int m = 1; m <= MAX_MODIFIER_PARAMETER; ++m) {
      const key_code key = modified_key(k.key, static_cast<unsigned>(m - 1));
      table.add(key, "[1;", m, k.final_byte);
      if (m > 1) table.add(key, "O", m, k.final_byte);
    }
  }
}

void add_numbered_keys(table_builder& table) {
  for (const numbered_key& k : NUMBERED_KEYS) {
    const int number = k.number;
    table.add(k.key, "[", number, "~");
    for (int m = 1; m <= MAX_MODIFIER_PARAMETER; ++m)
      table.add(modified_key(k.key, static_cast<unsigned>(m - 1)), "[", number, ";", m, "~");
    for (const rxvt_marker& marker : RXVT_MARKERS)
      table.add(modified_key(k.key, marker.modifiers), "[", number, marker.final_byte);
  }
}

void add_terminal_specific_keys(table_builder& table) {
  for (const lettered_key& k : RXVT_ARROWS) {
    table.add(modified_key(k.key, MOD_SHIFT), "[", k.final_byte);
    table.add(modified_key(k.key, MOD_CTRL), "O", k.final_byte);
  }
  for (const lettered_key& k : LINUX_FUNCTION_KEYS) table.add(k.key, "[[", k.final_byte);
  table.add(KEY_BACKTAB, "[Z");
  table.add(KEY_ENTER, "OM");
  for (std::size_t i = 0; KEYPAD_FINALS[i] != '\0'; ++i)
    table.add(static_cast<key_code>(static_cast<unsigned char>(KEYPAD_CHARACTERS[i])), "O",
              KEYPAD_FINALS[i]);
}

}  // namespace

void each_builtin_key_sequence(const std::function<void(std::string_view, key_code)>& take) {
  table_builder table(take);
  add_lettered_keys(table);
  add_numbered_keys(table);
  add_terminal_specific_keys(table);
}

std::vector<key_sequence> builtin_key_sequences() {
  std::vector<key_sequence> sequences;
  each_builtin_key_sequence([&sequences](std::string_view bytes, key_code key) {
    sequences.push_back({std::string(bytes), key});
  });
  return sequences;
}

}  // namespace recpeek
