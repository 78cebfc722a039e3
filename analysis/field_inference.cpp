#include "analysis/field_inference.h"

#include "analysis/field_bits.h"
#include "analysis/field_boundaries.h"
#include "analysis/field_columns.h"
#include "analysis/field_roles.h"
#include "analysis/field_text.h"
#include "analysis/field_types.h"

namespace recpeek {
namespace {

// Enough records for every figure the inference takes; more only cost time.
constexpr std::size_t record_limit = 8192;

void append_merging_constants(std::vector<field>& fields, const field& f) {
  if (!fields.empty() && fields.back().type == field_type::constant &&
      f.type == field_type::constant) {
    fields.back().size += f.size;
    return;
  }
  fields.push_back(f);
}

std::vector<field> fields_of(const record_view& records, std::span<const column_stats> columns) {
  std::vector<field> fields;
  std::size_t at = 0;
  const auto numbers_until = [&](std::size_t end) {
    if (at < end)
      for (const field& f : segment_numbers(records, columns, at, end))
        append_merging_constants(fields, f);
  };
  for (const field& text : find_text_fields(records, columns)) {
    numbers_until(text.start);
    fields.push_back(text);
    at = text.start + text.size;
  }
  numbers_until(columns.size());
  return fields;
}

}  // namespace

field_layout infer_fields(std::span<const unsigned char> data, std::size_t length,
                          std::size_t offset) {
  field_layout layout;
  layout.length = length;
  layout.offset = offset;
  if (length == 0) return layout;
  const record_view records(data, length, offset, record_limit);
  // Nothing varies in a single record: it is all one constant.
  if (records.count() < 2) {
    const field_type type = records.count() == 1 ? field_type::constant : field_type::bytes;
    layout.fields.push_back(field{0, length, type, field_role::none});
    return layout;
  }
  const std::vector<column_stats> columns = column_statistics(records);
  layout.fields = fields_of(records, columns);
  join_flag_words(layout.fields, records);
  for (field& f : layout.fields) {
    f.type = signedness_of(records, f);
    f.role = role_of(records, f);
  }
  return layout;
}

}  // namespace recpeek
