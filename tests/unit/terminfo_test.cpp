/*
 * Runs the terminfo code over tables of cases: removing delay markers from capability strings, the
 * bytes sent on leaving the screen, and the reason given when no entry can be had. The last two
 * choose their terminal through the TERM variable, which is state shared by the whole process.
 * Each of them therefore saves TERM, sets it, loads the entry and puts TERM back before it asserts
 * anything.
 */
#include "console/terminfo.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

namespace recpeek {
namespace {

struct padding_case {
  std::string capability;
  std::string sent;
};

class WithoutPadding : public ::testing::TestWithParam<padding_case> {};

TEST_P(WithoutPadding, DropsDelayMarkersOnly) {
  EXPECT_EQ(without_padding(GetParam().capability), GetParam().sent);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WithoutPadding,
    ::testing::Values(padding_case{"\x1b[H\x1b[J$<50>", "\x1b[H\x1b[J"},
                      padding_case{"\x1b[%i%p1%d;%p2%dH$<5>", "\x1b[%i%p1%d;%p2%dH"},
                      padding_case{"\x1bM$<2*/>", "\x1bM"}, padding_case{"$<1.5>\x1b[K", "\x1b[K"},
                      padding_case{"\x1b[K", "\x1b[K"}, padding_case{"", ""},
                      // Not delay markers: kept as they are.
                      padding_case{"$<x>", "$<x>"}, padding_case{"$<5", "$<5"},
                      padding_case{"a$b", "a$b"}, padding_case{"$", "$"}));

}  // namespace
}  // namespace recpeek

namespace recpeek {
namespace {

struct leave_case {
  const char* term;
  std::string ends_with;
};

class LeaveScreen : public ::testing::TestWithParam<leave_case> {};

// The user's screen comes back where the terminal keeps one; elsewhere the
// viewer's last frame must not stay behind for the shell to write over.
TEST_P(LeaveScreen, RestoresOrClears) {
  // The value is copied before setenv, which may overwrite or move the string getenv points to.
  // Afterwards `saved` only tells whether TERM was set at all.
  const char* saved = std::getenv("TERM");
  std::string previous = saved ? saved : "";
  setenv("TERM", GetParam().term, 1);
  int fd = open("/dev/null", O_RDWR);
  std::optional<terminfo_entry> entry = terminfo_entry::load(fd);
  close(fd);
  // TERM goes back before the first ASSERT, since a failed ASSERT returns from the test at once
  // and would leave the changed value to later tests.
  if (saved)
    setenv("TERM", previous.c_str(), 1);
  else
    unsetenv("TERM");
  ASSERT_TRUE(entry.has_value());
  std::string leave = entry->leave_screen();
  // Without this check a shorter `leave` would make the unsigned subtraction below wrap, and
  // substr would throw. For "linux" the expected tail is 6 bytes, so a 10-byte string is compared
  // from offset 4.
  ASSERT_GE(leave.size(), GetParam().ends_with.size());
  EXPECT_EQ(leave.substr(leave.size() - GetParam().ends_with.size()), GetParam().ends_with);
}

INSTANTIATE_TEST_SUITE_P(Terminals, LeaveScreen,
                         ::testing::Values(leave_case{"xterm-256color", "\x1b[?1049l\x1b[23;0;0t"},
                                           leave_case{"linux", "\x1b[H\x1b[J"}),
                         [](const auto& info) {
                           std::string name = info.param.term;
                           // GoogleTest takes only letters, digits and underscores in a case name,
                           // so xterm-256color becomes xterm_256color.
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

}  // namespace
}  // namespace recpeek

namespace recpeek {
namespace {

struct refusal_case {
  const char* name;
  const char* term;  // nullptr: unset
  std::string reason;
};

// GoogleTest finds this by argument lookup and prints the case's name in its messages.
void PrintTo(const refusal_case& c, std::ostream* out) {
  *out << c.name;
}

class Refusal : public ::testing::TestWithParam<refusal_case> {};

// The few words that go into "couldn't open the terminal (...)".
TEST_P(Refusal, SaysWhyThereIsNoEntry) {
  const refusal_case& c = GetParam();
  const char* saved = std::getenv("TERM");
  std::string previous = saved ? saved : "";
  // An unset TERM and an empty one are different environments, so nullptr must reach unsetenv,
  // while "" is set as it is.
  if (c.term)
    setenv("TERM", c.term, 1);
  else
    unsetenv("TERM");
  int fd = open("/dev/null", O_RDWR);
  std::string why_not;
  std::optional<terminfo_entry> entry = terminfo_entry::load(fd, &why_not);
  close(fd);
  if (saved)
    setenv("TERM", previous.c_str(), 1);
  else
    unsetenv("TERM");
  EXPECT_FALSE(entry.has_value());
  EXPECT_EQ(why_not, c.reason);
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, Refusal,
    ::testing::Values(refusal_case{"unset", nullptr, "TERM is not set"},
                      refusal_case{"empty", "", "TERM is not set"},
                      refusal_case{"unknown", "xterm-foo", "no terminfo entry for xterm-foo"},
                      refusal_case{"no_cursor_motion", "dumb", "dumb cannot move its cursor"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace recpeek
