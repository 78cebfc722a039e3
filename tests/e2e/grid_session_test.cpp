/*
 * Drives one viewer through a fixed list of key presses and checks after each step that the 25-row
 * screen shows what it should. The steps share the running viewer, so shift, record length,
 * offset, panes and label style carry over, and the order of the table is part of the test. For
 * each step the test sends the keys, waits until the listed rows and the status line match, then
 * checks the same rows one at a time so that a failure points at the row that differs.
 */
#include <gtest/gtest.h>

#include <utility>

#include "tests/e2e/session.h"

namespace recpeek::e2e {
namespace {

// The expected rows describe the state reached by all earlier steps together with these keys, so a
// step inserted, removed or moved changes what later ones must list. For example,
// "shorter_records" still starts at column 1 because "right_again" shifted the grid: record 1
// begins at byte 99, one column further is 100, and the row starts with 64h.
struct session_step {
  const char* name;
  // The h in "number_labels" is expected to change nothing: hex is the only pane left by then, and
  // the rows still show it after the key.
  std::vector<std::string> keys;
  // Rows worth a look: the first records, the last one and the row below.
  std::vector<std::pair<int, std::string>> rows;
  // Compared with row 24, below the 24 grid rows. Shifting, switching panes and changing labels
  // leave this text as it is, so it cannot tell that such a key has taken effect. Only the length
  // and offset keys alter it here, as when l goes from 100 to 99 or O from offset 0 to 1.
  std::string status;
};

// Makes key lists that run into a limit. After the first Right, 80 more would give a shift of 81,
// but 24 of the 100 columns are showing, so it stops at 76 and row 0 begins with 4Ch. The 80 Lefts
// from there stop at 0. Had the position run on to 81 unseen, they would bring it back only to 1,
// and row 0 would not begin with 0.
std::vector<std::string> repeated(const std::string& key, int times) {
  // `times` must not be negative, as the cast would make it a huge count. Zero gives an empty
  // list, which the test takes as nothing to press.
  return std::vector<std::string>(static_cast<std::size_t>(times), key);
}

// The condition the test waits on. Rows are compared whole, so a screen caught half redrawn, with
// a listed row still old, does not pass for the finished step.
bool rows_match(const screen& shown, const session_step& step) {
  // The size test comes first so that || skips the read of element 24 when the screen has fewer
  // rows. It also covers the loop below, whose row numbers run from 0 to 23.
  if (shown.size() != 25 || shown[24] != step.status) return false;
  // These are screen rows, not record numbers: record 9 is on row 9 with one pane, on rows 18 and
  // 19 with two, and on rows 21 to 23 with three panes after End.
  for (const auto& [row, text] : step.rows)
    if (shown[static_cast<std::size_t>(row)] != text) return false;
  return true;
}

// 1000 counting bytes at 100 a record: records 0 to 9 on one page, shifted
// at most 76 columns in the hex pane.
TEST(GridSession, ShiftLengthOffsetPanesAndLabels) {
  // A cell's value is offset + record * length + shift + column, modulo 256. In "later_offset"
  // record 7 starts at 1 + 700 + 1 = 702, or 2BEh, so its row begins with BE, while its label
  // leaves out offset and shift and stays 2BC. An empty string is the first row below the last
  // record. Only whole records appear: nine of 101 bytes fit into 1000, and nine of 100 into the
  // 999 left at offset 1, so row 9 is blank in both steps.
  const session_step steps[] = {
      session_step{
          "start",
          {},
          {
              {0, "   0:  0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F 10 11 12 13 14 15 16 17"},
              {1, "  64: 64 65 66 67 68 69 6A 6B 6C 6D 6E 6F 70 71 72 73 74 75 76 77 78 79 7A 7B"},
              {2, "  C8: C8 C9 CA CB CC CD CE CF D0 D1 D2 D3 D4 D5 D6 D7 D8 D9 DA DB DC DD DE DF"},
              {3, " 12C: 2C 2D 2E 2F 30 31 32 33 34 35 36 37 38 39 3A 3B 3C 3D 3E 3F 40 41 42 43"},
              {8, " 320: 20 21 22 23 24 25 26 27 28 29 2A 2B 2C 2D 2E 2F 30 31 32 33 34 35 36 37"},
              {9, " 384: 84 85 86 87 88 89 8A 8B 8C 8D 8E 8F 90 91 92 93 94 95 96 97 98 99 9A 9B"},
              {10, ""},
          },
          status_line("count.bin", 100, 0)},
      session_step{
          "right",
          {"Right"},
          {
              {0, "   0:  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F 10 11 12 13 14 15 16 17 18"},
              {1, "  64: 65 66 67 68 69 6A 6B 6C 6D 6E 6F 70 71 72 73 74 75 76 77 78 79 7A 7B 7C"},
              {2, "  C8: C9 CA CB CC CD CE CF D0 D1 D2 D3 D4 D5 D6 D7 D8 D9 DA DB DC DD DE DF E0"},
              {3, " 12C: 2D 2E 2F 30 31 32 33 34 35 36 37 38 39 3A 3B 3C 3D 3E 3F 40 41 42 43 44"},
              {8, " 320: 21 22 23 24 25 26 27 28 29 2A 2B 2C 2D 2E 2F 30 31 32 33 34 35 36 37 38"},
              {9, " 384: 85 86 87 88 89 8A 8B 8C 8D 8E 8F 90 91 92 93 94 95 96 97 98 99 9A 9B 9C"},
              {10, ""},
          },
          status_line("count.bin", 100, 0)},
      session_step{
          "right_stops_at_the_last_column",
          repeated("Right", 80),
          {
              {0, "   0: 4C 4D 4E 4F 50 51 52 53 54 55 56 57 58 59 5A 5B 5C 5D 5E 5F 60 61 62 63"},
              {1, "  64: B0 B1 B2 B3 B4 B5 B6 B7 B8 B9 BA BB BC BD BE BF C0 C1 C2 C3 C4 C5 C6 C7"},
              {2, "  C8: 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F 20 21 22 23 24 25 26 27 28 29 2A 2B"},
              {3, " 12C: 78 79 7A 7B 7C 7D 7E 7F 80 81 82 83 84 85 86 87 88 89 8A 8B 8C 8D 8E 8F"},
              {8, " 320: 6C 6D 6E 6F 70 71 72 73 74 75 76 77 78 79 7A 7B 7C 7D 7E 7F 80 81 82 83"},
              {9, " 384: D0 D1 D2 D3 D4 D5 D6 D7 D8 D9 DA DB DC DD DE DF E0 E1 E2 E3 E4 E5 E6 E7"},
              {10, ""},
          },
          status_line("count.bin", 100, 0)},
      session_step{
          "left_back_to_the_first_column",
          repeated("Left", 80),
          {
              {0, "   0:  0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F 10 11 12 13 14 15 16 17"},
              {1, "  64: 64 65 66 67 68 69 6A 6B 6C 6D 6E 6F 70 71 72 73 74 75 76 77 78 79 7A 7B"},
              {2, "  C8: C8 C9 CA CB CC CD CE CF D0 D1 D2 D3 D4 D5 D6 D7 D8 D9 DA DB DC DD DE DF"},
              {3, " 12C: 2C 2D 2E 2F 30 31 32 33 34 35 36 37 38 39 3A 3B 3C 3D 3E 3F 40 41 42 43"},
              {8, " 320: 20 21 22 23 24 25 26 27 28 29 2A 2B 2C 2D 2E 2F 30 31 32 33 34 35 36 37"},
              {9, " 384: 84 85 86 87 88 89 8A 8B 8C 8D 8E 8F 90 91 92 93 94 95 96 97 98 99 9A 9B"},
              {10, ""},
          },
          status_line("count.bin", 100, 0)},
      session_step{
          "right_again",
          {"Right"},
          {
              {0, "   0:  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F 10 11 12 13 14 15 16 17 18"},
              {1, "  64: 65 66 67 68 69 6A 6B 6C 6D 6E 6F 70 71 72 73 74 75 76 77 78 79 7A 7B 7C"},
              {2, "  C8: C9 CA CB CC CD CE CF D0 D1 D2 D3 D4 D5 D6 D7 D8 D9 DA DB DC DD DE DF E0"},
              {3, " 12C: 2D 2E 2F 30 31 32 33 34 35 36 37 38 39 3A 3B 3C 3D 3E 3F 40 41 42 43 44"},
              {8, " 320: 21 22 23 24 25 26 27 28 29 2A 2B 2C 2D 2E 2F 30 31 32 33 34 35 36 37 38"},
              {9, " 384: 85 86 87 88 89 8A 8B 8C 8D 8E 8F 90 91 92 93 94 95 96 97 98 99 9A 9B 9C"},
              {10, ""},
          },
          status_line("count.bin", 100, 0)},
      session_step{
          "shorter_records",
          {"l"},
          {
              {0, "   0:  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F 10 11 12 13 14 15 16 17 18"},
              {1, "  63: 64 65 66 67 68 69 6A 6B 6C 6D 6E 6F 70 71 72 73 74 75 76 77 78 79 7A 7B"},
              {2, "  C6: C7 C8 C9 CA CB CC CD CE CF D0 D1 D2 D3 D4 D5 D6 D7 D8 D9 DA DB DC DD DE"},
              {3, " 129: 2A 2B 2C 2D 2E 2F 30 31 32 33 34 35 36 37 38 39 3A 3B 3C 3D 3E 3F 40 41"},
              {8, " 318: 19 1A 1B 1C 1D 1E 1F 20 21 22 23 24 25 26 27 28 29 2A 2B 2C 2D 2E 2F 30"},
              {9, " 37B: 7C 7D 7E 7F 80 81 82 83 84 85 86 87 88 89 8A 8B 8C 8D 8E 8F 90 91 92 93"},
              {10, ""},
          },
          status_line("count.bin", 99, 0)},
      session_step{
          "longer_records",
          {"L", "L"},
          {
              {0, "   0:  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F 10 11 12 13 14 15 16 17 18"},
              {1, "  65: 66 67 68 69 6A 6B 6C 6D 6E 6F 70 71 72 73 74 75 76 77 78 79 7A 7B 7C 7D"},
              {2, "  CA: CB CC CD CE CF D0 D1 D2 D3 D4 D5 D6 D7 D8 D9 DA DB DC DD DE DF E0 E1 E2"},
              {3, " 12F: 30 31 32 33 34 35 36 37 38 39 3A 3B 3C 3D 3E 3F 40 41 42 43 44 45 46 47"},
              {7, " 2C3: C4 C5 C6 C7 C8 C9 CA CB CC CD CE CF D0 D1 D2 D3 D4 D5 D6 D7 D8 D9 DA DB"},
              {8, " 328: 29 2A 2B 2C 2D 2E 2F 30 31 32 33 34 35 36 37 38 39 3A 3B 3C 3D 3E 3F 40"},
              {9, ""},
          },
          status_line("count.bin", 101, 0)},
      session_step{
          "back_to_100",
          {"l"},
          {
              {0, "   0:  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F 10 11 12 13 14 15 16 17 18"},
              {1, "  64: 65 66 67 68 69 6A 6B 6C 6D 6E 6F 70 71 72 73 74 75 76 77 78 79 7A 7B 7C"},
              {2, "  C8: C9 CA CB CC CD CE CF D0 D1 D2 D3 D4 D5 D6 D7 D8 D9 DA DB DC DD DE DF E0"},
              {3, " 12C: 2D 2E 2F 30 31 32 33 34 35 36 37 38 39 3A 3B 3C 3D 3E 3F 40 41 42 43 44"},
              {8, " 320: 21 22 23 24 25 26 27 28 29 2A 2B 2C 2D 2E 2F 30 31 32 33 34 35 36 37 38"},
              {9, " 384: 85 86 87 88 89 8A 8B 8C 8D 8E 8F 90 91 92 93 94 95 96 97 98 99 9A 9B 9C"},
              {10, ""},
          },
          status_line("count.bin", 100, 0)},
      session_step{
          "later_offset",
          {"O"},
          {
              {0, "   0:  2  3  4  5  6  7  8  9  A  B  C  D  E  F 10 11 12 13 14 15 16 17 18 19"},
              {1, "  64: 66 67 68 69 6A 6B 6C 6D 6E 6F 70 71 72 73 74 75 76 77 78 79 7A 7B 7C 7D"},
              {2, "  C8: CA CB CC CD CE CF D0 D1 D2 D3 D4 D5 D6 D7 D8 D9 DA DB DC DD DE DF E0 E1"},
              {3, " 12C: 2E 2F 30 31 32 33 34 35 36 37 38 39 3A 3B 3C 3D 3E 3F 40 41 42 43 44 45"},
              {7, " 2BC: BE BF C0 C1 C2 C3 C4 C5 C6 C7 C8 C9 CA CB CC CD CE CF D0 D1 D2 D3 D4 D5"},
              {8, " 320: 22 23 24 25 26 27 28 29 2A 2B 2C 2D 2E 2F 30 31 32 33 34 35 36 37 38 39"},
              {9, ""},
          },
          status_line("count.bin", 100, 1)},
      session_step{
          "earlier_offset",
          {"o"},
          {
              {0, "   0:  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F 10 11 12 13 14 15 16 17 18"},
              {1, "  64: 65 66 67 68 69 6A 6B 6C 6D 6E 6F 70 71 72 73 74 75 76 77 78 79 7A 7B 7C"},
              {2, "  C8: C9 CA CB CC CD CE CF D0 D1 D2 D3 D4 D5 D6 D7 D8 D9 DA DB DC DD DE DF E0"},
              {3, " 12C: 2D 2E 2F 30 31 32 33 34 35 36 37 38 39 3A 3B 3C 3D 3E 3F 40 41 42 43 44"},
              {8, " 320: 21 22 23 24 25 26 27 28 29 2A 2B 2C 2D 2E 2F 30 31 32 33 34 35 36 37 38"},
              {9, " 384: 85 86 87 88 89 8A 8B 8C 8D 8E 8F 90 91 92 93 94 95 96 97 98 99 9A 9B 9C"},
              {10, ""},
          },
          status_line("count.bin", 100, 0)},
      session_step{
          "left",
          {"Left"},
          {
              {0, "   0:  0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F 10 11 12 13 14 15 16 17"},
              {1, "  64: 64 65 66 67 68 69 6A 6B 6C 6D 6E 6F 70 71 72 73 74 75 76 77 78 79 7A 7B"},
              {2, "  C8: C8 C9 CA CB CC CD CE CF D0 D1 D2 D3 D4 D5 D6 D7 D8 D9 DA DB DC DD DE DF"},
              {3, " 12C: 2C 2D 2E 2F 30 31 32 33 34 35 36 37 38 39 3A 3B 3C 3D 3E 3F 40 41 42 43"},
              {8, " 320: 20 21 22 23 24 25 26 27 28 29 2A 2B 2C 2D 2E 2F 30 31 32 33 34 35 36 37"},
              {9, " 384: 84 85 86 87 88 89 8A 8B 8C 8D 8E 8F 90 91 92 93 94 95 96 97 98 99 9A 9B"},
              {10, ""},
          },
          status_line("count.bin", 100, 0)},
      session_step{
          "chars_pane_on",
          {"a"},
          {
              {0, "   0:  @  ☺  ☻  ♥  ♦  ♣  ♠  •  ◘  ○  ◙  ♂  ♀  ♪  ♫  ☼  ►  ◄  ↕  ‼  ¶  §  ▬  ↨"},
              {1, "       0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F 10 11 12 13 14 15 16 17"},
              {2, "  64:  d  e  f  g  h  i  j  k  l  m  n  o  p  q  r  s  t  u  v  w  x  y  z  {"},
              {3, "      64 65 66 67 68 69 6A 6B 6C 6D 6E 6F 70 71 72 73 74 75 76 77 78 79 7A 7B"},
              {18, " 384:  ä  à  å  ç  ê  ë  è  ï  î  ì  Ä  Å  É  æ  Æ  ô  ö  ò  û  ù  ÿ  Ö  Ü  ¢"},
              {19, "      84 85 86 87 88 89 8A 8B 8C 8D 8E 8F 90 91 92 93 94 95 96 97 98 99 9A 9B"},
              {20, ""},
          },
          status_line("count.bin", 100, 0)},
      session_step{
          "decimal_pane_on",
          {"d"},
          {
              {0, "   0:   @   ☺   ☻   ♥   ♦   ♣   ♠   •   ◘   ○   ◙   ♂   ♀   ♪   ♫   ☼   ►   ◄"},
              {1, "        0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F  10  11"},
              {2, "        0   1   2   3   4   5   6   7   8   9  10  11  12  13  14  15  16  17"},
              {3, "  64:   d   e   f   g   h   i   j   k   l   m   n   o   p   q   r   s   t   u"},
              {22, "       BC  BD  BE  BF  C0  C1  C2  C3  C4  C5  C6  C7  C8  C9  CA  CB  CC  CD"},
              {23, "      188 189 190 191 192 193 194 195 196 197 198 199 200 201 202 203 204 205"},
          },
          status_line("count.bin", 100, 0)},
      session_step{
          "last_page_of_three_panes",
          {"End"},
          {
              {0, "  C8:   ╚   ╔   ╩   ╦   ╠   ═   ╬   ╧   ╨   ╤   ╥   ╙   ╘   ╒   ╓   ╫   ╪   ┘"},
              {1, "       C8  C9  CA  CB  CC  CD  CE  CF  D0  D1  D2  D3  D4  D5  D6  D7  D8  D9"},
              {2, "      200 201 202 203 204 205 206 207 208 209 210 211 212 213 214 215 216 217"},
              {3, " 12C:   ,   -   .   /   0   1   2   3   4   5   6   7   8   9   :   ;   <   ="},
              {22, "       84  85  86  87  88  89  8A  8B  8C  8D  8E  8F  90  91  92  93  94  95"},
              {23, "      132 133 134 135 136 137 138 139 140 141 142 143 144 145 146 147 148 149"},
          },
          status_line("count.bin", 100, 0)},
      session_step{
          "hex_pane_off_pulls_the_top_back",
          {"h"},
          {
              {0, "   0:   @   ☺   ☻   ♥   ♦   ♣   ♠   •   ◘   ○   ◙   ♂   ♀   ♪   ♫   ☼   ►   ◄"},
              {1, "        0   1   2   3   4   5   6   7   8   9  10  11  12  13  14  15  16  17"},
              {2, "  64:   d   e   f   g   h   i   j   k   l   m   n   o   p   q   r   s   t   u"},
              {3, "      100 101 102 103 104 105 106 107 108 109 110 111 112 113 114 115 116 117"},
              {18, " 384:   ä   à   å   ç   ê   ë   è   ï   î   ì   Ä   Å   É   æ   Æ   ô   ö   ò"},
              {19, "      132 133 134 135 136 137 138 139 140 141 142 143 144 145 146 147 148 149"},
              {20, ""},
          },
          status_line("count.bin", 100, 0)},
      session_step{
          "chars_pane_off",
          {"a"},
          {
              {0, "   0:   0   1   2   3   4   5   6   7   8   9  10  11  12  13  14  15  16  17"},
              {1, "  64: 100 101 102 103 104 105 106 107 108 109 110 111 112 113 114 115 116 117"},
              {2, "  C8: 200 201 202 203 204 205 206 207 208 209 210 211 212 213 214 215 216 217"},
              {3, " 12C:  44  45  46  47  48  49  50  51  52  53  54  55  56  57  58  59  60  61"},
              {8, " 320:  32  33  34  35  36  37  38  39  40  41  42  43  44  45  46  47  48  49"},
              {9, " 384: 132 133 134 135 136 137 138 139 140 141 142 143 144 145 146 147 148 149"},
              {10, ""},
          },
          status_line("count.bin", 100, 0)},
      session_step{
          "hex_pane_on",
          {"h"},
          {
              {0, "   0:   0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F  10  11"},
              {1, "        0   1   2   3   4   5   6   7   8   9  10  11  12  13  14  15  16  17"},
              {2, "  64:  64  65  66  67  68  69  6A  6B  6C  6D  6E  6F  70  71  72  73  74  75"},
              {3, "      100 101 102 103 104 105 106 107 108 109 110 111 112 113 114 115 116 117"},
              {18, " 384:  84  85  86  87  88  89  8A  8B  8C  8D  8E  8F  90  91  92  93  94  95"},
              {19, "      132 133 134 135 136 137 138 139 140 141 142 143 144 145 146 147 148 149"},
              {20, ""},
          },
          status_line("count.bin", 100, 0)},
      session_step{
          "decimal_pane_off",
          {"d"},
          {
              {0, "   0:  0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F 10 11 12 13 14 15 16 17"},
              {1, "  64: 64 65 66 67 68 69 6A 6B 6C 6D 6E 6F 70 71 72 73 74 75 76 77 78 79 7A 7B"},
              {2, "  C8: C8 C9 CA CB CC CD CE CF D0 D1 D2 D3 D4 D5 D6 D7 D8 D9 DA DB DC DD DE DF"},
              {3, " 12C: 2C 2D 2E 2F 30 31 32 33 34 35 36 37 38 39 3A 3B 3C 3D 3E 3F 40 41 42 43"},
              {8, " 320: 20 21 22 23 24 25 26 27 28 29 2A 2B 2C 2D 2E 2F 30 31 32 33 34 35 36 37"},
              {9, " 384: 84 85 86 87 88 89 8A 8B 8C 8D 8E 8F 90 91 92 93 94 95 96 97 98 99 9A 9B"},
              {10, ""},
          },
          status_line("count.bin", 100, 0)},
      session_step{
          "number_labels",
          {"h", "n"},
          {
              {0, "   0:  0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F 10 11 12 13 14 15 16 17"},
              {1, "   1: 64 65 66 67 68 69 6A 6B 6C 6D 6E 6F 70 71 72 73 74 75 76 77 78 79 7A 7B"},
              {2, "   2: C8 C9 CA CB CC CD CE CF D0 D1 D2 D3 D4 D5 D6 D7 D8 D9 DA DB DC DD DE DF"},
              {3, "   3: 2C 2D 2E 2F 30 31 32 33 34 35 36 37 38 39 3A 3B 3C 3D 3E 3F 40 41 42 43"},
              {8, "   8: 20 21 22 23 24 25 26 27 28 29 2A 2B 2C 2D 2E 2F 30 31 32 33 34 35 36 37"},
              {9, "   9: 84 85 86 87 88 89 8A 8B 8C 8D 8E 8F 90 91 92 93 94 95 96 97 98 99 9A 9B"},
              {10, ""},
          },
          status_line("count.bin", 100, 0)},
      session_step{
          "offset_labels",
          {"N"},
          {
              {0, "   0:  0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F 10 11 12 13 14 15 16 17"},
              {1, "  64: 64 65 66 67 68 69 6A 6B 6C 6D 6E 6F 70 71 72 73 74 75 76 77 78 79 7A 7B"},
              {2, "  C8: C8 C9 CA CB CC CD CE CF D0 D1 D2 D3 D4 D5 D6 D7 D8 D9 DA DB DC DD DE DF"},
              {3, " 12C: 2C 2D 2E 2F 30 31 32 33 34 35 36 37 38 39 3A 3B 3C 3D 3E 3F 40 41 42 43"},
              {8, " 320: 20 21 22 23 24 25 26 27 28 29 2A 2B 2C 2D 2E 2F 30 31 32 33 34 35 36 37"},
              {9, " 384: 84 85 86 87 88 89 8A 8B 8C 8D 8E 8F 90 91 92 93 94 95 96 97 98 99 9A 9B"},
              {10, ""},
          },
          status_line("count.bin", 100, 0)},
  };
  // A length of 100 makes ten whole records of the 1000 bytes. The 24 grid rows hold 24 records
  // with one pane, 12 with two and 8 with three. With three panes the ten no longer fit, so End
  // puts record 2, label C8, on top. Going back to two panes makes room for all ten, and the top
  // returns to record 0.
  session s({count_file(1000)}, viewer_then_status("-100 count.bin"));

  // The later steps also change the width of the grid. Decimal values need up to three digits, so
  // with that pane on the cells of all panes are four characters wide instead of three, and a row
  // holds 18 columns instead of 24: the hex row of record 0 ends with 11h, which is 17, and no
  // longer with 17h, which is 23.
  for (const session_step& step : steps) {
    // Lasts for this pass through the loop and adds the step's name to its failures. Several steps
    // expect the same rows and status line, so the texts alone would not say which one failed.
    SCOPED_TRACE(step.name);
    // "start" has no keys and checks the screen as the viewer first draws it.
    if (!step.keys.empty()) s.keys(step.keys);
    // Waiting for the status line alone would not do: "right" expects the same one as "start", so
    // the screen from before the key could satisfy it.
    screen shown = s.pane().wait_for([&](const screen& rows) { return rows_match(rows, step); });
    ASSERT_EQ(shown.size(), 25u) << as_text(shown);
    // Repeats the comparison of rows_match without stopping at the first difference, so that each
    // listed row that is wrong gets reported with its number.
    for (const auto& [row, text] : step.rows)
      EXPECT_EQ(shown[static_cast<std::size_t>(row)], text) << "row " << row;
    // Unlike a wrong row, a wrong status line ends the test: length or offset would not be what
    // the later steps build on.
    ASSERT_EQ(shown[24], step.status) << as_text(shown);
  }
}

}  // namespace
}  // namespace recpeek::e2e
