/*
 * Scores one inferred layout against the truth over the records of a single file. judge rewrites
 * the true fields into whichever accepted alternatives the answer took, merge_constants joins
 * neighbouring consts on both sides, and the boundary, field and byte figures are taken from the
 * two resulting lists. Both lists need ascending, gapless fields, since merging looks only at the
 * previous entry. The sign of the true reading travels in judged_field, because narrowing drops
 * the bytes that show it.
 */
#include "tests/fields_corpus/fields_score.h"

#include <algorithm>
#include <set>
#include <variant>

namespace recpeek {
namespace {

enum class family { integer, floating, text, constant, bytes };
enum class order { none, little, big };

// A type that is neither named here nor floating counts as an integer, so a new kind of field type
// needs its own case.
family family_of(field_type type) {
  if (type == field_type::constant) return family::constant;
  if (type == field_type::text) return family::text;
  if (type == field_type::bytes) return family::bytes;
  return is_float(type) ? family::floating : family::integer;
}

order order_of(field_type type) {
  if (numeric_size(type) < 2) return order::none;
  return is_big_endian(type) ? order::big : order::little;
}

bool is_integer(field_type type) {
  return family_of(type) == family::integer;
}

// The integer type of `size` bytes with the signedness of `like`.
field_type integer_like(field_type like, std::size_t size, bool big_endian) {
  // The walk relies on the integer types lying between u8 and i64be in the enum. A size that none
  // of them has, such as 3, falls through to bytes.
  for (auto n = static_cast<int>(field_type::u8); n <= static_cast<int>(field_type::i64be); ++n) {
    const auto type = static_cast<field_type>(n);
    if (numeric_size(type) == size && is_signed_integer(type) == is_signed_integer(like) &&
        (size == 1 || is_big_endian(type) == big_endian))
      return type;
  }
  return field_type::bytes;
}

// The records of a file, as the truth places them.
class records {
 public:
  records(std::span<const unsigned char> data, const field_layout& truth)
      : data_(data), length_(truth.length), offset_(truth.offset) {
    // Only whole records count: 103 bytes with offset 3 and length 16 give 100 / 16 = 6 records
    // and leave 4 bytes out. The two tests keep out a division by zero and an unsigned wrap when
    // the offset lies past the data.
    if (length_ > 0 && data.size() > offset_) count_ = (data.size() - offset_) / length_;
  }

  std::span<const unsigned char> record(std::size_t index) const {
    return data_.subspan(offset_ + index * length_, length_);
  }

  // The same bytes at [start, start + size) in every record; an empty file
  // has nothing constant.
  bool constant(std::size_t start, std::size_t size) const {
    if (count_ == 0) return false;
    const auto first = record(0).subspan(start, size);
    for (std::size_t r = 1; r < count_; ++r)
      if (!std::ranges::equal(record(r).subspan(start, size), first)) return false;
    return true;
  }

  bool holds_negative(const field& f) const {
    // A field that runs past the record is never decoded; it simply shows no negative value.
    if (!is_signed_integer(f.type) || f.start + f.size > length_) return false;
    for (std::size_t r = 0; r < count_; ++r) {
      const field_value value = decode_field(f, record(r));
      if (const auto* v = std::get_if<std::int64_t>(&value); v && *v < 0) return true;
    }
    return false;
  }

 private:
  std::span<const unsigned char> data_;
  std::size_t length_;
  std::size_t offset_;
  std::size_t count_ = 0;
};

// A true field as judged: with whether the true reading is negative in
// some record, which the narrowed field no longer shows by itself.
struct judged_field {
  field f;
  bool negative = false;
};

std::vector<const field*> overlapping(const field_layout& layout, std::size_t start,
                                      std::size_t size) {
  std::vector<const field*> out;
  for (const field& f : layout.fields)
    if (f.start < start + size && start < f.start + f.size) out.push_back(&f);
  return out;
}

// A const that reaches beyond the range counts too, so one answered const may stand for several
// true fields.
bool all_constant_typed(const field_layout& layout, std::size_t start, std::size_t size) {
  const auto covering = overlapping(layout, start, size);
  return !covering.empty() && std::ranges::all_of(covering, [](const field* f) {
    return f->type == field_type::constant;
  });
}

// The answered integer over the low bytes of `t`, narrower than it, with
// const answered over its constant high bytes; or null.
const field* narrowed(const records& recs, const field& t, const field_layout& answer) {
  if (!is_integer(t.type) || t.size < 2) return nullptr;
  const bool big = is_big_endian(t.type);
  for (const field& a : answer.fields) {
    if (!is_integer(a.type) || a.size >= t.size) continue;
    // A one-byte answer has no byte order and so fits a true integer of either order.
    if (a.size > 1 && is_big_endian(a.type) != big) continue;
    // For a true u32le at 0 answered by a u16le at 0, the high bytes are 2 to 3; for a u32be at 0
    // the answer must sit at 2, and the high bytes are 0 to 1.
    const std::size_t high_start = big ? t.start : t.start + a.size;
    const std::size_t high_size = t.size - a.size;
    const bool in_place = big ? a.start + a.size == t.start + t.size : a.start == t.start;
    if (in_place && all_constant_typed(answer, high_start, high_size) &&
        recs.constant(high_start, high_size))
      return &a;
  }
  return nullptr;
}

std::vector<judged_field> judge(const records& recs, const field_layout& truth,
                                const field_layout& answer) {
  std::vector<judged_field> out;
  for (const field& t : truth.fields) {
    const bool negative = recs.holds_negative(t);
    // The whole-field const is tried before narrowing. It also loses its role, so it does not
    // enter the role figures.
    if (t.type != field_type::constant && recs.constant(t.start, t.size) &&
        all_constant_typed(answer, t.start, t.size)) {
      out.push_back({{t.start, t.size, field_type::constant, field_role::none, {}}, false});
    } else if (const field* a = narrowed(recs, t, answer)) {
      // The narrow field keeps the true signedness; the check on it looks
      // at the true reading's sign.
      field low = *a;
      low.role = t.role;
      low.type = integer_like(t.type, a->size, is_big_endian(t.type));
      const field high{t.start == a->start ? a->start + a->size : t.start,
                       t.size - a->size,
                       field_type::constant,
                       field_role::none,
                       {}};
      // The const part goes first for big endian and last for little endian, which keeps the list
      // in ascending order for merge_constants.
      if (high.start < low.start) out.push_back({high, false});
      out.push_back({low, negative});
      if (high.start > low.start) out.push_back({high, false});
    } else {
      out.push_back({t, negative});
    }
  }
  return out;
}

// Only the size of the earlier const grows, so 0:2 followed by 2:2 becomes 0:4. The starts are not
// compared, which is why the fields must adjoin.
std::vector<judged_field> merge_constants(const std::vector<judged_field>& fields) {
  std::vector<judged_field> out;
  for (const judged_field& x : fields) {
    if (!out.empty() && x.f.type == field_type::constant &&
        out.back().f.type == field_type::constant) {
      out.back().f.size += x.f.size;
    } else {
      out.push_back(x);
    }
  }
  return out;
}

std::vector<judged_field> as_judged(const std::vector<field>& fields) {
  std::vector<judged_field> out;
  for (const field& f : fields) out.push_back({f, false});
  return out;
}

std::vector<field> plain(const std::vector<judged_field>& fields) {
  std::vector<field> out;
  for (const judged_field& j : fields) out.push_back(j.f);
  return out;
}

std::set<std::size_t> boundaries(const std::vector<field>& fields) {
  std::set<std::size_t> out;
  // A start at 0 would be a free hit for any two layouts that begin with the record.
  for (const field& f : fields)
    if (f.start != 0) out.insert(f.start);
  return out;
}

bool exact(const records& recs, const judged_field& t, const field& a) {
  if (a.start != t.f.start || a.size != t.f.size) return false;
  if (family_of(a.type) != family_of(t.f.type) || order_of(a.type) != order_of(t.f.type))
    return false;
  if (!is_integer(a.type)) return true;
  // Signedness matters only where it changes a value. A true i32le that is 0x8001 in some record
  // and negative in none may be answered as u16le over const zeros; one that is -1 somewhere may
  // not, as t.negative then demands a signed type.
  const bool sign_shows = t.negative || recs.holds_negative(a);
  return !sign_shows || is_signed_integer(a.type) == is_signed_integer(t.f.type);
}

// The result points into `fields`, which must outlive it; a position that no field covers gives
// null.
const field* at(const std::vector<field>& fields, std::size_t position) {
  for (const field& f : fields)
    if (f.start <= position && position < f.start + f.size) return &f;
  return nullptr;
}

void score_boundaries(const std::set<std::size_t>& truth, const std::set<std::size_t>& answer,
                      fields_score& score) {
  std::size_t hits = 0;
  for (std::size_t b : answer) hits += truth.count(b);
  // With true boundaries 4, 8, 12 and answered 4, 8 there are 2 hits: precision 1, recall 2/3 and
  // F1 0.8. An empty set gets 1 here to avoid dividing by zero, and the branches below settle its
  // F1.
  score.precision = answer.empty() ? 1.0 : static_cast<double>(hits) / answer.size();
  score.recall = truth.empty() ? 1.0 : static_cast<double>(hits) / truth.size();
  const double sum = score.precision + score.recall;
  if (truth.empty() && answer.empty())
    score.f1 = 1.0;
  else if (truth.empty() || answer.empty() || sum == 0)
    score.f1 = 0.0;
  else
    score.f1 = 2 * score.precision * score.recall / sum;
}

}  // namespace

std::vector<field> judged_truth(std::span<const unsigned char> data, const field_layout& truth,
                                const field_layout& answer) {
  return plain(merge_constants(judge(records(data, truth), truth, answer)));
}

fields_score score_fields(std::span<const unsigned char> data, const field_layout& truth,
                          const field_layout& answer) {
  const records recs(data, truth);
  const auto judged = merge_constants(judge(recs, truth, answer));
  const auto truth_fields = plain(judged);
  const auto answered = plain(merge_constants(as_judged(answer.fields)));

  fields_score score;
  score_boundaries(boundaries(truth_fields), boundaries(answered), score);

  score.true_fields = judged.size();
  for (const judged_field& t : judged) {
    const field* a = at(answered, t.f.start);
    // The lookup finds the field covering the start, which may have begun earlier; exact then
    // turns it down.
    if (!a || !exact(recs, t, *a)) continue;
    ++score.exact_fields;
    if (t.f.role == field_role::none) continue;
    ++score.role_fields;
    if (a->role == t.f.role) ++score.roles_right;
  }

  score.bytes = truth.length;
  // Bytes give part credit where fields are not exact: a true u32le at 0 answered by a u32le at 1
  // still has bytes 1 to 3 right. Signedness is not compared here.
  for (std::size_t p = 0; p < truth.length; ++p) {
    const field* t = at(truth_fields, p);
    const field* a = at(answered, p);
    if (t && a && family_of(t->type) == family_of(a->type) &&
        order_of(t->type) == order_of(a->type))
      ++score.bytes_right;
  }
  return score;
}

}  // namespace recpeek
