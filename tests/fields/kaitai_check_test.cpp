// The --ksy description compiled by Kaitai Struct's own compiler and run on
// its Python runtime: the values it decodes must be those of --csv.
#include <gtest/gtest.h>

#include <filesystem>

#include "fields/kaitai_description.h"
#include "tests/e2e/temp_dir.h"
#include "tests/fields/check_tools.h"
#include "tests/fields/decoded_values.h"
#include "tests/fields/description_cases.h"
#include "tests/fields/layout_text.h"
#include "tests/unit/finder_data.h"

namespace recpeek::check {
namespace {

// Prints each field of each record a line (bytes in hexadecimal, floats
// as repr gives them, text in the encoding it was read in), then the
// length of what follows the last record (a short record, or the rest
// after a table). Its arguments after the file
// are NAME=ENCODING, the encoding empty but for text.
constexpr const char* PRINT_RECORDS = R"(import sys
sys.path.insert(0, sys.argv[1])
from records import Records
parsed = Records.from_file(sys.argv[2])
out = sys.stdout.buffer
fields = [argument.split("=") for argument in sys.argv[3:]]
for record in parsed.records:
    for name, encoding in fields:
        value = getattr(record, name)
        if isinstance(value, bytes):
            text = value.hex()
        elif isinstance(value, float):
            text = repr(value)
        else:
            text = str(value)
        # Text back to the bytes it was read from.
        out.write(text.encode(encoding or "utf-8") + b"\n")
tail = parsed.short_record if hasattr(parsed, "short_record") else parsed.rest
out.write(b"short " + str(len(tail)).encode() + b"\n")
)";

// Why the check cannot run here, or "" when it can.
std::string missing_tools() {
  namespace fs = std::filesystem;
  if (!fs::exists(RECPEEK_NODE)) return "node is not installed";
  if (!fs::exists(std::string(RECPEEK_KAITAI_DIR) + "/node_modules/kaitai-struct-compiler"))
    return "kaitai-struct-compiler is not installed in " RECPEEK_KAITAI_DIR " (npm install there)";
  if (e2e::run_process({RECPEEK_PYTHON, "-c", "import kaitaistruct"}, e2e::utf8_environment())
          .status != 0)
    return RECPEEK_PYTHON " has no kaitaistruct (python3-kaitaistruct)";
  return "";
}

// The encoding `ksy` reads field `name` in; "" when it is not text.
std::string encoding_in(const std::string& ksy, const std::string& name) {
  const std::size_t start = ksy.find("- id: " + name + "\n");
  const std::size_t end = ksy.find("- id: ", start + 1);
  const std::size_t key = ksy.find("encoding: ", start);
  if (start == std::string::npos || key == std::string::npos || key > end) return "";
  const std::size_t value = key + 10;
  return ksy.substr(value, ksy.find('\n', value) - value);
}

// Decodes `data` with `ksy`; the last line says how many bytes were left.
std::string decoded_by_kaitai(const e2e::temp_dir& dir, const field_layout& layout,
                              const std::string& ksy, const std::string& data) {
  dir.write_file("records.ksy", ksy);
  output_of({RECPEEK_NODE, std::string(RECPEEK_KAITAI_DIR) + "/compile_ksy.js", dir / "records.ksy",
             dir.path()});
  dir.write_file("print_records.py", PRINT_RECORDS);
  std::vector<std::string> argv{RECPEEK_PYTHON, dir / "print_records.py", dir.path(), data};
  for (const field& f : layout.fields) {
    const std::string name = "f" + std::to_string(f.start);
    argv.push_back(name + "=" + encoding_in(ksy, name));
  }
  return output_of(argv);
}

// The values without the last line, which must tell `short_tail` bytes.
std::string values_checking_tail(std::string decoded, std::size_t short_tail) {
  const std::string tail = "short " + std::to_string(short_tail) + "\n";
  EXPECT_TRUE(decoded.ends_with(tail)) << decoded.substr(decoded.rfind("short"));
  decoded.resize(decoded.size() - std::min(decoded.size(), tail.size()));
  return decoded;
}

class KaitaiDescription : public ::testing::TestWithParam<description_case> {
 protected:
  void SetUp() override {
    if (std::string why = missing_tools(); !why.empty()) GTEST_SKIP() << why;
  }
};

TEST_P(KaitaiDescription, KaitaiReadsWhatTheCsvSays) {
  const description_case& c = GetParam();
  const field_layout layout = layout_from_text(c.layout);
  e2e::temp_dir dir;
  const std::string bytes = record_file(layout, c.shape);
  const std::string data = dir.write_file("records.bin", bytes);
  const std::string ksy = kaitai_description(
      layout, std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
  const std::string values =
      values_checking_tail(decoded_by_kaitai(dir, layout, ksy, data), c.shape.short_tail);
  EXPECT_EQ(first_difference(layout, csv_of(layout, data), values), "") << ksy;
}

INSTANTIATE_TEST_SUITE_P(Layouts, KaitaiDescription, ::testing::ValuesIn(DESCRIPTION_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KaitaiDescription, OfTheProgramAgreesWithItsOwnCsv) {
  for (const description_case& c : DESCRIPTION_CASES) {
    SCOPED_TRACE(c.name);
    const field_layout truth = layout_from_text(c.layout);
    e2e::temp_dir dir;
    const std::string data = dir.write_file("records.bin", record_file(truth, c.shape));
    auto run = [&](const char* format) {
      e2e::process_result result =
          e2e::run_process({RECPEEK_FIELDS_BINARY, "-L", std::to_string(truth.length), "-o",
                            std::to_string(truth.offset), format, data},
                           e2e::utf8_environment());
      EXPECT_EQ(result.status, 0) << format << ": " << result.err;
      return result.out;
    };
    const field_layout inferred = layout_from_text(run("--porcelain"));
    const std::string values = values_checking_tail(
        decoded_by_kaitai(dir, inferred, run("--ksy"), data), c.shape.short_tail);
    EXPECT_EQ(first_difference(inferred, run("--csv"), values), "");
  }
}

// A table that fills only part of the file, its strings after it: the
// description reads the table's records, then the rest as bytes.
TEST_F(KaitaiDescription, OfATableFollowedByItsStringsReadsTheTableOnly) {
  constexpr std::size_t entries = 300, table_end = 32 + entries * 24;
  const std::vector<unsigned char> bytes = finder_data::table_then_strings(entries);
  e2e::temp_dir dir;
  const std::string data = dir.write_file("table.bin", std::string(bytes.begin(), bytes.end()));
  const std::string table =
      dir.write_file("table_only.bin", std::string(bytes.begin(), bytes.begin() + table_end));
  auto run = [&](const char* format) {
    e2e::process_result result = e2e::run_process(
        {RECPEEK_FIELDS_BINARY, "-L", "24", "-o", "32", format, data}, e2e::utf8_environment());
    EXPECT_EQ(result.status, 0) << format << ": " << result.err;
    return result.out;
  };
  const std::string ksy = run("--ksy");
  EXPECT_NE(ksy.find("repeat-expr: " + std::to_string(entries) + "\n"), std::string::npos) << ksy;
  const field_layout inferred = layout_from_text(run("--porcelain"));
  const std::string values =
      values_checking_tail(decoded_by_kaitai(dir, inferred, ksy, data), bytes.size() - table_end);
  EXPECT_EQ(first_difference(inferred, csv_of(inferred, table), values), "");
}

}  // namespace
}  // namespace recpeek::check
