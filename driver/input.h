// Opening the input and reading it into memory, with no view state and no
// terminal, so that every program that looks at the data sees the same bytes.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>

#include "viewer/view_state.h"

namespace recpeek {

struct file_closer {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using file_handle = std::unique_ptr<std::FILE, file_closer>;

// Opens `name` for binary reading. nullptr, with errno set, when it cannot
// be opened or is a directory.
file_handle open_data_file(const char* name);

// Reads at most LOAD_LIMIT bytes of `stream` in one block read, with no
// translation of any byte; returns how many were read. The end of the input
// just gives fewer bytes; a read error (a directory or a write-only
// descriptor as standard input, an I/O error) gives nothing, with errno set,
// since showing part of the data, or none, as if it were all would hide it.
std::optional<std::size_t> read_input(std::FILE* stream,
                                      std::span<unsigned char, LOAD_LIMIT> buffer);

}  // namespace recpeek
