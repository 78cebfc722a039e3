// Data made up for the finder's tests: noise, and records as a table
// program writes them.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace recpeek::finder_data {

inline std::vector<unsigned char> random_bytes(std::size_t size, std::uint32_t seed) {
  std::mt19937 generator(seed);
  std::vector<unsigned char> bytes(size);
  for (auto& b : bytes) b = static_cast<unsigned char>(generator() >> 24);
  return bytes;
}

// Fields as a table program writes them: a blank flag, a counter, a small
// number with its high bytes zero and a name padded with blanks, `length`
// bytes (at least 24) each.
inline std::vector<unsigned char> table_records(std::size_t length, std::size_t records) {
  const char* names[] = {"alpha", "beta", "gamma", "delta", "epsilon"};
  std::mt19937 generator(5);
  std::vector<unsigned char> bytes;
  for (std::size_t r = 0; r < records; ++r) {
    std::vector<unsigned char> record(length, ' ');
    for (int b = 0; b < 4; ++b) record[1 + b] = static_cast<unsigned char>((r >> (8 * b)) & 0xFF);
    const std::uint32_t value = generator() % 5000;
    for (int b = 0; b < 4; ++b)
      record[5 + b] = static_cast<unsigned char>((value >> (8 * b)) & 0xFF);
    const std::string name = names[generator() % 5];
    std::copy(name.begin(), name.end(), record.begin() + 10);
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  return bytes;
}

// Little-endian 16-bit samples of a loud tone.
inline std::vector<unsigned char> tone(std::size_t samples) {
  std::vector<unsigned char> bytes;
  for (std::size_t i = 0; i < samples; ++i) {
    const auto v = static_cast<std::int16_t>(20000 * std::sin(0.07 * static_cast<double>(i)));
    const auto u = static_cast<std::uint16_t>(v);
    bytes.push_back(static_cast<unsigned char>(u & 0xFF));
    bytes.push_back(static_cast<unsigned char>(u >> 8));
  }
  return bytes;
}

inline std::vector<unsigned char> joined(std::vector<unsigned char> a,
                                         const std::vector<unsigned char>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace recpeek::finder_data
