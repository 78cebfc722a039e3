/*
 * Allocates the view state's buffer, fills it from the stream and lays out the records, stopping
 * before the layout if either earlier step fails.
 */
#include "driver/load_input.h"

#include <new>

#include "driver/input.h"

namespace recpeek {

std::unique_ptr<unsigned char[]> allocate_data() {
  // Left uninitialized; nothrow turns a shortage into the nullptr that load_input tests.
  return std::unique_ptr<unsigned char[]>(new (std::nothrow) unsigned char[LOAD_LIMIT]);
}

load_result load_input(view_state& vs, console& con, std::FILE* stream, data_allocator allocate) {
  vs.data = allocate();
  if (!vs.data) return load_result::no_memory;
  std::optional<std::size_t> read =
      read_input(stream, std::span<unsigned char, LOAD_LIMIT>(vs.data.get(), LOAD_LIMIT));
  if (!read) return load_result::read_failed;
  // The count can reach LOAD_LIMIT, so that limit must fit in 16 bits.
  vs.bytes_loaded = static_cast<std::uint16_t>(*read);
  relayout(vs, con);
  return load_result::loaded;
}

}  // namespace recpeek
