// Numbers told apart from their neighbours: where a wide integer ends and
// the narrow fields beside it begin, in either byte order.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/unit/generated_records.h"

namespace recpeek {
namespace {

using namespace testing_records;

INSTANTIATE_TEST_SUITE_P(Widths, InferredLayout,
                         ::testing::Values(
                             // The bytes below the top one of a quantity run through all their
                             // values; a byte of 0..100 under a code is a field of its own.
                             layout_case{"quantity_then_two_small_bytes", 4,
                                         [](records& r, draw& d, std::size_t) {
                                           r.number(d.below(5000), 2);
                                           r.number(d.below(101), 1);
                                           r.number(1 + d.below(9), 1);
                                         },
                                         "0:2:u16le:-,2:1:u8:-,3:1:u8:enum"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace recpeek
