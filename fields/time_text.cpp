/*
 * Turns a count since 1970 into a UTC date and time with integer arithmetic alone, so neither the
 * time zone nor the C library's calendar range matters. The count is reduced to seconds, split
 * into days and time of day, and the days are converted to a civil date.
 */
#include "fields/time_text.h"

#include <cstdio>

namespace recpeek {

namespace {

constexpr std::int64_t SECONDS_A_DAY = 86400;

std::int64_t per_second(time_unit unit) {
  switch (unit) {
    case time_unit::seconds:
      return 1;
    case time_unit::milliseconds:
      return 1000;
    case time_unit::microseconds:
      return 1000000;
    case time_unit::nanoseconds:
      return 1000000000;
  }
  return 1;
}

// Floor division, so that times before 1970 fall on the day before.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  // Division truncates towards zero, so -1 / 86400 gives 0; the remainder and the differing signs
  // bring it down to -1.
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

std::string utc_time_text(std::int64_t count, time_unit unit) {
  const std::int64_t seconds = floor_div(count, per_second(unit));
  const std::int64_t days = floor_div(seconds, SECONDS_A_DAY);
  // Must agree with the floored day: second -1 is day -1 with 86399 left, that is 23:59:59 on
  // 1969-12-31.
  std::int64_t of_day = seconds % SECONDS_A_DAY;
  if (of_day < 0) of_day += SECONDS_A_DAY;
  // The civil date of a day count, in 400-year eras of 146097 days
  // starting on 1 March of the year 0.
  const std::int64_t shifted = days + 719468;
  // For 1709294400 seconds, day 19783 shifts to 739251, which is era 5 and day 8766 of it, then
  // year 24 and day 0: 1 March 2024.
  const std::int64_t era = floor_div(shifted, 146097);
  const std::int64_t day_of_era = shifted - era * 146097;
  const std::int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const std::int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const std::int64_t month_index = (5 * day_of_year + 2) / 153;  // 0 for March
  const std::int64_t day = day_of_year - (153 * month_index + 2) / 5 + 1;
  const std::int64_t month = month_index < 10 ? month_index + 3 : month_index - 9;
  // Years here begin in March, so January and February belong to the next civil year.
  const std::int64_t year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);
  char text[128];
  std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld %02lld:%02lld:%02lld",
                static_cast<long long>(year), static_cast<long long>(month),
                static_cast<long long>(day), static_cast<long long>(of_day / 3600),
                static_cast<long long>(of_day / 60 % 60), static_cast<long long>(of_day % 60));
  return text;
}

}  // namespace recpeek
