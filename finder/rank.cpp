#include "finder/rank.h"

namespace recpeek {

// Placeholder until the ranking lands: reports no structure.
length_ranking rank_record_lengths(std::span<const unsigned char> data, std::size_t count) {
  (void)data;
  (void)count;
  return {};
}

}  // namespace recpeek
