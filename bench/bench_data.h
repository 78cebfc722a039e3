// The bytes the benchmarks view.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace recpeek::bench {

// The same bytes on every run, so that figures compare across commits.
std::vector<char> random_bytes(std::size_t count);

void write_bytes(const std::string& name, const std::vector<char>& bytes);

}  // namespace recpeek::bench
