/*
 * Prints a finished report as plain text: a heading with the conditions, a block for each scenario
 * with one row per key, then a line for each program. Figures are formatted with snprintf() into
 * small buffers and passed on as strings, so a missing one can be shown as "-" in the same column.
 * Verdicts and goals are taken as the summary holds them; nothing is judged here.
 */
#include <cstdio>
#include <string>

#include "bench/report.h"

namespace recpeek::bench {

namespace {

// `pattern` must take exactly one double, as nothing else is passed. A result longer than 63
// characters is cut.
std::string format(const char* pattern, double value) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

std::string optional_ms(const std::optional<double>& value) {
  return value ? format("%.3f", *value) : "-";
}

std::string optional_ratio(const std::optional<double>& value) {
  return value ? format("%.3f", *value) : "-";
}

// The text names the figure the limit applies to. %g drops needless zeros, so a limit of 1.5 gives
// "span ratio<=1.5" and 12 gives "bytes<=12".
std::string goal_text(const goal& g) {
  switch (g.kind) {
    case goal_kind::none:
      return "";
    case goal_kind::bytes_at_most:
      return "bytes<=" + format("%g", g.limit);
    case goal_kind::ratio_at_most:
      return "span ratio<=" + format("%g", g.limit);
  }
  return "";
}

// Makes the remark that follows a program's figure: a limit of 50 with the unit " ms" starts "
// (goal <= 50 ms: " and ends with the verdict. Without a limit there is nothing to judge and the
// figure stands alone.
std::string judged(const std::optional<double>& limit, verdict v, const char* unit) {
  if (!limit) return "";
  return std::string(" (goal <= ") + format("%g", *limit) + unit + ": " + verdict_name(v) + ")";
}

void print_scenario(std::ostream& out, const scenario_summary& s) {
  std::string command;
  for (const auto& word : s.command) command += " " + word;
  out << s.program << " / " << s.name << ":" << command << "\n";
  char line[160];
  // The column widths here are repeated in the format of the rows below, so the two have to be
  // changed together. Each "ratio" belongs to the column before it: the first to the changed text,
  // the second to the span.
  std::snprintf(line, sizeof line, "  %-6s %6s %7s %6s %6s %6s %6s %10s  %s\n", "key", "bytes",
                "changed", "utf8", "ratio", "span", "ratio", "latency ms", "goal");
  out << line;
  for (const auto& k : s.keys) {
    std::string goal = goal_text(k.expect);
    // A key without a goal has no verdict, which leaves its last column empty.
    if (k.result != verdict::none) goal += std::string(" ") + verdict_name(k.result);
    // The optional figures are made into strings first, because a numeric format could not print
    // "-" for a missing one.
    std::snprintf(
        line, sizeof line, "  %-6s %6.0f %7.0f %6.0f %6s %6.0f %6s %10s  %s\n", k.key.c_str(),
        k.bytes, k.changed_cells, k.changed_utf8, optional_ratio(k.ratio).c_str(), k.span_utf8,
        optional_ratio(k.span_ratio).c_str(), optional_ms(k.latency_ms).c_str(), goal.c_str());
    out << line;
  }
  out << "  start " << format("%.2f", s.start_ms) << " ms (" << format("%.0f", s.start_bytes)
      << " bytes), exit " << optional_ms(s.exit_ms) << " ms after the quit key, peak RSS "
      << format("%.0f", s.max_rss_kb) << " KB, exit status";
  for (int status : s.exit_statuses) out << " " << status;
  out << "\n";
  // The line is left out when the tracker understood the whole output, so its presence alone is a
  // warning about the screen figures above.
  if (!s.unknown_sequences.empty()) {
    out << "  sequences the tracker does not follow:";
    for (const auto& [sequence, count] : s.unknown_sequences)
      out << " [" << sequence << "] x" << count;
    out << "\n";
  }
  for (const auto& failure : s.failures) out << "  FAILED: " << failure << "\n";
  out << "\n";
}

// Puts the program's figures on one line, in the order start, key latency, exit and memory. The
// start time is printed without a goal; the other three go through judged().
void print_program(std::ostream& out, const program_summary& p) {
  out << p.program << " over " << p.runs << " runs: start " << format("%.2f", p.start_ms)
      << " ms; key to last byte, median " << optional_ms(p.key_latency_ms) << " ms"
      << judged(p.goals.key_latency_ms, p.latency_result, " ms") << "; quit to exit, median "
      << optional_ms(p.exit_ms) << " ms" << judged(p.goals.exit_ms, p.exit_result, " ms")
      << "; peak RSS median " << format("%.0f", p.max_rss_kb) << " KB, largest "
      << format("%.0f", p.largest_rss_kb) << " KB"
      << judged(p.goals.max_rss_kb, p.rss_result, " KB") << "\n";
}

}  // namespace

void print_table(std::ostream& out, const bench_report& report) {
  out << "ptybench: " << report.cols << "x" << report.rows << " TERM=" << report.term << ", quiet "
      << report.quiet_ms << " ms, median of " << report.repeats << " runs; " << report.machine.cpus
      << " CPUs, " << report.machine.cpu_model << ", " << report.machine.kernel << "\n\n";
  // Scenarios come first and the program lines last, where they are still in view after a long
  // table.
  for (const auto& s : report.scenarios) print_scenario(out, s);
  for (const auto& p : report.programs) print_program(out, p);
}

}  // namespace recpeek::bench
