// Arbitrary terminal input through the key decoder, in both character
// modes, with and without sequences a terminfo entry would add.
//
// Input: a flags byte (flag), a read-size seed byte, with FUZZED_EXTRAS a
// count and that many sequences of the fuzzer's own (a length byte, the
// bytes, a key byte), then the bytes the terminal sends.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "console/key_decoder.h"
#include "console/pc_keys.h"
#include "fuzz/key_feed.h"
#include "fuzz/require.h"

namespace recpeek::fuzz {
namespace {

enum flag : std::uint8_t {
  UTF8 = 1,
  TERMINFO_EXTRAS = 2,
  FUZZED_EXTRAS = 4,
  PAUSES = 8,
};

// What a terminfo entry might add, including entries the decoder must
// refuse (too short, too long, not starting with ESC), a remapped built-in
// sequence and one that is a prefix of built-in ones.
std::vector<key_sequence> terminfo_like_sequences() {
  return {
      {"\x1b[[A", function_key(1)},
      {"\x1bOH", KEY_HOME},
      {"\x1b[1~", KEY_HOME},
      {"\x1b[4~", KEY_END},
      {"\x1b[Z", KEY_BACKTAB},
      {"\x1b[A", KEY_DOWN},
      {"\x1b[2", KEY_INSERT},
      {"\x1b[200~", NO_KEY},
      {"\x1b", function_key(2)},
      {"a", function_key(3)},
      {"\x1b[" + std::string(38, '1') + "~", function_key(4)},
  };
}

class reader {
 public:
  explicit reader(std::span<const unsigned char> bytes) : bytes_(bytes) {}
  std::uint8_t byte() {
    if (bytes_.empty()) return 0;
    std::uint8_t b = bytes_[0];
    bytes_ = bytes_.subspan(1);
    return b;
  }
  std::span<const unsigned char> take(std::size_t count) {
    std::span<const unsigned char> front = bytes_.first(std::min(count, bytes_.size()));
    bytes_ = bytes_.subspan(front.size());
    return front;
  }
  std::span<const unsigned char> rest() const { return bytes_; }

 private:
  std::span<const unsigned char> bytes_;
};

// Never the Esc key: only a lone ESC may decode to that.
key_code fuzzed_key(std::uint8_t b) {
  return b == 0xFF ? NO_KEY : static_cast<key_code>(256 + b);
}

std::vector<key_sequence> fuzzed_sequences(reader& in) {
  std::vector<key_sequence> sequences;
  const int count = in.byte() % 8;
  for (int i = 0; i < count; ++i) {
    const std::size_t length = in.byte() % 40;
    std::span<const unsigned char> bytes = in.take(length);
    key_sequence s{std::string(bytes.begin(), bytes.end()), fuzzed_key(in.byte())};
    // Mostly usable ones, so that the table itself gets exercised.
    if (i % 2 == 0 && !s.bytes.empty()) s.bytes[0] = '\x1b';
    sequences.push_back(std::move(s));
  }
  return sequences;
}

// Building the table costs far more than decoding a short input, so the
// fixed configurations are built once.
const key_decoder& shared_decoder(bool utf8, bool terminfo) {
  static const key_decoder decoders[] = {
      key_decoder({}, false),
      key_decoder({}, true),
      key_decoder(terminfo_like_sequences(), false),
      key_decoder(terminfo_like_sequences(), true),
  };
  return decoders[int{terminfo} * 2 + int{utf8}];
}

}  // namespace
}  // namespace recpeek::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace recpeek;
  using namespace recpeek::fuzz;
  reader in({data, size});
  const std::uint8_t flags = in.byte();
  const std::uint8_t read_seed = in.byte();
  const bool utf8 = (flags & UTF8) != 0;
  const bool terminfo = (flags & TERMINFO_EXTRAS) != 0;
  std::optional<key_decoder> own;
  if (flags & FUZZED_EXTRAS) {
    std::vector<key_sequence> extra;
    if (terminfo) extra = terminfo_like_sequences();
    std::vector<key_sequence> more = fuzzed_sequences(in);
    extra.insert(extra.end(), more.begin(), more.end());
    own.emplace(std::move(extra), utf8);
  }
  const key_decoder& decoder = own ? *own : shared_decoder(utf8, terminfo);
  const std::span<const unsigned char> stream = in.rest();

  const std::vector<key_code> keys =
      feed_stream(decoder, stream, {read_seed, (flags & PAUSES) != 0});
  // Without pauses, how the reads happened to split the bytes must not
  // change the keys.
  if (!(flags & PAUSES) && read_seed != 0) FUZZ_REQUIRE(feed_stream(decoder, stream, {}) == keys);
  return 0;
}
