// The fields inferred from generated records: each kind of content the
// inference reads (counters, times, text padded with NUL or space, floats,
// big-endian integers, enums, flags, constant padding, random bytes), and
// the edges where there is too little to read.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "analysis/field_inference.h"
#include "tests/fields_corpus/fields_manifest.h"
#include "tests/unit/generated_records.h"

namespace recpeek {
namespace {

using namespace testing_records;

// Records as a table of characters writes them: a status byte (a space),
// a number right-justified in `width` columns, a word in eight.
filler status_byte_then(int width, std::function<std::uint64_t(draw&, std::size_t)> number) {
  return [width, number](records& r, draw& d, std::size_t i) {
    char digits[24];
    std::snprintf(digits, sizeof digits, "%*llu", width,
                  static_cast<unsigned long long>(number(d, i)));
    r.text(" ", 1, ' ');
    r.text(digits, static_cast<std::size_t>(width), ' ');
    r.text(d.word(), 8, ' ');
  };
}

// One word of five letters, or two with a space between them.
std::string two_words(draw& d) {
  std::string s;
  while (s.size() != 5) s = d.word();
  if (d.below(2) == 0) return s;
  std::string second;
  while (second.size() != 5) second = d.word();
  return s + " " + second;
}

TEST_P(InferredLayout, IsTheGeneratedOne) {
  const layout_case& c = GetParam();
  const std::vector<unsigned char> data = generate(400, c.fill);
  ASSERT_EQ(data.size(), 400 * c.length);
  const field_layout layout = infer_fields(data, c.length, 0);
  EXPECT_EQ(format_field_list(layout.fields), c.fields);
}

INSTANTIATE_TEST_SUITE_P(
    Table, InferredLayout,
    ::testing::Values(layout_case{"counter_text_price", 24,
                                  [](records& r, draw& d, std::size_t i) {
                                    r.number(70000 + 300 * i, 4);
                                    r.text(d.name(12), 12, '\0');
                                    r.f64(d.price());
                                  },
                                  "0:4:u32le:counter,4:12:text:-,16:8:f64le:-"},
                      layout_case{"big_endian_time_float_u16", 12,
                                  [](records& r, draw& d, std::size_t i) {
                                    r.number(1500000000 + 60 * i + d.below(30), 4, true);
                                    r.f32(static_cast<float>(d.price()), true);
                                    r.number(d.below(20000), 2, true);
                                    r.number(0, 2);
                                  },
                                  "0:4:u32be:time,4:4:f32be:-,8:2:u16be:-,10:2:const:-"},
                      layout_case{"enum_padding_signed", 8,
                                  [](records& r, draw& d, std::size_t) {
                                    const unsigned char kinds[] = {3, 7, 12};
                                    r.number(kinds[d.below(3)], 1);
                                    r.number(0, 3);
                                    r.number(static_cast<std::uint32_t>(
                                                 static_cast<std::int32_t>(d.below(2001)) - 1000),
                                             4);
                                  },
                                  "0:1:u8:enum,1:3:const:-,4:4:i32le:-"},
                      layout_case{"space_padded_text_and_milliseconds", 24,
                                  [](records& r, draw& d, std::size_t i) {
                                    r.text(d.name(16), 16, ' ');
                                    r.number(1600000000000 + 1000 * i + d.below(1000), 8);
                                  },
                                  "0:16:text:-,16:8:u64le:time"},
                      layout_case{"two_texts_side_by_side", 20,
                                  [](records& r, draw& d, std::size_t) {
                                    r.text(d.name(10), 10, '\0');
                                    r.text(d.name(10), 10, '\0');
                                  },
                                  "0:10:text:-,10:10:text:-"},
                      // A few bytes of padding after the longest string may as well be
                      // the padding before the next field: they are a constant.
                      layout_case{"short_words_then_padding", 8,
                                  [](records& r, draw& d, std::size_t i) {
                                    r.text(d.word(), 6, '\0');
                                    r.number(3 * i % 256, 2);
                                  },
                                  "0:5:text:-,5:1:const:-,6:1:u8:counter,7:1:const:-"},
                      layout_case{"narrow_counter_and_its_zero_top", 8,
                                  [](records& r, draw& d, std::size_t i) {
                                    r.number(5 * i, 4);
                                    r.number(d.engine(), 4);
                                  },
                                  "0:2:u16le:counter,2:2:const:-,4:4:bytes:-"},
                      // A quantity of four bytes that take any value, then padding: read
                      // as eight bytes it could not be told from the two fields.
                      layout_case{"wide_quantity_then_padding", 16,
                                  [](records& r, draw& d, std::size_t) {
                                    r.number(d.engine(), 4);
                                    r.number(0, 4);
                                    r.f64(d.price());
                                  },
                                  "0:4:u32le:-,4:4:const:-,8:8:f64le:-"},
                      // Big-endian, the top byte of a range that is no power of 256
                      // takes few values after the zeros: still the same number.
                      layout_case{"big_endian_quantity_of_ten_digits", 16,
                                  [](records& r, draw& d, std::size_t) {
                                    r.number(std::uint64_t{d.engine()} * 2 + d.below(2), 8, true);
                                    r.f64(d.price(), true);
                                  },
                                  "0:8:u64be:-,8:8:f64be:-"},
                      layout_case{"flags_and_float", 8,
                                  [](records& r, draw& d, std::size_t) {
                                    r.number((d.below(2) ? 0x01 : 0) | (d.below(2) ? 0x08 : 0) |
                                                 (d.below(2) ? 0x40 : 0),
                                             1);
                                    r.number(0, 3);
                                    r.f32(static_cast<float>(d.price()));
                                  },
                                  "0:1:u8:flags,1:3:const:-,4:4:f32le:-"},
                      layout_case{"random_bytes", 16,
                                  [](records& r, draw& d, std::size_t) {
                                    for (int k = 0; k < 4; ++k) r.number(d.engine(), 4);
                                  },
                                  "0:16:bytes:-"}),
    [](const auto& info) { return std::string(info.param.name); });

// Readings that need more than one column's figures: scaled units, widened
// floats, dates at a fixed interval, a count under zeros, samples of sound,
// a flag word among padding.
INSTANTIATE_TEST_SUITE_P(
    Readings, InferredLayout,
    ::testing::Values(
        // Nanoseconds scaled up from whole seconds end in a zero byte.
        layout_case{"nanoseconds_from_seconds", 16,
                    [](records& r, draw& d, std::size_t i) {
                      r.number((1600000000 + 7 * i + d.below(5)) * 1000000000, 8);
                      r.f64(d.price());
                    },
                    "0:8:u64le:time,8:8:f64le:-"},
        // A double widened from a float has its low mantissa bytes zero.
        layout_case{
            "double_widened_from_float", 8,
            [](records& r, draw& d, std::size_t) { r.f64(static_cast<float>(d.price() / 7)); },
            "0:8:f64le:-"},
        layout_case{"dates_at_a_fixed_interval", 8,
                    [](records& r, draw& d, std::size_t i) {
                      r.number(1600000000 + 60 * i, 4);
                      r.number(d.below(30000), 2);
                      r.number(0, 2);
                    },
                    "0:4:u32le:time,4:2:u16le:-,6:2:const:-"},
        layout_case{"big_endian_counter_under_zeros", 8,
                    [](records& r, draw& d, std::size_t i) {
                      r.number(5 * i, 4, true);
                      r.f32(static_cast<float>(d.price()), true);
                    },
                    "0:2:const:-,2:2:u16be:counter,4:4:f32be:-"},
        // Samples of sound move in small steps: no array of bytes.
        layout_case{"unsigned_samples", 4,
                    [](records& r, draw&, std::size_t i) {
                      for (int k = 0; k < 4; ++k)
                        r.number(static_cast<std::uint64_t>(
                                     128 + 100 * std::sin(0.05 * static_cast<double>(i * (k + 1)))),
                                 1);
                    },
                    "0:1:u8:-,1:1:u8:-,2:1:u8:-,3:1:u8:-"},
        // Sector addresses, multiples of a block wider than the byte that
        // stays zero, are one number; a small number between a code's top
        // and padding, taking odd and even values, is one of its own.
        layout_case{"block_addresses", 16,
                    [](records& r, draw& d, std::size_t i) {
                      r.number(512 * (1 + 4 * i + d.below(4)), 8);
                      r.f64(d.price());
                    },
                    "0:4:u32le:-,4:4:const:-,8:8:f64le:-"},
        layout_case{"small_number_between_a_code_and_padding", 8,
                    [](records& r, draw& d, std::size_t) {
                      const unsigned kinds[] = {3, 17, 40, 41};
                      r.number(kinds[d.below(4)], 2, true);
                      r.number(d.below(200), 1);
                      r.number(0, 1);
                      r.f32(static_cast<float>(d.price()), true);
                    },
                    "0:1:const:-,1:1:u8:enum,2:1:u8:-,3:1:const:-,4:4:f32be:-"},
        // A code, a byte that takes any value, padding and another such
        // byte read as a float of plausible size, but its mantissa would
        // hold a byte that stays between two that vary: no float.
        layout_case{"no_float_across_a_padding_byte", 8,
                    [](records& r, draw& d, std::size_t) {
                      r.number(0xc1 + d.below(2), 1);
                      r.number(d.below(256), 1);
                      r.number(0, 1);
                      r.number(d.below(256), 1);
                      r.f32(static_cast<float>(d.price()));
                    },
                    "0:1:u8:enum,1:1:u8:-,2:1:const:-,3:1:u8:-,4:4:f32le:-"},
        // A flag word of two bits, its unused bytes beside padding.
        layout_case{"flag_word_amid_padding", 24,
                    [](records& r, draw& d, std::size_t) {
                      r.number(1 + d.below(3), 1);
                      r.number(0, 7);
                      r.number((d.below(2) ? 1ull << 9 : 0) | (d.below(2) ? 1ull << 50 : 0), 8);
                      r.number(0, 8);
                    },
                    "0:1:u8:enum,1:7:const:-,8:8:u64le:flags,16:8:const:-"}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Lookalikes, InferredLayout,
    ::testing::Values(
        // The high byte of a count walking through punctuation is still the
        // count's.
        layout_case{"count_carrying_into_printable_bytes", 16,
                    [](records& r, draw& d, std::size_t i) {
                      r.number(10000 + 7 * i, 4);
                      r.text(d.name(10), 10, '\0');
                      r.number(d.below(1000), 2);
                    },
                    "0:2:u16le:counter,2:2:const:-,4:10:text:-,14:2:u16le:-"},
        // A reading that keeps close to its mean leaves the top bits of the
        // mantissa as they are: the double still reads whole.
        layout_case{"double_of_small_spread", 8,
                    [](records& r, draw& d, std::size_t) {
                      r.f64(20.0 + static_cast<double>(d.below(500)) / 1000.0);
                    },
                    "0:8:f64le:-"},
        // Two small codes meet in every pairing of their values: no
        // number joins them, to each other or to the quantity before.
        layout_case{"codes_meeting_in_every_pairing_stay_apart", 4,
                    [](records& r, draw& d, std::size_t) {
                      r.number(d.below(6000), 2);
                      r.number(d.below(24), 1);
                      r.number(1 + d.below(3), 1);
                    },
                    "0:2:u16le:-,2:1:u8:-,3:1:u8:enum"},
        // An identifier of two values reads in pieces as numbers that
        // change in lockstep, and two of its bytes as characters; it is
        // one run, cut from the random one beside it.
        layout_case{"identifier_of_few_values_beside_a_random_one", 32,
                    [](records& r, draw& d, std::size_t) {
                      const std::uint64_t kinds[2][2] = {{0x11d2f81fc12a7328, 0x3bc93ec9a0684bba},
                                                         {0x477284830fc63daf, 0xe47d47d8693d798e}};
                      const auto& kind = kinds[d.below(2)];
                      r.number(kind[0], 8);
                      r.number(kind[1], 8);
                      for (int k = 0; k < 4; ++k) r.number(d.engine(), 4);
                    },
                    "0:16:bytes:-,16:16:bytes:-"},
        // A number whose top bytes stay the same and read as letters ends
        // where the string after it starts varying: those bytes are its.
        layout_case{"constant_top_bytes_that_read_as_letters", 16,
                    [](records& r, draw& d, std::size_t) {
                      r.number(0x5968'2f00 + d.below(200), 4);
                      r.text(d.name(12), 12, '\0');
                    },
                    "0:1:u8:-,1:3:const:-,4:12:text:-"},
        // A time of some weeks takes every value of a few letters in its
        // top byte, each about as often: the top of the number, not the
        // string's first letter, as letters drawn from words never are.
        layout_case{"varying_top_byte_that_reads_as_letters", 16,
                    [](records& r, draw& d, std::size_t) {
                      r.number(0x6700'0000 + d.below(0x0600'0000), 4);
                      r.text(d.name(12), 12, '\0');
                    },
                    "0:4:u32le:time,4:12:text:-"},
        // The top byte of a small signed number beside a string, NUL or
        // 0xFF, is the number's sign, not the string's padding: after
        // the string big-endian, before it little-endian.
        layout_case{"sign_byte_after_a_string", 16,
                    [](records& r, draw& d, std::size_t) {
                      r.text(d.name(10), 10, '\0');
                      r.number(static_cast<std::uint16_t>(d.below(19) - 3), 2, true);
                      r.f32(static_cast<float>(d.price()), true);
                    },
                    "0:10:text:-,10:2:i16be:-,12:4:f32be:-"},
        layout_case{"sign_byte_before_a_string", 16,
                    [](records& r, draw& d, std::size_t) {
                      r.f32(static_cast<float>(d.price()));
                      r.number(static_cast<std::uint16_t>(d.below(19) - 3), 2);
                      r.text(d.name(10), 10, '\0');
                    },
                    "0:4:f32le:-,4:2:i16le:-,6:10:text:-"},
        // A space that never changes before a date is a field of its own:
        // a date fills its field, as a number need not.
        layout_case{"space_before_a_date", 18,
                    [](records& r, draw& d, std::size_t) {
                      char date[9];
                      std::snprintf(
                          date, sizeof date, "%04d%02d%02d", static_cast<int>(1950 + d.below(70)),
                          static_cast<int>(1 + d.below(12)), static_cast<int>(1 + d.below(28)));
                      r.text(" ", 1, ' ');
                      r.text(date, 8, ' ');
                      r.text(d.word(), 9, ' ');
                    },
                    "0:1:const:-,1:8:text:-,9:9:text:-"},
        // A record that starts with a space that never changes starts with a
        // status byte: only the spaces after it pad the right-justified
        // number that follows, whether they change or not.
        layout_case{"status_byte_before_a_right_justified_number", 16,
                    status_byte_then(7, [](draw&, std::size_t i) { return 40000 + 2 * i; }),
                    "0:1:const:-,1:7:text:-,8:8:text:-"},
        // A sign is the number's too: the spaces before it pad the
        // number even where no digit ever reaches them.
        layout_case{"status_byte_before_signed_numbers", 16,
                    [](records& r, draw& d, std::size_t) {
                      char digits[16];
                      std::snprintf(digits, sizeof digits, "%7lld",
                                    static_cast<long long>(d.below(200000)) - 100000);
                      r.text(" ", 1, ' ');
                      r.text(digits, 7, ' ');
                      r.text(d.word(), 8, ' ');
                    },
                    "0:1:const:-,1:7:text:-,8:8:text:-"},
        // A right-justified number starts at the first column its longest
        // values reach, where most of its values still leave padding.
        layout_case{"word_before_a_signed_number", 17,
                    [](records& r, draw& d, std::size_t) {
                      char digits[16];
                      const double value = static_cast<double>(d.below(1000000)) / 10;
                      std::snprintf(digits, sizeof digits, "%8.1f", d.below(4) == 0 ? -value : value);
                      r.text(d.name(7), 9, ' ');
                      r.text(digits, 8, ' ');
                    },
                    "0:9:text:-,9:8:text:-"},
        layout_case{"status_byte_before_numbers_of_varying_width", 13,
                    status_byte_then(4, [](draw& d, std::size_t) { return d.below(10000); }),
                    "0:1:const:-,1:4:text:-,5:8:text:-"},
        // A code of two capitals right before a word: no padding
        // between them, but the small letters start where the code ends.
        // A word that starts with a capital is one field.
        layout_case{"code_then_word", 16,
                    [](records& r, draw& d, std::size_t) {
                      const char code[] = {static_cast<char>('A' + d.below(26)),
                                           static_cast<char>('A' + d.below(26)), '\0'};
                      r.text(code, 2, '\0');
                      r.text(d.word(), 14, '\0');
                    },
                    "0:2:text:-,2:14:text:-"},
        // Words of one length, one or two to a string: the second starts
        // at one column after a single space, but a string stops short of
        // it as often, as no second field would. A code padded by one
        // space before a word in every record is two fields.
        layout_case{"one_or_two_words_space_padded", 16,
                    [](records& r, draw& d, std::size_t) { r.text(two_words(d), 16, ' '); },
                    "0:16:text:-"},
        layout_case{"one_or_two_words_nul_padded", 24,
                    [](records& r, draw& d, std::size_t) {
                      r.text(two_words(d), 20, '\0');
                      r.f32(static_cast<float>(d.price()));
                    },
                    "0:20:text:-,20:4:f32le:-"},
        layout_case{"code_and_a_space_before_a_word", 16,
                    [](records& r, draw& d, std::size_t) {
                      const char code[] = {static_cast<char>('A' + d.below(26)),
                                           static_cast<char>('A' + d.below(26)), '\0'};
                      r.text(code, 3, ' ');
                      r.text(d.word(), 13, ' ');
                    },
                    "0:3:text:-,3:13:text:-"},
        // Packed records put a wide enum out of line: its bytes have few
        // values each, as two small fields would, but each code of one
        // goes with one code of the other.
        layout_case{"wide_enum_out_of_line", 7,
                    [](records& r, draw& d, std::size_t i) {
                      const unsigned codes[] = {144, 423, 436};
                      r.number(i % 200, 1);
                      r.number(codes[d.below(3)], 2);
                      r.f32(static_cast<float>(d.price()));
                    },
                    "0:1:u8:-,1:2:u16le:enum,3:4:f32le:-"},
        // Packed records put a time out of line, its top byte the same
        // over days: a clock by its order and its slow top byte.
        layout_case{"big_endian_time_out_of_line", 7,
                    [](records& r, draw& d, std::size_t i) {
                      r.number(d.below(256), 1);
                      r.number(1700000000 + 600 * i + d.below(600), 4, true);
                      r.number(d.below(3000), 2, true);
                    },
                    "0:1:u8:-,1:4:u32be:time,5:2:u16be:-"},
        // A code of few values below a little-endian time of hours, its
        // top two bytes the same, is no clock's seconds: the time starts
        // after it.
        layout_case{"code_before_a_time_out_of_line", 7,
                    [](records& r, draw& d, std::size_t i) {
                      r.number(0, 1);
                      r.number(1 + d.below(3), 1);
                      r.number(0x65540000 + 60 * i + d.below(60), 4);
                      r.number(d.below(200), 1);
                    },
                    "0:1:const:-,1:1:u8:enum,2:4:u32le:time,6:1:u8:-"},
        // Three bytes of a number vary under a top byte that stays the
        // same but is no sign: one number of four bytes, not three fields.
        layout_case{"wide_number_under_a_constant_top", 8,
                    [](records& r, draw& d, std::size_t) {
                      r.number(0x05000000 + d.below(400000), 4);
                      r.f32(static_cast<float>(d.price()));
                    },
                    "0:4:u32le:-,4:4:f32le:-"},
        // Values all just below zero read signed are small negative
        // numbers, not numbers near the top of the unsigned range; a count
        // that runs up there is unsigned.
        layout_case{"negative_numbers_only", 8,
                    [](records& r, draw& d, std::size_t) {
                      const auto depth = static_cast<std::int64_t>(74000000 + d.below(400000));
                      r.number(static_cast<std::uint32_t>(-depth), 4);
                      r.f32(static_cast<float>(d.price()));
                    },
                    "0:4:i32le:-,4:4:f32le:-"},
        layout_case{"count_at_the_top_of_the_range", 8,
                    [](records& r, draw& d, std::size_t i) {
                      r.number(0xfc00 + i, 2, true);
                      r.number(0, 2);
                      r.f32(static_cast<float>(d.price()), true);
                    },
                    "0:2:u16be:counter,2:2:const:-,4:4:f32be:-"},
        // An identifier of a few random values: each byte takes as many
        // values as the whole, which independent bytes would not.
        layout_case{"identifier_of_few_values", 8,
                    [](records& r, draw& d, std::size_t) {
                      std::mt19937 ids{5};
                      std::uint32_t known[20];
                      for (std::uint32_t& id : known) id = static_cast<std::uint32_t>(ids());
                      r.number(known[d.below(20)], 4);
                      r.f32(static_cast<float>(d.price()));
                    },
                    "0:4:u32le:-,4:4:f32le:-"},
        // Random bytes before padding in big-endian records: their end
        // over the padding reads little-endian as a number, in the order
        // the record's numbers do not keep.
        layout_case{"random_bytes_before_padding_big_endian", 20,
                    [](records& r, draw& d, std::size_t i) {
                      r.number(100 + 2 * i, 2, true);
                      for (int k = 0; k < 12; ++k) r.number(d.below(256), 1);
                      r.number(0, 2);
                      r.f32(static_cast<float>(d.price()), true);
                    },
                    "0:2:u16be:counter,2:12:bytes:-,14:2:const:-,16:4:f32be:-"},
        // NULs between a float and a word hold no character: padding, not
        // a text of their own.
        layout_case{"nuls_between_a_float_and_a_word", 21,
                    [](records& r, draw& d, std::size_t) {
                      r.f32(static_cast<float>(d.price()));
                      r.number(0, 8);
                      r.number(0, 1);
                      r.text(d.word(), 8, '\0');
                    },
                    "0:4:f32le:-,4:9:const:-,13:8:text:-"},
        // Packed records put one anywhere, and one of fewer values reads
        // as opaque bytes.
        layout_case{"identifier_out_of_line", 10,
                    [](records& r, draw& d, std::size_t i) {
                      std::mt19937 ids{9};
                      std::uint32_t known[6];
                      for (std::uint32_t& id : known) id = static_cast<std::uint32_t>(ids());
                      r.number(1000 + 3 * i, 2);
                      r.number(known[d.below(6)], 4);
                      r.f32(static_cast<float>(d.price()));
                    },
                    "0:2:u16le:counter,2:4:u32le:enum,6:4:f32le:-"},
        layout_case{"capitalised_words", 12,
                    [](records& r, draw& d, std::size_t) {
                      std::string word = d.word();
                      word[0] = static_cast<char>(word[0] - 'a' + 'A');
                      r.text(word, 8, '\0');
                      r.number(d.below(30000), 4);
                    },
                    "0:5:text:-,5:3:const:-,8:2:u16le:-,10:2:const:-"},
        // Packed records have no padding: the NULs after the longest code
        // are its array's, before a number off its alignment or a word.
        layout_case{"packed_codes_keep_their_nuls", 21,
                    [](records& r, draw& d, std::size_t i) {
                      const char code[] = {
                          static_cast<char>('A' + d.below(26)),
                          static_cast<char>('A' + d.below(26)),
                          d.below(3) == 0 ? static_cast<char>('A' + d.below(26)) : '\0', '\0'};
                      r.text(code, 5, '\0');
                      r.number(1000 + 7 * i, 2);
                      r.f32(static_cast<float>(d.price()));
                      r.text(code, 5, '\0');
                      r.text(d.word(), 5, '\0');
                    },
                    "0:5:text:-,5:2:u16le:counter,7:4:f32le:-,11:5:text:-,16:5:text:-"},
        // Nor is there padding before a string, in any records.
        layout_case{"short_codes_then_words", 16,
                    [](records& r, draw& d, std::size_t) {
                      const char code[] = {
                          static_cast<char>('A' + d.below(26)),
                          static_cast<char>('A' + d.below(26)),
                          d.below(3) == 0 ? static_cast<char>('A' + d.below(26)) : '\0', '\0'};
                      r.text(code, 4, '\0');
                      r.text(d.word(), 8, '\0');
                      r.f32(static_cast<float>(d.price()));
                    },
                    "0:4:text:-,4:5:text:-,9:3:const:-,12:4:f32le:-"},
        // Records of an odd length have no padding at their end either.
        layout_case{"word_at_the_end_of_odd_records", 11,
                    [](records& r, draw& d, std::size_t) {
                      r.f32(static_cast<float>(d.price()));
                      r.text(d.word(), 7, '\0');
                    },
                    "0:4:f32le:-,4:7:text:-"},
        // Aligned records may pad a short code to the next number.
        layout_case{"aligned_code_then_padding", 8,
                    [](records& r, draw& d, std::size_t) {
                      const char code[] = {static_cast<char>('A' + d.below(26)),
                                           static_cast<char>('A' + d.below(26)), '\0'};
                      r.text(code, 3, '\0');
                      r.number(0, 1);
                      r.f32(static_cast<float>(d.price()));
                    },
                    "0:2:text:-,2:2:const:-,4:4:f32le:-"},
        // A number out of line that keeps one value but in a few records
        // changes both its bytes in those records only: one number.
        layout_case{"rare_values_out_of_line", 8,
                    [](records& r, draw& d, std::size_t i) {
                      r.number(d.below(50), 1);
                      r.number(i % 97 == 5 ? 51913 : 281, 2);
                      r.number(0, 1);
                      r.f32(static_cast<float>(d.price()));
                    },
                    "0:1:u8:-,1:2:u16le:enum,3:1:const:-,4:4:f32le:-"},
        // Names cut to fit their array end there, even in packed records:
        // the NULs after them are a field of their own.
        layout_case{"packed_names_cut_to_fit", 22,
                    [](records& r, draw& d, std::size_t i) {
                      r.text(d.name(7), 7, '\0');
                      r.number(0, 2);
                      r.text(d.word(), 6, '\0');
                      r.number(1000 + 7 * i, 2);
                      r.f32(static_cast<float>(d.price()));
                      r.number(d.below(200), 1);
                    },
                    "0:7:text:-,7:2:const:-,9:6:text:-,15:2:u16le:counter,17:4:f32le:-,21:1:u8:-"},
        // Small numbers packed side by side, each varying on its own, are
        // as many fields; the bytes of the addresses of a few hosts, which
        // go together, are one run.
        layout_case{"small_numbers_side_by_side_stay_apart", 8,
                    [](records& r, draw& d, std::size_t) {
                      r.number(d.below(40), 1);
                      r.number(d.below(12), 1);
                      r.number(d.below(30), 1);
                      r.number(d.below(7), 1);
                      r.f32(static_cast<float>(d.price()));
                    },
                    "0:1:u8:-,1:1:u8:enum,2:1:u8:-,3:1:u8:enum,4:4:f32le:-"},
        layout_case{"mostly_zero_number", 8,
                    [](records& r, draw& d, std::size_t) {
                      r.number(d.below(2) == 0 ? 1000 + d.below(2000) : 0, 2);
                      r.number(0, 2);
                      r.f32(static_cast<float>(d.price()));
                    },
                    "0:2:u16le:-,2:2:const:-,4:4:f32le:-"},
        // Small numbers side by side can read as a float of plausible size,
        // but the low byte of its mantissa keeps to their few values while
        // its values are many, and they are no short decimals.
        layout_case{"small_numbers_that_read_as_a_float", 8,
                    [](records& r, draw& d, std::size_t) {
                      const unsigned char codes[] = {3, 4, 5, 6, 7, 8};
                      const unsigned char tops[] = {79, 74, 54};
                      r.number(codes[d.below(6)], 1);
                      r.number(static_cast<std::uint8_t>(static_cast<int>(d.below(11)) - 5), 1);
                      r.number(d.below(100), 1);
                      r.number(tops[d.below(3)], 1);
                      r.f32(static_cast<float>(d.price()));
                    },
                    "0:1:u8:enum,1:1:i8:enum,2:1:u8:-,3:1:u8:enum,4:4:f32le:-"},
        // A wide quantity's middle byte carries into its top: a count of
        // two bytes beside a small number, zero above, is no one quantity.
        layout_case{"count_beside_a_small_number_and_a_zero", 8,
                    [](records& r, draw& d, std::size_t) {
                      r.number(d.below(10000), 2);
                      r.number(static_cast<std::uint8_t>(static_cast<int>(d.below(33)) - 2), 1);
                      r.number(0, 1);
                      r.f32(static_cast<float>(d.price()));
                    },
                    "0:2:u16le:-,2:1:i8:-,3:1:const:-,4:4:f32le:-"},
        // A flag byte beside a small count: the two bytes' bits vary
        // independently, but the count takes every value of its range and
        // no others, as flags do not.
        layout_case{"flag_byte_beside_a_small_count", 8,
                    [](records& r, draw& d, std::size_t) {
                      r.number((d.below(2) ? 0x02 : 0) | (d.below(2) ? 0x20 : 0), 1);
                      r.number(d.below(10), 1);
                      r.number(0, 2);
                      r.f32(static_cast<float>(d.price()));
                    },
                    "0:1:u8:flags,1:1:u8:enum,2:2:const:-,4:4:f32le:-"},
        // A digest padded with zeros: its last four bytes end where the
        // padding starts, as a number would, but are the digest's still.
        layout_case{"random_bytes_before_zero_padding", 24,
                    [](records& r, draw& d, std::size_t i) {
                      r.number(i % 7, 2);
                      for (int k = 0; k < 4; ++k) r.number(d.engine(), 4);
                      r.number(0, 6);
                    },
                    "0:1:u8:enum,1:1:const:-,2:16:bytes:-,18:6:const:-"},
        // An identifier of few values drawn below the top of a 64-bit
        // integer (a code, by its few values): its zero top bytes are its,
        // not padding after bytes.
        layout_case{"identifier_of_few_values_under_zero_top_bytes", 16,
                    [](records& r, draw& d, std::size_t) {
                      const std::uint64_t ids[] = {0x3a17'c2d9'0e41, 0x9be0'4f12'a8c6,
                                                   0x05d3'7b9e'61fa, 0xe26c'08b5'd3a4,
                                                   0x7f91'e63c'2b08, 0xc4a8'5d07'96e3};
                      r.number(ids[d.below(6)], 8);
                      r.f64(d.price());
                    },
                    "0:8:u64le:enum,8:8:f64le:-"},
        layout_case{"addresses_of_a_few_hosts", 8,
                    [](records& r, draw& d, std::size_t) {
                      const unsigned char hosts[][4] = {
                          {10, 0, 0, 1},   {10, 0, 3, 17},    {192, 168, 1, 9}, {172, 16, 8, 4},
                          {10, 2, 0, 200}, {192, 168, 7, 30}, {0, 0, 0, 0},     {127, 0, 0, 1}};
                      for (const unsigned char b : hosts[d.below(8)]) r.number(b, 1);
                      r.f32(static_cast<float>(d.price()));
                    },
                    "0:4:bytes:-,4:4:f32le:-"},
        // The NULs of the first string do not make the second, padded with
        // spaces, end where its longest word does.
        layout_case{"space_padded_text_after_a_nul_padded_one", 24,
                    [](records& r, draw& d, std::size_t i) {
                      r.text(d.name(12), 12, '\0');
                      r.text(d.word(), 10, ' ');
                      r.number(1000 + 3 * i, 2);
                    },
                    "0:12:text:-,12:10:text:-,22:2:u16le:counter"},
        // Digits side by side: a count, two dates and a price, as a table
        // of characters writes them. Month and day are no fields of their
        // own.
        layout_case{"dates_between_numbers_written_out", 31,
                    [](records& r, draw& d, std::size_t i) {
                      const auto date = [&d] {
                        char s[9];
                        std::snprintf(
                            s, sizeof s, "%04d%02d%02d", static_cast<int>(1990 + d.below(35)),
                            static_cast<int>(1 + d.below(12)), static_cast<int>(1 + d.below(28)));
                        return std::string(s);
                      };
                      char price[10];
                      std::snprintf(price, sizeof price, "%9.2f", d.price());
                      r.text(std::to_string(100000 + 7 * i), 6, ' ');
                      r.text(date(), 8, ' ');
                      r.text(date(), 8, ' ');
                      r.text(price, 9, ' ');
                    },
                    "0:6:text:-,6:8:text:-,14:8:text:-,22:9:text:-"}),
    [](const auto& info) { return std::string(info.param.name); });

// Two small codes beside a sum read big-endian as dates in range, but step
// through the top byte every record and leave the byte below it few values:
// no clock.
// A table of few entries whose type codes are mostly small and once high
// in the range (a vendor's code): the halves of the code read as two
// numbers, but their bytes across the middle go together.
TEST(InferredLayoutLookalikes, WideCodeOfOneHighValueIsOneField) {
  const std::uint32_t codes[] = {0, 3, 1, 4, 1, 8, 1, 1, 1, 0x6fff4c03, 2, 9};
  const std::vector<unsigned char> data = generate(12, [&](records& r, draw& d, std::size_t i) {
    r.number(codes[i], 4);
    r.number(d.below(3) * 4, 4);
  });
  EXPECT_EQ(format_field_list(infer_fields(data, 8, 0).fields),
            "0:4:u32le:-,4:1:u8:flags,5:3:const:-");
}

TEST(InferredLayoutLookalikes, CodesThatReadAsDatesAreNoTime) {
  const auto data = generate(300, [](records& r, draw& d, std::size_t i) {
    r.number('A' + i % 26, 1);
    r.number(1 + i % 9, 1);
    r.number(700 + d.below(1000), 2);
    r.number(d.below(60000), 2);
    r.number(0, 2);
  });
  for (const field& f : infer_fields(data, 8, 0).fields)
    EXPECT_NE(f.role, field_role::time) << "field at " << f.start;
}

// With too little data the answer still tiles the record.
struct edge_case {
  const char* name;
  std::vector<unsigned char> data;
  std::size_t length;
  std::size_t offset;
  const char* fields;
};

void PrintTo(const edge_case& c, std::ostream* out) {
  *out << c.name;
}

class FewRecords : public ::testing::TestWithParam<edge_case> {};

TEST_P(FewRecords, GiveTheWholeRecord) {
  const edge_case& c = GetParam();
  const field_layout layout = infer_fields(c.data, c.length, c.offset);
  EXPECT_EQ(layout.length, c.length);
  EXPECT_EQ(layout.offset, c.offset);
  EXPECT_EQ(format_field_list(layout.fields), c.fields);
}

std::vector<unsigned char> repeated(std::size_t count, const std::vector<unsigned char>& record) {
  std::vector<unsigned char> data;
  for (std::size_t i = 0; i < count; ++i) data.insert(data.end(), record.begin(), record.end());
  return data;
}

INSTANTIATE_TEST_SUITE_P(
    Table, FewRecords,
    ::testing::Values(
        edge_case{"one_record_is_constant", {1, 2, 3, 4, 5, 6}, 6, 0, "0:6:const:-"},
        edge_case{"all_records_equal", repeated(50, {9, 0, 'a', 'b', 0xFF}), 5, 0, "0:5:const:-"},
        edge_case{"shorter_than_a_record", {1, 2, 3}, 8, 0, "0:8:bytes:-"},
        edge_case{"length_beyond_the_data", repeated(3, {1, 2, 3, 4}), 100, 0, "0:100:bytes:-"},
        edge_case{"offset_beyond_the_data", {1, 2, 3, 4}, 2, 10, "0:2:bytes:-"},
        edge_case{"header_then_equal_records", {7, 7, 7, 1, 2, 1, 2}, 2, 3, "0:2:const:-"},
        // Five records are too few to tell numbers or text from chance.
        edge_case{"few_records_of_numbers",
                  generate(5,
                           [](records& r, draw& d, std::size_t i) {
                             r.number(i, 4);
                             r.text(d.word(), 6, '\0');
                             r.number(d.engine(), 4);
                           }),
                  14, 0, "0:1:bytes:-,1:3:const:-,4:5:bytes:-,9:1:const:-,10:4:bytes:-"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FewRecords, ZeroLengthHasNoFields) {
  EXPECT_TRUE(infer_fields(std::vector<unsigned char>{1, 2, 3}, 0, 0).fields.empty());
}

// Records of one byte, two records, and a last record cut short: whatever
// is found tiles the record, and the same bytes give the same answer.
TEST(InferredLayoutShape, TilesTheRecordAndRepeats) {
  const std::vector<std::vector<unsigned char>> inputs{
      generate(300, [](records& r, draw& d, std::size_t) { r.number(d.below(4), 1); }),
      generate(2,
               [](records& r, draw& d, std::size_t i) {
                 r.number(i, 4);
                 r.text(d.word(), 8, '\0');
               }),
      generate(101, [](records& r, draw& d, std::size_t i) {
        r.number(i, 2, true);
        r.f64(d.price());
        r.number(d.engine(), 3);
      })};
  const std::size_t lengths[] = {1, 12, 13};
  for (std::size_t k = 0; k < inputs.size(); ++k) {
    std::vector<unsigned char> data = inputs[k];
    data.resize(data.size() - (k == 2 ? 5 : 0));
    const field_layout layout = infer_fields(data, lengths[k], 0);
    std::size_t at = 0;
    for (const field& f : layout.fields) {
      EXPECT_EQ(f.start, at) << k;
      EXPECT_GT(f.size, 0u) << k;
      at += f.size;
    }
    EXPECT_EQ(at, lengths[k]) << k;
    EXPECT_EQ(format_field_list(infer_fields(data, lengths[k], 0).fields),
              format_field_list(layout.fields))
        << k;
  }
}

}  // namespace
}  // namespace recpeek
