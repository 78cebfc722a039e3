// The shape of escape sequences no table knows, so that they are dropped
// whole instead of reaching the viewer as stray characters.
#pragma once

#include <cstddef>
#include <span>

#include "console/key_decoder.h"

namespace recpeek {

// Longest control sequence (CSI, SS3) and control string (OSC, DCS, ...)
// held whole; anything longer is dropped in pieces of this size, as it
// arrives, up to its end.
inline constexpr std::size_t MAX_CONTROL_SEQUENCE = 32;
inline constexpr std::size_t MAX_CONTROL_STRING = 256;

// Whether ESC followed by `byte` opens a sequence rather than being Alt+byte.
bool opens_sequence(unsigned char byte);

// Measures the sequence at the front of `pending`, which holds ESC and a byte
// for which opens_sequence holds. The result is NO_KEY over the sequence,
// or partial while it is unfinished and could still grow; once `timed_out`
// it is whatever has arrived. ESC and the opening byte alone, or followed by
// a byte that cannot continue them, are Alt with that byte. Past the bound
// the result drops the bound's worth and leaves the sequence open.
key_decode skip_escape_sequence(std::span<const unsigned char> pending, bool timed_out);

// Drops the part of an `open` sequence at the front of `pending` (not
// empty): up to and with its end, which closes it, or all that has arrived,
// which leaves it open unless `timed_out`. Length 0 when the first byte
// already belongs to no such sequence: it is to be decoded afresh.
key_decode skip_rest_of_sequence(std::span<const unsigned char> pending, open_sequence open,
                                 bool timed_out);

}  // namespace recpeek
