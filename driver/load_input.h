// Reading the input into the view state, once, at start.
#pragma once

#include <cstdio>
#include <memory>

#include "console/console.h"
#include "viewer/view_state.h"

namespace recpeek {

// Gives LOAD_LIMIT bytes, or nullptr when memory is short.
using data_allocator = std::unique_ptr<unsigned char[]> (*)();

std::unique_ptr<unsigned char[]> allocate_data();

enum class load_result { loaded, no_memory, read_failed };

// Reads at most LOAD_LIMIT bytes of `stream` in one block read and lays out
// the records.
load_result load_input(view_state& vs, console& con, std::FILE* stream,
                       data_allocator allocate = allocate_data);

}  // namespace recpeek
