// How strongly one lag looks like a record length, measured on all of the
// data.
#pragma once

#include <cstddef>
#include <span>

#include "finder/lag_scan.h"

namespace recpeek {

// Chance agreement of both kinds, and the sample size it was judged on.
struct chance_levels {
  chance_level equal;
  chance_level close;
  std::size_t samples = 1;
};

struct lag_evidence {
  std::size_t lag = 0;
  // Share of byte pairs a lag apart that agree beyond chance: 0 for
  // unrelated bytes, 1 when every byte repeats one lag later.
  double strength = 0;
  // Deviations above chance: how sure the agreement is not luck.
  double significance = 0;
  // Agreement counted as closeness of values (samples, pixels) rather than
  // equality (fields, text).
  bool by_closeness = false;
};

lag_evidence measure_lag(std::span<const unsigned char> data, std::size_t lag,
                         const chance_levels& chance);

}  // namespace recpeek
