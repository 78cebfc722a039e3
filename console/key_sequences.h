// What common terminals (xterm and its descendants, rxvt, the Linux console,
// screen and tmux) send for keys that type no character.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "console/key_decoder.h"

namespace recpeek {

// Hands every known sequence with its PC key code to `take`, in no
// particular order; no two share their bytes. Nothing is kept, so the
// caller stores the table in whatever form it likes.
void each_builtin_key_sequence(const std::function<void(std::string_view, key_code)>& take);

// The same sequences as a list.
std::vector<key_sequence> builtin_key_sequences();

}  // namespace recpeek
