// Runs recpeek, and the pager pipeline beside it, on pseudo-terminals and
// reports what each key costs in bytes written and time.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "bench/bench_data.h"
#include "bench/program_path.h"
#include "bench/report.h"
#include "bench/scenario_run.h"
#include "bench/scenarios.h"
#include "bench/summary.h"

namespace {

using namespace recpeek::bench;
namespace fs = std::filesystem;

constexpr std::size_t DATA_SIZE = 64000;
// The short file gets at most this many bytes from the start of the viewed data.
constexpr std::size_t SHORT_DATA_SIZE = 100;

struct options {
  std::string recpeek = RECPEEK_BINARY;
  std::string data;
  std::string json;
  // Name of the one scenario to run; empty runs them all.
  std::string only;
  int repeats = 5;
  int quiet_ms = 30;
  bool peer = true;
  bool screens = false;
  pty_setup setup;
};

void usage(std::FILE* to) {
  std::fprintf(to,
               "usage: ptybench [--recpeek PATH] [--data FILE] [--repeat N] [--quiet MS]\n"
               "                [--json FILE] [--scenario NAME] [--no-peer] [--screens]\n"
               "Without --data, 64000 random bytes (fixed seed) are viewed.\n"
               "--screens prints the tracked screen after every key of the first runs.\n");
}

// Fills `opt` from the command line; false means the usage text should be shown. An unknown
// option, a missing value and a count that is not positive all give false. atoi() turns text that
// is no number into 0, so "--repeat abc" is refused by the last check.
bool parse(int argc, char** argv, options& opt) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Steps `i` onto the value it returns, so the loop does not take that value for an option. It
    // is called after the name has matched, which leaves `i` alone for unknown arguments.
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* v = nullptr;
    if (arg == "--no-peer") {
      opt.peer = false;
    } else if (arg == "--screens") {
      opt.screens = true;
    } else if (arg == "--help" || arg == "-h") {
      usage(stdout);
      std::exit(0);
    } else if ((arg == "--recpeek" || arg == "--data" || arg == "--json" || arg == "--scenario" ||
                arg == "--repeat" || arg == "--quiet") &&
               (v = value()) != nullptr) {
      if (arg == "--recpeek") opt.recpeek = v;
      if (arg == "--data") opt.data = v;
      if (arg == "--json") opt.json = v;
      if (arg == "--scenario") opt.only = v;
      if (arg == "--repeat") opt.repeats = std::atoi(v);
      if (arg == "--quiet") opt.quiet_ms = std::atoi(v);
    } else {
      return false;
    }
  }
  return opt.repeats > 0 && opt.quiet_ms > 0;
}

// Reads at most `limit` bytes from the start of the file. The vector is cut to what arrived: a
// 40-byte file read with a limit of 100 gives 40 bytes, and a file that cannot be opened gives
// none.
std::vector<char> read_bytes(const std::string& name, std::size_t limit) {
  std::ifstream in(name, std::ios::binary);
  std::vector<char> bytes(limit);
  in.read(bytes.data(), static_cast<std::streamsize>(limit));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

}  // namespace

// Prepares the data files, runs the suites, then summarizes and prints. The exit status is 0 when
// each run succeeded and the JSON file, if asked for, was written, 1 when something failed and 2
// for a wrong command line.
int main(int argc, char** argv) {
  options opt;
  if (!parse(argc, argv, opt)) {
    usage(stderr);
    return 2;
  }
  // A writable array, because mkdtemp() puts the name it made in place of the X's.
  char dir_template[] = "/tmp/ptybench.XXXXXX";
  if (mkdtemp(dir_template) == nullptr) {
    std::perror("ptybench: mkdtemp");
    return 1;
  }
  fs::path dir = dir_template;
  suite_files files;
  std::vector<char> data;
  if (opt.data.empty()) {
    data = random_bytes(DATA_SIZE);
    files.data = (dir / "random.bin").string();
    write_bytes(files.data, data);
  } else {
    files.data = fs::absolute(opt.data).string();
    // The programs view the given file itself; its first bytes are needed here just to make the
    // short file.
    data = read_bytes(files.data, SHORT_DATA_SIZE);
  }
  files.short_data = (dir / "short.bin").string();
  // The smaller of the two sizes is taken, so data shorter than SHORT_DATA_SIZE is copied whole
  // and not read past its end.
  write_bytes(files.short_data,
              std::vector<char>(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                                 data.size(), SHORT_DATA_SIZE))));

  std::vector<program_suite> suites = {recpeek_suite(opt.recpeek, files)};
  // The pipeline needs both programs, so with one of them absent the whole peer suite is left out
  // and the bench goes on without it.
  if (opt.peer && on_path("xxd") && on_path("less")) {
    suites.push_back(peer_suite(files));
  } else if (opt.peer) {
    std::fprintf(stderr, "ptybench: xxd or less not found; the pager is left out\n");
  }
  if (!opt.only.empty()) {
    // Scenarios are removed but the suites stay, even with an empty list. This has to happen
    // before `runs` is sized, since `runs` is indexed by the positions left here.
    for (auto& suite : suites)
      std::erase_if(suite.scenarios, [&](const scenario& s) { return s.name != opt.only; });
  }

  run_timing timing;
  timing.quiet = std::chrono::milliseconds(opt.quiet_ms);
  // runs[suite][scenario][repeat]; the programs take turns so that a busy
  // machine slows them alike.
  std::vector<std::vector<std::vector<run_sample>>> runs(suites.size());
  for (std::size_t p = 0; p < suites.size(); ++p) runs[p].resize(suites[p].scenarios.size());
  for (int repeat = 0; repeat < opt.repeats; ++repeat) {
    for (std::size_t p = 0; p < suites.size(); ++p) {
      for (std::size_t s = 0; s < suites[p].scenarios.size(); ++s) {
        // The screens of the first repeat are enough; later repeats get a null file, which turns
        // the printing off.
        std::FILE* screens = opt.screens && repeat == 0 ? stderr : nullptr;
        runs[p][s].push_back(run_scenario(suites[p].scenarios[s], opt.setup, timing, screens));
        // Progress goes to stderr, one mark for each run, so stdout carries nothing but the table.
        std::fputc(runs[p][s].back().failure.empty() ? '.' : 'F', stderr);
      }
    }
  }
  std::fputc('\n', stderr);

  bench_report report;
  report.machine = describe_machine();
  report.repeats = opt.repeats;
  report.quiet_ms = opt.quiet_ms;
  report.rows = opt.setup.rows;
  report.cols = opt.setup.cols;
  report.term = opt.setup.term;
  bool all_ran = true;
  for (std::size_t p = 0; p < suites.size(); ++p) {
    for (std::size_t s = 0; s < suites[p].scenarios.size(); ++s) {
      report.scenarios.push_back(summarize(suites[p].program, suites[p].scenarios[s], runs[p][s]));
      // A failed run does not stop the bench: its scenario is still reported, and the failure
      // shows in the exit status.
      all_ran = all_ran && report.scenarios.back().failures.empty();
    }
    report.programs.push_back(summarize_program(suites[p], runs[p]));
  }
  print_table(std::cout, report);
  if (!opt.json.empty()) {
    std::ofstream json(opt.json);
    write_json(json, report);
    // A stream that could not be opened stays in its failed state through the writing, so this one
    // check covers that case too.
    if (!json) {
      std::fprintf(stderr, "ptybench: cannot write %s\n", opt.json.c_str());
      all_ran = false;
    }
  }
  // With an error code remove_all() does not throw, so a directory that cannot be removed leaves
  // the result as it is.
  std::error_code ignored;
  fs::remove_all(dir, ignored);
  return all_ran ? 0 : 1;
}
