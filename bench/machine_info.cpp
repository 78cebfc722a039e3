/*
 * Takes the processor count from the standard library, the model from the first "model name" line
 * of /proc/cpuinfo and the kernel from uname(); without that line or with uname() failing, the
 * string stays empty.
 */
#include "bench/machine_info.h"

#include <sys/utsname.h>

#include <fstream>
#include <thread>

namespace recpeek::bench {

machine_info describe_machine() {
  machine_info info;
  info.cpus = std::thread::hardware_concurrency();
  std::ifstream cpuinfo("/proc/cpuinfo");
  for (std::string line; std::getline(cpuinfo, line);) {
    if (line.rfind("model name", 0) == 0) {
      std::size_t colon = line.find(':');
      if (colon != std::string::npos)
        info.cpu_model = line.substr(line.find_first_not_of(' ', colon + 1));
      break;
    }
  }
  utsname names{};
  if (uname(&names) == 0) info.kernel = std::string(names.sysname) + " " + names.release;
  return info;
}

}  // namespace recpeek::bench
