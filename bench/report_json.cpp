/*
 * Writes a finished report as one JSON object, streaming the text directly without building a tree
 * first. write_json() puts down the outer object and hands each scenario and program to its own
 * writer. Strings go through quoted() and measured figures through number(), while plain integers
 * go straight to the stream. The commas are placed by hand: each loop writes one before every item
 * but the first, so empty lists stay valid JSON.
 */
#include <cstdio>
#include <string>

#include "bench/report.h"

namespace recpeek::bench {

namespace {

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    // Where char is signed, the bytes of a UTF-8 sequence are negative and would pass the test for
    // control characters below.
    auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (byte < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// Keeps four significant digits: 12.3456 gives 12.35 and 123456 gives 1.235e+05, which JSON also
// accepts as a number. Larger figures are therefore rounded in the file.
std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", value);
  return text;
}

// A figure that was not measured becomes null, so a reader can tell it from a measured zero.
std::string number(const std::optional<double>& value) {
  return value ? number(*value) : "null";
}

// Gives the bare word, and the caller writes the quotes around it. The return after the switch
// serves a value outside the enumeration.
const char* goal_kind_name(goal_kind kind) {
  switch (kind) {
    case goal_kind::none:
      return "none";
    case goal_kind::bytes_at_most:
      return "bytes_at_most";
    case goal_kind::ratio_at_most:
      return "span_ratio_at_most";
  }
  return "none";
}

// The quotes are part of the result here, unlike in goal_kind_name(), because null has to stand
// without them. Callers must not add their own.
std::string verdict_json(verdict v) {
  switch (v) {
    case verdict::none:
      return "null";
    case verdict::met:
      return "\"met\"";
    case verdict::missed:
      return "\"missed\"";
    case verdict::unknown:
      return "\"no data\"";
  }
  return "null";
}

// `each` writes one item to the same stream; the brackets and separators are written here. An
// empty vector gives [].
template <typename T, typename F>
void list(std::ostream& out, const std::vector<T>& items, F each) {
  out << "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out << ", ";
    each(items[i]);
  }
  out << "]";
}

// Writes one scenario without a newline or comma after it, since the caller knows whether another
// follows. The names of the fields are what tools read, so renaming one here breaks them.
void write_scenario(std::ostream& out, const scenario_summary& s) {
  out << "    {\"program\": " << quoted(s.program) << ", \"scenario\": " << quoted(s.name)
      << ",\n     \"command\": ";
  list(out, s.command, [&](const std::string& word) { out << quoted(word); });
  out << ", \"runs\": " << s.runs << ", \"start_ms\": " << number(s.start_ms)
      << ", \"start_bytes\": " << number(s.start_bytes) << ", \"exit_ms\": " << number(s.exit_ms)
      << ", \"max_rss_kb\": " << number(s.max_rss_kb) << ",\n     \"exit_statuses\": ";
  list(out, s.exit_statuses, [&](int status) { out << status; });
  out << ", \"failures\": ";
  list(out, s.failures, [&](const std::string& failure) { out << quoted(failure); });
  out << ", \"unknown_sequences\": {";
  // The loop over pairs has no index to compare with zero, so a flag tells when the separator is
  // due.
  bool first = true;
  for (const auto& [sequence, count] : s.unknown_sequences) {
    out << (first ? "" : ", ") << quoted(sequence) << ": " << count;
    first = false;
  }
  out << "},\n     \"keys\": [";
  for (std::size_t i = 0; i < s.keys.size(); ++i) {
    const key_summary& k = s.keys[i];
    // The first key also gets a newline, which puts each key on a line of its own below the
    // opening bracket.
    out << (i > 0 ? ",\n" : "\n") << "       {\"key\": " << quoted(k.key)
        << ", \"bytes\": " << number(k.bytes) << ", \"changed_cells\": " << number(k.changed_cells)
        << ", \"changed_utf8_bytes\": " << number(k.changed_utf8)
        << ", \"span_utf8_bytes\": " << number(k.span_utf8) << ", \"ratio\": " << number(k.ratio)
        << ", \"span_ratio\": " << number(k.span_ratio)
        << ", \"latency_ms\": " << number(k.latency_ms) << ", \"goal\": {\"kind\": \""
        << goal_kind_name(k.expect.kind) << "\", \"limit\": " << number(k.expect.limit)
        << "}, \"verdict\": " << verdict_json(k.result) << "}";
  }
  out << "]}";
}

// Writes the figures taken over the program's runs, each judged one beside its goal and verdict.
// Like write_scenario(), it leaves the separator to the caller.
void write_program(std::ostream& out, const program_summary& p) {
  out << "    {\"program\": " << quoted(p.program) << ", \"runs\": " << p.runs
      << ", \"start_ms\": " << number(p.start_ms)
      << ", \"key_latency_ms\": " << number(p.key_latency_ms)
      << ", \"key_latency_goal_ms\": " << number(p.goals.key_latency_ms)
      << ", \"key_latency_verdict\": " << verdict_json(p.latency_result)
      << ",\n     \"exit_ms\": " << number(p.exit_ms)
      << ", \"exit_goal_ms\": " << number(p.goals.exit_ms)
      << ", \"exit_verdict\": " << verdict_json(p.exit_result)
      << ", \"max_rss_kb\": " << number(p.max_rss_kb)
      << ", \"largest_rss_kb\": " << number(p.largest_rss_kb)
      << ", \"rss_goal_kb\": " << number(p.goals.max_rss_kb)
      << ", \"rss_verdict\": " << verdict_json(p.rss_result) << "}";
}

}  // namespace

// Errors are not reported from here: the caller has to test the stream afterwards.
void write_json(std::ostream& out, const bench_report& report) {
  out << "{\n  \"machine\": {\"cpus\": " << report.machine.cpus
      << ", \"cpu_model\": " << quoted(report.machine.cpu_model)
      << ", \"kernel\": " << quoted(report.machine.kernel)
      << "},\n  \"terminal\": {\"rows\": " << report.rows << ", \"cols\": " << report.cols
      << ", \"term\": " << quoted(report.term) << "},\n  \"repeats\": " << report.repeats
      << ", \"quiet_ms\": " << report.quiet_ms << ",\n  \"scenarios\": [\n";
  for (std::size_t i = 0; i < report.scenarios.size(); ++i) {
    if (i > 0) out << ",\n";
    write_scenario(out, report.scenarios[i]);
  }
  out << "\n  ],\n  \"programs\": [\n";
  for (std::size_t i = 0; i < report.programs.size(); ++i) {
    if (i > 0) out << ",\n";
    write_program(out, report.programs[i]);
  }
  out << "\n  ]\n}\n";
}

}  // namespace recpeek::bench
