// Putting significant lags in the order a reader should try them: a record
// before its multiples, one entry for a run of neighbouring lags.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "finder/lag_evidence.h"

namespace recpeek {

// Evidence for any lag, measured on demand (divisors of the candidates are
// looked at too).
using evidence_source = std::function<const lag_evidence&(std::size_t lag)>;

// True when the lag agrees far more than chance could make it.
bool is_significant(const lag_evidence& evidence);

// Orders the significant candidates, best first, at most `count` of them.
// Every multiple of a record length is a period too, and when records are
// alike (a waveform, a gradient, repeated rows) a multiple can agree a
// little better than the record itself; so a divisor that is significant
// and carries most of a lag's strength goes before it. Lags within a byte
// or two of a longer one already listed (an image row and its diagonal
// neighbours) are not separate readings and are dropped.
std::vector<std::size_t> order_candidates(std::vector<lag_evidence> candidates,
                                          const evidence_source& evidence, std::size_t count);

}  // namespace recpeek
