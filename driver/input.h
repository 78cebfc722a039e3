// Opening the input and reading it into memory, with no view state and no
// terminal, so that every program that looks at the data sees the same bytes.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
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
// translation of any byte; returns how many were read. A short read, whether
// from the end of the input or an error, just gives fewer bytes.
std::size_t read_input(std::FILE* stream, std::span<unsigned char, LOAD_LIMIT> buffer);

}  // namespace recpeek
