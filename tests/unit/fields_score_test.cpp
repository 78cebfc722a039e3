// The scoring of an inferred field layout against the truth: boundaries,
// exact fields with the allowances for what is constant in the file, the
// bytes whose family and byte order are right, and roles.
#include <gtest/gtest.h>

#include <vector>

#include "tests/fields_corpus/fields_manifest.h"
#include "tests/fields_corpus/fields_score.h"

namespace recpeek {
namespace {

using bytes = std::vector<unsigned char>;

// A row of the table: the records of a small file, the true fields, the answered ones, and the
// figures that must come out. A field reads offset:length:type:role, with - for no role, so
// 4:2:u16be:- is a big-endian 16-bit number in bytes 4 and 5.
struct score_case {
  const char* name;
  std::vector<bytes> records;  // all of one length
  const char* truth;
  const char* answer;
  // Figures on the boundaries inside a record; its start and end do not count. HalfTheBoundaries
  // has true ones at 2 and 4 and answered ones at 2 and 3: one of two on either side, so 0.5 each.
  // With none answered precision is 1, with none true recall is 1, and f1 is 0 when either of them
  // is 0.
  double precision, recall, f1;
  // Asks for more than matching boundaries: WrongByteOrder has precision and recall 1 and still
  // expects false. Roles stay out of it, as WrongRole expects true.
  bool all_exact;
  // Counted within one record. VaryingAnsweredConst expects 2 of 4: byte 2 goes from 7 to 8, so
  // the const answer is wrong for the whole field in bytes 2 and 3.
  std::size_t bytes_right;
  // A counter in the truth counts as a role to find; both rows with an enum in the truth expect 0,
  // even where its bytes vary.
  std::size_t role_fields, roles_right;
};

// Found by googletest through the type's namespace; without it a failure would print the row as
// raw bytes.
void PrintTo(const score_case& c, std::ostream* out) {
  *out << c.name;
}

field_layout layout(const char* fields, std::size_t length) {
  return {length, 0, parse_field_list(fields, length)};
}

class Score : public ::testing::TestWithParam<score_case> {};

TEST_P(Score, JudgesTheAnswerAsTheIssueDefines) {
  const score_case& c = GetParam();
  // The scorer gets no separators, only the record length, so a row needs at least one record and
  // equal lengths throughout. SameLayout gives 13 bytes: two records of 6 and the odd one.
  const std::size_t length = c.records.front().size();
  // One byte of a short last record after the records, which no figure sees.
  bytes data;
  for (const bytes& r : c.records) data.insert(data.end(), r.begin(), r.end());
  data.push_back(0x5a);
  const fields_score s = score_fields(data, layout(c.truth, length), layout(c.answer, length));
  EXPECT_DOUBLE_EQ(s.precision, c.precision);
  EXPECT_DOUBLE_EQ(s.recall, c.recall);
  EXPECT_DOUBLE_EQ(s.f1, c.f1);
  EXPECT_EQ(s.all_exact(), c.all_exact);
  EXPECT_EQ(s.bytes, length);
  EXPECT_EQ(s.bytes_right, c.bytes_right);
  EXPECT_EQ(s.role_fields, c.role_fields);
  EXPECT_EQ(s.roles_right, c.roles_right);
}

// clang-format off
const score_case score_cases[] = {
    {"SameLayout", {{1, 0, 0, 0, 0, 5}, {2, 0, 0, 0, 1, 7}},
     "0:4:u32le:counter,4:2:u16be:-", "0:4:u32le:counter,4:2:u16be:-", 1, 1, 1, true, 6, 1, 1},
    {"AdjacentConstsMerged", {{1, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0}},
     "0:2:u16le:-,2:2:const:-,4:2:const:-", "0:2:u16le:-,2:1:const:-,3:3:const:-", 1, 1, 1, true, 6, 0, 0},
    {"RandomBytesWhole", {{0x13, 0x9f, 0x44, 0xe0}, {0xa2, 0x05, 0x7d, 0x31}},
     "0:4:bytes:-", "0:4:bytes:-", 1, 1, 1, true, 4, 0, 0},
    {"RandomBytesAnyBoundaryIsFalse", {{0x13, 0x9f, 0x44, 0xe0}, {0xa2, 0x05, 0x7d, 0x31}},
     "0:4:bytes:-", "0:2:bytes:-,2:2:bytes:-", 0, 1, 0, false, 4, 0, 0},
    {"NoBoundaryAnswered", {{1, 0, 9, 0}, {2, 0, 7, 0}},
     "0:2:u16le:-,2:2:u16le:-", "0:4:bytes:-", 1, 0, 0, false, 0, 0, 0},
    {"HalfTheBoundaries", {{1, 2, 3, 4, 5, 6}, {6, 5, 4, 3, 2, 1}},
     "0:2:bytes:-,2:2:bytes:-,4:2:bytes:-", "0:2:bytes:-,2:1:bytes:-,3:3:bytes:-", 0.5, 0.5, 0.5, false, 6, 0, 0},
    {"ConstantInFileAnsweredConst", {{1, 0, 7, 0}, {2, 0, 7, 0}},
     "0:2:u16le:-,2:2:u16le:enum", "0:2:u16le:-,2:2:const:-", 1, 1, 1, true, 4, 0, 0},
    {"VaryingAnsweredConst", {{1, 0, 7, 0}, {2, 0, 8, 0}},
     "0:2:u16le:-,2:2:u16le:enum", "0:2:u16le:-,2:2:const:-", 1, 1, 1, false, 2, 0, 0},
    {"ConstantInFileMergedWithPadding", {{1, 0, 7, 0, 0}, {2, 0, 7, 0, 0}},
     "0:2:u16le:-,2:1:u8:-,3:2:const:-", "0:2:u16le:-,2:3:const:-", 1, 1, 1, true, 5, 0, 0},
    {"NarrowerLittleEndian", {{1, 0, 0, 0}, {2, 0, 0, 0}, {3, 0, 0, 0}},
     "0:4:u32le:counter", "0:1:u8:counter,1:3:const:-", 1, 1, 1, true, 4, 1, 1},
    {"NarrowerBigEndian", {{0, 0, 1, 2}, {0, 0, 3, 4}},
     "0:4:u32be:-", "0:2:const:-,2:2:u16be:-", 1, 1, 1, true, 4, 0, 0},
    {"NarrowerOtherOrder", {{0, 0, 1, 2}, {0, 0, 3, 4}},
     "0:4:u32be:-", "0:2:u16le:-,2:2:const:-", 0, 1, 0, false, 0, 0, 0},
    {"NarrowerWithVaryingHighBytes", {{1, 0, 0, 0}, {0, 0, 1, 0}},
     "0:4:u32le:-", "0:2:u16le:-,2:2:const:-", 0, 1, 0, false, 2, 0, 0},
    {"NarrowerIntoPadding", {{5, 0, 0, 0, 0, 0, 0, 0}, {9, 0, 0, 0, 0, 0, 0, 0}},
     "0:4:u32le:-,4:4:const:-", "0:1:u8:-,1:7:const:-", 1, 1, 1, true, 8, 0, 0},
    {"NarrowerNegativeSigned", {{0xff, 0xff, 0xff, 0xff}, {0xfe, 0xff, 0xff, 0xff}},
     "0:4:i32le:-", "0:1:i8:-,1:3:const:-", 1, 1, 1, true, 4, 0, 0},
    {"NarrowerNegativeUnsigned", {{0xff, 0xff, 0xff, 0xff}, {0xfe, 0xff, 0xff, 0xff}},
     "0:4:i32le:-", "0:1:u8:-,1:3:const:-", 1, 1, 1, false, 4, 0, 0},
    {"NegativeAnsweredUnsigned", {{0xff, 0xff}, {5, 0}},
     "0:2:i16le:-", "0:2:u16le:-", 1, 1, 1, false, 2, 0, 0},
    {"NonNegativeSignednessFree", {{4, 0}, {5, 0}},
     "0:2:i16le:-", "0:2:u16le:-", 1, 1, 1, true, 2, 0, 0},
    {"HighUnsignedAnsweredSigned", {{200}, {3}},
     "0:1:u8:-", "0:1:i8:-", 1, 1, 1, false, 1, 0, 0},
    {"WrongByteOrder", {{1, 0, 9, 9}, {2, 1, 8, 9}},
     "0:2:u16le:-,2:2:text:-", "0:2:u16be:-,2:2:text:-", 1, 1, 1, false, 2, 0, 0},
    {"FloatForInteger", {{1, 0, 0, 0}, {2, 0, 0, 1}},
     "0:4:u32le:-", "0:4:f32le:-", 1, 1, 1, false, 0, 0, 0},
    {"WrongRole", {{1, 0}, {2, 0}},
     "0:2:u16le:counter", "0:2:u16le:enum", 1, 1, 1, true, 2, 1, 0},
    {"AdjacentTextAsOne", {{'a', 'b', 0, 0, 'c', 0, 0, 0}, {'d', 0, 0, 0, 'e', 'f', 'g', 0}},
     "0:4:text:-,4:4:text:-", "0:8:text:-", 1, 0, 0, false, 8, 0, 0},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Fields, Score, ::testing::ValuesIn(score_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Two records of 6. Bytes 1 to 3 are 0 and byte 4 is 7 in both, so the counter may shrink to byte
// 0 and the constant rest may merge into 1:4:const. The counter role stays although the answer
// gave none: the result is still the truth, only cut to the answer's shape.
TEST(JudgedTruth, ShowsTheAcceptedAnswersInPlaceOfTheTrueFields) {
  const bytes data = {5, 0, 0, 0, 7, 1, 9, 0, 0, 0, 7, 2};
  const field_layout truth = layout("0:4:u32le:counter,4:1:u8:enum,5:1:u8:-", 6);
  EXPECT_EQ(
      format_field_list(judged_truth(data, truth, layout("0:1:u8:-,1:4:const:-,5:1:u8:-", 6))),
      "0:1:u8:counter,1:4:const:-,5:1:u8:-");
  // An answer that takes neither allowance is judged against the truth as it is.
  EXPECT_EQ(format_field_list(judged_truth(data, truth, layout("0:6:bytes:-", 6))),
            "0:4:u32le:counter,4:1:u8:enum,5:1:u8:-");
}

}  // namespace
}  // namespace recpeek
