// Arbitrary argument vectors (the input split at NUL bytes) through the
// command-line parser.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "driver/options.h"
#include "fuzz/require.h"
#include "viewer/view_state.h"

namespace recpeek::fuzz {
namespace {

// Each argument in a heap block of exactly its size, so that reading past
// its terminating NUL trips AddressSanitizer.
std::vector<std::unique_ptr<char[]>> split_at_nul(const std::uint8_t* data, std::size_t size) {
  std::vector<std::unique_ptr<char[]>> arguments;
  if (size == 0) return arguments;
  const char* text = reinterpret_cast<const char*>(data);
  std::size_t start = 0;
  for (std::size_t i = 0; i <= size; ++i) {
    if (i < size && text[i] != '\0') continue;
    const std::size_t length = i - start;
    auto argument = std::make_unique<char[]>(length + 1);
    std::memcpy(argument.get(), text + start, length);
    argument[length] = '\0';
    arguments.push_back(std::move(argument));
    start = i + 1;
  }
  return arguments;
}

// Worked out independently of the parser: a minus sign, then digits whose
// value (held at the largest record length) is above zero.
int expected_record_length(std::string_view argument) {
  if (argument.size() < 2 || argument[0] != '-') return 0;
  long value = 0;
  for (std::size_t i = 1; i < argument.size() && argument[i] >= '0' && argument[i] <= '9'; ++i)
    value = std::min<long>(value * 10 + (argument[i] - '0'), MAX_RECORD_LENGTH);
  return static_cast<int>(value);
}

}  // namespace
}  // namespace recpeek::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace recpeek;
  using namespace recpeek::fuzz;
  const std::vector<std::unique_ptr<char[]>> owned = split_at_nul(data, size);
  std::vector<const char*> arguments;
  for (const auto& argument : owned) arguments.push_back(argument.get());

  const command_line parsed = parse_command_line(arguments);

  std::size_t file_at = 0;
  if (!arguments.empty()) {
    const int length = expected_record_length(arguments[0]);
    FUZZ_REQUIRE(record_length_option(arguments[0]) == length);
    if (length > 0) {
      FUZZ_REQUIRE(parsed.record_length == length);
      file_at = 1;
    }
  }
  if (parsed.record_length)
    FUZZ_REQUIRE(*parsed.record_length >= 1 && *parsed.record_length <= MAX_RECORD_LENGTH);
  if (file_at == 0) FUZZ_REQUIRE(!parsed.record_length);

  if (file_at < arguments.size())
    FUZZ_REQUIRE(parsed.file_name && *parsed.file_name == arguments[file_at]);
  else
    FUZZ_REQUIRE(!parsed.file_name);
  return 0;
}
