/*
 * Fills a buffer with the low byte of each draw from a fixed-seed mt19937, whose sequence the
 * standard fixes, and dumps buffers to binary files.
 */
#include "bench/bench_data.h"

#include <fstream>
#include <random>

namespace recpeek::bench {

std::vector<char> random_bytes(std::size_t count) {
  std::mt19937 generator(20240607);
  std::vector<char> bytes(count);
  for (auto& b : bytes) b = static_cast<char>(generator() & 0xFF);
  return bytes;
}

void write_bytes(const std::string& name, const std::vector<char>& bytes) {
  std::ofstream out(name, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace recpeek::bench
