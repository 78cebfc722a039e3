// Arbitrary bytes through the record-length ranking: the first two bytes of
// an input give the count asked for, the rest is the data.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "analysis/rank.h"
#include "fuzz/require.h"
#include "viewer/view_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, std::size_t size) {
  using namespace recpeek;
  if (size < 2) return 0;
  const std::size_t count = 1 + (input[0] | std::size_t{input[1]} << 8) % 1000;
  const std::size_t data_size = std::min<std::size_t>(size - 2, LOAD_LIMIT);
  // A block of exactly the data's size, so that a read past its end trips
  // AddressSanitizer.
  auto data = std::make_unique<unsigned char[]>(data_size);
  if (data_size > 0) std::memcpy(data.get(), input + 2, data_size);

  const length_ranking ranking = rank_record_lengths({data.get(), data_size}, count);

  if (ranking.verdict == ranking_verdict::found)
    FUZZ_REQUIRE(!ranking.candidates.empty());
  else
    FUZZ_REQUIRE(ranking.candidates.empty());
  FUZZ_REQUIRE(ranking.candidates.size() <= count);
  for (std::size_t i = 0; i < ranking.candidates.size(); ++i) {
    const length_candidate& c = ranking.candidates[i];
    FUZZ_REQUIRE(c.length >= 1);
    FUZZ_REQUIRE(c.offset >= 0);
    FUZZ_REQUIRE(static_cast<std::size_t>(c.offset) + static_cast<std::size_t>(c.length) <=
                 data_size);
    FUZZ_REQUIRE(std::isfinite(c.confidence) && c.confidence >= 0.0 && c.confidence <= 1.0);
    if (i > 0) FUZZ_REQUIRE(c.confidence <= ranking.candidates[i - 1].confidence);
  }
  return 0;
}
