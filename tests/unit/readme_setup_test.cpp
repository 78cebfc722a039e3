#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// The README read from the top as a newcomer types it: the packages are
// installed before anything is built, and they are the ones CI installs
// for the build and the tests.
namespace {

std::string source_file(const std::string& name) {
  std::ifstream in(std::string(RECPEEK_SOURCE_DIR) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::set<std::string> words_after(const std::string& text, const std::string& start) {
  std::istringstream in(text.substr(text.find(start) + start.size()));
  std::set<std::string> words;
  for (std::string word; in >> word;) words.insert(word);
  return words;
}

// The commands of the README: its indented lines, less the indent.
std::vector<std::string> commands(const std::string& readme) {
  std::vector<std::string> found;
  for (const std::string& line : lines_of(readme))
    if (line.rfind("    ", 0) == 0) found.push_back(line.substr(line.find_first_not_of(' ')));
  return found;
}

// The words of a bash array assignment `name=(...)`, which may span lines.
std::set<std::string> bash_array(const std::string& script, const std::string& name) {
  std::size_t start = script.find("\n" + name + "=(");
  if (start == std::string::npos) return {};
  start += name.size() + 3;
  std::istringstream in(script.substr(start, script.find(')', start) - start));
  std::set<std::string> words;
  for (std::string word; in >> word;) words.insert(word);
  return words;
}

TEST(ReadmeSetup, InstallsTheBuildPackagesBeforeTheFirstBuild) {
  std::vector<std::string> typed = commands(source_file("README.md"));
  std::size_t install = typed.size();
  std::size_t first_cmake = typed.size();
  for (std::size_t i = typed.size(); i-- > 0;) {
    if (typed[i].find("apt-get install") != std::string::npos) install = i;
    if (typed[i].rfind("cmake ", 0) == 0) first_cmake = i;
  }
  ASSERT_LT(install, typed.size()) << "no apt-get install line";
  ASSERT_LT(first_cmake, typed.size()) << "no cmake command";
  EXPECT_LT(install, first_cmake) << typed[first_cmake] << " comes before " << typed[install];
  EXPECT_NE(typed[install - 1].find("apt-get update"), std::string::npos)
      << "a fresh machine has no package lists: " << typed[install];

  std::set<std::string> listed = words_after(typed[install], "apt-get install");
  std::set<std::string> built_with = bash_array(source_file(".ci/run"), "build_packages");
  ASSERT_FALSE(built_with.empty()) << ".ci/run has no build_packages";
  EXPECT_EQ(listed, built_with) << "the README's install line and .ci/run's build packages";
}

// Exactly two commands between the install line and the next section: one
// that builds and opens the viewer on the sample, one that runs every test.
TEST(ReadmeSetup, QuickStartIsTwoCommandsAfterTheInstall) {
  std::string readme = source_file("README.md");
  std::size_t start = readme.find("## Quick start");
  ASSERT_NE(start, std::string::npos);
  std::size_t end = readme.find("\n## ", start + 1);
  std::vector<std::string> typed = commands(readme.substr(start, end - start));
  std::vector<std::string> after_install;
  bool installed = false;
  for (const std::string& command : typed) {
    if (installed) after_install.push_back(command);
    installed = installed || command.find("apt-get install") != std::string::npos;
  }
  ASSERT_EQ(after_install.size(), 2u) << "the commands after the install line";
  EXPECT_NE(after_install[0].find("build/release/driver/recpeek examples/inventory.dat"),
            std::string::npos)
      << after_install[0];
  EXPECT_EQ(after_install[1], "cmake --workflow --preset test");
}

}  // namespace
