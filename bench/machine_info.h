// The machine the figures were taken on, for the report.
#pragma once

#include <string>

namespace recpeek::bench {

struct machine_info {
  unsigned cpus = 0;
  std::string cpu_model;
  std::string kernel;
};

machine_info describe_machine();

}  // namespace recpeek::bench
