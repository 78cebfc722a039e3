/*
 * Checks where the viewer program is looked for and how it is then named in a command. One
 * function lists the possible files in order, one takes the first that can be run, and one decides
 * whether the bare name would start that same file. The file system is replaced by small sets of
 * names passed in as functions, so nothing has to be installed.
 */
#include "length/viewer_search.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <utility>
#include <vector>

namespace recpeek {
namespace {

struct search_case {
  const char* name;
  // In the rows below this holds the path of the running program, the name it was started by, and
  // the PATH list, in that order.
  viewer_places places;
  std::vector<std::string> candidates;
};

void PrintTo(const search_case& c, std::ostream* out) {
  *out << c.name;
}

class ViewerCandidates : public ::testing::TestWithParam<search_case> {};

TEST_P(ViewerCandidates, BesideThisProgramFirstThenOnPath) {
  const search_case& c = GetParam();
  EXPECT_EQ(viewer_candidates(c.places), c.candidates);
}

// The directories are tried in the order of the three places, and each is listed once: /usr/bin,
// already first, is not repeated from PATH. A start name without a slash tells no directory. An
// empty PATH adds nothing, but an empty entry in a longer one means the current directory, hence
// ./recpeek. A slash at the end is not doubled.
INSTANTIATE_TEST_SUITE_P(
    Table, ViewerCandidates,
    ::testing::Values(
        search_case{"installed",
                    {"/usr/bin/recpeek-length", "recpeek-length", "/usr/local/bin:/usr/bin:/bin"},
                    {"/usr/bin/recpeek", "/usr/local/bin/recpeek", "/bin/recpeek"}},
        search_case{"started_by_a_link",
                    {"/opt/rp/bin/recpeek-length", "/home/u/bin/rl", "/usr/bin"},
                    {"/opt/rp/bin/recpeek", "/home/u/bin/recpeek", "/usr/bin/recpeek"}},
        search_case{"no_proc", {"", "build/driver/recpeek-length", ""}, {"build/driver/recpeek"}},
        search_case{"nothing_known", {"", "recpeek-length", ""}, {}},
        search_case{"path_with_slashes_and_empty_entries",
                    {"", "", ":/a/:/b::"},
                    {"./recpeek", "/a/recpeek", "/b/recpeek"}},
        search_case{"root_directory", {"/recpeek-length", "", "/"}, {"/recpeek"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FindViewer, TakesTheFirstThatRuns) {
  viewer_places places{"/opt/rp/recpeek-length", "", "/x:/y:/z"};
  std::set<std::string> present = {"/y/recpeek", "/z/recpeek"};
  // The set is captured by reference, so the changes made to it below are seen by the next search.
  auto runnable = [&present](const std::string& file) { return present.count(file) > 0; };
  // Neither /opt/rp nor /x has the file, and /y comes before /z in PATH. Once the file beside the
  // program exists, it wins over both.
  EXPECT_EQ(find_viewer(places, runnable), "/y/recpeek");
  present.insert("/opt/rp/recpeek");
  EXPECT_EQ(find_viewer(places, runnable), "/opt/rp/recpeek");
  present.clear();
  EXPECT_EQ(find_viewer(places, runnable), std::nullopt);
}

struct typed_case {
  const char* name;
  // The files that can be run in this row; every other name counts as missing.
  std::set<std::string> present;
  // Pairs of names for one file, as links or a merged /bin and /usr/bin give.
  std::set<std::pair<std::string, std::string>> same;
  std::string typed;
};

void PrintTo(const typed_case& c, std::ostream* out) {
  *out << c.name;
}

class ViewerAsTyped : public ::testing::TestWithParam<typed_case> {};

// Installed beside this program in /usr/bin, with /bin a link to it, and
// PATH=/home/u/bin:/bin.
TEST_P(ViewerAsTyped, BareOnlyWhenPathStartsTheSameFile) {
  const typed_case& c = GetParam();
  viewer_places places{"/usr/bin/recpeek-length", "recpeek-length", "/home/u/bin:/bin"};
  auto runnable = [&c](const std::string& file) { return c.present.count(file) > 0; };
  // Each pair is stored in one order only, so both are looked up; the result must not depend on
  // which name is passed first.
  auto same_file = [&c](const std::string& one, const std::string& other) {
    return one == other || c.same.count({one, other}) > 0 || c.same.count({other, one}) > 0;
  };
  EXPECT_EQ(viewer_as_typed(places, runnable, same_file), c.typed);
}

// The viewer beside the program is the one wanted. The bare name is enough if the first hit on
// PATH is that file, even under another name. If /home/u/bin holds a different one, the bare name
// would start that instead, so the full path is given. With no viewer found anywhere, the bare
// name is still the answer.
INSTANTIATE_TEST_SUITE_P(
    Table, ViewerAsTyped,
    ::testing::Values(typed_case{"path_reaches_it_by_a_link",
                                 {"/usr/bin/recpeek", "/bin/recpeek"},
                                 {{"/bin/recpeek", "/usr/bin/recpeek"}},
                                 "recpeek"},
                      typed_case{"not_on_path", {"/usr/bin/recpeek"}, {}, "/usr/bin/recpeek"},
                      typed_case{"path_finds_another_first",
                                 {"/usr/bin/recpeek", "/home/u/bin/recpeek", "/bin/recpeek"},
                                 {{"/bin/recpeek", "/usr/bin/recpeek"}},
                                 "/usr/bin/recpeek"},
                      typed_case{"only_on_path", {"/home/u/bin/recpeek"}, {}, "recpeek"},
                      typed_case{"nowhere", {}, {}, "recpeek"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace recpeek
