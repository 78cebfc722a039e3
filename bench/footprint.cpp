// The viewer at rest on its first screen beside the peers installed here:
// its memory as /proc/PID/smaps_rollup gives it, and the time from its start
// to a settled first screen, each program on a pseudo-terminal of its own,
// taking turns so that a busy machine slows them alike.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench/bench_data.h"
#include "bench/machine_info.h"
#include "bench/program_path.h"
#include "bench/pty_session.h"
#include "bench/smaps.h"
#include "bench/summary.h"
#include "tests/terminal/xterm_screen.h"

namespace {

using namespace recpeek::bench;
namespace fs = std::filesystem;

constexpr std::size_t DATA_SIZE = 64000;

// One contender in the comparison. Its place in the list built by main is also its place in the
// list of results, so the two must stay in step.
struct program {
  std::string label;
  std::vector<std::string> command;  // the data file's name goes last
  std::string quit;                  // the bytes that end it
};

struct options {
  std::string recpeek = RECPEEK_BINARY;
  std::vector<program> also;  // other builds of the viewer
  std::string data;
  int repeats = 15;
  int quiet_ms = 30;
  bool peers = true;
  bool breakdown = false;
};

struct sample {
  double start_ms = 0;
  memory_figures memory;
};

// What the runs of one program left behind. A run can add a sample, a failure or both, so there
// may be fewer samples than repeats, or none.
struct results {
  std::vector<sample> samples;
  std::map<std::string, long> dirty_by_mapping;  // of the first run
  std::vector<std::string> failures;
};

void usage(std::FILE* to) {
  std::fprintf(to,
               "usage: footprint [--recpeek PATH] [--also LABEL=PATH]... [--data FILE]\n"
               "                 [--repeat N] [--quiet MS] [--no-peers] [--breakdown]\n"
               "Without --data, 64000 random bytes (fixed seed) are viewed.\n"
               "--also adds another build of the viewer to the same run.\n"
               "--breakdown lists each program's private dirty memory by mapping.\n");
}

bool parse(int argc, char** argv, options& opt) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Takes the next argument and moves i past it, or gives null at the end of the line. Because
    // it moves i, the conditions below compare the option's name first and call it only after a
    // match.
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* v = nullptr;
    if (arg == "--no-peers") {
      opt.peers = false;
    } else if (arg == "--breakdown") {
      opt.breakdown = true;
    } else if (arg == "--help" || arg == "-h") {
      usage(stdout);
      std::exit(0);
    } else if (arg == "--also" && (v = value()) != nullptr) {
      std::string labelled = v;
      std::size_t equals = labelled.find('=');
      // The split is at the first equals sign, so "old=/tmp/a=b" gives the label "old" and the
      // path "/tmp/a=b". An empty label is refused.
      if (equals == std::string::npos || equals == 0) return false;
      opt.also.push_back({labelled.substr(0, equals), {labelled.substr(equals + 1)}, "q"});
    } else if ((arg == "--recpeek" || arg == "--data" || arg == "--repeat" || arg == "--quiet") &&
               (v = value()) != nullptr) {
      if (arg == "--recpeek") opt.recpeek = v;
      if (arg == "--data") opt.data = v;
      // atoi gives 0 for text that is no number, and the check at the end of the function refuses
      // 0.
      if (arg == "--repeat") opt.repeats = std::atoi(v);
      if (arg == "--quiet") opt.quiet_ms = std::atoi(v);
    } else {
      return false;
    }
  }
  return opt.repeats > 0 && opt.quiet_ms > 0;
}

// One start: the first screen until it settles, the memory at rest, then
// the quit key.
void run_once(const program& p, const std::string& data, const pty_setup& setup,
              std::chrono::milliseconds quiet, bool breakdown, results& into) {
  // The session's callback holds a reference to this screen, so it is declared first and outlives
  // the session. Each batch of output is fed to it, and what it has to reply goes back through the
  // callback's return value.
  recpeek::terminal::xterm_screen screen(setup.rows, setup.cols);
  std::vector<std::string> command = p.command;
  command.push_back(data);
  try {
    pty_session session(command, setup, [&screen](std::string_view bytes) {
      screen.feed(bytes);
      return screen.take_replies();
    });
    constexpr std::chrono::seconds FIRST_SCREEN_LIMIT{5};
    pty_output first =
        session.collect(session.started(), FIRST_SCREEN_LIMIT, quiet, FIRST_SCREEN_LIMIT);
    // A program that has ended has no memory left to read, and without a last byte there is no end
    // for the start time; both are needed further down.
    if (session.ended() || !first.last_byte) {
      into.failures.push_back(p.label + ": no first screen");
      return;
    }
    // The memory has to be read before the quit key is typed, while the process is still at rest.
    std::optional<memory_figures> memory = read_smaps_rollup(session.pid());
    if (!memory) {
      into.failures.push_back(p.label + ": no smaps_rollup");
      return;
    }
    // The map is filled by the first run that finds anything to put in it; later runs see it
    // filled and skip the work.
    if (breakdown && into.dirty_by_mapping.empty())
      into.dirty_by_mapping = private_dirty_by_mapping(session.pid());
    // The clock stops at the last byte received, not when collect returns, so the quiet wait is
    // left out: a screen finished after 4 ms counts as 4 ms, not as 34 with a quiet time of 30.
    double start_ms =
        std::chrono::duration<double, std::milli>(*first.last_byte - session.started()).count();
    // The sample is kept before the program is asked to quit. One that ignores its quit key
    // therefore still appears in the table, but also counts as a failure.
    into.samples.push_back({start_ms, *memory});
    session.type(p.quit);
    if (!session.wait_exit(std::chrono::seconds(3)))
      into.failures.push_back(p.label + ": still running after its quit key");
  } catch (const std::exception& e) {
    // An exception costs this one run only; the other programs and repeats go on.
    into.failures.push_back(p.label + ": " + e.what());
  }
}

// Gives "2 (1-3)" for the values 3, 1, 2 and the format "%.0f". The values must not be empty, and
// the format must take exactly one double. The one buffer serves three numbers, hence the copies
// in between.
std::string spread(std::vector<double> values, const char* format) {
  char text[64];
  auto [low, high] = std::minmax_element(values.begin(), values.end());
  std::string low_text, high_text;
  std::snprintf(text, sizeof text, format, *low);
  low_text = text;
  std::snprintf(text, sizeof text, format, *high);
  high_text = text;
  std::snprintf(text, sizeof text, format, median(values));
  return std::string(text) + " (" + low_text + "-" + high_text + ")";
}

// Pulls one figure out of every sample as a double, whatever its own type, so that spread can
// serve times and memory alike.
template <typename Field>
std::vector<double> column(const std::vector<sample>& samples, Field field) {
  std::vector<double> values;
  for (const sample& s : samples) values.push_back(static_cast<double>(field(s)));
  return values;
}

void print_report(const std::vector<program>& programs, const std::vector<results>& all,
                  const options& opt) {
  machine_info machine = describe_machine();
  std::printf("footprint: %d runs each, quiet %d ms; %u CPUs, %s, %s\n", opt.repeats, opt.quiet_ms,
              machine.cpus, machine.cpu_model.c_str(), machine.kernel.c_str());
  std::printf(
      "median (smallest-largest) over the runs; memory in kB, at rest on the first "
      "screen\n\n");
  std::printf("%-16s %-22s %-18s %-18s %-18s\n", "program", "start ms", "Rss", "Pss",
              "Private_Dirty");
  for (std::size_t i = 0; i < programs.size(); ++i) {
    const std::vector<sample>& s = all[i].samples;
    // spread cannot take an empty list, since it reads through the iterators to the smallest and
    // largest value.
    if (s.empty()) {
      std::printf("%-16s (no run went through)\n", programs[i].label.c_str());
      continue;
    }
    std::printf("%-16s %-22s %-18s %-18s %-18s\n", programs[i].label.c_str(),
                spread(column(s, [](const sample& x) { return x.start_ms; }), "%.2f").c_str(),
                spread(column(s, [](const sample& x) { return x.memory.rss_kb; }), "%.0f").c_str(),
                spread(column(s, [](const sample& x) { return x.memory.pss_kb; }), "%.0f").c_str(),
                spread(column(s, [](const sample& x) { return x.memory.private_dirty_kb; }), "%.0f")
                    .c_str());
  }
  if (opt.breakdown) {
    for (std::size_t i = 0; i < programs.size(); ++i) {
      std::printf("\n%s, private dirty by mapping (first run):\n", programs[i].label.c_str());
      std::vector<std::pair<long, std::string>> rows;
      // The size goes first in the pair so that sorting goes by size; sorting through reverse
      // iterators puts the largest mapping at the top.
      for (const auto& [name, kb] : all[i].dirty_by_mapping) rows.emplace_back(kb, name);
      std::sort(rows.rbegin(), rows.rend());
      for (const auto& [kb, name] : rows) std::printf("  %6ld  %s\n", kb, name.c_str());
    }
  }
  for (std::size_t i = 0; i < programs.size(); ++i)
    for (const std::string& failure : all[i].failures)
      std::fprintf(stderr, "footprint: %s\n", failure.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  options opt;
  if (!parse(argc, argv, opt)) {
    usage(stderr);
    return 2;
  }
  std::vector<program> programs = {{"recpeek", {opt.recpeek}, "q"}};
  programs.insert(programs.end(), opt.also.begin(), opt.also.end());
  if (opt.peers) {
    // hexedit leaves on Ctrl-C without saving; less -f shows a binary file
    // without asking first.
    if (std::optional<std::string> hexedit = on_path("hexedit"))
      programs.push_back({"hexedit", {*hexedit}, "\x03"});
    if (std::optional<std::string> less = on_path("less"))
      programs.push_back({"less", {*less, "-f"}, "q"});
  }

  // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
  // pointer to a literal.
  char dir_template[] = "/tmp/footprint.XXXXXX";
  if (mkdtemp(dir_template) == nullptr) {
    std::perror("footprint: mkdtemp");
    return 1;
  }
  fs::path dir = dir_template;
  std::string data = opt.data;
  if (data.empty()) {
    data = (dir / "random.bin").string();
    write_bytes(data, random_bytes(DATA_SIZE));
  }

  // A binary just built sits in dirty page-cache pages until they are
  // written back, and smaps counts those as its private dirty memory.
  sync();

  pty_setup setup;
  std::vector<results> all(programs.size());
  for (int repeat = 0; repeat < opt.repeats; ++repeat) {
    for (std::size_t i = 0; i < programs.size(); ++i) {
      run_once(programs[i], data, setup, std::chrono::milliseconds(opt.quiet_ms), opt.breakdown,
               all[i]);
      // An F means that this program has failed in this turn or an earlier one, so after a first
      // failure its later marks are F too.
      std::fputc(all[i].failures.empty() ? '.' : 'F', stderr);
    }
  }
  std::fputc('\n', stderr);
  print_report(programs, all, opt);

  std::error_code ignored;
  // With an error code passed in, a directory that cannot be removed neither throws nor changes
  // the exit status.
  fs::remove_all(dir, ignored);
  // One failure in any run makes the exit status 1, even where the table has figures for every
  // program.
  bool all_ran =
      std::all_of(all.begin(), all.end(), [](const results& r) { return r.failures.empty(); });
  return all_ran ? 0 : 1;
}
