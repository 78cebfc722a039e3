/*
 * Turns the code lengths of the candidate record lengths into probabilities. The best coding is
 * boiled down to twelve numbers, which a logistic model with pairwise products maps to its
 * probability; the other codings are then scaled from that one. Both functions take the first code
 * as the best, so the caller must sort before calling.
 */
#include "analysis/length_confidence.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace recpeek {

namespace {

// The intercept, a weight for each feature and for each product of two.
constexpr std::size_t confidence_weight_count =
    1 + confidence_features + confidence_features * (confidence_features + 1) / 2;

#include "analysis/confidence_model.inc"

static_assert(std::size(confidence_weights) == confidence_weight_count,
              "the confidence model was fitted on other evidence: refit it");

// Negative savings or leads count as 0, and 1023 bits read as 10.
double log_bits(double bits) {
  return std::log2(1.0 + std::max(bits, 0.0));
}

}  // namespace

std::array<double, confidence_features> confidence_evidence(const std::vector<record_code>& codes,
                                                            double plain_bits,
                                                            std::size_t data_size,
                                                            std::size_t scan_first) {
  std::array<double, confidence_features> x{};
  if (codes.empty() || data_size == 0) return x;
  const record_code& best = codes.front();
  const double saved = plain_bits - best.bits;
  // A lone coding leads by all it saves.
  double divisor = saved;
  double multiple = saved;
  double unrelated = saved;
  for (std::size_t i = 1; i < codes.size(); ++i) {
    const double lead = codes[i].bits - best.bits;
    const std::size_t a = codes[i].length;
    const std::size_t b = best.length;
    // Picks by reference which minimum this lead can lower: for a best length of 24, 8 is a
    // divisor, 48 a multiple and 36 unrelated. A code of another family may be shorter than the
    // best, so its lead can be negative; log_bits then reads it as 0.
    double& against = b % a == 0 ? divisor : a % b == 0 ? multiple : unrelated;
    against = std::min(against, lead);
  }
  const double related = std::min(divisor, multiple);
  x[0] = saved / static_cast<double>(data_size);
  x[1] = log_bits(saved);
  x[2] = log_bits(divisor);
  x[3] = log_bits(multiple);
  x[4] = log_bits(unrelated);
  x[5] = std::log2(static_cast<double>(data_size) / static_cast<double>(best.length));
  x[6] = std::log2(static_cast<double>(best.length));
  x[7] = saved > 0 ? std::clamp(related / saved, 0.0, 1.0) : 0.0;
  x[8] = static_cast<double>(best.predicted_columns) / static_cast<double>(best.length);
  x[9] = best.length == scan_first ? 1.0 : 0.0;
  // Testing `scan_first` first keeps the modulo from dividing by zero.
  x[10] = scan_first && best.length != scan_first && best.length % scan_first == 0 ? 1.0 : 0.0;
  x[11] = scan_first && best.length != scan_first && scan_first % best.length == 0 ? 1.0 : 0.0;
  return x;
}

std::vector<double> confidences(const std::vector<record_code>& codes, double plain_bits,
                                std::size_t data_size, std::size_t scan_first) {
  std::vector<double> result;
  if (codes.empty()) return result;
  const auto x = confidence_evidence(codes, plain_bits, data_size, scan_first);
  // Weights are consumed strictly in order: intercept, one per feature, then products row by row
  // with j from i, squares included. The assertion above checks their count, not this order.
  const double* w = confidence_weights;
  double z = *w++;
  for (std::size_t i = 0; i < confidence_features; ++i) z += *w++ * x[i];
  for (std::size_t i = 0; i < confidence_features; ++i)
    for (std::size_t j = i; j < confidence_features; ++j) z += *w++ * x[i] * x[j];
  result.push_back(1.0 / (1.0 + std::exp(-z)));
  const double best_saved = plain_bits - codes.front().bits;
  for (std::size_t i = 1; i < codes.size(); ++i) {
    const double share = best_saved > 0 ? (plain_bits - codes[i].bits) / best_saved : 0.0;
    // With the best at 0.9 and saving 1000 bits, a code saving 400 gets 0.36; a later one saving
    // 600 would earn 0.54 but is held to 0.36.
    result.push_back(std::min(result.back(), result.front() * std::clamp(share, 0.0, 1.0)));
  }
  return result;
}

}  // namespace recpeek
