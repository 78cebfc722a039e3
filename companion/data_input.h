// The data of a companion program: the named file or standard input,
// opened, and its first LOAD_LIMIT bytes read as the viewer reads them,
// with the one-line message for what goes wrong.
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "driver/input.h"

namespace recpeek {

// `file_name` as messages name it: as a shell word, or "standard input".
std::string input_title(const std::optional<std::string>& file_name);

struct opened_input {
  file_handle file;             // the named file, if one is named
  std::FILE* stream = nullptr;  // it, or standard input; nullptr on failure
  std::string error;            // "cannot open NAME: REASON" on failure
};

opened_input open_input(const std::optional<std::string>& file_name, std::FILE* standard_input);

struct first_block {
  std::vector<unsigned char> buffer;  // LOAD_LIMIT bytes
  std::size_t size = 0;               // how many of them were read
  std::string error;                  // "cannot read NAME: REASON" on failure
  // The bytes of the input from its first one read to its end, where the
  // input is a regular file (a pipe's end is not known until it comes).
  std::optional<std::size_t> whole_size;

  std::span<const unsigned char> data() const { return {buffer.data(), size}; }
};

// The first LOAD_LIMIT bytes of `stream` (read_input), which `file_name`
// names in the message.
first_block read_first_block(std::FILE* stream, const std::optional<std::string>& file_name);

// The first block of the file `file_name`, opened and read as above; the
// error says why it could not be opened or read.
first_block read_file_start(const std::string& file_name);

}  // namespace recpeek
