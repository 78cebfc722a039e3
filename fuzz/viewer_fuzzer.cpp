// Arbitrary command lines, data and keys through the viewer, checking the
// view state after every key, and through the whole program.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "driver/options.h"
#include "fuzz/program_session.h"
#include "fuzz/require.h"
#include "fuzz/viewer_input.h"
#include "fuzz/viewer_session.h"
#include "viewer/view_state.h"

namespace recpeek::fuzz {
namespace {

bool same_rows(const screen_grid& a, const screen_grid& b, int rows) {
  const auto cells = static_cast<std::ptrdiff_t>(rows * SCREEN_COLUMNS);
  return std::equal(a.begin(), a.begin() + cells, b.begin());
}

}  // namespace
}  // namespace recpeek::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace recpeek;
  using namespace recpeek::fuzz;
  const viewer_input input = split_viewer_input({data, size});
  const command_line parsed = parse_command_line(input.arguments);
  const screen_grid shown = run_checked_viewer(input.data, parsed.record_length, input.keys);

  if (input.flags & RUN_PROGRAM) {
    const program_outcome outcome = run_checked_program(input);
    if (outcome.last_frame) {
      // Only standard input shows the same name on the status line.
      const bool named_alike = input.input_kind() == program_input::standard_input;
      FUZZ_REQUIRE(same_rows(*outcome.last_frame, shown, named_alike ? SCREEN_ROWS : DATA_LINES));
    }
  }
  return 0;
}
