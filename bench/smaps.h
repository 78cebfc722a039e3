// What a process keeps in memory, as /proc/PID/smaps_rollup and
// /proc/PID/smaps tell it.
#pragma once

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>

namespace recpeek::bench {

struct memory_figures {
  long rss_kb = 0;
  long pss_kb = 0;
  long private_dirty_kb = 0;
  long private_clean_kb = 0;
  long shared_clean_kb = 0;
};

// None when the process is gone or the file cannot be read.
std::optional<memory_figures> read_smaps_rollup(pid_t pid);

// Private dirty kB by mapping: a file's base name with its permissions
// ("libc.so.6 rw-p"), "[heap]", "[stack]", or "[anon] rw-p".
std::map<std::string, long> private_dirty_by_mapping(pid_t pid);

}  // namespace recpeek::bench
