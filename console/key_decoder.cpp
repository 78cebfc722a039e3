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

key_decoder::key_decoder(std::vector<key_sequence> extra, bool utf8)
    : extra_(std::move(extra)), utf8_(utf8) {
  std::erase_if(extra_, [](const key_sequence& s) { return !usable(s); });
}

const key_decoder::sequence_table& key_decoder::table() const {
  if (table_) return *table_;
  sequence_table& t = table_.emplace();
  // Sized first, so that filling the table allocates each part once.
  std::size_t count = extra_.size();
  std::size_t total = 0;
  for (const key_sequence& s : extra_) total += s.bytes.size();
  each_builtin_key_sequence([&](std::string_view bytes, key_code) {
    ++count;
    total += bytes.size();
  });
  t.bytes.reserve(total);
  t.entries.reserve(count);
  auto add = [&t](std::string_view bytes, key_code key) {
    t.entries.push_back(
        {static_cast<std::uint32_t>(t.bytes.size()), static_cast<std::uint8_t>(bytes.size()), key});
    t.bytes += bytes;
    t.longest = std::max(t.longest, bytes.size());
  };
  for (const key_sequence& s : extra_) add(s.bytes, s.key);
  each_builtin_key_sequence(add);
  // Among equal bytes the one added first, the first of `extra`, comes
  // first and stays.
  std::sort(t.entries.begin(), t.entries.end(), [&t](const entry& a, const entry& b) {
    const std::string_view x = t.bytes_of(a), y = t.bytes_of(b);
    return x < y || (x == y && a.offset < b.offset);
  });
  const auto duplicates =
      std::unique(t.entries.begin(), t.entries.end(),
                  [&t](const entry& a, const entry& b) { return t.bytes_of(a) == t.bytes_of(b); });
  t.entries.erase(duplicates, t.entries.end());
  std::vector<key_sequence>().swap(extra_);
  return t;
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
  const sequence_table& t = table();
  if (!timed_out) {
    const auto after =
        std::upper_bound(t.entries.begin(), t.entries.end(), text,
                         [&t](std::string_view s, const entry& e) { return s < t.bytes_of(e); });
    if (after != t.entries.end() && t.bytes_of(*after).starts_with(text))
      return {key_match::partial};
  }
  for (std::size_t length = std::min(text.size(), t.longest); length >= 2; --length) {
    const std::string_view front = text.substr(0, length);
    const auto at =
        std::lower_bound(t.entries.begin(), t.entries.end(), front,
                         [&t](const entry& e, std::string_view s) { return t.bytes_of(e) < s; });
    if (at != t.entries.end() && t.bytes_of(*at) == front)
      return {key_match::complete, at->key, length};
  }
  return {};
}

}  // namespace recpeek
