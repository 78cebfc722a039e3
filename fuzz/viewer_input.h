// How the viewer fuzzer reads its input:
//   byte 0      flags (viewer_flag)
//   bytes 1-3   a data size, little-endian, for REPEAT_DATA
//   bytes 4-5   the number of key bytes, little-endian
//   then        the arguments up to the first newline, separated by NULs
//   then        the key bytes, one key each (see key_from_byte)
//   then        the data, at most MAX_DATA bytes
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "console/console.h"

namespace recpeek::fuzz {

// Past the load limit, to see that the rest of the input is left unread.
inline constexpr std::size_t MAX_DATA = 70000;
inline constexpr std::size_t MAX_ARGUMENTS = 6;

enum viewer_flag : std::uint8_t {
  // The data is the data bytes (or, without any, bytes counting 0 to 255)
  // repeated to the size in the header, which reaches the large inputs
  // without the fuzzer having to grow one.
  REPEAT_DATA = 1,
  RUN_PROGRAM = 2,
  // Two bits: where run_program's input comes from (program_input).
  PROGRAM_INPUT_SHIFT = 2,
  NO_TERMINAL = 16,
  NO_MEMORY = 32,
};

enum class program_input { standard_input, data_file, unopenable_file, directory };

struct viewer_input {
  std::uint8_t flags = 0;
  // Each argument in a heap block of exactly its size, so that a read past
  // its end trips AddressSanitizer.
  std::vector<std::unique_ptr<char[]>> argument_text;
  std::vector<const char*> arguments;
  std::vector<key_code> keys;
  std::vector<unsigned char> data;

  program_input input_kind() const {
    return static_cast<program_input>((flags >> PROGRAM_INPUT_SHIFT) & 3);
  }
};

// ASCII as itself, then the extended codes 256..382, then the highest code
// there is; bound and unbound keys alike.
key_code key_from_byte(std::uint8_t b);

viewer_input split_viewer_input(std::span<const std::uint8_t> bytes);

}  // namespace recpeek::fuzz
