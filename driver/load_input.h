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

// Reads at most LOAD_LIMIT bytes of `stream` in one block read and lays out
// the records. False when the buffer cannot be allocated.
bool load_input(view_state& vs, console& con, std::FILE* stream,
                data_allocator allocate = allocate_data);

}  // namespace recpeek
