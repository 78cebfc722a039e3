#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/finder_answer.h"
#include "tests/e2e/screen_text.h"
#include "tests/e2e/session.h"
#include "tests/e2e/shell_script.h"

namespace recpeek::e2e {
namespace {

// A BMP of 101 pixels by 60 made by ImageMagick: rows of 303 bytes padded
// to 304 after a 54-byte header.
constexpr const char* IMAGE = "/tests/corpus/files/bmp24_rose_101.bmp";

struct view_case {
  const char* name;
  std::string command;  // shell text; FINDER stands for the built program
};

void PrintTo(const view_case& c, std::ostream* out) {
  *out << c.name;
}

std::string image_path() {
  return std::string(RECPEEK_SOURCE_DIR) + IMAGE;
}

std::string read_image() {
  std::ifstream in(image_path(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Record `record` of the viewer's first page as the hex pane shows it.
std::string record_row(const std::string& bytes, finder_answer best, int record) {
  char label[16];
  std::snprintf(label, sizeof label, "%4X: ", static_cast<unsigned>(record * best.length));
  std::vector<int> values;
  int first = best.offset + record * best.length;
  for (int i = first; i < first + std::min(best.length, 24); ++i)
    values.push_back(static_cast<unsigned char>(bytes.at(static_cast<std::size_t>(i))));
  return hex_row(label, values);
}

class FinderView : public ::testing::TestWithParam<view_case> {};

// The viewer opens on the records of the best candidate with no key
// pressed, the first at the top; it takes its keys from the terminal and
// hands its status back.
TEST_P(FinderView, OpensTheViewerAtTheFirstRecord) {
  const view_case& c = GetParam();
  const std::string image = read_image();
  const finder_answer best = best_candidate(image_path());
  EXPECT_EQ(best.length, 304) << "the row, padding included";
  EXPECT_EQ(best.offset, 54) << "the header's end";
  std::string command = c.command;
  command.replace(command.find("FINDER"), 6, finder_command(""));
  session s({{"rose image.bmp", image}}, reporting_status(command));
  const tmux_pane& pane = s.pane();

  const std::string first = record_row(image, best, 0);
  const std::string second = record_row(image, best, 1);
  const std::string status = status_line("stdin", best.length, 0);
  screen shown = pane.wait_for([&](const screen& rows) {
    return rows.size() == 25 && rows[0] == first && rows[1] == second && rows[24] == status;
  });
  ASSERT_EQ(shown.size(), 25u);
  EXPECT_EQ(shown[0], first);
  EXPECT_EQ(shown[1], second);
  EXPECT_EQ(shown[24], status) << as_text(shown);

  pane.send_keys({"L"});
  shown = pane.wait_for_text("stdin length: " + std::to_string(best.length + 1) + ", offset: 0");
  pane.send_keys({"q"});
  shown = pane.wait_for_text("rc=0");
  EXPECT_NE(as_text(shown).find("rc=0"), std::string::npos) << as_text(shown);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, FinderView,
    ::testing::Values(view_case{"named_file", "FINDER --view 'rose image.bmp'"},
                      view_case{"redirected_stdin", "FINDER --view - < 'rose image.bmp'"},
                      view_case{"pipe", "cat 'rose image.bmp' | FINDER --view"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace recpeek::e2e
