// Judging an inferred field layout against the true one, for one file.
//
// Adjacent `const` fields are merged in both before comparing. A true
// field may be answered in two other ways and still count as right: as
// `const` when its bytes are the same in every record of this file, and,
// for an integer whose high bytes are the same in every record, as a
// narrower integer of the same byte order over its low bytes with `const`
// over the rest. The true layout is first rewritten to such an accepted
// answer wherever the answer gives one (the judged truth), and every
// figure below compares the answer with that.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "analysis/field_layout.h"

namespace recpeek {

struct fields_score {
  // Boundaries are the starts of fields other than 0. With no true
  // boundary and none answered the F1 is 1; with either set empty and the
  // other not, 0.
  double precision = 1;
  double recall = 1;
  double f1 = 1;
  // A field is exact when one answered field has its start, size, family
  // (integer, float, text, const, bytes) and byte order; for integers the
  // signedness too where either reading is negative in some record.
  std::size_t true_fields = 0;
  std::size_t exact_fields = 0;
  bool all_exact() const { return exact_fields == true_fields; }
  // Record bytes whose answered field has the true family and byte order.
  std::size_t bytes = 0;
  std::size_t bytes_right = 0;
  // Exact fields with a role in the truth, and those answered that role.
  std::size_t role_fields = 0;
  std::size_t roles_right = 0;
};

// `data` holds the records (from truth.offset, truth.length bytes each; a
// short last record is ignored); the answer is judged as if it had the
// true length and offset.
fields_score score_fields(std::span<const unsigned char> data, const field_layout& truth,
                          const field_layout& answer);

// The truth as the answer is judged against it (see above), consts merged.
std::vector<field> judged_truth(std::span<const unsigned char> data, const field_layout& truth,
                                const field_layout& answer);

}  // namespace recpeek
