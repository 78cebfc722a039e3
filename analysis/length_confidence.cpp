#include "analysis/length_confidence.h"

#include <algorithm>
#include <cmath>

namespace recpeek {

namespace {

#include "analysis/confidence_model.inc"

double log_bits(double bits) {
  return std::log2(1.0 + std::max(bits, 0.0));
}

}  // namespace

std::array<double, confidence_features> confidence_evidence(const std::vector<record_code>& codes,
                                                            double plain_bits,
                                                            std::size_t data_size,
                                                            bool scan_first) {
  std::array<double, confidence_features> x{};
  if (codes.empty() || data_size == 0) return x;
  const record_code& best = codes.front();
  const double saved = plain_bits - best.bits;
  double next = saved;  // a lone coding leads by all it saves
  double unrelated = saved;
  for (std::size_t i = 1; i < codes.size(); ++i) {
    const double lead = codes[i].bits - best.bits;
    next = std::min(next, lead);
    const std::size_t a = codes[i].length;
    const std::size_t b = best.length;
    if (a % b != 0 && b % a != 0) unrelated = std::min(unrelated, lead);
  }
  x[0] = saved / static_cast<double>(data_size);
  x[1] = log_bits(saved);
  x[2] = log_bits(next);
  x[3] = log_bits(unrelated);
  x[4] = std::log2(static_cast<double>(data_size) / static_cast<double>(best.length));
  x[5] = std::log2(static_cast<double>(best.length));
  x[6] = saved > 0 ? std::clamp(next / saved, 0.0, 1.0) : 0.0;
  x[7] = static_cast<double>(best.predicted_columns) / static_cast<double>(best.length);
  x[8] = scan_first ? 1.0 : 0.0;
  return x;
}

std::vector<double> confidences(const std::vector<record_code>& codes, double plain_bits,
                                std::size_t data_size, bool scan_first) {
  std::vector<double> result;
  if (codes.empty()) return result;
  const auto x = confidence_evidence(codes, plain_bits, data_size, scan_first);
  double z = confidence_weights[0];
  for (std::size_t i = 0; i < confidence_features; ++i) z += confidence_weights[i + 1] * x[i];
  result.push_back(1.0 / (1.0 + std::exp(-z)));
  const double best_saved = plain_bits - codes.front().bits;
  for (std::size_t i = 1; i < codes.size(); ++i) {
    const double share = best_saved > 0 ? (plain_bits - codes[i].bits) / best_saved : 0.0;
    result.push_back(std::min(result.back(), result.front() * std::clamp(share, 0.0, 1.0)));
  }
  return result;
}

}  // namespace recpeek
