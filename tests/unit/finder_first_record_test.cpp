#include "length/first_record_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "viewer/view_state.h"

namespace recpeek {
namespace {

struct first_record_case {
  const char* name;
  std::size_t input_size;
  int offset;
  std::size_t expected_size;  // what `tail -c +OFFSET+1` of the input gives, up to LOAD_LIMIT
};

// The input is read as the program reads it, the first LOAD_LIMIT bytes at
// most, and the rest left in the stream.
TEST(BytesFromFirstRecord, AreWhatTailWouldGiveTheViewer) {
  const first_record_case cases[] = {
      {"short_input", 1000, 54, 946},
      {"no_header", 1000, 0, 1000},
      {"cut_input_refilled", 70000, 54, LOAD_LIMIT},
      {"cut_input_with_little_more", LOAD_LIMIT + 10, 54, LOAD_LIMIT - 44},
      {"exactly_the_limit", LOAD_LIMIT, 100, LOAD_LIMIT - 100},
  };
  for (const first_record_case& c : cases) {
    std::string input(c.input_size, '\0');
    for (std::size_t i = 0; i < input.size(); ++i) input[i] = static_cast<char>(i * 131 % 251);
    std::FILE* source = std::tmpfile();
    std::fwrite(input.data(), 1, input.size(), source);
    std::rewind(source);
    std::vector<unsigned char> loaded(std::min<std::size_t>(input.size(), LOAD_LIMIT));
    ASSERT_EQ(std::fread(loaded.data(), 1, loaded.size(), source), loaded.size());

    view_request request;
    request.source = source;
    request.data = loaded;
    request.best = {304, c.offset, 1.0};
    std::vector<unsigned char> fed = bytes_from_first_record(request);
    std::fclose(source);

    std::string expected = input.substr(static_cast<std::size_t>(c.offset), c.expected_size);
    EXPECT_EQ(fed.size(), c.expected_size) << c.name;
    EXPECT_TRUE(std::string(fed.begin(), fed.end()) == expected) << c.name;
  }
}

}  // namespace
}  // namespace recpeek
