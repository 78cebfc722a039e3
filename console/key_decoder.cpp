// Placeholder: single bytes only, until the sequence table lands.
#include "console/key_decoder.h"

namespace recpeek {

key_decoder::key_decoder(std::vector<key_sequence> extra, bool utf8)
    : table_(std::move(extra)), utf8_(utf8) {}

key_decode key_decoder::decode(std::span<const unsigned char> pending, bool) const {
  if (pending.empty()) return {};
  return {key_match::complete, pending[0], 1};
}

}  // namespace recpeek
