// Finding the peer programs the benchmarks set beside the viewer.
#pragma once

#include <optional>
#include <string>

namespace recpeek::bench {

// The runnable file `name` found on PATH (/usr/bin:/bin when unset).
std::optional<std::string> on_path(const std::string& name);

}  // namespace recpeek::bench
