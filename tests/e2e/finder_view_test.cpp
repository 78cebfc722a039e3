#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/screen_text.h"
#include "tests/e2e/session.h"
#include "tests/e2e/shell_script.h"

namespace recpeek::e2e {
namespace {

// A BMP of 101 pixels by 60 made by ImageMagick: rows of 303 bytes padded
// to 304 after a 54-byte header.
constexpr const char* IMAGE = "/tests/corpus/files/bmp24_rose_101.bmp";
constexpr int ROW = 304;
constexpr int HEADER = 54;

struct view_case {
  const char* name;
  std::string command;  // shell text; FINDER stands for the built program
};

void PrintTo(const view_case& c, std::ostream* out) {
  *out << c.name;
}

std::string read_image() {
  std::ifstream in(std::string(RECPEEK_SOURCE_DIR) + IMAGE, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<int> values(const std::string& bytes, int first, int count) {
  std::vector<int> out;
  for (int i = first; i < first + count; ++i) out.push_back(static_cast<unsigned char>(bytes[i]));
  return out;
}

class FinderView : public ::testing::TestWithParam<view_case> {};

// The viewer opens on the image's rows with no key pressed, takes its keys
// from the terminal and hands its status back.
TEST_P(FinderView, OpensTheViewerAtTheFirstRecord) {
  const view_case& c = GetParam();
  const std::string image = read_image();
  ASSERT_GT(image.size(), std::size_t{HEADER + 2 * ROW});
  std::string command = c.command;
  command.replace(command.find("FINDER"), 6, finder_command(""));
  session s({{"rose image.bmp", image}}, reporting_status(command));
  const tmux_pane& pane = s.pane();

  // One record a row: the first starts where the header ends.
  const std::string first = hex_row("   0: ", values(image, HEADER, 24));
  const std::string second = hex_row(" 130: ", values(image, HEADER + ROW, 24));
  const std::string status = status_line("stdin", ROW, 0);
  screen shown = pane.wait_for([&](const screen& s) {
    return s.size() == 25 && s[0] == first && s[1] == second && s[24] == status;
  });
  ASSERT_EQ(shown.size(), 25u);
  EXPECT_EQ(shown[0], first);
  EXPECT_EQ(shown[1], second);
  EXPECT_EQ(shown[24], status) << as_text(shown);

  pane.send_keys({"L"});
  pane.wait_for_text("stdin length: 305, offset: 0");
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
