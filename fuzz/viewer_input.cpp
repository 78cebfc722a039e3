/*
 * Cuts one flat run of bytes into flags, arguments, keys and data for the viewer. A reader takes
 * each field off the front of what is left, so the order of the calls in split_viewer_input is the
 * format itself. No input is refused: missing header bytes read as zero and missing fields come
 * out empty.
 */
#include "fuzz/viewer_input.h"

#include <algorithm>
#include <cstring>

namespace recpeek::fuzz {
namespace {

// Holds a view and not a copy, so the bytes must outlive the reader and the spans it returns.
class reader {
 public:
  explicit reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  // The first byte is the lowest: 0x70, 0x11, 0x01 give 112 + 4352 + 65536 = 70000. The count must
  // not exceed 4, the bytes in the result.
  std::uint32_t little_endian(int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) value |= std::uint32_t{byte()} << (8 * i);
    return value;
  }
  std::span<const std::uint8_t> take(std::size_t count) {
    std::span<const std::uint8_t> front = bytes_.first(std::min(count, bytes_.size()));
    bytes_ = bytes_.subspan(front.size());
    return front;
  }
  // Up to `delimiter`, which is consumed but not returned.
  std::span<const std::uint8_t> take_until(std::uint8_t delimiter) {
    // Without the delimiter, everything left is taken and the take(1) after it finds nothing.
    auto end = std::find(bytes_.begin(), bytes_.end(), delimiter);
    std::span<const std::uint8_t> front = take(static_cast<std::size_t>(end - bytes_.begin()));
    take(1);
    return front;
  }
  std::span<const std::uint8_t> rest() const { return bytes_; }

 private:
  std::uint8_t byte() {
    std::span<const std::uint8_t> front = take(1);
    return front.empty() ? 0 : front[0];
  }
  std::span<const std::uint8_t> bytes_;
};

void add_argument(viewer_input& input, std::span<const std::uint8_t> text) {
  auto block = std::make_unique<char[]>(text.size() + 1);
  if (!text.empty()) std::memcpy(block.get(), text.data(), text.size());
  block[text.size()] = '\0';
  // The pointer stays good after the move below, since moving a unique_ptr leaves its block in
  // place.
  input.arguments.push_back(block.get());
  input.argument_text.push_back(std::move(block));
}

// An empty line gives no arguments, but a trailing NUL gives a last empty one: "a" and a NUL make
// "a" and "". Text after MAX_ARGUMENTS arguments is dropped.
void split_arguments(viewer_input& input, std::span<const std::uint8_t> line) {
  if (line.empty()) return;
  while (input.arguments.size() < MAX_ARGUMENTS) {
    auto nul = std::find(line.begin(), line.end(), std::uint8_t{0});
    add_argument(input, line.first(static_cast<std::size_t>(nul - line.begin())));
    if (nul == line.end()) break;
    line = line.subspan(static_cast<std::size_t>(nul - line.begin()) + 1);
  }
}

// For 1000 bytes without a pattern, 256 are counted out, then copies of 256 and 488 finish the
// job. Each copy starts at a multiple of the pattern's length, which keeps the repeats in step.
std::vector<unsigned char> repeated(std::span<const std::uint8_t> pattern, std::size_t size) {
  std::vector<unsigned char> data(size);
  if (size == 0) return data;
  if (pattern.empty()) {
    for (std::size_t i = 0; i < 256 && i < size; ++i) data[i] = static_cast<unsigned char>(i);
    pattern = std::span<const std::uint8_t>(data.data(), std::min<std::size_t>(size, 256));
  } else {
    std::memcpy(data.data(), pattern.data(), std::min(size, pattern.size()));
  }
  // Doubling the filled part keeps this to a few block copies.
  for (std::size_t filled = std::min(size, pattern.size()); filled < size; filled *= 2)
    std::memcpy(data.data() + filled, data.data(), std::min(filled, size - filled));
  return data;
}

}  // namespace

key_code key_from_byte(std::uint8_t b) {
  if (b < 0x80) return b;
  // 0x80 gives 256 and 0xFE gives 256 + 126 = 382.
  if (b < 0xFF) return static_cast<key_code>(256 + (b - 0x80));
  return 511;
}

viewer_input split_viewer_input(std::span<const std::uint8_t> bytes) {
  viewer_input input;
  reader in(bytes);
  input.flags = static_cast<std::uint8_t>(in.little_endian(1));
  // The remainder keeps the size within 0 to MAX_DATA: 70000 stays, 70001 becomes 0.
  const std::size_t repeat_size = in.little_endian(3) % (MAX_DATA + 1);
  const std::size_t key_count = in.little_endian(2);
  split_arguments(input, in.take_until('\n'));
  for (std::uint8_t b : in.take(key_count)) input.keys.push_back(key_from_byte(b));
  std::span<const std::uint8_t> data = in.rest();
  data = data.first(std::min(data.size(), MAX_DATA));
  if (input.flags & REPEAT_DATA)
    input.data = repeated(data, repeat_size);
  else
    input.data.assign(data.begin(), data.end());
  return input;
}

}  // namespace recpeek::fuzz
