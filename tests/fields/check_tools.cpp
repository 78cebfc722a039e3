/*
 * Runs commands for their standard output, and makes the CSV within this process by exporting to a
 * temporary file and reading that back.
 */
#include "tests/fields/check_tools.h"

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "driver/input.h"
#include "fields/csv_export.h"

namespace recpeek::check {

std::string output_of(const std::vector<std::string>& argv) {
  e2e::process_result result = e2e::run_process(argv, e2e::utf8_environment());
  if (result.status != 0)
    throw std::runtime_error(argv.front() + " exited " + std::to_string(result.status) + ": " +
                             result.err);
  return result.out;
}

std::string csv_of(const field_layout& layout, const std::string& path) {
  file_handle in = open_data_file(path.c_str());
  file_handle out(std::tmpfile());
  if (!in || !out) throw std::runtime_error("cannot open " + path + " or a temporary file");
  // read_input is given a span of exactly LOAD_LIMIT bytes, so the buffer has that size even for a
  // short file; the first *size bytes are what counts afterwards.
  std::vector<unsigned char> first(LOAD_LIMIT);
  std::optional<std::size_t> size =
      read_input(in.get(), std::span<unsigned char, LOAD_LIMIT>(first.data(), LOAD_LIMIT));
  if (!size) throw std::runtime_error("cannot read " + path);
  export_csv(layout, std::span<const unsigned char>(first.data(), *size), in.get(), out.get());
  // The same stream was just written, so without going back to its start the loop would find
  // nothing to read.
  std::rewind(out.get());
  std::string text;
  char block[4096];
  for (std::size_t n; (n = std::fread(block, 1, sizeof block, out.get())) > 0;)
    text.append(block, n);
  return text;
}

}  // namespace recpeek::check
