// Runs of single bytes that are no numbers: identifiers, codes, hashes,
// random bytes.
#pragma once

#include <span>
#include <vector>

#include "analysis/field_columns.h"
#include "analysis/field_layout.h"

namespace recpeek {

// Single bytes side by side as one run of opaque bytes: four or more that
// take few values each and mostly pair up with their neighbours in fewer
// ways than independent bytes would (an identifier, a code; bytes of many
// values that move in small steps are samples of signals, and small
// numbers that vary each on its own, stay apart), or two or more that
// take any value and jump about as random bytes do, with any byte between
// two such runs.
void join_single_bytes(std::vector<field>& fields, const record_view& records,
                       std::span<const column_stats> columns);

// Fields side by side whose varying bytes each go with one value of the
// next, together wider than any number, as one run of bytes: an
// identifier that takes few values (a type code of 16 bytes), read in
// pieces as numbers, or as text of a few bytes, that change in lockstep.
void join_lockstep_runs(std::vector<field>& fields, const record_view& records,
                        std::span<const column_stats> columns);

// A stretch of 8 or 4 bytes, all of them varying, read in pieces as
// integers or bytes or as one run of bytes, whose values repeat as a
// whole in about as many ways as its most varied byte takes: an
// identifier of few values (a sensor, an account), one integer in the
// byte order most wider numbers of the record have. Independent pieces
// would meet in far more combinations. Up to three zero bytes above a run
// of bytes may be the top of such an identifier of eight.
void join_identifiers(std::vector<field>& fields, const record_view& records,
                      std::span<const column_stats> columns);

}  // namespace recpeek
