// The fields corpus manifest's field lists: what is read, and what is
// refused with a message naming the item.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "tests/fields_corpus/fields_manifest.h"

namespace recpeek {
namespace {

TEST(FieldList, ReadsWhatItWrites) {
  // The fields follow each other without a gap and end at the record length, 16 + 2 = 18;
  // parse_field_list refuses lists that do not.
  const std::string text = "0:1:const:-,1:4:u32be:time,5:3:text:-,8:8:f64le:-,16:2:i16le:enum";
  const auto fields = parse_field_list(text, 18);
  ASSERT_EQ(fields.size(), 5u);
  EXPECT_EQ(fields[1].type, field_type::u32be);
  EXPECT_EQ(fields[1].role, field_role::time);
  EXPECT_EQ(format_field_list(fields), text);
}

struct refused_case {
  const char* list;
  std::size_t length;
  // Looked for anywhere in the message, so the wording around it is free to change.
  const char* message_part;
};

class FieldListRefused : public ::testing::TestWithParam<refused_case> {};

TEST_P(FieldListRefused, SaysWhy) {
  const refused_case& c = GetParam();
  try {
    parse_field_list(c.list, c.length);
    // Reached when nothing was thrown. An exception of another type is not caught below and fails
    // the test as well.
    FAIL() << c.list << " was accepted";
  } catch (const std::invalid_argument& error) {
    EXPECT_NE(std::string(error.what()).find(c.message_part), std::string::npos) << error.what();
  }
}

// The first list leaves byte 2 uncovered, and the second ends at 2 of 4 bytes. In the last, a
// field of size 0 is refused even though it would exactly fill a record of length 0.
INSTANTIATE_TEST_SUITE_P(
    Fields, FieldListRefused,
    ::testing::Values(refused_case{"0:2:u16le:-,3:1:u8:-", 4, "does not start at 2"},
                      refused_case{"0:2:u16le:-", 4, "not at the record length 4"},
                      refused_case{"0:3:u16le:-", 3, "size does not fit"},
                      refused_case{"0:2:u17le:-", 2, "unknown type"},
                      refused_case{"0:2:u16le:often", 2, "unknown role"},
                      refused_case{"0:2:u16le", 2, "expected START:SIZE:TYPE:ROLE"},
                      refused_case{"0:x:bytes:-", 2, "size is not a number"},
                      refused_case{"0:0:bytes:-", 0, "size does not fit"}));

TEST(FieldsManifest, ReadsEntriesAndNamesTheLineOfABadOne) {
  const auto manifest = std::filesystem::path(::testing::TempDir()) / "fields_manifest.tsv";
  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // read.
  std::ofstream(manifest) << "#file\tlength\toffset\tkind\tmade_by\tfields\n"
                          << "a.bin\t6\t10\tstruct\tgcc\t0:2:u16be:counter,2:4:text:-\n";
  const auto entries = read_fields_manifest(manifest);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].file, "a.bin");
  EXPECT_EQ(entries[0].truth.length, 6u);
  EXPECT_EQ(entries[0].truth.offset, 10u);
  EXPECT_EQ(entries[0].kind, "struct");
  EXPECT_EQ(format_field_list(entries[0].truth.fields), "0:2:u16be:counter,2:4:text:-");

  std::ofstream(manifest, std::ios::app) << "b.bin\t4\t0\tstruct\tgcc\t0:2:u16be:-\n";
  try {
    read_fields_manifest(manifest);
    FAIL() << "a list short of the record was accepted";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("fields_manifest.tsv:3: "), std::string::npos)
        << error.what();
  }
  std::filesystem::remove(manifest);
}

}  // namespace
}  // namespace recpeek
