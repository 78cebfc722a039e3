// What one field's values do across the records: the figures the report
// shows beside each field.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/field_layout.h"

namespace recpeek {

inline constexpr std::size_t FIRST_VALUES_KEPT = 3;

struct field_summary {
  std::size_t records = 0;
  std::size_t distinct = 0;  // different values (as bytes) among the records
  // The least and greatest value of an integer or float field; NaNs are
  // left out, and a field of nothing but NaNs has none.
  std::optional<field_value> low;
  std::optional<field_value> high;
  // The first FIRST_VALUES_KEPT different values, in record order.
  std::vector<field_value> first;
  std::string longest;  // text fields only: the longest value, unpadded
};

// The summary of field `f` over the whole records of `length` bytes that
// start at `offset` in `data`.
field_summary summarize_field(const field& f, std::span<const unsigned char> data,
                              std::size_t length, std::size_t offset);

}  // namespace recpeek
