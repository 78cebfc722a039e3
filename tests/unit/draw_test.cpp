/*
 * Checks the drawn screen text, column by column, for pages and the status row. Each test sets the
 * view, loads bytes, which also draws, and compares rows; where a field changes after the load,
 * the test calls the draw function itself. The data mostly counts upward, so an expected cell can
 * be worked out from its position.
 */
#include <gtest/gtest.h>

#include "viewer_fixture.h"

namespace recpeek {
namespace {

using testing::counting_bytes;
using testing::viewer_fixture;

TEST(DrawPage, DefaultHexRowsWithOffsetLabels) {
  viewer_fixture v;
  v.load(counting_bytes(1000));
  EXPECT_EQ(v.row(0).substr(0, 55), "   0:  0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F  ");
  EXPECT_EQ(v.text(1), "  10: 10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F");
  // The label takes 6 columns and 16 cells take 3 each, 54 in all. The last cell ends with a
  // blank, so the final digit stands in column 52.
  EXPECT_EQ(v.row(1).find_last_not_of(' '), 52u) << "54 columns, the last a blank";
  EXPECT_EQ(v.text(23), " 170: 70 71 72 73 74 75 76 77 78 79 7A 7B 7C 7D 7E 7F");
}

// 100 bytes at length 16 hold six whole records, 0 to 5. The four bytes left over do not get a row
// of their own.
TEST(DrawPage, RowsPastTheLastRecordAreBlankFromColumnZero) {
  viewer_fixture v;
  v.load(counting_bytes(100));
  EXPECT_EQ(v.text(5), "  50: 50 51 52 53 54 55 56 57 58 59 5A 5B 5C 5D 5E 5F");
  for (int row = 6; row < 24; ++row) EXPECT_EQ(v.row(row), std::string(80, ' ')) << row;
}

// Data shorter than one record still shows as record 0, with only its loaded bytes.
TEST(DrawPage, CellsPastTheLoadedBytesAreBlank) {
  viewer_fixture v;
  v.load(counting_bytes(10));
  EXPECT_EQ(v.text(0), "   0:  0  1  2  3  4  5  6  7  8  9");
  viewer_fixture chars;
  chars.vs.show_chars = true;
  chars.vs.show_hex = false;
  chars.load({'a', 'b'});
  EXPECT_EQ(chars.text(0), "   0: ab");
}

// With the decimal pane on, each cell takes four columns in all panes, three digits and a blank,
// so a byte's three forms line up. Byte 0 appears as @ in the character pane.
TEST(DrawPage, AllThreePanesStandOneAboveTheOther) {
  viewer_fixture v;
  v.vs.show_chars = v.vs.show_decimal = true;
  std::vector<unsigned char> bytes(48, 7);
  bytes[0] = 0x41;
  bytes[1] = 0x00;
  bytes[2] = 0xC8;
  v.load(bytes);
  EXPECT_EQ(v.row(0).substr(0, 18), "   0:   A   @   \xC8 ");
  EXPECT_EQ(v.row(1).substr(0, 18), "       41   0  C8 ");
  EXPECT_EQ(v.row(2).substr(0, 22), "       65   0 200   7 ");
  EXPECT_EQ(v.row(3).substr(0, 6), "  10: ") << "the next record starts on row 3";
  EXPECT_EQ(v.row(3)[8], '\x07') << "control bytes are stored as they are";
}

TEST(DrawPage, CharacterPaneAloneIsOneColumnPerByte) {
  viewer_fixture v;
  v.vs.show_chars = true;
  v.vs.show_hex = false;
  v.vs.record_length = 100;
  std::vector<unsigned char> bytes(200, 'x');
  bytes[0] = 0;
  bytes[1] = 0xFF;
  v.load(bytes);
  // Six label columns leave 74 for characters: the two special bytes and 72 x. The next record is
  // labelled 64, which is 100 in hex.
  EXPECT_EQ(v.row(0), "   0: @\xFF" + std::string(72, 'x'));
  EXPECT_EQ(v.text(1), "  64: " + std::string(74, 'x'));
}

TEST(DrawPage, LabelsCountFromTheStartOffsetAndIgnoreTheShift) {
  viewer_fixture v;
  v.vs.start_offset = 5;
  v.vs.record_length = 100;
  v.vs.shift = 76;
  v.load(counting_bytes(1000));
  // Record 1 starts at 105; shifted by 76 the row begins with byte 181.
  EXPECT_EQ(v.row(1).substr(0, 15), "  64: B5 B6 B7 ");
  // Offset 5 plus shift 76 is byte 81, or 51 in hex, yet the label still reads 0.
  EXPECT_EQ(v.row(0).substr(0, 9), "   0: 51 ");
}

// Only the labelled row widens: beneath 10000 the hex row keeps its six leading blanks. Record
// 9999 holds 9999 % 256 = 15, shown as F.
TEST(DrawPage, NumberLabelsWidenToSevenColumnsForFiveDigits) {
  viewer_fixture v;
  v.vs.show_chars = true;
  v.vs.number_labels = true;
  v.vs.record_length = 1;
  v.vs.top_record = 9999;
  v.load(counting_bytes(LOAD_LIMIT));
  EXPECT_EQ(v.text(0), "9999:  \x0f");
  EXPECT_EQ(v.text(1), "       F");
  EXPECT_EQ(v.text(2), "10000:  \x10");
  EXPECT_EQ(v.text(3), "      10");
}

TEST(DrawPage, ByteValuesInEveryPane) {
  viewer_fixture v;
  v.vs.show_chars = v.vs.show_decimal = true;
  v.vs.record_length = 1;
  v.load(counting_bytes(256));
  for (int value = 0; value < 256; ++value) {
    // Setting the field draws nothing, so the page is drawn by hand. The top may pass the last top
    // here: draw_page starts at the record it is given.
    v.vs.top_record = static_cast<std::uint16_t>(value);
    draw_page(v.vs, v.con);
    char hex[8], dec[8];
    std::snprintf(hex, sizeof hex, "%2X", value);
    std::snprintf(dec, sizeof dec, "%3d", value);
    std::string glyph(1, value == 0 ? '@' : static_cast<char>(value));
    ASSERT_EQ(v.row(0).substr(6, 4), "  " + glyph + " ") << value;
    ASSERT_EQ(v.row(1).substr(6, 4), std::string(" ") + hex + " ") << value;
    ASSERT_EQ(v.row(2).substr(6, 4), std::string(dec) + " ") << value;
  }
}

TEST(DrawStatus, NameLengthOffsetArrowsAndKeys) {
  viewer_fixture v;
  v.vs.input_name = "stdin";
  v.load(counting_bytes(100));
  EXPECT_EQ(v.text(24),
            "stdin length: 16, offset: 0 \x1b \x18 \x19 \x1a  pgup pgdn home end enter space esc");
  // The figures are changed after the load and only the status is drawn, so their text must come
  // straight from these fields.
  v.vs.record_length = 32767;
  v.vs.start_offset = 63999;
  v.vs.input_name = "a b";
  draw_status(v.vs, v.con);
  EXPECT_EQ(v.text(24).substr(0, 35), "a b length: 32767, offset: 63999 \x1b ");
}

TEST(DrawStatus, LongNamePushesTheRestOffTheRow) {
  viewer_fixture v;
  // 78 letters and two bytes fill the 80 columns exactly; the tail and all the figures are cut
  // off.
  v.vs.input_name = std::string(78, 'n') + "\x01\xff" + "tail";
  v.load({});
  EXPECT_EQ(v.row(24), std::string(78, 'n') + "\x01\xff");
}

TEST(DrawPage, EveryRecordLengthShowsItsRecordsAtTheEndOfTheData) {
  // The last page of every length: each shown cell holds the byte its
  // position names, and nothing past the last whole record appears.
  for (int length = 1; length <= 120; ++length) {
    viewer_fixture v;
    v.vs.record_length = static_cast<std::uint16_t>(length);
    v.vs.number_labels = true;
    v.vs.start_offset = 3;
    v.load(counting_bytes(5000));
    v.vs.top_record = v.vs.last_top;
    v.vs.shift = v.vs.max_shift;
    draw_page(v.vs, v.con);
    int record = v.vs.top_record;
    for (int row = 0; row < 24; ++row, ++record) {
      std::string text = v.text(row);
      if (record > v.vs.last_record) {
        ASSERT_EQ(text, "") << length;
        continue;
      }
      // At length 100 there are 49 whole records after offset 3, so the last top is 25 and the
      // shift 76. The first byte is 3 + 2500 + 76 = 2579, and 2579 % 256 = 19 shows as 13.
      int first = 3 + record * length + v.vs.shift;
      char expect[8];
      std::snprintf(expect, sizeof expect, "%2X", first % 256);
      ASSERT_EQ(v.row(row).substr(text.find(':') + 2, 2), expect) << length << " row " << row;
      // The last cell of the row must also lie inside the 5000 bytes, even at the greatest shift.
      ASSERT_LT(first + cells_per_line(v.vs) - 1, 5000);
    }
  }
}

}  // namespace
}  // namespace recpeek
