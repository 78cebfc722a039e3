// The field inference over the fields corpus (tests/fields_corpus), each
// file given its true record length and offset: for every file, the
// boundary F1 and the share of record bytes with type family and byte order
// right (both in percent, rounded), and whether every field is exact, as
// tests/fields_corpus/fields_score.h judges them. The table records what
// the inference achieves today, misses included, so that any change shows
// here, file by file, for better or worse. After a change to the inference,
// `build/bench/bench/fields_bench --table` prints the rows anew.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/field_inference.h"
#include "tests/fields_corpus/fields_manifest.h"
#include "tests/fields_corpus/fields_score.h"

namespace recpeek {
namespace {

struct corpus_case {
  const char* file;
  int f1_percent;
  int bytes_percent;
  bool all_exact;
};

void PrintTo(const corpus_case& c, std::ostream* out) {
  *out << c.file;
}

const std::filesystem::path manifest = RECPEEK_SOURCE_DIR "/tests/fields_corpus/manifest.tsv";

// clang-format off
const corpus_case cases[] = {
    {"npy_000.npy", 100, 100, true},
    {"npy_001.npy", 100, 100, true},
    {"npy_002.npy", 100, 100, true},
    {"dbf_003.dbf", 100, 100, true},
    {"dbf_004.dbf", 100, 100, true},
    {"dbf_005.dbf", 91, 100, false},
    {"gcc_struct_006.bin", 100, 100, true},
    {"gcc_struct_007.bin", 100, 100, true},
    {"gcc_struct_008.bin", 100, 100, false},
    {"gcc_struct_009.bin", 100, 100, true},
    {"gcc_struct_010.bin", 100, 100, true},
    {"gcc_struct_011.bin", 93, 91, false},
    {"gcc_sym_012.bin", 100, 100, true},
    {"gcc_sym_013.bin", 100, 100, true},
    {"gcc_sym_014.bin", 100, 100, true},
    {"gcc_shdr_015.o", 100, 100, true},
    {"gcc_shdr_016.o", 100, 100, true},
    {"gcc_shdr_017.o", 100, 100, true},
    {"wav_018.wav", 0, 0, false},
    {"wav_019.wav", 100, 100, true},
    {"wav_020.wav", 100, 100, true},
    {"random_021.bin", 100, 100, true},
    {"random_022.bin", 100, 100, true},
    {"random_023.bin", 100, 100, true},
    {"fits_024.fits", 100, 100, true},
    {"fits_025.fits", 94, 91, false},
    {"fits_026.fits", 100, 100, true},
    {"nc_027.nc", 100, 100, false},
    {"nc_028.nc", 100, 100, true},
    {"nc_029.nc", 77, 89, false},
    {"clang_struct_030.bin", 100, 100, true},
    {"clang_struct_031.bin", 100, 100, true},
    {"clang_struct_032.bin", 100, 100, true},
    {"clang_struct_033.bin", 100, 100, true},
    {"clang_struct_034.bin", 100, 100, true},
    {"clang_struct_035.bin", 100, 100, true},
    {"clang_sym_036.bin", 100, 100, true},
    {"clang_sym_037.bin", 100, 100, true},
    {"clang_sym_038.bin", 100, 100, true},
    {"clang_shdr_039.o", 90, 80, false},
    {"clang_shdr_040.o", 88, 88, false},
    {"clang_shdr_041.o", 90, 80, false},
    {"gpt_042.img", 92, 100, false},
    {"gpt_043.img", 92, 100, false},
    {"gpt_044.img", 100, 100, true},
    {"utmp_045.utmp", 81, 96, false},
    {"utmp_046.utmp", 81, 96, false},
    {"utmp_047.utmp", 81, 96, false},
    {"random_048.bin", 100, 100, true},
    {"random_049.bin", 100, 100, true},
    {"random_050.bin", 100, 100, true},
};
// clang-format on

const std::vector<fields_corpus_entry>& entries() {
  static const std::vector<fields_corpus_entry> read = read_fields_manifest(manifest);
  return read;
}

TEST(FieldsCorpus, EveryFileHasOneRow) {
  std::vector<std::string> listed;
  for (const auto& entry : entries()) listed.push_back(entry.file);
  std::vector<std::string> rows;
  for (const auto& c : cases) rows.emplace_back(c.file);
  std::sort(listed.begin(), listed.end());
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, listed);
}

// The truth answered for itself scores full marks on every file, and so
// does the truth with each field that is constant in the file answered
// `const`: the manifest and the scorer agree.
TEST(FieldsCorpus, TheTruthScoresFullMarks) {
  for (const auto& entry : entries()) {
    const auto data = read_inference_input(fields_corpus_file(manifest, entry));
    field_layout constants = entry.truth;
    for (field& f : constants.fields) {
      const std::size_t count = (data.size() - entry.truth.offset) / entry.truth.length;
      bool same = count > 0;
      for (std::size_t r = 1; same && r < count; ++r)
        same = std::equal(data.begin() + entry.truth.offset + f.start,
                          data.begin() + entry.truth.offset + f.start + f.size,
                          data.begin() + entry.truth.offset + r * entry.truth.length + f.start);
      if (same) f = {f.start, f.size, field_type::constant, field_role::none, {}};
    }
    for (const field_layout& answer : {entry.truth, constants}) {
      const fields_score score = score_fields(data, entry.truth, answer);
      EXPECT_EQ(score.f1, 1.0) << entry.file;
      EXPECT_TRUE(score.all_exact()) << entry.file;
      EXPECT_EQ(score.bytes_right, score.bytes) << entry.file;
      EXPECT_EQ(score.roles_right, score.role_fields) << entry.file;
    }
  }
}

class FieldsCorpus : public ::testing::TestWithParam<corpus_case> {};

TEST_P(FieldsCorpus, ScoresAsRecorded) {
  const corpus_case& c = GetParam();
  const auto entry = std::find_if(entries().begin(), entries().end(),
                                  [&](const auto& e) { return e.file == c.file; });
  ASSERT_NE(entry, entries().end()) << c.file << " is not in the manifest";
  const auto data = read_inference_input(fields_corpus_file(manifest, *entry));
  const field_layout answer = infer_fields(data, entry->truth.length, entry->truth.offset);
  const fields_score score = score_fields(data, entry->truth, answer);
  EXPECT_EQ(std::lround(100 * score.f1), c.f1_percent);
  EXPECT_EQ(std::lround(100.0 * static_cast<double>(score.bytes_right) /
                        static_cast<double>(score.bytes)),
            c.bytes_percent);
  EXPECT_EQ(score.all_exact(), c.all_exact);
}

std::string test_name(const ::testing::TestParamInfo<corpus_case>& info) {
  std::string name = info.param.file;
  std::replace_if(
      name.begin(), name.end(), [](unsigned char ch) { return !std::isalnum(ch); }, '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(Files, FieldsCorpus, ::testing::ValuesIn(cases), test_name);

}  // namespace
}  // namespace recpeek
