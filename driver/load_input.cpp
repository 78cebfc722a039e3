#include "driver/load_input.h"

#include <new>

#include "driver/input.h"

namespace recpeek {

std::unique_ptr<unsigned char[]> allocate_data() {
  return std::unique_ptr<unsigned char[]>(new (std::nothrow) unsigned char[LOAD_LIMIT]);
}

bool load_input(view_state& vs, console& con, std::FILE* stream, data_allocator allocate) {
  vs.data = allocate();
  if (!vs.data) return false;
  std::size_t read =
      read_input(stream, std::span<unsigned char, LOAD_LIMIT>(vs.data.get(), LOAD_LIMIT));
  vs.bytes_loaded = static_cast<std::uint16_t>(read);
  relayout(vs, con);
  return true;
}

}  // namespace recpeek
