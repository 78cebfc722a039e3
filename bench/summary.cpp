/*
 * Boils repeated runs down to medians and judges them against goals. Failed runs add their failure
 * text, exit status and unknown sequences to a scenario's summary, but their timings and sizes
 * stay out of the medians. Missing values travel as empty optionals, so that a goal without data
 * comes out as unknown and not as met. The program summary pools the samples of all its scenarios
 * before taking medians.
 */
#include "bench/summary.h"

#include <algorithm>

namespace recpeek::bench {

namespace {

// The pointers lead into runs, so they hold only as long as that vector lives unchanged.
std::vector<const run_sample*> completed(const std::vector<run_sample>& runs) {
  std::vector<const run_sample*> good;
  for (const auto& run : runs)
    if (run.failure.empty()) good.push_back(&run);
  return good;
}

std::optional<double> median_if_any(std::vector<double> values) {
  if (values.empty()) return std::nullopt;
  return median(std::move(values));
}

// The limit is looked at first: without a goal the verdict is none, even when the value is missing
// too. A value equal to the limit meets it.
verdict at_most(std::optional<double> value, std::optional<double> limit) {
  if (!limit) return verdict::none;
  if (!value) return verdict::unknown;
  return *value <= *limit ? verdict::met : verdict::missed;
}

verdict judge(const key_summary& k) {
  switch (k.expect.kind) {
    case goal_kind::none:
      return verdict::none;
    case goal_kind::bytes_at_most:
      return at_most(k.bytes, k.expect.limit);
    case goal_kind::ratio_at_most:
      // A key meant to redraw that changed nothing says the session went wrong.
      return at_most(k.span_ratio, k.expect.limit);
  }
  return verdict::none;
}

}  // namespace

// Takes a copy because it sorts. An even count averages the middle two: 1, 2, 3, 10 gives 2.5. An
// empty list gives 0, so callers that must tell "no data" from zero use median_if_any.
double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  std::size_t mid = values.size() / 2;
  return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

const char* verdict_name(verdict v) {
  switch (v) {
    case verdict::none:
      return "";
    case verdict::met:
      return "met";
    case verdict::missed:
      return "MISSED";
    case verdict::unknown:
      return "no data";
  }
  return "";
}

scenario_summary summarize(const std::string& program, const scenario& s,
                           const std::vector<run_sample>& runs) {
  scenario_summary out;
  out.program = program;
  out.name = s.name;
  out.command = s.command;
  out.runs = static_cast<int>(runs.size());
  for (const auto& run : runs) {
    if (!run.failure.empty()) out.failures.push_back(run.failure);
    if (std::find(out.exit_statuses.begin(), out.exit_statuses.end(), run.exit_status) ==
        out.exit_statuses.end())
      out.exit_statuses.push_back(run.exit_status);
    for (const auto& [sequence, count] : run.unknown_sequences)
      out.unknown_sequences[sequence] += count;
  }
  std::vector<const run_sample*> good = completed(runs);
  std::vector<double> start, start_bytes, exit, rss;
  for (const run_sample* run : good) {
    start.push_back(run->start_ms);
    start_bytes.push_back(static_cast<double>(run->start_bytes));
    if (run->exit_ms) exit.push_back(*run->exit_ms);
    rss.push_back(static_cast<double>(run->max_rss_kb));
  }
  out.start_ms = median(start);
  out.start_bytes = median(start_bytes);
  out.exit_ms = median_if_any(exit);
  out.max_rss_kb = median(rss);

  for (std::size_t i = 0; i < s.keys.size(); ++i) {
    key_summary k;
    k.key = s.keys[i].key;
    k.expect = s.keys[i].expect;
    std::vector<double> bytes, cells, utf8, span, ratio, span_ratio, latency;
    for (const run_sample* run : good) {
      // Each completed run must hold a sample for each key of the scenario, in the same order; the
      // index is not checked.
      const key_sample& sample = run->keys[i];
      bytes.push_back(static_cast<double>(sample.bytes));
      cells.push_back(static_cast<double>(sample.change.cells));
      utf8.push_back(static_cast<double>(sample.change.utf8_bytes));
      span.push_back(static_cast<double>(sample.change.span_utf8_bytes));
      // A changed cell adds at least one byte to both counts, so this one test guards both
      // divisions.
      if (sample.change.utf8_bytes > 0) {
        ratio.push_back(static_cast<double>(sample.bytes) /
                        static_cast<double>(sample.change.utf8_bytes));
        span_ratio.push_back(static_cast<double>(sample.bytes) /
                             static_cast<double>(sample.change.span_utf8_bytes));
      }
      if (sample.latency_ms) latency.push_back(*sample.latency_ms);
    }
    k.bytes = median(bytes);
    k.changed_cells = median(cells);
    k.changed_utf8 = median(utf8);
    k.span_utf8 = median(span);
    // This is the median of the runs' ratios, not the ratio of the medians. Bytes 10, 20, 30 over
    // changed bytes 10, 5, 30 give 1, 4, 1 and so 1, where the medians would give 20 / 10 = 2.
    k.ratio = median_if_any(ratio);
    k.span_ratio = median_if_any(span_ratio);
    k.latency_ms = median_if_any(latency);
    // With no completed run the byte median is 0, which would meet any byte limit, so the verdict
    // is set to unknown before judge can see it.
    k.result = good.empty() && k.expect.kind != goal_kind::none ? verdict::unknown : judge(k);
    out.keys.push_back(k);
  }
  return out;
}

program_summary summarize_program(const program_suite& suite,
                                  const std::vector<std::vector<run_sample>>& runs_by_scenario) {
  program_summary out;
  out.program = suite.program;
  out.goals = suite.goals;
  std::vector<double> start, exit, rss, latency;
  for (std::size_t s = 0; s < runs_by_scenario.size(); ++s) {
    // Runs and scenarios are matched by position, so runs_by_scenario must follow the suite's
    // order and be no longer than it.
    const std::vector<key_step>& steps = suite.scenarios[s].keys;
    for (const run_sample* run : completed(runs_by_scenario[s])) {
      ++out.runs;
      start.push_back(run->start_ms);
      if (run->exit_ms) exit.push_back(*run->exit_ms);
      rss.push_back(static_cast<double>(run->max_rss_kb));
      // A paste is many keys at once: its own row shows it, not the
      // latency of one key.
      for (std::size_t k = 0; k < run->keys.size() && k < steps.size(); ++k)
        if (run->keys[k].latency_ms && steps[k].bytes.empty())
          latency.push_back(*run->keys[k].latency_ms);
    }
  }
  out.start_ms = median(start);
  out.exit_ms = median_if_any(exit);
  out.max_rss_kb = median(rss);
  if (!rss.empty()) out.largest_rss_kb = *std::max_element(rss.begin(), rss.end());
  out.key_latency_ms = median_if_any(latency);
  out.exit_result = at_most(out.exit_ms, suite.goals.exit_ms);
  out.latency_result = at_most(out.key_latency_ms, suite.goals.key_latency_ms);
  // Memory is judged by the worst run, not the median. Without runs largest_rss_kb is still 0 and
  // would pass, so an empty value is handed over.
  out.rss_result = at_most(rss.empty() ? std::nullopt : std::optional<double>(out.largest_rss_kb),
                           suite.goals.max_rss_kb);
  return out;
}

}  // namespace recpeek::bench
