// One run of a scenario on a fresh pseudo-terminal, with what each key cost.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench/pty_session.h"
#include "bench/scenarios.h"
#include "bench/screen_change.h"

namespace recpeek::bench {

struct key_sample {
  std::size_t bytes = 0;
  screen_change change;
  std::optional<double> latency_ms;  // key sent to the last byte; none if nothing came
};

struct run_sample {
  double start_ms = 0;  // start to the last byte of the settled first screen
  std::size_t start_bytes = 0;
  std::vector<key_sample> keys;
  std::optional<double> exit_ms;  // quit key to the end of the process
  long max_rss_kb = 0;
  int exit_status = -1;  // 128 + N for signal N
  std::map<std::string, int> unknown_sequences;
  std::string failure;  // empty when the run went through
};

struct run_timing {
  std::chrono::milliseconds quiet{30};
  std::chrono::milliseconds first_screen_limit{5000};
  std::chrono::milliseconds key_limit{3000};
  std::chrono::milliseconds exit_limit{3000};
};

// Where to print the tracked screen after the start and after each key;
// nullptr for nowhere.
run_sample run_scenario(const scenario& s, const pty_setup& setup, const run_timing& timing,
                        std::FILE* screens);

}  // namespace recpeek::bench
