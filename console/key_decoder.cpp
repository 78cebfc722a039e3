#include "console/key_decoder.h"

#include <algorithm>
#include <string_view>

#include "console/escape_syntax.h"
#include "console/key_sequences.h"
#include "console/pc_keys.h"
#include "console/typed_char.h"

namespace recpeek {
namespace {

constexpr unsigned char ESC = 0x1B;

std::string_view as_text(std::span<const unsigned char> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A lone ESC is always the Esc key, and a sequence longer than any that is
// waited for could never be recognised.
bool usable(const key_sequence& s) {
  return s.bytes.size() >= 2 && s.bytes.size() <= MAX_CONTROL_SEQUENCE &&
         static_cast<unsigned char>(s.bytes[0]) == ESC && s.key != SESSION_ENDED;
}

bool bytes_less(const key_sequence& a, const key_sequence& b) {
  return a.bytes < b.bytes;
}

// ESC in front of a key is Alt held with it.
key_decode with_alt(key_decode inner) {
  if (inner.match != key_match::complete) return inner;
  return {key_match::complete, modified_key(inner.key, MOD_ALT), inner.length + 1, inner.open};
}

}  // namespace

key_decoder::key_decoder(std::vector<key_sequence> extra, bool utf8) : utf8_(utf8) {
  std::erase_if(extra, [](const key_sequence& s) { return !usable(s); });
  table_ = std::move(extra);
  std::vector<key_sequence> builtin = builtin_key_sequences();
  table_.insert(table_.end(), std::make_move_iterator(builtin.begin()),
                std::make_move_iterator(builtin.end()));
  // Stable, so that among equal bytes the first of `extra` stays in front.
  std::stable_sort(table_.begin(), table_.end(), bytes_less);
  const auto duplicates =
      std::unique(table_.begin(), table_.end(),
                  [](const key_sequence& a, const key_sequence& b) { return a.bytes == b.bytes; });
  table_.erase(duplicates, table_.end());
  for (const key_sequence& s : table_) longest_ = std::max(longest_, s.bytes.size());
}

key_decode key_decoder::decode(std::span<const unsigned char> pending, bool timed_out,
                               open_sequence open) const {
  if (open != open_sequence::none) {
    if (pending.empty()) return timed_out ? key_decode{} : key_decode{key_match::partial};
    const key_decode rest = skip_rest_of_sequence(pending, open, timed_out);
    if (rest.length > 0 || rest.match == key_match::partial) return rest;
  }
  if (pending.empty()) return {};
  if (pending[0] == ESC) return decode_escape(pending, timed_out, true);
  return decode_typed_character(pending, utf8_, timed_out);
}

key_decode key_decoder::decode_escape(std::span<const unsigned char> pending, bool timed_out,
                                      bool alt_allowed) const {
  if (pending.size() == 1)
    return timed_out ? key_decode{key_match::complete, KEY_ESC, 1} : key_decode{key_match::partial};
  if (const key_decode known = look_up(pending, timed_out); known.match != key_match::none)
    return known;
  const unsigned char next = pending[1];
  if (next == ESC) {
    // Alt+Alt+key is no key; dropping the first ESC alone keeps this bounded.
    if (!alt_allowed) return {key_match::complete, NO_KEY, 1};
    return with_alt(decode_escape(pending.subspan(1), timed_out, false));
  }
  if (opens_sequence(next)) return skip_escape_sequence(pending, timed_out);
  return with_alt(decode_typed_character(pending.subspan(1), utf8_, timed_out));
}

// As terminal multiplexers do: wait while the bytes could still become a
// longer sequence, else take the longest sequence they start with.
key_decode key_decoder::look_up(std::span<const unsigned char> pending, bool timed_out) const {
  const std::string_view text = as_text(pending);
  if (!timed_out) {
    const auto after = std::upper_bound(
        table_.begin(), table_.end(), text,
        [](std::string_view t, const key_sequence& s) { return t < std::string_view(s.bytes); });
    if (after != table_.end() && after->bytes.starts_with(text)) return {key_match::partial};
  }
  for (std::size_t length = std::min(text.size(), longest_); length >= 2; --length) {
    const std::string_view front = text.substr(0, length);
    const auto at = std::lower_bound(
        table_.begin(), table_.end(), front,
        [](const key_sequence& s, std::string_view t) { return std::string_view(s.bytes) < t; });
    if (at != table_.end() && at->bytes == front) return {key_match::complete, at->key, length};
  }
  return {};
}

}  // namespace recpeek
