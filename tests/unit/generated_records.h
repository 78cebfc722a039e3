// Records generated field by field for the tests of the field inference:
// numbers in either byte order, floats, padded text, and a seeded draw of
// values.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace recpeek::testing_records {

// Bytes appended record by record, field by field.
class records {
 public:
  void number(std::uint64_t value, std::size_t size, bool big_endian = false) {
    for (std::size_t k = 0; k < size; ++k) {
      const std::size_t shift = 8 * (big_endian ? size - 1 - k : k);
      bytes_.push_back(static_cast<unsigned char>(value >> shift));
    }
  }
  void f32(float value, bool big_endian = false) {
    number(std::bit_cast<std::uint32_t>(value), 4, big_endian);
  }
  void f64(double value, bool big_endian = false) {
    number(std::bit_cast<std::uint64_t>(value), 8, big_endian);
  }
  void text(const std::string& s, std::size_t size, char pad) {
    for (std::size_t k = 0; k < size; ++k)
      bytes_.push_back(static_cast<unsigned char>(k < s.size() ? s[k] : pad));
  }
  const std::vector<unsigned char>& bytes() const { return bytes_; }

 private:
  std::vector<unsigned char> bytes_;
};

inline const std::vector<std::string> words{"amber", "birch", "cedar", "dune", "ember", "fjord",
                                            "grove", "heath", "islet", "jade", "knoll", "larch",
                                            "moor",  "nook",  "oasis", "pine", "quay",  "ridge"};

// The generator's raw output only: its distributions differ from one
// standard library to the next.
struct draw {
  std::mt19937 engine{17};
  std::uint64_t below(std::uint64_t n) { return engine() % n; }
  const std::string& word() { return words[below(words.size())]; }
  // A word, or now and then several joined, cut to the field's size.
  std::string name(std::size_t size) {
    std::string s = word();
    while (below(3) == 0) s += "_" + word();
    return s.substr(0, size);
  }
  // A price of two decimals between 1 and about 1000.
  double price() { return static_cast<double>(100 + below(100000)) / 100.0; }
};

using filler = std::function<void(records&, draw&, std::size_t)>;

inline std::vector<unsigned char> generate(std::size_t count, const filler& fill) {
  records r;
  draw d;
  for (std::size_t i = 0; i < count; ++i) fill(r, d, i);
  return r.bytes();
}

// A record layout and how to fill it, with the fields expected in the
// porcelain list form; the test that infers them is in field_inference_test,
// and other files add tables of their own.
struct layout_case {
  const char* name;
  std::size_t length;
  filler fill;
  const char* fields;
};

inline void PrintTo(const layout_case& c, std::ostream* out) {
  *out << c.name;
}

class InferredLayout : public ::testing::TestWithParam<layout_case> {};

}  // namespace recpeek::testing_records
