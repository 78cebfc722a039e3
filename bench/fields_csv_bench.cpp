// recpeek-fields' --csv throughput: the whole process, start-up included,
// decoding a large file of records into /dev/null and into a pipe, and the
// time of a run that infers and prints a layout from the first 64000
// bytes. Each figure is the median of the runs.
//
//   fields_csv_bench [--fields PATH] [--megabytes N] [--runs N]
//                    [--data FILE --length LENGTH [--offset OFFSET]]
//
// Without --data it writes, in a scratch directory, N megabytes (200) of
// 40-byte records of every kind the descriptions are checked on: a
// counter, signed and unsigned integers, floats and NUL-padded text.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "companion/shell_quote.h"
#include "tests/fields/layout_text.h"
#include "tests/fields/record_file.h"

namespace {

constexpr const char* LAYOUT =
    "40 0;0 4 u32le counter;4 4 i32le -;8 8 f64le -;16 4 f32le -;20 2 u16le enum;"
    "22 2 i16le -;24 16 text -";

struct settings {
  std::string fields = RECPEEK_FIELDS_BINARY;
  std::size_t megabytes = 200;
  int runs = 3;
  std::string data;
  std::string length = "40";
  std::string offset = "0";
};

[[noreturn]] void usage() {
  std::fprintf(stderr,
               "usage: fields_csv_bench [--fields PATH] [--megabytes N] [--runs N]\n"
               "                        [--data FILE --length LENGTH [--offset OFFSET]]\n");
  std::exit(2);
}

// The median wall time of `runs` runs of the shell command, in seconds.
double median_seconds(const std::string& command, int runs) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) {
      std::fprintf(stderr, "fields_csv_bench: failed: %s\n", command.c_str());
      std::exit(1);
    }
    times.push_back(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// Writes `megabytes` of records made to LAYOUT, one block repeated.
void write_records(const std::string& path, std::size_t megabytes) {
  const recpeek::field_layout layout = recpeek::check::layout_from_text(LAYOUT);
  const std::string block = recpeek::check::record_file(layout, {25000, 0});  // 1 MB
  std::ofstream out(path, std::ios::binary);
  for (std::size_t i = 0; i < megabytes; ++i) out << block;
}

}  // namespace

int main(int argc, char** argv) {
  settings s;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (i + 1 >= argc) usage();
    const std::string value = argv[++i];
    if (argument == "--fields")
      s.fields = value;
    else if (argument == "--megabytes")
      s.megabytes = std::strtoul(value.c_str(), nullptr, 10);
    else if (argument == "--runs")
      s.runs = std::atoi(value.c_str());
    else if (argument == "--data")
      s.data = value;
    else if (argument == "--length")
      s.length = value;
    else if (argument == "--offset")
      s.offset = value;
    else
      usage();
  }
  if (s.runs < 1 || s.megabytes < 1) usage();

  char scratch[] = "/tmp/fields-csv-bench-XXXXXX";
  const bool generated = s.data.empty();
  if (generated) {
    if (mkdtemp(scratch) == nullptr) {
      std::perror("fields_csv_bench: mkdtemp");
      return 1;
    }
    s.data = std::string(scratch) + "/records.bin";
    write_records(s.data, s.megabytes);
  }
  std::ifstream sized(s.data, std::ios::binary | std::ios::ate);
  const double megabytes = static_cast<double>(sized.tellg()) / 1e6;

  using recpeek::shell_word;
  const std::string program =
      shell_word(s.fields) + " -L " + shell_word(s.length) + " -o " + shell_word(s.offset) + " ";
  const std::string csv = program + "--csv " + shell_word(s.data);
  const double to_null = median_seconds(csv + " >/dev/null", s.runs);
  const double to_pipe = median_seconds(csv + " | cat >/dev/null", s.runs);
  const double layout = median_seconds(
      program + "--porcelain " + shell_word(s.data) + " >/dev/null", std::max(s.runs, 11));

  std::printf("%.0f MB, median of %d runs, process start included\n", megabytes, s.runs);
  std::printf("%-34s %8.2f s %8.0f MB/s\n", "--csv into /dev/null", to_null, megabytes / to_null);
  std::printf("%-34s %8.2f s %8.0f MB/s\n", "--csv into a pipe (cat)", to_pipe,
              megabytes / to_pipe);
  std::printf("%-34s %8.1f ms\n", "--porcelain (first 64000 bytes)", layout * 1e3);
  if (generated) {
    unlink(s.data.c_str());
    rmdir(scratch);
  }
  return 0;
}
