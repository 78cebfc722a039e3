#include "console/key_sequences.h"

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

class table_builder {
 public:
  // The sequence is ESC followed by `parts` (strings and characters).
  // Built by appending: `"literal" + std::string` inserts at the front, and
  // g++ 12 at -O3 cannot prove that insert free of overlap (-Wrestrict).
  template <typename... Parts>
  void add(key_code key, const Parts&... parts) {
    std::string sequence = "\x1b";
    (sequence += ... += parts);
    sequences_.push_back({std::move(sequence), key});
  }
  std::vector<key_sequence> take() { return std::move(sequences_); }

 private:
  std::vector<key_sequence> sequences_;
};

void add_lettered_keys(table_builder& table) {
  for (const lettered_key& k : LETTERED_KEYS) {
    table.add(k.key, "[", k.final_byte);
    table.add(k.key, "O", k.final_byte);
    for (int m = 1; m <= MAX_MODIFIER_PARAMETER; ++m) {
      const key_code key = modified_key(k.key, static_cast<unsigned>(m - 1));
      table.add(key, "[1;", std::to_string(m), k.final_byte);
      if (m > 1) table.add(key, "O", std::to_string(m), k.final_byte);
    }
  }
}

void add_numbered_keys(table_builder& table) {
  for (const numbered_key& k : NUMBERED_KEYS) {
    const std::string number = std::to_string(k.number);
    table.add(k.key, "[", number, "~");
    for (int m = 1; m <= MAX_MODIFIER_PARAMETER; ++m)
      table.add(modified_key(k.key, static_cast<unsigned>(m - 1)), "[", number, ";",
                std::to_string(m), "~");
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

std::vector<key_sequence> builtin_key_sequences() {
  table_builder table;
  add_lettered_keys(table);
  add_numbered_keys(table);
  add_terminal_specific_keys(table);
  return table.take();
}

}  // namespace recpeek
