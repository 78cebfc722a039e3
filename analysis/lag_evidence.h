// How strongly one lag looks like a record length, by each way of
// comparing bytes.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "analysis/lag_scan.h"

namespace recpeek {

// What agreement between unrelated bytes of this data looks like, for
// each way of comparing two bytes.
struct chance_levels {
  chance_level equal;
  chance_level close;
  // Nearness, 1 - distance / 128 (1 for equal bytes, 0 for opposite ones).
  chance_level nearness;
  std::size_t samples = 1;  // the sample size the levels were judged on
  double collision = 0;     // two bytes drawn anywhere being equal
};

// The ways a lag can show structure.
enum class agreement_kind {
  equal,   // bytes equal one lag later: fields, text
  close,   // values within a step one lag later: samples, pixels
  near,    // values nearer than chance one lag later: loud waveforms
  column,  // bytes equal in the same column of any two records: fields
           // with values of their own, however unlike neighbours are
};
inline constexpr std::size_t agreement_kinds = 4;

struct kind_reading {
  // Share of byte pairs that agree beyond chance: 0 for unrelated bytes,
  // 1 when every byte repeats.
  double strength = 0;
  // Deviations above chance: how sure the agreement is not luck.
  double significance = 0;
};

struct lag_evidence {
  std::size_t lag = 0;
  std::array<kind_reading, agreement_kinds> readings{};
  bool columns_measured = false;  // the column reading costs most; taken when asked
};

// The readings that compare each byte with the next record's.
lag_evidence measure_lag(std::span<const unsigned char> data, std::size_t lag,
                         const chance_levels& chance);

// Adds the column reading.
void measure_columns(std::span<const unsigned char> data, const chance_levels& chance,
                     lag_evidence& evidence);

// Chance nearness, judged like the other chance levels on lags spread
// over the data.
chance_level chance_nearness(std::span<const unsigned char> data, std::size_t max_lag);

}  // namespace recpeek
