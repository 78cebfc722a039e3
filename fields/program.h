// recpeek-fields from its command line to its exit status, with the
// streams, the ranking and the inference supplied from outside so that
// tests can stand in for them.
#pragma once

#include <cstdio>
#include <span>

#include "analysis/field_inference.h"
#include "companion/report_output.h"
#include "companion/terminal_input.h"
#include "fields/record_placement.h"

namespace recpeek {

inline constexpr int FIELDS_FOUND = 0;
inline constexpr int FIELDS_NO_RECORDS = 1;
inline constexpr int FIELDS_TROUBLE = 2;  // a usage error, or input or output that failed

using field_inference_function = field_layout (*)(std::span<const unsigned char>, std::size_t,
                                                  std::size_t);

struct fields_io {
  std::FILE* standard_input = stdin;
  std::FILE* standard_output = stdout;
  std::FILE* standard_error = stderr;
  bool standard_output_closed = false;  // at start, as standard_output_closed() says
  length_ranking_function rank = rank_record_lengths;
  field_inference_function infer = infer_fields;
  terminal_test is_terminal = recpeek::is_terminal;
};

// `arguments` are those after the program's name.
int run_fields(std::span<const char* const> arguments, const fields_io& io);

}  // namespace recpeek
