// The runs of a scenario boiled down to medians, and the goals they meet.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench/scenario_run.h"
#include "bench/scenarios.h"

namespace recpeek::bench {

enum class verdict { none, met, missed, unknown };

struct key_summary {
  std::string key;
  goal expect;
  double bytes = 0;
  double changed_cells = 0;
  double changed_utf8 = 0;
  double span_utf8 = 0;
  std::optional<double> ratio;       // bytes / changed_utf8; none when nothing changed
  std::optional<double> span_ratio;  // bytes / span_utf8; what the goal looks at
  std::optional<double> latency_ms;
  verdict result = verdict::none;
};

struct scenario_summary {
  std::string program;
  std::string name;
  std::vector<std::string> command;
  int runs = 0;
  std::vector<std::string> failures;
  double start_ms = 0;
  double start_bytes = 0;
  std::optional<double> exit_ms;
  double max_rss_kb = 0;
  std::vector<int> exit_statuses;  // each distinct one seen
  std::vector<key_summary> keys;
  std::map<std::string, int> unknown_sequences;  // over every run
};

struct program_summary {
  std::string program;
  program_goals goals;
  int runs = 0;
  double start_ms = 0;
  std::optional<double> exit_ms;
  double max_rss_kb = 0;                 // median over runs
  double largest_rss_kb = 0;             // the worst run
  std::optional<double> key_latency_ms;  // over every key sample that drew
  verdict exit_result = verdict::none;
  verdict latency_result = verdict::none;
  verdict rss_result = verdict::none;
};

double median(std::vector<double> values);

scenario_summary summarize(const std::string& program, const scenario& s,
                           const std::vector<run_sample>& runs);
program_summary summarize_program(const program_suite& suite,
                                  const std::vector<std::vector<run_sample>>& runs_by_scenario);

const char* verdict_name(verdict v);

}  // namespace recpeek::bench
