#include "console/terminfo.h"

#include <gtest/gtest.h>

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
