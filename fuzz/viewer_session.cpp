/*
 * Drives two viewers through the same data and keys and checks state and screen after loading and
 * after each key. They differ only in the bytes their buffers hold before loading, so their
 * screens and their answers on quitting must agree. The detailed checks look at the first viewer
 * alone, as the comparison ties the second to it.
 */
#include "fuzz/viewer_session.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "console/memory_backend.h"
#include "driver/program.h"
#include "fuzz/require.h"
#include "viewer/view_state.h"

namespace recpeek::fuzz {
namespace {

// The filler is a template parameter so that each value yields a function without arguments, as
// the allocator has to be.
template <unsigned char FILLER>
std::unique_ptr<unsigned char[]> filled_buffer() {
  std::unique_ptr<unsigned char[]> buffer(new unsigned char[LOAD_LIMIT]);
  std::memset(buffer.get(), FILLER, LOAD_LIMIT);
  return buffer;
}

struct viewer {
  // The console is built on the backend, so the backend must be declared, and thus constructed,
  // first.
  memory_backend backend;
  console con{backend};
  view_state vs;

  viewer(std::span<const unsigned char> data, std::optional<int> record_length,
         data_allocator allocate) {
    if (record_length) vs.record_length = static_cast<std::uint16_t>(*record_length);
    // check_status expects this very name at the start of the status line.
    vs.input_name = "stdin";
    // fmemopen wants a buffer even for no bytes at all.
    unsigned char none = 0;
    void* bytes = data.empty() ? &none : const_cast<unsigned char*>(data.data());
    std::FILE* stream = fmemopen(bytes, data.size(), "rb");
    FUZZ_REQUIRE(stream != nullptr);
    FUZZ_REQUIRE(start_viewer(vs, con, stream, allocate) == load_result::loaded);
    std::fclose(stream);
  }

  // False once the viewer is to quit.
  bool handle(key_code key) {
    handle_key(vs, con, key);
    return !vs.quit_requested;
  }
};

// Input past LOAD_LIMIT must be cut off there, and what was loaded must match the input byte for
// byte.
void check_loaded(const view_state& vs, std::span<const unsigned char> data) {
  const std::size_t expected = std::min<std::size_t>(data.size(), LOAD_LIMIT);
  FUZZ_REQUIRE(vs.bytes_loaded == expected);
  FUZZ_REQUIRE(expected == 0 || std::memcmp(vs.data.get(), data.data(), expected) == 0);
}

void check_layout(const view_state& vs, key_code last_key) {
  FUZZ_REQUIRE(consistent(vs));
  // A shifted record still fills the line: no cell lies past its end.
  FUZZ_REQUIRE(vs.shift + cells_per_line(vs) <= vs.record_length);
  FUZZ_REQUIRE(vs.last_top <= vs.last_record);
  // Only space quits with the top record past the last top one.
  if (vs.quit_requested && last_key == KEY_SPACE)
    FUZZ_REQUIRE(vs.top_record == vs.last_top + 1);
  else
    FUZZ_REQUIRE(vs.top_record <= vs.last_top);
  // The last record is the last whole one, or record 0 when none is whole.
  const long after_offset = long{vs.bytes_loaded} - vs.start_offset;
  // With 1000 bytes loaded, offset 10 and length 80, 990 / 80 gives 12 whole records, so the last
  // is number 11.
  const long whole = after_offset / vs.record_length;
  FUZZ_REQUIRE(vs.last_record == (whole == 0 ? 0 : whole - 1));
}

bool same_screen(const console& a, const console& b) {
  return std::memcmp(a.screen().data(), b.screen().data(), sizeof(screen_grid)) == 0;
}

// Compares only as many cells as the text has characters; the rest of the row is left open. Even
// two ten-digit numbers make 45 characters, which fits the buffer.
void check_status(const view_state& vs, const console& con) {
  char expected[64];
  const int length = std::snprintf(expected, sizeof expected, "stdin length: %u, offset: %u ",
                                   unsigned{vs.record_length}, unsigned{vs.start_offset});
  const cell* row = &con.screen()[static_cast<std::size_t>(STATUS_ROW * SCREEN_COLUMNS)];
  for (int i = 0; i < length; ++i)
    FUZZ_REQUIRE(row[i].ch == static_cast<unsigned char>(expected[i]));
}

}  // namespace

screen_grid run_checked_viewer(std::span<const unsigned char> data,
                               std::optional<int> record_length, std::span<const key_code> keys) {
  viewer low(data, record_length, filled_buffer<0x00>);
  viewer high(data, record_length, filled_buffer<0xFF>);
  check_loaded(low.vs, data);
  // No key has been handled yet, and 0 stands in for it.
  check_layout(low.vs, 0);
  check_status(low.vs, low.con);
  FUZZ_REQUIRE(same_screen(low.con, high.con));

  screen_grid presented = low.con.screen();
  bool running = true;
  for (key_code key : keys) {
    // Taken before the key is handled, because a key that quits has its own screen left unshown.
    // If the second of two keys quits, the frame returned is the one drawn after the first.
    presented = low.con.screen();
    running = low.handle(key);
    FUZZ_REQUIRE(high.handle(key) == running);
    check_layout(low.vs, key);
    check_status(low.vs, low.con);
    FUZZ_REQUIRE(same_screen(low.con, high.con));
    if (!running) break;
  }
  // The keys ran out without a quit, so the screen after the last one counts as shown.
  if (running) presented = low.con.screen();
  return presented;
}

}  // namespace recpeek::fuzz
