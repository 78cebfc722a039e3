/*
 * Copies the loaded data from the best candidate's offset on and, if the load limit was reached,
 * refills the room this frees from the source.
 */
#include "length/first_record_bytes.h"

#include <cstdio>

#include "viewer/view_state.h"

namespace recpeek {

std::vector<unsigned char> bytes_from_first_record(const view_request& request) {
  auto offset = static_cast<std::size_t>(request.best.offset);
  std::vector<unsigned char> bytes(request.data.begin() + static_cast<std::ptrdiff_t>(offset),
                                   request.data.end());
  if (request.data.size() == LOAD_LIMIT) {
    bytes.resize(LOAD_LIMIT);
    // Appends after the LOAD_LIMIT - offset bytes kept; a short read shrinks the result.
    std::size_t more = std::fread(bytes.data() + LOAD_LIMIT - offset, 1, offset, request.source);
    bytes.resize(LOAD_LIMIT - offset + more);
  }
  return bytes;
}

}  // namespace recpeek
