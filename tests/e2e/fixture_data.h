// Input bytes whose every position says where it is, so any row of the
// viewer can be worked out from its label alone.
#pragma once

#include <string>
#include <vector>

namespace recpeek::e2e {

// Bytes 0, 1, 2, ... wrapping at 256.
inline std::string counting_bytes(int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += static_cast<char>(i & 0xFF);
  return bytes;
}

// The values of counting bytes `first` .. `first + count - 1`.
inline std::vector<int> counting_values(int first, int count) {
  std::vector<int> values;
  for (int i = first; i < first + count; ++i) values.push_back(i & 0xFF);
  return values;
}

}  // namespace recpeek::e2e
