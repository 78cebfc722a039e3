// recpeek-fields' outputs on layouts and records made by hand.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "analysis/field_inference.h"
#include "fields/c_declaration.h"
#include "fields/csv_export.h"
#include "fields/kaitai_description.h"
#include "fields/report.h"
#include "tests/fields/layout_text.h"
#include "tests/unit/finder_data.h"
#include "viewer/view_state.h"

namespace recpeek {
namespace {

using check::layout_from_text;

// The span borrows the string's bytes, so the string has to outlive it: a temporary works as a
// call's argument but must not be kept in a variable. The size comes from the string, so NULs
// inside a record count as data.
std::span<const unsigned char> bytes_of(const std::string& text) {
  return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

TEST(FieldsPorcelain, LengthAndOffsetThenOneLineAField) {
  const field_layout layout = layout_from_text("12 54;0 4 u32le counter;4 2 i16be -;6 6 text -");
  EXPECT_EQ(fields_porcelain(layout),
            "12\t54\n0\t4\tu32le\tcounter\n4\t2\ti16be\t-\n6\t6\ttext\t-\n");
  // Porcelain has tabs and newlines where the layouts here have spaces and semicolons, so this
  // round trip needs layout_from_text to accept both forms.
  EXPECT_EQ(fields_porcelain(layout_from_text(fields_porcelain(layout))), fields_porcelain(layout));
}

TEST(FieldsC, DeclaresEachFieldWithItsOffsetRoleAndByteOrder) {
  field_layout layout = layout_from_text(
      "32 0;0 4 u32le counter;4 4 f32be -;8 8 i64be time;16 2 i16le enum;18 6 text -;"
      "24 4 const -;28 4 f32le -");
  // The layout text gives only the role, time; the words "milliseconds since 1970" below depend on
  // this unit.
  layout.fields[2].unit = time_unit::milliseconds;
  // A big-endian float is declared uint32_t, because its bytes have to be swapped as an integer
  // before they can be read as a float. The little-endian one at 28 is a plain float. The members
  // lie on their natural alignment and fill 32 bytes, so the closing assertion holds without
  // packing.
  EXPECT_EQ(c_declaration(layout),
            "/* Records of 32 bytes, the first at offset 0 of the file. */\n"
            "#include <stdint.h>\n"
            "\n"
            "struct record {\n"
            "  uint32_t f0;     /* offset 0, u32le, counter */\n"
            "  uint32_t f4;     /* offset 4, f32be, big-endian: swap the bytes, then read them as "
            "a float */\n"
            "  int64_t f8;      /* offset 8, i64be, time: milliseconds since 1970, big-endian: "
            "swap the bytes */\n"
            "  int16_t f16;     /* offset 16, i16le, enum */\n"
            "  char f18[6];     /* offset 18, text */\n"
            "  uint8_t f24[4];  /* offset 24, const */\n"
            "  float f28;       /* offset 28, f32le */\n"
            "};\n"
            "\n"
            "_Static_assert(sizeof(struct record) == 32, \"a record is 32 bytes\");\n");
}

TEST(FieldsC, PacksOnlyWhereAlignmentWouldMoveAMemberOrPadTheEnd) {
  // In the second layout the u16 at 1 would move to 2 and the struct grow to 4 bytes. In the
  // third, a double aligned to 8 rounds the 12 bytes up to 16.
  const struct {
    const char* layout;
    bool packed;
  } cases[] = {
      {"8 0;0 2 u16le -;2 2 u16be -;4 4 u32le -", false},
      {"3 0;0 1 u8 -;1 2 u16le -", true},             // a member off its alignment
      {"12 0;0 8 f64le -;8 4 u32le -", true},         // padding at the end
      {"7 0;0 3 text -;3 4 bytes -", false},          // arrays align to their elements
      {"10 0;0 1 i8 -;1 1 u8 -;2 8 const -", false},  // const is bytes, whatever its size
  };
  for (const auto& c : cases) {
    const std::string text = c_declaration(layout_from_text(c.layout));
    EXPECT_EQ(text.find("#pragma pack(push, 1)\nstruct record {") != std::string::npos, c.packed)
        << text;
    EXPECT_EQ(text.find("};\n#pragma pack(pop)\n") != std::string::npos, c.packed) << text;
  }
}

TEST(FieldsKaitai, HeaderRecordsCountedFromTheSizeAndEachFieldTyped) {
  const field_layout typed =
      layout_from_text("12 3;0 2 u16le counter;2 2 i16be -;4 3 const -;7 5 text -");
  std::string data = "HDR";
  // The explicit length keeps the NULs, which would otherwise end the string. The literal is split
  // before ab because a and b are hex digits and would be read as part of the escape.
  data += std::string(
      "\x01\x00\xff\xfe"
      "ab\0"
      "hi\0\0\0",
      12);
  data += std::string(
      "\x02\x00\x00\x05"
      "ab\0"
      "cafe ",
      12);
  // The constant's bytes and the text's padding come from the data: hi ends in NULs and cafe in a
  // space, so both terminator and pad-right appear. The 27 bytes give (27 - 3) / 12 = 2 records;
  // the division drops a remainder, which falls to short_record.
  EXPECT_EQ(kaitai_description(typed, bytes_of(data)),
            "# Records of 12 bytes, the first at offset 3.\n"
            "meta:\n"
            "  id: records\n"
            "seq:\n"
            "  - id: header\n"
            "    size: 3\n"
            "  - id: records\n"
            "    type: record\n"
            "    repeat: expr\n"
            "    repeat-expr: (_io.size - 3) / 12\n"
            "  - id: short_record\n"
            "    size-eos: true\n"
            "    doc: 'the bytes after the last whole record'\n"
            "types:\n"
            "  record:\n"
            "    seq:\n"
            "      - id: f0\n"
            "        type: u2le\n"
            "        doc: 'counter'\n"
            "      - id: f2\n"
            "        type: s2be\n"
            "      - id: f4\n"
            "        contents: [0x61, 0x62, 0x00]\n"
            "      - id: f7\n"
            "        type: str\n"
            "        size: 5\n"
            "        encoding: ASCII\n"
            "        pad-right: 0x20\n"
            "        terminator: 0\n");
}

TEST(FieldsKaitai, NamesTheByteOrderOnlyWhenAllNumbersShareIt) {
  const std::string data(16, '\x20');
  // Types without a byte order neither set nor block the endian line: the second layout is
  // big-endian through its one u32be.
  const struct {
    const char* layout;
    const char* endian;  // the meta line, or "" for none
  } cases[] = {
      {"8 0;0 4 u32le -;4 4 f32le -", "  endian: le\n"},
      {"8 0;0 4 u32be -;4 1 u8 -;5 3 bytes -", "  endian: be\n"},
      {"8 0;0 4 u32be -;4 4 i32le -", ""},
      {"8 0;0 1 u8 -;1 7 text -", ""},
  };
  for (const auto& c : cases) {
    const std::string text = kaitai_description(layout_from_text(c.layout), bytes_of(data));
    // 14 is the length of the id line searched for, so the slice up to the first seq: holds the
    // endian line or nothing.
    const std::size_t meta = text.find("  id: records\n") + 14;
    EXPECT_EQ(text.substr(meta, text.find("seq:") - meta), c.endian) << c.layout;
  }
}

TEST(FieldsKaitai, TextEncodingAndPaddingFollowTheValues) {
  // One padded record is enough for a key: two spaces after ab bring pad-right although wxyz fills
  // its field. C3 A9 is one character in UTF-8, while the lone E9 after caf is not valid UTF-8.
  const struct {
    std::string records;  // two records of 4 bytes
    const char* keys;
  } cases[] = {
      {"abcdwxyz", "        encoding: ASCII\n"},
      {std::string("ab\0\0wx\0\0", 8), "        encoding: ASCII\n        terminator: 0\n"},
      {"ab  wxyz", "        encoding: ASCII\n        pad-right: 0x20\n"},
      {std::string("\xC3\xA9"
                   "ab\xC3\xA9\0\0",
                   8),
       "        encoding: UTF-8\n        terminator: 0\n"},
      {"caf\xE9wxyz", "        encoding: ISO-8859-1\n"},
  };
  for (const auto& c : cases) {
    const std::string text =
        kaitai_description(layout_from_text("4 0;0 4 text -"), bytes_of(c.records));
    // Matching the very end of the output also fails on an extra key, which a search for the
    // expected ones would let pass.
    EXPECT_TRUE(text.ends_with(std::string("        size: 4\n") + c.keys)) << text;
  }
}

TEST(FieldsCsv, HeaderNamesTheFieldsByTheirStart) {
  EXPECT_EQ(csv_header(layout_from_text("6 0;0 2 u16le -;2 4 bytes -")), "f0,f2\n");
}

TEST(FieldsCsv, EachTypeWrittenAsItsValue) {
  const field_layout layout = layout_from_text(
      "33 0;0 2 i16be -;2 4 f32le -;6 8 f64be -;14 1 u8 -;15 3 const -;18 2 bytes -;"
      "20 8 u64le -;28 5 text -");
  std::string record;
  record += "\xff\x85";  // -123
  // 0.1f has to print as the shortest text that reads back to the same float; widened to a double
  // it would show as 0.10000000149011612.
  float tenth = 0.1f;
  record.append(reinterpret_cast<const char*>(&tenth), 4);       // a little-endian machine
  record += std::string("\x3f\xd5\x55\x55\x55\x55\x55\x55", 8);  // 1/3
  record += '\xc8';
  // const and bytes become two lowercase hex digits a byte, leading zeros kept.
  record += std::string("\x00\x0a\xff", 3);
  record += "\xde\xad";
  record += std::string(8, '\xff');
  // Text stops at its first NUL, which drops the z, and then loses its trailing space.
  record += std::string("ab \0z", 5);
  std::string row;
  append_csv_row(row, layout, bytes_of(record));
  EXPECT_EQ(row, "-123,0.1,0.3333333333333333,200,000aff,dead,18446744073709551615,ab\n");
}

TEST(FieldsCsv, EveryByteValueInDecimal) {
  const field_layout layout = layout_from_text("2 0;0 1 u8 -;1 1 i8 -");
  for (int value = 0; value < 256; ++value) {
    // Both fields get the same byte, so a row shows its unsigned and signed reading: 200 gives
    // 200,-56.
    const std::string record(2, static_cast<char>(value));
    std::string row;
    append_csv_row(row, layout, bytes_of(record));
    EXPECT_EQ(row, std::to_string(value) + "," + std::to_string(value < 128 ? value : value - 256) +
                       "\n");
  }
}

TEST(FieldsCsv, QuotesOnlyCellsThatNeedIt) {
  const field_layout layout = layout_from_text("8 0;0 8 text -");
  const struct {
    std::string text;
    std::string cell;
  } cases[] = {
      {"plain", "plain"},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\nline", "\"two\nline\""},
      {"cr\rx", "\"cr\rx\""},
      {"  lead", "  lead"},
      {"", "\"\""},  // a blank line would be no row at all
  };
  for (const auto& c : cases) {
    std::string record = c.text;
    // The padding relies on trailing spaces being trimmed: the empty text becomes 8 spaces and
    // still gives an empty cell. No text here is longer than 8, so resize cuts nothing.
    record.resize(8, ' ');
    std::string row;
    append_csv_row(row, layout, bytes_of(record));
    EXPECT_EQ(row, c.cell + "\n") << c.text;
  }
}

TEST(FieldsCsv, EmptyTextBesideOtherCellsStaysBare) {
  std::string row;
  append_csv_row(row, layout_from_text("5 0;0 4 text -;4 1 u8 -"),
                 bytes_of(std::string(4, '\0') + "\x07"));
  // The comma already makes this line a row, so the empty cell needs no quotes as it does when it
  // stands alone.
  EXPECT_EQ(row, ",7\n");
}

TEST(FieldsCsv, FloatsReadBackExactly) {
  const field_layout f32 = layout_from_text("4 0;0 4 f32be -");
  const field_layout f64 = layout_from_text("8 0;0 8 f64le -");
  for (float value : {0.1f, -3.25e-7f, 3.4028235e38f, 1e-45f, 16777216.0f, -0.0f}) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    // Shifting from the top down gives big-endian bytes on any machine. The doubles below are
    // copied as they lie in memory, which matches f64le on a little-endian one.
    const std::string record{static_cast<char>(bits >> 24), static_cast<char>(bits >> 16),
                             static_cast<char>(bits >> 8), static_cast<char>(bits)};
    std::string row;
    append_csv_row(row, f32, bytes_of(record));
    EXPECT_EQ(std::strtof(row.c_str(), nullptr), value) << row;
    // The newline counts too, which leaves 14 characters for the number: 3.4028235e+38 takes 13,
    // but 0.1f with a double's digits would take 19.
    EXPECT_LE(row.size(), 15u) << "shortest form: " << row;
  }
  for (double value : {0.1, 1.0 / 3, 5e-324, 1.7976931348623157e308, 123456.789}) {
    std::string record(8, '\0');
    std::memcpy(record.data(), &value, 8);
    std::string row;
    append_csv_row(row, f64, bytes_of(record));
    EXPECT_EQ(std::strtod(row.c_str(), nullptr), value) << row;
  }
  std::string row;
  // Reading back would accept a longer spelling of the same double, so the exact text is checked
  // here.
  append_csv_row(row, f64, bytes_of(std::string("\x9a\x99\x99\x99\x99\x99\xb9\x3f", 8)));
  EXPECT_EQ(row, "0.1\n");
}

// An input far longer than the first block, with records that straddle
// every block boundary, decoded whole and in order.
TEST(FieldsCsv, ExportsEveryRecordOfALongInput) {
  const field_layout layout = layout_from_text("7 5;0 4 u32le counter;4 3 bytes -");
  const std::size_t records = 200000;
  std::string input = "head!";
  for (std::uint32_t i = 0; i < records; ++i) {
    input.append(reinterpret_cast<const char*>(&i), 4);
    input += "abc";
  }
  // Two bytes are too few for a record: they are counted in short_record and give no row.
  input += "xy";
  std::FILE* in = std::tmpfile();
  std::FILE* out = std::tmpfile();
  std::fwrite(input.data(), 1, input.size(), in);
  // The export gets the first LOAD_LIMIT bytes in memory and the rest from the stream, which
  // therefore has to stand just past them; otherwise the start would be decoded twice.
  std::fseek(in, LOAD_LIMIT, SEEK_SET);
  csv_export_result result = export_csv(layout, bytes_of(input).first(LOAD_LIMIT), in, out);
  EXPECT_EQ(result.result, csv_export_result::outcome::done);
  EXPECT_EQ(result.records, records);
  EXPECT_EQ(result.short_record, 2u);
  std::string expected = "f0,f4\n";
  for (std::size_t i = 0; i < records; ++i) expected += std::to_string(i) + ",616263\n";
  // The stream still stands at the end of the CSV, so its position is the size; after the rewind
  // it would be 0. C also requires a repositioning between writing to a stream and reading from
  // it.
  std::string written(static_cast<std::size_t>(std::ftell(out)), '\0');
  std::rewind(out);
  EXPECT_EQ(std::fread(written.data(), 1, written.size(), out), written.size());
  // A failing EXPECT_EQ would print both strings, about 2.7 million characters each.
  EXPECT_TRUE(written == expected) << "the CSV differs from the records";
  std::fclose(in);
  std::fclose(out);
}

TEST(FieldsCsv, AnInputShorterThanABlockIsNotReadAgain) {
  const field_layout layout = layout_from_text("2 0;0 2 u16le -");
  std::FILE* out = std::tmpfile();
  // A stream that could not be read: a short first block is the whole input.
  csv_export_result result =
      export_csv(layout, bytes_of(std::string("\x01\x00\x02", 3)), nullptr, out);
  EXPECT_EQ(result.records, 1u);
  EXPECT_EQ(result.short_record, 1u);
  std::fclose(out);
}

TEST(FieldsTable, OneAlignedRowAFieldWithWhatItsValuesDo) {
  const field_layout layout =
      layout_from_text("12 0;0 2 u16le counter;2 2 const -;4 6 text -;10 2 i16be -");
  std::string data;
  const char* names[] = {"ann", "dee\x1b", "ann", "christa", "bob"};
  for (int i = 0; i < 5; ++i) {
    data += static_cast<char>(i + 1);
    data += '\0';
    data += "\xca\xfe";
    std::string name = names[i];
    // Shorter names gain NULs and christa loses its last letter, which is why the table's longest
    // is christ.
    name.resize(6, '\0');
    data += name;
    // Odd rounds append -2 and even ones 7, big-endian. The 7 needs an explicit length because its
    // first byte is a NUL.
    data += i % 2 ? "\xff\xfe" : std::string("\x00\x07", 2);
  }
  // The range is sorted, but the samples come in order of first appearance, as 7, -2 shows, and
  // stop after three, with dots if there are more. ann occurs twice and counts once; the
  // unprintable byte 1b appears as octal.
  EXPECT_EQ(fields_table(layout, bytes_of(data)),
            "records of 12 bytes from offset 0: 5 whole records in the 60 bytes read\n"
            "\n"
            "field  start  size  type   role     values\n"
            "f0         0     2  u16le  counter  1..5, 5 distinct: 1, 2, 3, ...\n"
            "f2         2     2  const  -        always cafe\n"
            "f4         4     6  text   -        4 distinct, longest \"christ\": \"ann\", "
            "\"dee\\033\", \"christ\", ...\n"
            "f10       10     2  i16be  -        -2..7, 2 distinct: 7, -2\n");
}

TEST(FieldsTable, SaysWhereATableThatOtherBytesFollowEnds) {
  const std::vector<unsigned char> data = finder_data::table_then_strings(300);
  const field_layout layout = infer_fields(data, 24, 32);
  const std::string table = fields_table(layout, data);
  // The table ends at 32 + 300 * 24 = 7232. The line names that end because other bytes follow it;
  // where the records fill the input, as in the test above, it does not.
  EXPECT_EQ(table.substr(0, table.find('\n')),
            "records of 24 bytes from offset 32: 300 whole records, ending at byte 7232 of the " +
                std::to_string(data.size()) + " bytes read");
  // The strings after the table are not read as records: the offsets into
  // them are numbers, not text (as wide as their values need).
  EXPECT_EQ(
      fields_porcelain(layout),
      "24\t32\n0\t4\tconst\t-\n4\t2\tu16le\t-\n6\t2\tconst\t-\n8\t2\tu16le\t-\n10\t14\tconst\t-\n");
}

TEST(FieldsTable, OneByteRecordsAreSaidInTheSingular) {
  const field_layout layout = layout_from_text("1 0;0 1 u8 -");
  const std::string table = fields_table(layout, bytes_of("abc"));
  EXPECT_EQ(table.substr(0, table.find('\n')),
            "records of 1 byte from offset 0: 3 whole records in the 3 bytes read");
}

TEST(FieldsTable, ATimeRangeIsShownAsDates) {
  field_layout layout = layout_from_text("8 0;0 8 i64le time");
  layout.fields[0].unit = time_unit::milliseconds;
  std::string data;
  // The smallest value stands second, so the range cannot be taken from the first and last
  // records. The 123 ms of the largest show in the number but not in the date, which stops at
  // seconds.
  for (std::int64_t ms : {1709294400000, 951782400000, 1709294400123}) {
    data.append(reinterpret_cast<const char*>(&ms), 8);  // a little-endian machine
  }
  const std::string table = fields_table(layout, bytes_of(data));
  EXPECT_NE(table.find("  951782400000..1709294400123 (2000-02-29 00:00:00 to 2024-03-01 "
                       "12:00:00 UTC), 3 distinct: "),
            std::string::npos)
      << table;
}

}  // namespace
}  // namespace recpeek
