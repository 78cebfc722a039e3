// Turns the bytes a terminal sends into PC key codes. Pure: no terminal, no
// clock; the caller owns the byte buffer and the escape timeout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"

namespace recpeek {

// Not a key: bytes that were read and are to be dropped (an unknown escape
// sequence, a character with no code page 437 code).
inline constexpr key_code NO_KEY = 0xFFFE;

struct key_sequence {
  std::string bytes;
  key_code key;
};

// A control sequence or string longer than the decoder holds, still going
// on past the bytes already dropped: the rest of it is dropped as it comes,
// up to its end or a pause of the escape delay, so that none of it is ever
// taken for keys.
enum class open_sequence : unsigned char { none, control_sequence, single_shift, control_string };

enum class key_match {
  none,      // nothing at the front of the buffer (it is empty)
  partial,   // the buffer is the start of a longer sequence: read more
  complete,  // `length` bytes make `key` (which may be NO_KEY)
};

struct key_decode {
  key_match match = key_match::none;
  key_code key = NO_KEY;
  std::size_t length = 0;
  // What the bytes after these `length` continue; the caller hands it back
  // with the next bytes.
  open_sequence open = open_sequence::none;
  bool operator==(const key_decode&) const = default;
};

class key_decoder {
 public:
  // `extra` adds sequences (say, from the terminal's terminfo entry) to the
  // built-in table of common ones and wins over a built-in one with the same
  // bytes; only sequences that start with ESC count, so plain characters
  // keep their meaning. `utf8` says whether typed characters arrive as UTF-8
  // or as ISO 8859-1 bytes; either way they become code page 437 codes.
  explicit key_decoder(std::vector<key_sequence> extra = {}, bool utf8 = true);

  // Decodes the key at the front of `pending`. With `timed_out` set, no more
  // bytes are coming soon: a lone ESC is then the Esc key, and an
  // unfinished sequence is swallowed instead of reported as partial.
  // A complete result covers at least one byte and never more than given.
  // `open` is what the previous result left open: while it is set, an empty
  // `pending` is partial, or none once timed out, which also closes it.
  key_decode decode(std::span<const unsigned char> pending, bool timed_out,
                    open_sequence open = open_sequence::none) const;

 private:
  // `alt_allowed`: an ESC in front may still make this Alt+key.
  key_decode decode_escape(std::span<const unsigned char> pending, bool timed_out,
                           bool alt_allowed) const;
  key_decode look_up(std::span<const unsigned char> pending, bool timed_out) const;

  // A sequence of the table: its bytes are bytes[offset, offset + length).
  // Some 800 of them are built in; held this way they take a tenth of the
  // room that as many strings would.
  struct entry {
    std::uint32_t offset;
    std::uint8_t length;
    key_code key;
  };
  struct sequence_table {
    std::string bytes;           // every sequence's bytes, one after another
    std::vector<entry> entries;  // sorted by bytes
    std::size_t longest;         // zero: emplace() value-initializes
    std::string_view bytes_of(const entry& e) const { return {bytes.data() + e.offset, e.length}; }
  };
  // Built at the first escape sequence, not before: plain keys never need
  // it, nor does the first frame wait for it.
  const sequence_table& table() const;

  mutable std::vector<key_sequence> extra_;  // until the table is built
  mutable std::optional<sequence_table> table_;
  bool utf8_;
};

}  // namespace recpeek
