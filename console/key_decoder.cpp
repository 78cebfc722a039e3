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

// ESC in front of a key is Alt held with it.
key_decode with_alt(key_decode inner) {
  if (inner.match != key_match::complete) return inner;
  return {key_match::complete, modified_key(inner.key, MOD_ALT), inner.length + 1, inner.open};
}

}  // namespace

key_decoder::key_decoder(std::vector<key_sequence> extra, bool utf8) : utf8_(utf8) {
  std::erase_if(extra, [](const key_sequence& s) { return !usable(s); });
  // Sized first, so that filling the table allocates each part once.
  std::size_t count = extra.size();
  std::size_t total = 0;
  for (const key_sequence& s : extra) total += s.bytes.size();
  each_builtin_key_sequence([&](std::string_view bytes, key_code) {
    ++count;
    total += bytes.size();
  });
  bytes_.reserve(total);
  table_.reserve(count);
  auto add = [this](std::string_view bytes, key_code key) {
    table_.push_back(
        {static_cast<std::uint32_t>(bytes_.size()), static_cast<std::uint8_t>(bytes.size()), key});
    bytes_ += bytes;
    longest_ = std::max(longest_, bytes.size());
  };
  for (const key_sequence& s : extra) add(s.bytes, s.key);
  each_builtin_key_sequence(add);
  // Among equal bytes the one added first, the first of `extra`, comes
  // first and stays.
  std::sort(table_.begin(), table_.end(), [this](const entry& a, const entry& b) {
    const std::string_view x = bytes_of(a), y = bytes_of(b);
    return x < y || (x == y && a.offset < b.offset);
  });
  const auto duplicates =
      std::unique(table_.begin(), table_.end(),
                  [this](const entry& a, const entry& b) { return bytes_of(a) == bytes_of(b); });
  table_.erase(duplicates, table_.end());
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
    const auto after =
        std::upper_bound(table_.begin(), table_.end(), text,
                         [this](std::string_view t, const entry& e) { return t < bytes_of(e); });
    if (after != table_.end() && bytes_of(*after).starts_with(text)) return {key_match::partial};
  }
  for (std::size_t length = std::min(text.size(), longest_); length >= 2; --length) {
    const std::string_view front = text.substr(0, length);
    const auto at =
        std::lower_bound(table_.begin(), table_.end(), front,
                         [this](const entry& e, std::string_view t) { return bytes_of(e) < t; });
    if (at != table_.end() && bytes_of(*at) == front) return {key_match::complete, at->key, length};
  }
  return {};
}

}  // namespace recpeek
