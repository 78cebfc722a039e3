// Accuracy and speed of the field inference over manifests of files with
// their true layouts (tests/fields_corpus), each given its true record
// length and offset: per kind and overall, the mean boundary F1, the share
// of files with every field exact, the share of record bytes whose type
// family and byte order are right, the share of exact fields with a true
// role that get it, and the time per call (median and slowest file).
// --table prints the rows of tests/unit/fields_corpus_test.cpp; --verbose
// shows each file's judged truth beside the answer. --ranked infers as
// recpeek-fields does without -L and -o, from the record-length ranking's
// first answer, and scores the files where that answer's length is right
// (how many, and how many of them at the right offset, come first).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/field_inference.h"
#include "analysis/rank.h"
#include "companion/data_input.h"
#include "tests/fields_corpus/fields_manifest.h"
#include "tests/fields_corpus/fields_score.h"

namespace {

using recpeek::fields_corpus_entry;
using recpeek::fields_score;

struct options {
  std::vector<std::filesystem::path> manifests;
  bool table = false;
  bool verbose = false;
  // Answer each file with its truth: a check of a manifest against the
  // scorer, every figure full.
  bool truth = false;
  // Infer at the ranking's first length and offset, not the true ones.
  bool ranked = false;
  int repeat = 5;
};

struct tally {
  int files = 0;
  double f1 = 0;
  int all_exact = 0;
  std::size_t bytes = 0;
  std::size_t bytes_right = 0;
  std::size_t role_fields = 0;
  std::size_t roles_right = 0;
  int untiled = 0;  // answers that do not tile the record
  std::vector<double> call_ms;

  void add(const fields_score& s, bool tiles, double ms) {
    ++files;
    f1 += s.f1;
    all_exact += s.all_exact();
    bytes += s.bytes;
    bytes_right += s.bytes_right;
    role_fields += s.role_fields;
    roles_right += s.roles_right;
    untiled += !tiles;
    call_ms.push_back(ms);
  }
};

bool tiles(const recpeek::field_layout& layout, std::size_t length) {
  std::size_t next = 0;
  for (const auto& f : layout.fields) {
    if (f.start != next || f.size == 0) return false;
    next += f.size;
  }
  return next == length;
}

double percent(double part, double whole) {
  return whole > 0 ? 100.0 * part / whole : 0.0;
}

void print_tally(const std::string& name, tally t) {
  std::sort(t.call_ms.begin(), t.call_ms.end());
  const double median = t.call_ms.empty() ? 0 : t.call_ms[t.call_ms.size() / 2];
  const double slowest = t.call_ms.empty() ? 0 : t.call_ms.back();
  std::printf("%-9s %5d  %6.3f  %6.1f %%  %6.1f %%  %6.1f %% (%zu)  %8.3f  %8.3f\n", name.c_str(),
              t.files, t.files ? t.f1 / t.files : 0.0, percent(t.all_exact, t.files),
              percent(static_cast<double>(t.bytes_right), static_cast<double>(t.bytes)),
              percent(static_cast<double>(t.roles_right), static_cast<double>(t.role_fields)),
              t.role_fields, median, slowest);
  if (t.untiled) std::printf("%-9s %d answers do not tile the record\n", "", t.untiled);
}

options parse(int argc, char** argv) {
  options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--table") {
      o.table = true;
    } else if (arg == "--verbose" || arg == "-v") {
      o.verbose = true;
    } else if (arg == "--truth") {
      o.truth = true;
    } else if (arg == "--ranked") {
      o.ranked = true;
    } else if (arg == "--repeat" && i + 1 < argc) {
      o.repeat = std::max(1, std::stoi(argv[++i]));
    } else if (!arg.empty() && arg[0] != '-') {
      o.manifests.emplace_back(arg);
    } else {
      throw std::runtime_error(
          "usage: fields_bench [--table] [--verbose] [--truth] [--ranked] [--repeat N] "
          "[MANIFEST]...");
    }
  }
  if (o.manifests.empty())
    o.manifests.emplace_back(RECPEEK_SOURCE_DIR "/tests/fields_corpus/manifest.tsv");
  return o;
}

// The fastest of `repeat` calls, to leave out what the machine's other
// work adds.
// `truth` as read from records that start `offset` into the data: the same
// fields where the start is a whole number of records away; else turned
// round to the byte of the record it falls on, a field cut there in two
// opaque pieces.
recpeek::field_layout rotated(const recpeek::field_layout& truth, std::size_t offset) {
  recpeek::field_layout turned = truth;
  turned.offset = offset;
  const std::size_t length = truth.length;
  const std::size_t shift = (offset + length - truth.offset % length) % length;
  if (shift == 0) return turned;
  turned.fields.clear();
  for (const recpeek::field& f : truth.fields) {
    const auto at = [&](std::size_t start) { return (start + length - shift) % length; };
    if (f.start < shift && shift < f.start + f.size) {
      recpeek::field tail{0, f.start + f.size - shift, recpeek::field_type::bytes, {}};
      recpeek::field head{at(f.start), shift - f.start, recpeek::field_type::bytes, {}};
      turned.fields.push_back(tail);
      turned.fields.push_back(head);
    } else {
      recpeek::field moved = f;
      moved.start = at(f.start);
      turned.fields.push_back(moved);
    }
  }
  std::sort(turned.fields.begin(), turned.fields.end(),
            [](const recpeek::field& a, const recpeek::field& b) { return a.start < b.start; });
  return turned;
}

double time_call(const std::vector<unsigned char>& data, const recpeek::field_layout& placed,
                 int repeat, recpeek::field_layout& answer) {
  double best = 1e300;
  for (int r = 0; r < repeat; ++r) {
    const auto start = std::chrono::steady_clock::now();
    answer = recpeek::infer_fields(data, placed.length, placed.offset);
    const std::chrono::duration<double, std::milli> spent =
        std::chrono::steady_clock::now() - start;
    best = std::min(best, spent.count());
  }
  return best;
}

void print_verbose(const fields_corpus_entry& entry, const std::vector<unsigned char>& data,
                   const recpeek::field_layout& answer, const fields_score& s, double ms) {
  std::printf("%s %-28s %-7s F1 %.2f  exact %zu/%zu  bytes %zu/%zu  roles %zu/%zu  %.3f ms\n",
              s.all_exact() ? "  " : "!!", entry.file.c_str(), entry.kind.c_str(), s.f1,
              s.exact_fields, s.true_fields, s.bytes_right, s.bytes, s.roles_right, s.role_fields,
              ms);
  std::printf("     truth  %s\n     answer %s\n",
              recpeek::format_field_list(recpeek::judged_truth(data, entry.truth, answer)).c_str(),
              recpeek::format_field_list(answer.fields).c_str());
}

}  // namespace

int main(int argc, char** argv) try {
  const options opts = parse(argc, argv);
  std::map<std::string, tally> kinds;
  tally overall;
  int files = 0, length_right = 0, offset_right = 0;
  for (const auto& manifest : opts.manifests) {
    for (const fields_corpus_entry& entry : recpeek::read_fields_manifest(manifest)) {
      // Read as the program reads a named file, its size with it.
      const recpeek::first_block block =
          recpeek::read_file_start(recpeek::fields_corpus_file(manifest, entry).string());
      if (!block.error.empty()) throw std::runtime_error(block.error);
      const std::vector<unsigned char> data(block.data().begin(), block.data().end());
      recpeek::ranking_options ranking_options;
      ranking_options.file_size = block.whole_size;
      ++files;
      recpeek::field_layout placed = entry.truth;
      if (opts.ranked) {
        const recpeek::length_ranking ranking =
            recpeek::rank_record_lengths(data, 1, ranking_options);
        if (ranking.candidates.empty() ||
            static_cast<std::size_t>(ranking.candidates.front().length) != entry.truth.length)
          continue;
        ++length_right;
        placed.offset = static_cast<std::size_t>(ranking.candidates.front().offset);
        offset_right += placed.offset == entry.truth.offset;
      }
      recpeek::field_layout answer;
      const double ms = time_call(data, placed, opts.repeat, answer);
      if (opts.truth) answer = entry.truth;
      // Records read from another start are scored as the record they
      // begin: the truth turned round to that start.
      const fields_score s =
          recpeek::score_fields(data, rotated(entry.truth, placed.offset), answer);
      const bool tiled = tiles(answer, entry.truth.length);
      kinds[entry.kind].add(s, tiled, ms);
      overall.add(s, tiled, ms);
      if (opts.table) {
        std::printf("    {\"%s\", %d, %d, %s},\n", entry.file.c_str(),
                    static_cast<int>(std::lround(100 * s.f1)),
                    static_cast<int>(std::lround(
                        percent(static_cast<double>(s.bytes_right), static_cast<double>(s.bytes)))),
                    s.all_exact() ? "true" : "false");
      } else if (opts.verbose) {
        print_verbose(entry, data, answer, s, ms);
      }
    }
  }
  if (opts.table) return 0;
  if (opts.ranked)
    std::printf("ranked: length right on %d of %d files, offset too on %d of them\n", length_right,
                files, offset_right);
  std::printf("%-9s %5s  %6s  %8s  %8s  %12s  %8s  %8s\n", "kind", "files", "F1", "exact", "bytes",
              "roles (n)", "ms med", "ms max");
  for (const auto& [kind, t] : kinds) print_tally(kind, t);
  print_tally("all", overall);
  return 0;
} catch (const std::exception& error) {
  std::fprintf(stderr, "fields_bench: %s\n", error.what());
  return 2;
}
