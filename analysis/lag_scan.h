// The first, cheap look at every lag: agreement rates on a sample of
// positions, and what agreement looks like by chance in this data.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "analysis/worker_pool.h"

namespace recpeek {

struct lag_rates {
  double equal = 0;
  double close = 0;
};

struct lag_profile {
  std::vector<lag_rates> rates;  // indexed by lag; entry 0 unused
  std::size_t fewest_samples = 0;
  // Lags up to this one were judged on a larger sample than the rest.
  std::size_t short_lag_limit = 0;
};

// Rates for every lag from 1 to max_lag, each on a fixed sample of
// positions (the same for all lags, so they compare fairly); lags up to a
// few thousand get a larger sample, since most records are short. With
// `workers`, the lags are shared among them (the same rates either way).
lag_profile scan_lags(std::span<const unsigned char> data, std::size_t max_lag,
                      worker_pool* workers = nullptr);

// Agreement expected between unrelated positions of this data, and how
// much it wanders from lag to lag. Taken from the low part of the spread
// of rates over all lags: most lags are no period of anything, while a
// chance level from byte frequencies alone would be fooled by data that is
// not the same throughout (a block of zeros, text then binary).
struct chance_level {
  double level = 0;
  double spread = 0;
};

chance_level chance_of(std::span<const double> rates, std::size_t samples);

}  // namespace recpeek
