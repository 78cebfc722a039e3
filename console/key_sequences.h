// What common terminals (xterm and its descendants, rxvt, the Linux console,
// screen and tmux) send for keys that type no character.
#pragma once

#include <vector>

#include "console/key_decoder.h"

namespace recpeek {

// Every known sequence with its PC key code, in no particular order; no two
// share their bytes.
std::vector<key_sequence> builtin_key_sequences();

}  // namespace recpeek
