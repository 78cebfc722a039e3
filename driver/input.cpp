#include "driver/input.h"

namespace recpeek {

std::optional<std::size_t> read_input(std::FILE* stream,
                                      std::span<unsigned char, LOAD_LIMIT> buffer) {
  // Unbuffered, the block read goes straight into `buffer`, and the stream
  // never allocates a buffer of its own that would only be used once.
  std::setvbuf(stream, nullptr, _IONBF, 0);
  std::size_t read = std::fread(buffer.data(), 1, buffer.size(), stream);
  if (std::ferror(stream)) return std::nullopt;
  return read;
}

}  // namespace recpeek
