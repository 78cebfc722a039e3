#include "analysis/field_inference.h"

#include <algorithm>

#include "analysis/field_bits.h"
#include "analysis/field_boundaries.h"
#include "analysis/field_bytes.h"
#include "analysis/field_columns.h"
#include "analysis/field_fill.h"
#include "analysis/field_padding.h"
#include "analysis/field_roles.h"
#include "analysis/field_text.h"
#include "analysis/field_types.h"
#include "analysis/field_widths.h"
#include "analysis/record_extent.h"
#include "viewer/view_state.h"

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

// Fewer NULs at the end of a text than the widest alignment are as likely
// the padding before the number that follows: the string ends where its
// characters do.
field without_short_zero_tail(std::span<const column_stats> columns, std::size_t n, field text) {
  constexpr std::size_t own_padding = 8;
  std::size_t zeros = 0;
  while (zeros + 1 < text.size && columns[text.start + text.size - 1 - zeros].zeros == n) ++zeros;
  if (zeros < own_padding) text.size -= zeros;
  return text;
}

// The text less the one to three bytes at either end that are the top of
// a float beside it: a float's sign and exponent, little-endian before
// the text or big-endian after it, may read as characters. The float lies
// within [from, to).
field without_number_ends(const record_view& records, std::span<const column_stats> columns,
                          field text, std::size_t from, std::size_t to, usual_order usual) {
  constexpr std::size_t most = 3;
  for (std::size_t k = 1; k <= most && k + 1 < text.size; ++k)
    for (const std::size_t size : {8, 4}) {
      const std::size_t end = text.start + k;
      if (end < from + size) continue;
      const auto f = float_or_time_at(records, columns, end - size, end, usual);
      if (f && f->size == size && is_float(f->type) && !is_big_endian(f->type)) {
        text.start += k;
        text.size -= k;
        return text;
      }
    }
  for (std::size_t k = 1; k <= most && k <= text.size; ++k) {
    const std::size_t start = text.start + text.size - k;
    const auto f = float_or_time_at(records, columns, start, to, usual);
    if (f && is_float(f->type) && is_big_endian(f->type)) {
      text.size -= k;
      return text;
    }
  }
  return text;
}

bool only_nuls(std::span<const column_stats> columns, const field& f) {
  const auto first = columns.begin() + static_cast<std::ptrdiff_t>(f.start);
  return std::all_of(first, first + static_cast<std::ptrdiff_t>(f.size),
                     [](const column_stats& c) { return c.constant() && c.high == 0; });
}

constexpr std::size_t widest_word = 8;

// Constant fields cut where they cross a multiple of `word`.
std::vector<field> cut_constants(const std::vector<field>& fields, std::size_t word) {
  std::vector<field> out;
  for (const field& f : fields) {
    if (f.type != field_type::constant) {
      out.push_back(f);
      continue;
    }
    std::size_t at = f.start;
    const std::size_t end = f.start + f.size;
    while (at < end) {
      const std::size_t next = std::min(end, (at / word + 1) * word);
      out.push_back(field{at, next - at, field_type::constant, field_role::none});
      at = next;
    }
  }
  return out;
}

// A little-endian count carries into the bytes above it, and those may
// read as characters (a count from 10000 in steps of 7 has a high byte
// that walks through punctuation) or as a field of their own. Where the
// count read wider still steps evenly, it takes those bytes back.
std::vector<field> with_carrying_counters(const std::vector<field>& fields,
                                          const record_view& records,
                                          std::span<const column_stats> columns) {
  std::vector<field> out;
  std::size_t taken_to = 0;  // bytes already given to a widened counter
  for (const field& f : fields) {
    const std::size_t end = f.start + f.size;
    if (end <= taken_to) continue;
    field kept = f;
    if (kept.start < taken_to) {
      kept.size = end - taken_to;
      kept.start = taken_to;
      if (kept.type != field_type::constant && kept.type != field_type::text)
        kept.type = field_type::bytes;
    }
    if (kept.role == field_role::counter && !is_big_endian(kept.type) && kept.start == f.start) {
      const auto wide = counter_at(records, columns, kept.start, columns.size());
      if (wide && wide->size > kept.size && !is_big_endian(wide->type)) {
        out.push_back(*wide);
        taken_to = wide->start + wide->size;
        continue;
      }
    }
    out.push_back(kept);
  }
  return out;
}

std::vector<field> merged_constants(const std::vector<field>& fields) {
  std::vector<field> out;
  for (const field& f : fields) append_merging_constants(out, f);
  return out;
}

std::vector<field> fields_of(const record_view& records, std::span<const column_stats> columns,
                             usual_order usual) {
  std::vector<field> fields;
  std::size_t at = 0;
  const auto numbers_until = [&](std::size_t end) {
    if (at < end)
      for (const field& f : segment_numbers(records, columns, at, end, usual))
        append_merging_constants(fields, f);
  };
  const std::vector<field> texts = find_text_fields(records, columns);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::size_t next = i + 1 < texts.size() ? texts[i + 1].start : columns.size();
    const field text = without_short_zero_tail(
        columns, records.count(), without_number_ends(records, columns, texts[i], at, next, usual));
    // A piece of a run of text that holds no character, after no text whose
    // array it could end, is padding.
    const bool after_text =
        at == text.start && !fields.empty() && fields.back().type == field_type::text;
    if (text.size == 0 || (!after_text && only_nuls(columns, text))) continue;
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
  layout.end =
      records_end(data, length, offset, data.size() < static_cast<std::size_t>(LOAD_LIMIT));
  const record_view records(data.first(layout.end), length, offset, record_limit);
  // Nothing varies in a single record: it is all one constant.
  if (records.count() < 2) {
    const field_type type = records.count() == 1 ? field_type::constant : field_type::bytes;
    layout.fields.push_back(field{0, length, type, field_role::none});
    return layout;
  }
  const std::vector<column_stats> columns = column_statistics(records);
  // A first reading gives the byte order most numbers have; the record is
  // read again with it as the tie-breaker.
  const usual_order usual = mostly_big_endian(fields_of(records, columns, usual_order::unknown))
                                ? usual_order::big
                                : usual_order::little;
  layout.fields = with_carrying_counters(fields_of(records, columns, usual), records, columns);
  // A flag word's unused bytes merge with the padding around it: cut at
  // every word boundary so that the word can be read whole.
  layout.fields = cut_constants(layout.fields, widest_word);
  join_flag_words(layout.fields, records);
  layout.fields = merged_constants(narrowed_integers(layout.fields, columns));
  join_single_bytes(layout.fields, records, columns);
  join_lockstep_runs(layout.fields, records, columns);
  join_identifiers(layout.fields, records, columns);
  join_dependent_bytes(layout.fields, records, columns);
  give_nuls_to_texts(layout.fields, records, columns, widest_word);
  if (ends_in_zero_records(data, length, offset, record_limit, records))
    widen_over_nonzero_constants(layout.fields, records);
  for (field& f : layout.fields) {
    f.type = signedness_of(records, f);
    f.role = role_of(records, f);
  }
  return layout;
}

}  // namespace recpeek
