// The in-process cost of a key: the command with its redraw of the grid,
// then the frame writer's diff of the grid into terminal bytes, over the
// in-memory console.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "console/frame_writer.h"
#include "console/memory_backend.h"
#include "console/terminfo.h"
#include "driver/program.h"
#include "viewer/commands.h"
#include "viewer/view_state.h"

namespace {

using namespace recpeek;

constexpr const char* BENCH_TERM = "xterm-256color";

std::vector<unsigned char> random_data() {
  std::mt19937 generator(20240607);
  std::vector<unsigned char> bytes(LOAD_LIMIT);
  for (auto& b : bytes) b = static_cast<unsigned char>(generator() & 0xFF);
  return bytes;
}

// The viewer as the program sets it up, with the frame writer a UTF-8
// terminal of `caps` would get, its first screen already sent.
struct loaded_viewer {
  memory_backend backend;
  console con{backend};
  view_state vs;
  frame_writer writer;

  loaded_viewer(const terminal_caps& caps, int record_length)
      : writer(caps, true, SCREEN_ROWS, SCREEN_COLUMNS) {
    vs.record_length = static_cast<std::uint16_t>(record_length);
    vs.input_name = "random.bin";
    std::vector<unsigned char> bytes = random_data();
    std::FILE* stream = fmemopen(bytes.data(), bytes.size(), "rb");
    start_viewer(vs, con, stream);
    std::fclose(stream);
    writer.frame(con.screen(), con.scrolling_rows());
  }
};

struct key_pair {
  const char* name;
  key_code forth;
  key_code back;
  int record_length;
};

// Down and Up undo each other, and so on: typed by turns, they keep the
// view away from the end of the data.
constexpr key_pair KEY_PAIRS[] = {
    {"Down_Up", KEY_DOWN, KEY_UP, 16},
    {"PgDn_PgUp", KEY_PGDN, KEY_PGUP, 16},
    {"Right_Left_at_100", KEY_RIGHT, KEY_LEFT, 100},
    {"L_l", 'L', 'l', 16},
    {"a_a", 'a', 'a', 16},
    {"n_n", 'n', 'n', 16},
    {"unbound_x", 'x', 'x', 16},
};

void type_keys(benchmark::State& state, const terminal_caps& caps, key_pair keys, bool with_frame) {
  loaded_viewer v(caps, keys.record_length);
  std::size_t bytes = 0;
  bool forward = true;
  for (auto _ : state) {
    dispatch_key(v.vs, v.con, forward ? keys.forth : keys.back);
    forward = !forward;
    if (with_frame) {
      std::string out = v.writer.frame(v.con.screen(), v.con.scrolling_rows());
      bytes += out.size();
      benchmark::DoNotOptimize(out.data());
    }
    benchmark::ClobberMemory();
  }
  state.counters["bytes_per_key"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}

// What writing a whole screen into the grid costs with nothing worked out.
void grid_copy(benchmark::State& state, const terminal_caps& caps) {
  loaded_viewer v(caps, DEFAULT_RECORD_LENGTH);
  const screen_grid source = v.con.screen();
  for (auto _ : state) {
    std::copy(source.begin(), source.end(), v.con.screen().begin());
    benchmark::DoNotOptimize(v.con.screen().data());
    benchmark::ClobberMemory();
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The figures are for the terminal ptybench emulates, whatever runs this.
  setenv("TERM", BENCH_TERM, 1);
  int null_fd = open("/dev/null", O_WRONLY);
  std::optional<terminfo_entry> entry = terminfo_entry::load(null_fd);
  close(null_fd);
  if (!entry) {
    std::fprintf(stderr, "commands_bench: no terminfo entry for %s\n", BENCH_TERM);
    return 1;
  }
  const terminal_caps caps = entry->caps();

  benchmark::RegisterBenchmark("grid_copy", grid_copy, caps);
  for (const key_pair& keys : KEY_PAIRS)
    benchmark::RegisterBenchmark((std::string("keys/") + keys.name).c_str(), type_keys, caps, keys,
                                 true);
  // Without the frame writer: how the cost splits between redraw and diff.
  for (const key_pair& keys : KEY_PAIRS)
    benchmark::RegisterBenchmark((std::string("redraw_only/") + keys.name).c_str(), type_keys, caps,
                                 keys, false);

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
