// Numbers told apart from their neighbours: where a wide integer ends and
// the narrow fields beside it begin, in either byte order.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/field_inference.h"
#include "tests/fields_corpus/fields_manifest.h"
#include "tests/unit/generated_records.h"

namespace recpeek {
namespace {

using namespace testing_records;

INSTANTIATE_TEST_SUITE_P(
    Widths, InferredLayout,
    ::testing::Values(
        // The bytes below the top one of a quantity run through all their
        // values; a byte of 0..100 under a code is a field of its own.
        layout_case{"quantity_then_two_small_bytes", 4,
                    [](records& r, draw& d, std::size_t) {
                      r.number(d.below(5000), 2);
                      r.number(d.below(101), 1);
                      r.number(1 + d.below(9), 1);
                    },
                    "0:2:u16le:-,2:1:u8:-,3:1:u8:enum"},
        // Zero high bytes read the same as the padding after a
        // narrower number: the integer is as wide as the bytes that vary.
        layout_case{"wide_quantity_with_zero_top_half", 16,
                    [](records& r, draw& d, std::size_t) {
                      r.number(d.engine(), 8);
                      r.f64(d.price());
                    },
                    "0:4:u32le:-,4:4:const:-,8:8:f64le:-"},
        layout_case{"time_in_seconds_in_eight_bytes", 16,
                    [](records& r, draw& d, std::size_t i) {
                      r.number(1600000000 + 3600 * i + d.below(3600), 8, true);
                      r.f64(d.price(), true);
                    },
                    "0:4:const:-,4:4:u32be:time,8:8:f64be:-"},
        // The top byte of a big-endian number may be zero in every record:
        // the number still starts there.
        layout_case{"big_endian_quantity_under_a_zero_top_byte", 16,
                    [](records& r, draw& d, std::size_t) {
                      r.f64(d.price(), true);
                      r.number(d.below(100000), 4, true);
                      r.number(0, 4);
                    },
                    "0:8:f64be:-,8:4:u32be:-,12:4:const:-"},
        // Packed little-endian records: the bytes of two numbers read
        // across in the other order are no aligned number.
        layout_case{"packed_numbers_after_a_signed_byte", 9,
                    [](records& r, draw& d, std::size_t) {
                      r.number(d.below(1000000000), 4);
                      r.number(
                          static_cast<std::uint64_t>(static_cast<std::int64_t>(d.below(201)) - 100),
                          1);
                      r.number(d.below(10000), 2);
                      r.number(d.below(20000), 2);
                    },
                    "0:4:u32le:-,4:1:i8:-,5:2:u16le:-,7:2:u16le:-"},
        // A reading that dips just below zero now and then shows only two
        // negative values, as near zero as its positive ones: signed.
        layout_case{
            "reading_dipping_just_below_zero", 4,
            [](records& r, draw& d, std::size_t) {
              r.number(d.below(5000), 2);
              r.number(static_cast<std::uint64_t>(static_cast<std::int64_t>(d.below(40)) - 2), 1);
              r.number(1 + d.below(5), 1);
            },
            "0:2:u16le:-,2:1:i8:-,3:1:u8:enum"},
        // Few small readings that go below zero in one record only, to
        // -1: signed too.
        layout_case{"reading_dipping_once_below_zero", 4,
                    [](records& r, draw& d, std::size_t i) {
                      r.number(d.below(5000), 2);
                      r.number(i == 7 ? 0xff : d.below(13), 1);
                      r.number(1 + d.below(5), 1);
                    },
                    "0:2:u16le:-,2:1:i8:enum,3:1:u8:enum"},
        // No byte of a number steps evenly unless the number does: a
        // counter after a hash is a field of its own, not its top.
        layout_case{"counter_after_a_hash", 8,
                    [](records& r, draw& d, std::size_t i) {
                      r.number(d.engine(), 4);
                      r.number(i % 256, 1);
                      r.number(0, 3);
                    },
                    "0:4:bytes:-,4:1:u8:counter,5:3:const:-"},
        // A wide range round zero fills the top byte nearly as well as the
        // bytes below, but not all its values, read signed.
        layout_case{"signed_quantity_of_a_wide_range", 8,
                    [](records& r, draw& d, std::size_t) {
                      r.number(static_cast<std::uint64_t>(
                                   static_cast<std::int64_t>(d.below(3000000001)) - 1500000000),
                               4);
                      r.f32(static_cast<float>(d.price()));
                    },
                    "0:4:i32le:-,4:4:f32le:-"},
        // The top byte of a number takes its values one by one; a flag bit
        // jumps from 0x00 to 0x40, and the byte after it is no number's top.
        layout_case{"flag_bit_below_a_signed_byte", 8,
                    [](records& r, draw& d, std::size_t) {
                      r.number((d.below(2) ? 1u << 6 : 0) | (d.below(2) ? 1u << 30 : 0), 4);
                      r.number(
                          static_cast<std::uint64_t>(static_cast<std::int64_t>(d.below(201)) - 100),
                          1);
                      r.number(0, 3);
                    },
                    "0:4:u32le:flags,4:1:i8:-,5:3:const:-"}),
    [](const auto& info) { return std::string(info.param.name); });

// Codes that are no flags: consecutive values use every low bit, as flags
// do not (letters, the numbers of a shelf), and bits that are always set
// together are one code's.
INSTANTIATE_TEST_SUITE_P(Roles, InferredLayout,
                         ::testing::Values(layout_case{"consecutive_codes_are_no_flags", 4,
                                                       [](records& r, draw& d, std::size_t) {
                                                         r.number(d.below(5000), 2);
                                                         r.number('A' + d.below(26), 1);
                                                         r.number(1 + d.below(9), 1);
                                                       },
                                                       "0:2:u16le:-,2:1:u8:-,3:1:u8:enum"},
                                           // The bits of a reserved code (all high bits set) are
                                           // set in the same few records: no flags.
                                           layout_case{"code_with_a_rare_reserved_value", 4,
                                                       [](records& r, draw& d, std::size_t) {
                                                         r.number(d.below(40) == 0 ? 0xFFF1
                                                                                   : 1 + d.below(6),
                                                                  2);
                                                         r.number(0, 2);
                                                       },
                                                       "0:2:u16le:enum,2:2:const:-"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Forty-eight records are enough to see four bits set and cleared apart:
// their values come back, no more than a third as many as there are records.
TEST(FewFlags, AFlagWordOfFewRecords) {
  const auto data = generate(48, [](records& r, draw& d, std::size_t) {
    std::uint64_t word = 0;
    for (const unsigned bit : {2u, 4u, 7u, 20u}) word |= d.below(2) ? std::uint64_t{1} << bit : 0;
    r.number(word, 4);
    r.f32(static_cast<float>(d.price()));
  });
  EXPECT_EQ(format_field_list(infer_fields(data, 8, 0).fields), "0:4:u32le:flags,4:4:f32le:-");
}

// Zero records that fill the last block are no records, but they show that
// a byte the same in every record and not zero is no constant: it is the
// top of the number below it, whose values stay close in this file.
TEST(FilledBlock, NonzeroHighBytesBelongToTheNumber) {
  const struct {
    const char* name;
    filler fill;
    const char* fields;
  } cases[] = {
      {"big_endian_time_of_a_few_minutes",
       [](records& r, draw& d, std::size_t i) {
         r.number(1500000000 + i + d.below(2), 4, true);
         r.f32(static_cast<float>(d.price()), true);
       },
       "0:4:u32be:time,4:4:f32be:-"},
      {"little_endian_count_under_a_constant_top",
       [](records& r, draw& d, std::size_t) {
         r.number(0x50000 + d.below(200), 4);
         r.f32(static_cast<float>(d.price()));
       },
       "0:4:u32le:-,4:4:f32le:-"},
      // Zero high bytes are constant in the zero records too.
      {"zero_top_stays_constant",
       [](records& r, draw& d, std::size_t) {
         r.number(d.below(200), 4, true);
         r.f32(static_cast<float>(d.price()), true);
       },
       "0:3:const:-,3:1:u8:-,4:4:f32be:-"},
  };
  for (const auto& c : cases) {
    std::vector<unsigned char> data = generate(100, c.fill);
    data.resize(data.size() + 40 * 8);
    EXPECT_EQ(format_field_list(infer_fields(data, 8, 0).fields), c.fields) << c.name;
  }
}

}  // namespace
}  // namespace recpeek
