// Where the records lie: the length and offset given on the command line,
// or those the record-length ranking answers, checked against the data.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "analysis/rank.h"

namespace recpeek {

using length_ranking_function = length_ranking (*)(std::span<const unsigned char>, std::size_t,
                                                   const ranking_options&);

struct record_placement {
  std::size_t length = 0;
  std::size_t offset = 0;
};

struct placement_answer {
  std::optional<record_placement> placement;
  std::string reason;  // without a placement: why there are no records
};

// With both given, they are taken as they are; with only the length, the
// records start at 0; with only the offset, the length is the ranking's
// best for the data from there on; with neither, both are the ranking's
// best. There must be a whole record within `data`. `file_size`, the
// size of the file that `data` begins where it is known, is the ranking's.
placement_answer place_records(std::optional<std::size_t> length, std::optional<std::size_t> offset,
                               std::span<const unsigned char> data,
                               std::optional<std::size_t> file_size, length_ranking_function rank);

}  // namespace recpeek
