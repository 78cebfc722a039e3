/*
 * Walks the whole records of the data and gathers one field's figures. A set of raw byte strings
 * filters out repeats, so each different value is decoded and compared once.
 */
#include "fields/field_summary.h"

#include <cmath>
#include <string_view>
#include <unordered_set>

namespace recpeek {

namespace {

bool is_nan(const field_value& value) {
  const double* number = std::get_if<double>(&value);
  return number && std::isnan(*number);
}

// Values of one numeric field always hold the same alternative.
bool less(const field_value& a, const field_value& b) {
  return a < b;
}

// A NaN compares false with everything, so one taken as the first low or high would never be
// replaced.
void widen_range(field_summary& summary, const field_value& value) {
  if (is_nan(value)) return;
  if (!summary.low || less(value, *summary.low)) summary.low = value;
  if (!summary.high || less(*summary.high, value)) summary.high = value;
}

}  // namespace

field_summary summarize_field(const field& f, std::span<const unsigned char> data,
                              std::size_t length, std::size_t offset) {
  field_summary summary;
  const bool numeric = numeric_size(f.type) == f.size && f.size > 0;
  std::unordered_set<std::string_view> seen;
  // A zero length would never advance, hence the test. With 25 bytes, length 10 and offset 0,
  // records start at 0 and 10, and the last 5 bytes are left out.
  for (std::size_t at = offset; length > 0 && at + length <= data.size(); at += length) {
    std::span<const unsigned char> record = data.subspan(at, length);
    ++summary.records;
    // The views in the set point into data; nothing is copied.
    std::string_view raw(reinterpret_cast<const char*>(record.data() + f.start), f.size);
    // Every figure but the count of records depends on the values alone.
    if (!seen.insert(raw).second) continue;
    field_value value = decode_field(f, record);
    if (numeric) widen_range(summary, value);
    if (const std::string* text = std::get_if<std::string>(&value))
      if (text->size() > summary.longest.size()) summary.longest = *text;
    if (summary.first.size() < FIRST_VALUES_KEPT) summary.first.push_back(value);
  }
  // Counted by bytes, so 0.0 and -0.0 are two values.
  summary.distinct = seen.size();
  return summary;
}

}  // namespace recpeek
