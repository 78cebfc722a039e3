// The --c declaration compiled by the system's C compiler into a decoder,
// whose values must be those of --csv on the same file.
#include <gtest/gtest.h>

#include "fields/c_declaration.h"
#include "tests/e2e/temp_dir.h"
#include "tests/fields/c_decoder.h"
#include "tests/fields/check_tools.h"
#include "tests/fields/decoded_values.h"
#include "tests/fields/description_cases.h"
#include "tests/fields/layout_text.h"

namespace recpeek::check {
namespace {

// Builds the decoder for `layout` from `declaration` and runs it on `data`.
std::string decoded_by_c(const e2e::temp_dir& dir, const field_layout& layout,
                         const std::string& declaration, const std::string& data) {
  dir.write_file("record.h", declaration);
  dir.write_file("decoder.c", c_decoder_source(layout, "record.h"));
  output_of({RECPEEK_CC, "-std=c11", "-D_POSIX_C_SOURCE=200809L", "-Wall", "-Wextra", "-Werror",
             "-pedantic", "-o", dir / "decoder", dir / "decoder.c"});
  return output_of({dir / "decoder", data});
}

class CDeclaration : public ::testing::TestWithParam<description_case> {};

TEST_P(CDeclaration, CompiledDecoderReadsWhatTheCsvSays) {
  const description_case& c = GetParam();
  const field_layout layout = layout_from_text(c.layout);
  e2e::temp_dir dir;
  const std::string data = dir.write_file("records.bin", record_file(layout, c.shape));
  const std::string values = decoded_by_c(dir, layout, c_declaration(layout), data);
  EXPECT_EQ(first_difference(layout, csv_of(layout, data), values), "") << c_declaration(layout);
}

INSTANTIATE_TEST_SUITE_P(Layouts, CDeclaration, ::testing::ValuesIn(DESCRIPTION_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// The built program, told only the length and offset, describes and
// decodes the same records alike, whatever layout it infers.
TEST(CDeclarationOfTheProgram, AgreesWithItsOwnCsv) {
  for (const description_case& c : DESCRIPTION_CASES) {
    SCOPED_TRACE(c.name);
    const field_layout truth = layout_from_text(c.layout);
    e2e::temp_dir dir;
    const std::string data = dir.write_file("records.bin", record_file(truth, c.shape));
    const std::vector<std::string> placement = {RECPEEK_FIELDS_BINARY, "-L",
                                                std::to_string(truth.length), "-o",
                                                std::to_string(truth.offset)};
    auto run = [&](const char* format) {
      std::vector<std::string> argv = placement;
      argv.insert(argv.end(), {format, data});
      e2e::process_result result = e2e::run_process(argv, e2e::utf8_environment());
      EXPECT_EQ(result.status, 0) << format << ": " << result.err;
      return result.out;
    };
    const field_layout inferred = layout_from_text(run("--porcelain"));
    const std::string values = decoded_by_c(dir, inferred, run("--c"), data);
    EXPECT_EQ(first_difference(inferred, run("--csv"), values), "");
  }
}

}  // namespace
}  // namespace recpeek::check
