/*
 * Checks that a signed count of seconds, or of a finer unit, since the start of 1970 becomes the
 * right UTC date and time in text.
 */
#include "fields/time_text.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace recpeek {
namespace {

// Fractions round down, not towards zero: -1 millisecond is 23:59:59 of 1969, where plain integer
// division would give 0 and so 1970. INT64_MIN must pass without overflow and shows a signed year
// of more than four digits.
TEST(FieldsTimeText, UnixTimesAsUtcDates) {
  const struct {
    std::int64_t count;
    time_unit unit;
    const char* text;
  } cases[] = {
      {0, time_unit::seconds, "1970-01-01 00:00:00"},
      {1709294400, time_unit::seconds, "2024-03-01 12:00:00"},
      {951782400, time_unit::seconds, "2000-02-29 00:00:00"},
      {-1, time_unit::seconds, "1969-12-31 23:59:59"},
      {-62135596800, time_unit::seconds, "0001-01-01 00:00:00"},
      {253402300799, time_unit::seconds, "9999-12-31 23:59:59"},
      {1709294400999, time_unit::milliseconds, "2024-03-01 12:00:00"},
      {-1, time_unit::milliseconds, "1969-12-31 23:59:59"},
      {1709294400123456, time_unit::microseconds, "2024-03-01 12:00:00"},
      {1709294400123456789, time_unit::nanoseconds, "2024-03-01 12:00:00"},
      {INT64_MIN, time_unit::seconds, "-292277022657-01-27 08:29:52"},
  };
  for (const auto& c : cases) EXPECT_EQ(utc_time_text(c.count, c.unit), c.text) << c.count;
}

}  // namespace
}  // namespace recpeek
