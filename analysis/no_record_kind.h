// What data without fixed-length records is, for the message that says so.
#pragma once

#include <span>

#include "analysis/rank.h"

namespace recpeek {

// `varying_lines` for text (printable bytes, lines ending in newlines),
// `mostly_zeros` when nearly every byte is 0x00, `no_structure` when the
// bytes are as varied as random or compressed data, `irregular` otherwise.
ranking_verdict kind_without_records(std::span<const unsigned char> data);

}  // namespace recpeek
