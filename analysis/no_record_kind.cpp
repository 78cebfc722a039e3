#include "analysis/no_record_kind.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace recpeek {

namespace {

// Text may hold a few bytes of other kinds (a form feed, a stray control).
constexpr double text_share = 0.98;
constexpr double zero_share = 0.9;
// Compressed and random data leave less than a tenth of a bit a byte to
// order-0 coding; anything below this has byte values of uneven use.
constexpr double random_bits = 7.5;

bool text_byte(unsigned char b) {
  return b >= 0x20 || b == '\n' || b == '\r' || b == '\t';
}

}  // namespace

ranking_verdict kind_without_records(std::span<const unsigned char> data) {
  std::array<std::size_t, 256> counts{};
  for (unsigned char b : data) ++counts[b];
  const double n = static_cast<double>(data.size());
  std::size_t text = 0;
  double entropy = 0;
  std::size_t seen = 0;
  for (std::size_t v = 0; v < 256; ++v) {
    if (text_byte(static_cast<unsigned char>(v)) && v != 0x7F) text += counts[v];
    if (counts[v]) entropy -= counts[v] / n * std::log2(counts[v] / n);
    seen += counts[v] > 0;
  }
  // Counted on few bytes, entropy comes out low by about this much
  // (Miller and Madow).
  entropy += static_cast<double>(seen - 1) / (2.0 * n * std::log(2.0));
  if (static_cast<double>(counts[0]) >= zero_share * n) return ranking_verdict::mostly_zeros;
  if (counts['\n'] > 0 && static_cast<double>(text) >= text_share * n)
    return ranking_verdict::varying_lines;
  if (entropy >= random_bits) return ranking_verdict::no_structure;
  return ranking_verdict::irregular;
}

}  // namespace recpeek
