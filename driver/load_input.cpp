#include "driver/load_input.h"

#include <new>

namespace recpeek {

std::unique_ptr<unsigned char[]> allocate_data() {
  return std::unique_ptr<unsigned char[]>(new (std::nothrow) unsigned char[LOAD_LIMIT]);
}

bool load_input(view_state& vs, console& con, std::FILE* stream, data_allocator allocate) {
  vs.data = allocate();
  if (!vs.data) return false;
  // A short read, whether from the end of the input or an error, just
  // leaves less to view.
  std::size_t read = std::fread(vs.data.get(), 1, LOAD_LIMIT, stream);
  vs.bytes_loaded = static_cast<std::uint16_t>(read);
  relayout(vs, con);
  return true;
}

}  // namespace recpeek
