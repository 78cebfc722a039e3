// How likely a ranked length is to be the one a reader would accept: a
// small logistic model over what the code lengths already say and over the
// products of every two of its terms, fitted on files with known records
// (tests/length_sets/fit_confidence.py writes its weights to
// analysis/confidence_model.inc).
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "analysis/code_length.h"

namespace recpeek {

inline constexpr std::size_t confidence_features = 12;

// The evidence for the best coding, each read so that a model linear in it
// makes sense: bits saved per byte, log2 of the bits saved, log2 of the
// lead in bits over the best coding of a divisor of the best, of a multiple
// of it, and of a length neither, log2 of the number of records, log2 of
// the length, the lead over the nearest related coding as a share of the
// saving, the share of columns foreseen, 1 when the best is the length the
// scan put first (`scan_first`, a length of `codes` or 0), 1 when it is a
// multiple of that length, 1 when it is a divisor. A relative that no code
// was found for leaves the best ahead by all it saves. `codes` is ordered
// best first.
std::array<double, confidence_features> confidence_evidence(const std::vector<record_code>& codes,
                                                            double plain_bits,
                                                            std::size_t data_size,
                                                            std::size_t scan_first);

// The same for the best length `data` is ranked with (all zero when none
// is found): what the model is fitted on.
std::array<double, confidence_features> best_length_evidence(std::span<const unsigned char> data);

// The probability for each of `codes`, best first: the model's for the
// best, then each the best's times its share of the best's saving, never
// more than the one before. Nothing depends on how many are reported.
std::vector<double> confidences(const std::vector<record_code>& codes, double plain_bits,
                                std::size_t data_size, std::size_t scan_first);

}  // namespace recpeek
