// The bench's figures as a table for people and as JSON for tools.
#pragma once

#include <ostream>
#include <vector>

#include "bench/machine_info.h"
#include "bench/summary.h"

namespace recpeek::bench {

struct bench_report {
  machine_info machine;
  int repeats = 0;
  int quiet_ms = 0;
  int rows = 0;
  int cols = 0;
  std::string term;
  std::vector<scenario_summary> scenarios;
  std::vector<program_summary> programs;
};

void print_table(std::ostream& out, const bench_report& report);
void write_json(std::ostream& out, const bench_report& report);

}  // namespace recpeek::bench
