// The bytes an xterm sends for a key, by the key's name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace recpeek::bench {

// Names: Up Down Left Right Home End PgUp PgDn Esc Enter Space Tab F1..F12,
// or one printable character standing for itself. `application_cursor`:
// the program has asked for the arrows' ESC O form (DECCKM).
std::optional<std::string> key_bytes(std::string_view name, bool application_cursor);

}  // namespace recpeek::bench
