#include "analysis/field_inference.h"

namespace recpeek {

// A first answer that tiles the record: the whole record as opaque bytes.
field_layout infer_fields(std::span<const unsigned char> data, std::size_t length,
                          std::size_t offset) {
  (void)data;
  field_layout layout;
  layout.length = length;
  layout.offset = offset;
  if (length > 0) layout.fields.push_back(field{0, length, field_type::bytes, field_role::none});
  return layout;
}

}  // namespace recpeek
