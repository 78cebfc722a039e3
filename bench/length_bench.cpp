// Accuracy and speed of the record-length ranking over the corpus of real
// files: top-1, top-3 and start-offset accuracy, beside the textbook method
// (share of bytes equal one lag later, best lag wins, divisors preferred
// within 2 %), and the time per call of the ranking function itself.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "analysis/length_confidence.h"
#include "analysis/rank.h"
#include "companion/data_input.h"
#include "tests/corpus/corpus_manifest.h"
#include "viewer/view_state.h"

namespace {

using recpeek::corpus_entry;

struct options {
  // Stays empty until a --corpus is given; parse then fills in the project's own corpus.
  std::vector<std::filesystem::path> corpora;
  std::string part = "all";  // dev, held or all
  std::filesystem::path held_out = RECPEEK_SOURCE_DIR "/bench/held_out.txt";
  bool verbose = false;
  bool table = false;  // print the rows of the corpus table test
  // Judge only the start offset, given each file's preferred length, apart
  // from whether the ranking finds that length.
  bool offsets = false;
  bool baseline = true;
  // Of a development set: the part rules are fitted on, or the part kept to
  // check them (a third of the files, by a hash of the name).
  std::string split = "all";
  std::filesystem::path features;  // where to write the confidence model's evidence  // the
                                   // textbook method is quadratic: slow over thousands of files
  int repeat = 5;
};

// FNV-1a: the same split in the fitting script.
bool in_check_part(const std::string& name) {
  std::uint32_t h = 2166136261u;
  // The bytes are taken as unsigned so that those from 0x80 up are not sign-extended, and the
  // product wraps at 32 bits. Both matter for getting the same hash elsewhere.
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return h % 3 == 0;
}

bool wanted(const options& o, const std::string& name) {
  if (o.split == "all") return true;
  // With "check" this keeps the names in the check part; with any other value but "all" it keeps
  // the rest, so the two parts never overlap.
  return (o.split == "check") == in_check_part(name);
}

// The first answer's confidence against whether it was right, in bands.
struct calibration {
  static constexpr int bands = 5;
  int given[bands] = {};
  int right[bands] = {};
  double sum_confidence[bands] = {};
  double brier = 0;
  int answers = 0;

  void add(double confidence, bool was_right) {
    // A confidence of 0.5 falls in band 2, and 1.0 would give band 5, which the minimum brings
    // back to band 4. The confidence must not be negative, as nothing bounds the index from below.
    const int band = std::min(bands - 1, static_cast<int>(confidence * bands));
    ++given[band];
    right[band] += was_right;
    sum_confidence[band] += confidence;
    // The squared distance from 1 for a right answer or 0 for a wrong one: a confidence of 0.8
    // adds 0.04 when right and 0.64 when wrong. print divides the sum by the number of answers.
    brier += (confidence - was_right) * (confidence - was_right);
    ++answers;
  }

  void print() const {
    std::printf("calibration of the first answer (files with an answer: %d):\n", answers);
    for (int b = 0; b < bands; ++b) {
      if (!given[b]) continue;
      std::printf("  confidence %.1f-%.1f: %4d answers, mean %.2f, right %.2f\n",
                  static_cast<double>(b) / bands, static_cast<double>(b + 1) / bands, given[b],
                  sum_confidence[b] / given[b], static_cast<double>(right[b]) / given[b]);
    }
    if (answers) std::printf("  Brier score %.3f\n", brier / answers);
  }
};

// Each file scored counts either as structured or as flat. top1 and top3 are out of structured,
// offset is out of top1, and flat_right is out of flat.
struct tally {
  int structured = 0;
  int top1 = 0;
  int top3 = 0;
  int offset = 0;  // offset right where the first length is right
  int flat = 0;    // files without structure
  int flat_right = 0;
};

// Read as the programs read a named file, its size with it.
struct loaded {
  std::vector<unsigned char> data;
  recpeek::ranking_options options;
};

// Throws when the file cannot be read, which ends the whole benchmark through main's handler
// rather than leaving a file out of the score.
loaded load(const std::filesystem::path& file) {
  recpeek::first_block block = recpeek::read_file_start(file.string());
  if (!block.error.empty()) throw std::runtime_error(block.error);
  // Cut to the bytes actually read, because the callers take the vector's size as the amount of
  // data.
  block.buffer.resize(block.size);
  loaded read{std::move(block.buffer), {}};
  // The size of the whole file, which can be larger than the data held here.
  read.options.file_size = block.whole_size;
  return read;
}

// Any length the manifest lists for the file is right, not just the preferred first one. For a
// file without structure the list is empty and nothing is accepted.
bool accepted(const corpus_entry& entry, int length) {
  return std::find(entry.lengths.begin(), entry.lengths.end(), length) != entry.lengths.end();
}

// The textbook method, by exact counts over all lags up to a third.
recpeek::length_candidate textbook(const std::vector<unsigned char>& data) {
  const std::size_t n = data.size();
  const std::size_t max_lag = n / 3;
  // Fewer than three bytes leave no lag to try; main reads a length of 0 as no answer.
  if (max_lag == 0) return {};
  std::vector<double> share(max_lag + 1, 0);
  std::size_t best = 1;
  for (std::size_t lag = 1; lag <= max_lag; ++lag) {
    std::size_t equal = 0;
    for (std::size_t i = 0; i + lag < n; ++i) equal += data[i] == data[i + lag];
    // Divided by the number of pairs compared, which shrinks as the lag grows, so that long lags
    // are not marked down. The lag is at most a third of n, so the divisor is never 0.
    share[lag] = static_cast<double>(equal) / static_cast<double>(n - lag);
    // Strictly greater, so the shortest of several equal lags is kept.
    if (share[lag] > share[best]) best = lag;
  }
  // A multiple of the true length matches about as well as the length itself. If 608 leads with
  // 0.50 and 304 has 0.495, 304 passes the bar of 0.49 and replaces it, unless a smaller divisor
  // passes first.
  for (std::size_t d = 1; d < best; ++d) {
    if (best % d == 0 && share[d] >= 0.98 * share[best]) {
      best = d;
      break;
    }
  }
  return {static_cast<int>(best), 0, share[best]};
}

// For a file without structure the only right answer is an empty list. It is counted apart and
// does not touch the top-1 and top-3 figures.
void score(tally& t, const corpus_entry& entry, const std::vector<recpeek::length_candidate>& top) {
  if (entry.lengths.empty()) {
    ++t.flat;
    t.flat_right += top.empty();
    return;
  }
  ++t.structured;
  if (!top.empty() && accepted(entry, top[0].length)) {
    ++t.top1;
    t.offset += top[0].offset == entry.offset;
  }
  // The loop stops at the first hit, so a file with two accepted lengths among its candidates
  // still counts once.
  for (std::size_t i = 0; i < std::min<std::size_t>(3, top.size()); ++i) {
    if (accepted(entry, top[i].length)) {
      ++t.top3;
      break;
    }
  }
}

// Writes up to three candidates as length@offset(confidence), such as "304@54(0.93)", and a dash
// when there are none.
std::string describe(const std::vector<recpeek::length_candidate>& top) {
  std::string text;
  for (std::size_t i = 0; i < std::min<std::size_t>(3, top.size()); ++i) {
    char cell[64];
    std::snprintf(cell, sizeof cell, "%s%d@%d(%.2f)", i ? " " : "", top[i].length, top[i].offset,
                  top[i].confidence);
    text += cell;
  }
  return text.empty() ? "-" : text;
}

void print_tally(const char* name, const tally& t) {
  // Gives 0 when there was nothing to count, as when the chosen part holds no structured file.
  const auto pct = [](int a, int b) { return b ? 100.0 * a / b : 0.0; };
  std::printf(
      "%-9s top-1 %d/%d (%.0f %%)  top-3 %d/%d (%.0f %%)  offset %d/%d  no-structure %d/%d\n", name,
      t.top1, t.structured, pct(t.top1, t.structured), t.top3, t.structured,
      pct(t.top3, t.structured), t.offset, t.top1, t.flat_right, t.flat);
}

options parse(int argc, char** argv) {
  options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the next argument and moves i past it; a missing one throws, and main prints the
    // message and returns 2.
    const auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::runtime_error(arg + " needs a value");
      return argv[++i];
    };
    if (arg == "--corpus") {
      o.corpora.emplace_back(value());
    } else if (arg == "--part") {
      o.part = value();
    } else if (arg == "--held-out") {
      o.held_out = value();
    } else if (arg == "--repeat") {
      // At least one repeat is needed, or the loops that time the ranking would leave no answer
      // and no real time behind.
      o.repeat = std::max(1, std::stoi(value()));
    } else if (arg == "--table") {
      o.table = true;
    } else if (arg == "--offsets") {
      o.offsets = true;
    } else if (arg == "--split") {
      o.split = value();
    } else if (arg == "--features") {
      o.features = value();
    } else if (arg == "--no-textbook") {
      o.baseline = false;
    } else if (arg == "--verbose" || arg == "-v") {
      o.verbose = true;
    } else {
      throw std::runtime_error(
          "usage: length_bench [--corpus DIR]... [--part dev|held|all] "
          "[--held-out LIST] [--repeat N] [--verbose] [--table] [--offsets] [--no-textbook] "
          "[--split fit|check] [--features FILE]");
    }
  }
  if (o.corpora.empty()) o.corpora.emplace_back(RECPEEK_SOURCE_DIR "/tests/corpus");
  return o;
}

// The start offset given the preferred length, file by file: right or
// not, and how far off.
int judge_offsets(const options& opts, const std::vector<std::string>& held_out) {
  int files = 0;
  int right = 0;
  double slowest_ms = 0;
  for (const auto& corpus : opts.corpora) {
    for (const corpus_entry& entry : recpeek::read_corpus_manifest(corpus / "manifest.tsv")) {
      // Files are matched by name alone, so a name on the list holds out that file in every corpus
      // given.
      const bool held = std::find(held_out.begin(), held_out.end(), entry.file) != held_out.end();
      if ((opts.part == "dev" && held) || (opts.part == "held" && !held)) continue;
      // Files without structure have no length to start from, and the next lines read lengths[0],
      // so they must be skipped here.
      if (entry.lengths.empty() || !wanted(opts, entry.file)) continue;
      const auto [data, ranking_options] = load(recpeek::corpus_file(corpus, entry));
      const auto length = static_cast<std::size_t>(entry.lengths[0]);
      std::size_t offset = 0;
      // Larger than any real time, so the first repeat always replaces it; the fastest repeat is
      // kept.
      double file_ms = 1e300;
      for (int r = 0; r < opts.repeat; ++r) {
        const auto start = std::chrono::steady_clock::now();
        offset = recpeek::record_start_for(data, length, ranking_options.file_size);
        const std::chrono::duration<double, std::milli> spent =
            std::chrono::steady_clock::now() - start;
        file_ms = std::min(file_ms, spent.count());
      }
      slowest_ms = std::max(slowest_ms, file_ms);
      ++files;
      const bool hit = offset == static_cast<std::size_t>(entry.offset);
      right += hit;
      if (opts.verbose) {
        std::printf("%s %-4s %-34s length %-6zu want %-6d got %-6zu %6.2f ms\n", hit ? "  " : "!!",
                    held ? "held" : "dev", (corpus.filename().string() + "/" + entry.file).c_str(),
                    length, entry.offset, offset, file_ms);
      }
    }
  }
  // The slowest file is the largest of the per-file times, each already the fastest of its
  // repeats.
  std::printf("offset given the length: %d/%d right; slowest file %.3f ms (whole search)\n", right,
              files, slowest_ms);
  return 0;
}

}  // namespace

int main(int argc, char** argv) try {
  const options opts = parse(argc, argv);
  tally ours;
  tally baseline;
  calibration calibrated;
  // Closes the file however main is left, by a return or an exception. Without --features the
  // pointer is null and the deleter is not called.
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> features(
      opts.features.empty() ? nullptr : std::fopen(opts.features.c_str(), "w"), &std::fclose);
  if (!opts.features.empty() && !features)
    throw std::runtime_error("cannot write " + opts.features.string());
  std::vector<double> call_ms;
  double full_size_ms = 0;
  int full_size_calls = 0;
  const auto held_out = recpeek::read_name_list(opts.held_out);
  // This mode replaces the ranking run altogether: none of the tallies below are filled or
  // printed.
  if (opts.offsets) return judge_offsets(opts, held_out);
  for (const auto& corpus : opts.corpora) {
    const auto entries = recpeek::read_corpus_manifest(corpus / "manifest.tsv");
    for (std::size_t index = 0; index < entries.size(); ++index) {
      const corpus_entry& entry = entries[index];
      const bool held = std::find(held_out.begin(), held_out.end(), entry.file) != held_out.end();
      if ((opts.part == "dev" && held) || (opts.part == "held" && !held)) continue;
      if (!wanted(opts, entry.file)) continue;
      const auto [data, ranking_options] = load(recpeek::corpus_file(corpus, entry));
      // Declared outside the loop because the answer of the last repeat is the one scored below.
      recpeek::length_ranking ranking;
      double file_ms = 1e300;  // the fastest of the repeats: the least disturbed by other load
      for (int r = 0; r < opts.repeat; ++r) {
        const auto start = std::chrono::steady_clock::now();
        ranking = recpeek::rank_record_lengths(data, 5, ranking_options);
        const std::chrono::duration<double, std::milli> spent =
            std::chrono::steady_clock::now() - start;
        file_ms = std::min(file_ms, spent.count());
      }
      call_ms.push_back(file_ms);
      // Only files that fill the load limit enter this mean, so that it speaks of one size; the
      // median and maximum cover files of all sizes.
      if (data.size() == static_cast<std::size_t>(recpeek::LOAD_LIMIT)) {
        full_size_ms += file_ms;
        ++full_size_calls;
      }
      score(ours, entry, ranking.candidates);
      if (!ranking.candidates.empty()) {
        // An answer for a file without structure counts as wrong, so false alarms lower the
        // calibration as well.
        const bool right = !entry.lengths.empty() && accepted(entry, ranking.candidates[0].length);
        calibrated.add(ranking.candidates[0].confidence, right);
        if (features) {
          // One line per file with an answer: its name, 1 or 0 for right or wrong, then the
          // evidence values, all separated by tabs.
          std::fprintf(features.get(), "%s\t%d", entry.file.c_str(), right ? 1 : 0);
          for (double x : recpeek::best_length_evidence(data))
            std::fprintf(features.get(), "\t%.6g", x);
          std::fprintf(features.get(), "\n");
        }
      }
      const recpeek::length_candidate plain =
          opts.baseline ? textbook(data) : recpeek::length_candidate{};
      // The list holds one candidate at most, so top-1 and top-3 agree for the textbook method.
      // Files without structure are always given an empty list, so its no-structure figure is full
      // by construction and is no measure of the method.
      score(baseline, entry,
            entry.lengths.empty() || plain.length == 0
                ? std::vector<recpeek::length_candidate>{}
                : std::vector<recpeek::length_candidate>{plain});
      if (opts.table) {
        const auto& top = ranking.candidates;
        const char* outcome = "missed";
        if (top.empty()) {
          outcome = "none";
        } else if (!top.empty() && accepted(entry, top[0].length)) {
          outcome = "first";
        } else {
          // The first candidate has already been turned down above, so a match here is in second
          // or third place.
          for (std::size_t i = 0; i < std::min<std::size_t>(3, top.size()); ++i) {
            if (accepted(entry, top[i].length)) outcome = "top_three";
          }
        }
        // True only when the first length is accepted and its offset agrees too, so every outcome
        // but "first" goes with false.
        const bool offset = !entry.lengths.empty() && !top.empty() &&
                            accepted(entry, top[0].length) && top[0].offset == entry.offset;
        std::printf("    {\"%s\", found::%s, %s},\n", entry.file.c_str(), outcome,
                    offset ? "true" : "false");
      }
      if (opts.verbose) {
        std::string want = "-";
        if (!entry.lengths.empty()) {
          want.clear();
          for (int l : entry.lengths) {
            if (!want.empty()) want += ',';
            want += std::to_string(l);
          }
          want += '@';
          want += std::to_string(entry.offset);
        }
        // Stricter than top-1: the offset must match as well, so a file marked with !! may still
        // count as a top-1 hit.
        const bool right = entry.lengths.empty()
                               ? ranking.candidates.empty()
                               : !ranking.candidates.empty() &&
                                     accepted(entry, ranking.candidates[0].length) &&
                                     ranking.candidates[0].offset == entry.offset;
        std::printf("%s %-4s %-28s want %-14s got %-40s textbook %-5d %6.2f ms\n",
                    right ? "  " : "!!", held ? "held" : "dev",
                    (corpus.filename().string() + "/" + entry.file).c_str(), want.c_str(),
                    describe(ranking.candidates).c_str(), plain.length, file_ms);
      }
    }
  }
  print_tally("ranking", ours);
  if (opts.baseline) print_tally("textbook", baseline);
  calibrated.print();
  // The median and the maximum below are read by position, so the times must be in order first.
  // With an even number of files the upper of the two middle values is taken: the third of four.
  std::sort(call_ms.begin(), call_ms.end());
  if (!call_ms.empty()) {
    std::printf(
        "time per call (fastest of the repeats, per file): median %.3f ms, max %.3f ms over %zu "
        "files",
        call_ms[call_ms.size() / 2], call_ms.back(), call_ms.size());
    if (full_size_calls)
      std::printf("; mean %.3f ms at %d bytes", full_size_ms / full_size_calls,
                  recpeek::LOAD_LIMIT);
    std::printf("\n");
  }
  return 0;
} catch (const std::exception& e) {
  // Only errors give this status; a poor score still ends with 0.
  std::fprintf(stderr, "length_bench: %s\n", e.what());
  return 2;
}
