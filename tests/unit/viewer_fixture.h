// A viewer over the in-memory console, built fresh for each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "console/memory_backend.h"
#include "driver/program.h"
#include "viewer/view_state.h"

namespace recpeek::testing {

// Bytes 0, 1, 2, ... wrapping at 256: every position says where it is.
inline std::vector<unsigned char> counting_bytes(std::size_t count) {
  std::vector<unsigned char> bytes(count);
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<unsigned char>(i);
  return bytes;
}

// Filled, so that a cell that shows unloaded memory stands out.
inline std::unique_ptr<unsigned char[]> filled_buffer() {
  std::unique_ptr<unsigned char[]> buffer(new unsigned char[LOAD_LIMIT]);
  std::memset(buffer.get(), 0xEE, LOAD_LIMIT);
  return buffer;
}

struct viewer_fixture {
  memory_backend backend;
  console con{backend};
  view_state vs;

  // Starts the viewer on `bytes` as the program does (after the record
  // length and the panes have been set).
  void load(const std::vector<unsigned char>& bytes) {
    std::FILE* input = std::tmpfile();
    ASSERT_NE(input, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), input);
    std::rewind(input);
    ASSERT_EQ(start_viewer(vs, con, input, filled_buffer), load_result::loaded);
    std::fclose(input);
  }

  // put_line never stores a zero, so a row of zeros shows whether it has
  // been written since.
  void mark_unwritten(int r) {
    for (int c = 0; c < SCREEN_COLUMNS; ++c)
      con.screen()[static_cast<unsigned>(r * SCREEN_COLUMNS + c)].ch = 0;
  }
  bool written(int r) const {
    for (int c = 0; c < SCREEN_COLUMNS; ++c)
      if (con.screen()[static_cast<unsigned>(r * SCREEN_COLUMNS + c)].ch == 0) return false;
    return true;
  }

  std::string row(int r) const {
    std::string text;
    for (int c = 0; c < SCREEN_COLUMNS; ++c)
      text += static_cast<char>(con.screen()[static_cast<unsigned>(r * SCREEN_COLUMNS + c)].ch);
    return text;
  }

  // The row without its trailing blanks.
  std::string text(int r) const {
    std::string t = row(r);
    t.erase(t.find_last_not_of(' ') + 1);
    return t;
  }
};

}  // namespace recpeek::testing
