// The kinds of data whose record the ranking once got wrong, made up small:
// for each, where the record lands (first, or in the first three), and the
// verdicts on data without records. A table of what the ranking achieves,
// like the corpus table: a change that moves a case shows here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "analysis/rank.h"
#include "tests/unit/finder_data.h"

namespace recpeek {
namespace {

using bytes = std::vector<unsigned char>;
using finder_data::joined;
using finder_data::random_bytes;

// `value` little-endian in `width` bytes, zeros past its eighth.
void put(bytes& out, std::uint64_t value, int width) {
  for (int b = 0; b < width; ++b)
    out.push_back(b < 8 ? static_cast<unsigned char>(value >> (8 * b)) : 0);
}

void put_text(bytes& out, const std::string& text, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) out.push_back(i < text.size() ? text[i] : ' ');
}

// Base64 text in lines of 76 characters.
bytes base64_lines(std::size_t lines) {
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::mt19937 generator(11);
  bytes out;
  for (std::size_t l = 0; l < lines; ++l) {
    for (int c = 0; c < 76; ++c) out.push_back(alphabet[generator() % 64]);
    out.push_back('\n');
  }
  return out;
}

// Records of 48 bytes of two kinds in turn, each with fields of its own.
bytes alternating_records(std::size_t pairs) {
  std::mt19937 generator(12);
  bytes out;
  for (std::size_t p = 0; p < pairs; ++p) {
    out.push_back('U');
    put(out, p, 4);
    put_text(out, "tty" + std::to_string(p % 7), 11);
    put(out, 1700000000 + 60 * p, 8);
    put_text(out, "user", 24);
    out.push_back('D');
    put(out, generator() % 30000, 2);
    put(out, generator(), 4);
    put(out, 0, 9);
    put_text(out, "host.example", 32);
  }
  return out;
}

// Program-header-like entries of seven 64-bit fields.
bytes wide_field_entries(std::size_t entries) {
  std::mt19937 generator(13);
  bytes out;
  for (std::size_t e = 0; e < entries; ++e) {
    put(out, 1 + generator() % 6, 4);
    put(out, 4 + generator() % 3, 4);
    const std::uint64_t offset = 0x1000 * e;
    put(out, offset, 8);
    put(out, 0x400000 + offset, 8);
    put(out, 0x400000 + offset, 8);
    put(out, generator() % 0x100000, 8);
    put(out, generator() % 0x100000, 8);
    put(out, 0x1000, 8);
  }
  return out;
}

// Three channels of 16-bit samples, each its own tone.
bytes three_channel_sound(std::size_t frames) {
  bytes out;
  for (std::size_t f = 0; f < frames; ++f) {
    const double t = static_cast<double>(f);
    put(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(9000 * std::sin(t / 7.3))), 2);
    put(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(300 * std::sin(t / 31.0))), 2);
    put(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(20000 * std::sin(t / 3.1))), 2);
  }
  return out;
}

// A smooth picture with a little noise: `channels` bytes a pixel, rows
// unpadded.
bytes picture(std::size_t width, std::size_t height, std::size_t channels) {
  std::mt19937 generator(14);
  bytes out;
  for (std::size_t y = 0; y < height; ++y) {
    for (std::size_t x = 0; x < width; ++x) {
      for (std::size_t c = 0; c < channels; ++c) {
        const double v = 120 + 60 * std::sin(x / 9.0 + c) + 50 * std::cos(y / 13.0 - c);
        out.push_back(static_cast<unsigned char>(v + generator() % 5));
      }
    }
  }
  return out;
}

// A smooth grey picture stored as RGB, the three bytes of each pixel alike:
// single bytes code as well as the pixel, yet after the row the pixel is
// what a reader takes.
bytes grey_picture(std::size_t width, std::size_t height) {
  std::mt19937 generator(22);
  bytes out;
  for (std::size_t y = 0; y < height; ++y) {
    for (std::size_t x = 0; x < width; ++x) {
      const double v = 120 + 50 * std::sin(x / 9.0) + 50 * std::cos(y / 13.0);
      out.insert(out.end(), 3, static_cast<unsigned char>(v + generator() % 3));
    }
  }
  return out;
}

// A header holding a colour map of 12-byte entries, then 143-byte rows.
bytes colour_map_then_rows() {
  bytes header;
  put_text(header, "IMG1", 4);
  put(header, 143, 4);
  put(header, 300, 4);
  for (int e = 0; e < 8; ++e) {
    put(header, 0x101010 * e, 4);
    put(header, 0x202020 * e, 4);
    put(header, e, 4);
  }
  return joined(header, picture(143, 300, 1));
}

// Inode-like records of 128 bytes, most of them unused and all zero.
bytes sparse_table(std::size_t records) {
  std::mt19937 generator(15);
  bytes out;
  for (std::size_t r = 0; r < records; ++r) {
    if (generator() % 10 >= 3) {
      put(out, 0, 128);
      continue;
    }
    put(out, 0x81A4, 2);
    put(out, 1000, 2);
    put(out, generator() % 100000, 4);
    for (int t = 0; t < 3; ++t) put(out, 1700000000 + generator() % 1000, 4);
    put(out, 0, 4);
    put(out, 1, 2);
    put(out, 8, 2);
    put(out, 0, 8);
    put(out, 1000 + r, 4);
    put(out, 0, 88);
  }
  return out;
}

// Lines of words of varying length, each padded with spaces to 39 bytes
// and none ended (fixed-length card images): the columns fill with spaces
// towards the end of the record.
bytes padded_lines(std::size_t lines) {
  const std::vector<std::string> words = {"fixed", "length", "card", "images", "of",
                                          "a",     "text",   "file", "with",   "padding"};
  std::mt19937 generator(19);
  bytes out;
  for (std::size_t l = 0; l < lines; ++l) {
    std::string line;
    const std::size_t count = 3 + generator() % 8;
    for (std::size_t w = 0; w < count; ++w) line += words[generator() % words.size()] + " ";
    put_text(out, line.substr(0, 39), 39);
  }
  return out;
}

// Records of 21 bytes of random fields, most of them all zeros: no lag
// agrees beyond chance, yet the columns of the few records with values
// stand out from the zeros around them.
bytes mostly_zero_records(std::size_t records) {
  std::mt19937 generator(20);
  bytes out;
  for (std::size_t r = 0; r < records; ++r) {
    if (generator() % 8 != 0) {
      put(out, 0, 21);
      continue;
    }
    put(out, generator() % 256, 1);
    put(out, generator(), 4);
    put(out, 0x3FF0000000000000 | (generator() & 0xFFFFF), 8);
    put(out, generator() % 1000, 8);
  }
  return out;
}

// A table of 40-byte records of numeric fields, a fifth of them filled
// here and there and the rest all zero (a fresh table of a file system):
// the record is no peak of agreement beside the short lags at which the
// zeros agree, but it codes shortest.
bytes scattered_records(std::size_t records) {
  std::mt19937 generator(21);
  const auto uniform = [&] { return static_cast<double>(generator() % 10000) / 1000 - 5; };
  bytes out;
  for (std::size_t r = 0; r < records; ++r) {
    if (generator() % 5 != 0) {
      put(out, 0, 40);
      continue;
    }
    put(out, static_cast<std::uint32_t>(static_cast<std::int32_t>(generator() % 2000) - 1000), 4);
    const double x = uniform();
    std::uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    put(out, bits, 8);
    put(out, generator() % 100, 4);
    put(out, (static_cast<std::uint64_t>(generator()) << 8) ^ generator(), 8);
    const float f = static_cast<float>(uniform() + 5) / 10;
    std::uint32_t fbits = 0;
    std::memcpy(&fbits, &f, sizeof fbits);
    put(out, fbits, 4);
    put(out, 1000 + r, 4);
    put(out, generator() % 10, 8);
  }
  return out;
}

bytes varying_lines_text() {
  const std::vector<std::string> words = {"the", "record", "viewer", "shows", "each", "file",
                                          "as",  "lines",  "of",     "bytes", "and",  "fields"};
  std::mt19937 generator(16);
  std::string text;
  while (text.size() < 30000) {
    const std::size_t count = 2 + generator() % 14;
    for (std::size_t w = 0; w < count; ++w) text += words[generator() % words.size()] + " ";
    text += "\n";
  }
  return bytes(text.begin(), text.end());
}

bytes mostly_zeros() {
  bytes out(40000, 0);
  std::mt19937 generator(17);
  for (int i = 0; i < 150; ++i) out[generator() % out.size()] = 1 + generator() % 255;
  return out;
}

bytes corpus_prefix(const char* file, std::size_t size) {
  std::ifstream in(std::filesystem::path(RECPEEK_SOURCE_DIR "/tests/corpus/files") / file,
                   std::ios::binary);
  bytes data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  data.resize(std::min(data.size(), size));
  return data;
}

enum class lands { first, top_three };

struct record_case {
  const char* name;
  bytes data;
  int length;
  lands where;
  int offset;    // of the first candidate, when it is the length; -1: not judged
  int also = 0;  // another length that must be in the first three (0: none)
};

void PrintTo(const record_case& c, std::ostream* out) {
  *out << c.name;
}

class RecordClass : public ::testing::TestWithParam<record_case> {};

TEST_P(RecordClass, PutsTheRecordWhereTheTableSays) {
  const record_case& c = GetParam();
  const length_ranking ranking = rank_record_lengths(c.data, 5);
  ASSERT_EQ(ranking.verdict, ranking_verdict::found);
  std::vector<int> top;
  for (std::size_t i = 0; i < std::min<std::size_t>(3, ranking.candidates.size()); ++i)
    top.push_back(ranking.candidates[i].length);
  ASSERT_FALSE(top.empty());
  if (c.where == lands::first) {
    EXPECT_EQ(top[0], c.length);
  } else {
    EXPECT_NE(std::find(top.begin(), top.end(), c.length), top.end());
  }
  if (c.also) {
    EXPECT_NE(std::find(top.begin(), top.end(), c.also), top.end());
  }
  if (c.offset >= 0 && top[0] == c.length) {
    EXPECT_EQ(ranking.candidates[0].offset, c.offset);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RecordClass,
    ::testing::Values(
        record_case{"base64_lines", base64_lines(800), 77, lands::first, 0},
        record_case{"alternating_types", alternating_records(600), 96, lands::first, 0},
        record_case{"wide_fields", wide_field_entries(400), 56, lands::first, 0},
        record_case{"three_channels", three_channel_sound(10000), 6, lands::first, 0},
        record_case{"colour_map_header", colour_map_then_rows(), 143, lands::first, 108},
        record_case{"rgb_rows", picture(101, 150, 3), 303, lands::first, 0, 3},
        record_case{"grey_rgb_rows", grey_picture(100, 60), 300, lands::first, 0, 3},
        record_case{"sparse_table", sparse_table(400), 128, lands::first, 0},
        record_case{"padded_lines", padded_lines(300), 39, lands::first, -1},
        record_case{"mostly_zero_records", mostly_zero_records(600), 21, lands::first, -1},
        record_case{"scattered_records", scattered_records(1500), 40, lands::first, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct verdict_case {
  const char* name;
  bytes data;
  ranking_verdict verdict;
};

void PrintTo(const verdict_case& c, std::ostream* out) {
  *out << c.name;
}

class NoRecordClass : public ::testing::TestWithParam<verdict_case> {};

TEST_P(NoRecordClass, SaysWhatTheDataIs) {
  const verdict_case& c = GetParam();
  const length_ranking ranking = rank_record_lengths(c.data, 5);
  EXPECT_EQ(ranking.verdict, c.verdict);
  EXPECT_TRUE(ranking.candidates.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, NoRecordClass,
    ::testing::Values(
        verdict_case{"varying_lines", varying_lines_text(), ranking_verdict::varying_lines},
        verdict_case{"mostly_zeros", mostly_zeros(), ranking_verdict::mostly_zeros},
        verdict_case{"small_gzip", corpus_prefix("gpl.gz", 3000), ranking_verdict::no_structure},
        verdict_case{"random", random_bytes(20000, 18), ranking_verdict::no_structure}),
    [](const auto& info) { return std::string(info.param.name); });

// However many candidates are asked for, the best is the same, placed the
// same and as sure.
TEST(RankingCount, LeavesTheBestAlone) {
  const std::vector<bytes> inputs = {base64_lines(300), wide_field_entries(200),
                                     three_channel_sound(3000), picture(60, 80, 3),
                                     finder_data::table_records(24, 800)};
  for (const bytes& data : inputs) {
    const length_ranking one = rank_record_lengths(data, 1);
    ASSERT_EQ(one.candidates.size(), 1u);
    for (std::size_t count : {std::size_t{2}, std::size_t{5}, std::size_t{1000}}) {
      const length_ranking more = rank_record_lengths(data, count);
      ASSERT_FALSE(more.candidates.empty());
      EXPECT_EQ(more.candidates[0].length, one.candidates[0].length);
      EXPECT_EQ(more.candidates[0].offset, one.candidates[0].offset);
      EXPECT_EQ(more.candidates[0].confidence, one.candidates[0].confidence);
    }
  }
}

}  // namespace
}  // namespace recpeek
