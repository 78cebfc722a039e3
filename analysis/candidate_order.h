// Putting significant lags in the order a reader should try them.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "analysis/lag_evidence.h"

namespace recpeek {

// Evidence for any lag from 1 to the largest, measured on demand (the
// neighbours and divisors of the candidates are looked at too), with the
// column reading or without it.
using evidence_source = std::function<const lag_evidence&(std::size_t lag, bool with_columns)>;

// The share of the column structure of records of `length` bytes that is
// lost when they are read as runs of records of `part` bytes, a divisor of
// it (0: nothing lost, the shorter records explain the longer).
using fold_source = std::function<double(std::size_t length, std::size_t part)>;

struct ranked_lag {
  std::size_t lag = 0;
  agreement_kind kind = agreement_kind::equal;  // the reading it stands on
  kind_reading reading;
};

// Orders the candidates, best first, at most `count`:
// - a lag counts by its strongest reading that is significant and stands
//   clearly above the same reading one byte either side (a record is
//   sharper than the lags beside it; text agrees with itself at every
//   short lag alike, and that is no record); where the lags beside agree
//   nearly everywhere already (a smooth picture), standing clearly above
//   them means leaving clearly less apart;
// - when the data repeats exactly at some lag, that is content repeating
//   (a waveform, a gradient, repeated rows), and the record is the
//   smallest significant divisor carrying its share of structure;
// - a divisor that carries most of a lag's strength goes before it, since
//   every multiple of a record length is a period too, unless the lag's
//   columns lose much of their agreement when folded onto the divisor's:
//   then the lag holds fields of its own and the divisor is part of them;
//   a divisor no clear peak itself (text at a short lag) still goes before
//   a multiple that folds onto it when it agrees more and stands above its
//   neighbours by half a peak's margin;
// - a longer lag that is no multiple of the best, nor a few bytes from one,
//   shows more per record (an image row beside its pixel) and goes first
//   when nearly as strong; so does a multiple with fields of its own;
// - a multiple that folds onto a record listed before it is only runs of
//   that record and goes after the lags that may hold records of their own;
// - a one-byte record comes last: bytes alike their neighbours are what
//   text, pictures and sound all show, whatever their records; it leads
//   only as the record of exactly repeating content, or alone;
// - lags within a few bytes of a longer one already listed (the diagonal
//   neighbours of an image row) are the same reading and are dropped.
std::vector<ranked_lag> order_candidates(const std::vector<std::size_t>& candidates,
                                         const evidence_source& evidence, const fold_source& fold,
                                         std::size_t max_lag, std::size_t count);

}  // namespace recpeek
