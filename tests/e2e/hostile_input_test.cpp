#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/fixture_data.h"
#include "tests/e2e/glyph_table.h"
#include "tests/e2e/session.h"
#include "tests/e2e/shell_script.h"

namespace recpeek::e2e {
namespace {

struct input_case {
  const char* name;
  std::vector<data_file> files;
  std::string preamble;           // shell text run first
  std::string arguments;          // shell text
  std::vector<std::string> keys;  // sent once the viewer shows its status line
  screen expected;
};

void PrintTo(const input_case& c, std::ostream* out) {
  *out << c.name;
}

std::string label_of(int record) {
  char label[16];
  std::snprintf(label, sizeof label, "%4X: ", static_cast<unsigned>(record * 16));
  return label;
}

screen refusal(const std::string& name) {
  return padded(
      {"before-marker", "recpeek: couldn't open " + name + " for read, aborting", "rc=255"});
}

// The last page of 64000 zero bytes: records F280 to F9F0, the last whole
// record there is.
screen last_page_of_zeros(const std::string& name) {
  std::vector<std::string> rows;
  for (int record = 4000 - 24; record < 4000; ++record)
    rows.push_back(hex_row(label_of(record), std::vector<int>(16, 0)));
  return viewer_screen(rows, status_line(name, 16, 0));
}

// One record of counting bytes under file name `name`, its status line cut
// at the screen's edge.
screen named(const std::string& name) {
  screen full = viewer_screen({hex_row(label_of(0), counting_values(0, 16))},
                              status_line(pane_glyphs(name), 16, 0));
  return top_left(full, 80, 25);
}

const std::string CONTROL_NAME = "tab\there\nline\x01\x1b[31mred\x7f.bin";
const std::string HIGH_BYTE_NAME = "caf\xc3\xa9 \xe2\x82\xac.bin";
const std::string LONG_NAME = std::string(100, 'n') + ".bin";

std::vector<input_case> input_cases() {
  return {
      {"missing_file_in_missing_directory",
       {},
       "",
       "no-dir/none.bin",
       {},
       refusal("no-dir/none.bin")},
      {"root_directory", {}, "", "/", {}, refusal("/")},
      // Written in two parts with a pause: the viewer reads to the end.
      {"fifo_with_a_writer",
       {{"count.bin", counting_bytes(40)}},
       "mkfifo data.fifo\n"
       "{ head -c 20 count.bin; sleep 0.2; tail -c 20 count.bin; } > data.fifo &",
       "data.fifo",
       {},
       viewer_screen({hex_row(label_of(0), counting_values(0, 16)),
                      hex_row(label_of(1), counting_values(16, 16))},
                     status_line("data.fifo", 16, 0))},
      {"dev_null",
       {},
       "",
       "/dev/null",
       {},
       viewer_screen({"   0:"}, status_line("/dev/null", 16, 0))},
      {"dev_zero_stops_at_64000_bytes",
       {},
       "",
       "/dev/zero",
       {"End"},
       last_page_of_zeros("/dev/zero")},
      {"sparse_4_gib_file",
       {},
       "truncate -s 4G big.bin",
       "big.bin",
       {"End"},
       last_page_of_zeros("big.bin")},
      {"name_with_blanks",
       {{"two  blanks .bin", counting_bytes(16)}},
       "",
       shell_quote("two  blanks .bin"),
       {},
       named("two  blanks .bin")},
      {"name_with_control_characters",
       {{CONTROL_NAME, counting_bytes(16)}},
       "",
       shell_quote(CONTROL_NAME),
       {},
       named(CONTROL_NAME)},
      {"name_with_bytes_above_7f",
       {{HIGH_BYTE_NAME, counting_bytes(16)}},
       "",
       shell_quote(HIGH_BYTE_NAME),
       {},
       named(HIGH_BYTE_NAME)},
      {"name_wider_than_the_screen",
       {{LONG_NAME, counting_bytes(16)}},
       "",
       LONG_NAME,
       {},
       named(LONG_NAME)},
  };
}

class HostileInput : public ::testing::TestWithParam<input_case> {};

// Standard output goes nowhere: a message must come by standard error, and
// the viewer must find its terminal without it.
TEST_P(HostileInput, ShowsTheInputOrRefusesIt) {
  const input_case& c = GetParam();
  session s(c.files, c.preamble + "\necho before-marker\n" +
                         reporting_status(recpeek_command(c.arguments) + " >/dev/null"));

  if (!c.keys.empty()) {
    screen shown = s.pane().wait_for_text(" pgup pgdn home end enter space esc");
    ASSERT_EQ(shown.size(), 25u) << as_text(shown);
    ASSERT_NE(shown[24].find(" length: 16, offset: 0 "), std::string::npos) << as_text(shown);
    for (const std::string& key : c.keys) s.keys({key});
  }
  EXPECT_TRUE(s.shows(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Inputs, HostileInput, ::testing::ValuesIn(input_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Random bytes can't be written out; the labels show that exactly the
// first 64000 were taken, every row that each is a record of 16.
TEST(HostileRandomInput, DevUrandomStopsAt64000Bytes) {
  session s({}, viewer_then_status("/dev/urandom"));
  const std::string status = status_line("/dev/urandom", 16, 0);
  s.pane().wait_for_text(status);
  s.keys({"End"});

  auto last_page = [&](const screen& rows) {
    if (rows.size() != 25 || rows[24] != status) return false;
    for (int row = 0; row < 24; ++row) {
      const std::string& text = rows[static_cast<std::size_t>(row)];
      std::string label = label_of(4000 - 24 + row);
      // Sixteen cells of three columns, the last one's blank cut off.
      if (text.rfind(label, 0) != 0 || text.size() != label.size() + 16 * 3 - 1) return false;
    }
    return true;
  };
  screen shown = s.pane().wait_for(last_page);
  EXPECT_TRUE(last_page(shown)) << as_text(shown);
  EXPECT_EQ(shown[23].substr(0, 6), "F9F0: ");
}

}  // namespace
}  // namespace recpeek::e2e
