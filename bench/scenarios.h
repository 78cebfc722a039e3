// What the bench runs: for each program, sessions of keys typed one by one,
// with the figure each key is expected to reach.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace recpeek::bench {

enum class goal_kind {
  none,
  // Bytes written / UTF-8 bytes of each row's changed stretch (see
  // screen_change): near 1 when a frame carries little besides the text.
  ratio_at_most,
  bytes_at_most,
};

struct goal {
  goal_kind kind = goal_kind::none;
  double limit = 0;
};

struct key_step {
  std::string key;  // a name key_bytes knows, or the name of `bytes`
  goal expect;
  std::string bytes = {};  // typed in one write instead, when not empty
};

struct scenario {
  std::string name;
  std::vector<std::string> command;
  std::vector<key_step> keys;
  std::string quit_key;
};

struct program_goals {
  std::optional<double> exit_ms;         // quit key to the end of the process
  std::optional<double> key_latency_ms;  // median over every key that drew
  std::optional<double> max_rss_kb;
};

struct program_suite {
  std::string program;
  std::vector<scenario> scenarios;
  program_goals goals;
};

struct suite_files {
  std::string data;        // the 64000 bytes every session views
  std::string short_data;  // its first 100 bytes
};

program_suite recpeek_suite(const std::string& binary, const suite_files& files);
// The pager pipeline the viewer is compared with.
program_suite peer_suite(const suite_files& files);

}  // namespace recpeek::bench
