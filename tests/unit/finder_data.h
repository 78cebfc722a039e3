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

// A table of 24-byte entries (flags, two offsets into the strings, zeros)
// after a 32-byte header, then the NUL-ended names and paths it points to,
// about three times the table's size: the records end long before the
// data does.
inline std::vector<unsigned char> table_then_strings(std::size_t entries) {
  const char* parts[] = {"lib",    "gcc", "x86_64", "linux",   "gnu", "ssl",
                         "crypto", "z",   "m",      "pthread", "usr", "local"};
  std::mt19937 generator(19);
  const auto put = [](std::vector<unsigned char>& out, std::uint64_t value, int width) {
    for (int b = 0; b < width; ++b)
      out.push_back(b < 8 ? static_cast<unsigned char>(value >> (8 * b)) : 0);
  };
  const std::string magic = "TABLE-CACHE-1.0";
  std::vector<unsigned char> table(magic.begin(), magic.end());
  table.push_back(0);
  put(table, entries, 4);
  put(table, 0, 12);
  std::vector<unsigned char> strings;
  for (std::size_t e = 0; e < entries; ++e) {
    std::string key = "lib";
    for (std::size_t p = 0, n = 1 + generator() % 4; p < n; ++p)
      key += std::string(parts[generator() % 12]) + (p + 1 < n ? "-" : ".so.");
    key += std::to_string(generator() % 12);
    const std::string path = std::string("/usr/lib/") + parts[generator() % 12] + "-linux-" +
                             parts[generator() % 12] + "/" + key;
    const std::size_t at = 32 + entries * 24 + strings.size();
    for (const std::string& text : {key, path}) {
      strings.insert(strings.end(), text.begin(), text.end());
      strings.push_back(0);
    }
    put(table, 0x0303, 4);
    put(table, at, 4);
    put(table, at + key.size() + 1, 4);
    put(table, 0, 12);
  }
  return joined(table, strings);
}

}  // namespace recpeek::finder_data
