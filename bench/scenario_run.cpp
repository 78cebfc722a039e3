/*
 * Plays one scenario against a fresh program and measures it. The program's output feeds a tracked
 * screen, whose replies go back as the terminal's answers. After the first screen has settled,
 * each key is typed, its output collected and the screens before and after compared; the quit key
 * then gives the exit time and memory. A run that goes wrong returns what it had measured so far
 * with `failure` filled in, so callers test that field first.
 */
#include "bench/scenario_run.h"

#include <sys/wait.h>

#include <stdexcept>

#include "bench/key_names.h"
#include "tests/terminal/xterm_screen.h"

namespace recpeek::bench {

namespace {

// Counts in floating point, so parts of a millisecond survive: 1500 microseconds give 1.5.
double milliseconds(bench_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// Turns a wait status into the number a shell would show: the exit code, or 128 plus the signal,
// so a program killed by SIGKILL (9) gives 137. Anything else gives -1.
int decoded_status(int wait_status) {
  if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
  if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
  return -1;
}

// The screen as text, for a failure report; the blank rows left out.
std::string visible_text(const terminal::screen_model& screen, int rows) {
  std::string text;
  for (int row = 0; row < rows; ++row) {
    std::string line = screen.row_text(row);
    // On a blank row nothing is found, and npos + 1 wraps round to 0, so the whole line is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    if (!line.empty()) text += line + "\n";
  }
  return text;
}

std::string joined(const std::vector<std::string>& words) {
  std::string text;
  for (const auto& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

// A null file turns the printing off. The bars at both ends of a row make its trailing blanks
// visible.
void show_screen(std::FILE* to, const terminal::screen_model& screen, int rows,
                 const std::string& after) {
  if (to == nullptr) return;
  std::fprintf(to, "--- after %s (cursor %d,%d)\n", after.c_str(), screen.cursor_row(),
               screen.cursor_col());
  for (int row = 0; row < rows; ++row) std::fprintf(to, "|%s|\n", screen.row_text(row).c_str());
}

}  // namespace

run_sample run_scenario(const scenario& s, const pty_setup& setup, const run_timing& timing,
                        std::FILE* screens) {
  run_sample sample;
  // Declared before the session, so it is destroyed after it: the session's sink holds a reference
  // to this screen.
  terminal::xterm_screen screen(setup.rows, setup.cols);
  // An optional lets the constructor throw inside the try block while the session lives on after
  // it.
  std::optional<pty_session> session;
  try {
    session.emplace(s.command, setup, [&screen](std::string_view bytes) {
      screen.feed(bytes);
      return screen.take_replies();
    });
  } catch (const std::runtime_error& e) {
    sample.failure = e.what();
    return sample;
  }
  // Adds the command and the visible screen to the reason, since the program's own error message
  // is often what stands there. The exit status is filled in just when the process has already
  // ended.
  auto fail = [&](const std::string& why) {
    sample.failure = why + " (" + joined(s.command) + ")";
    if (session->ended()) sample.exit_status = decoded_status(session->ended()->wait_status);
    std::string text = visible_text(screen, setup.rows);
    if (!text.empty()) sample.failure += "; the screen shows:\n" + text;
    sample.unknown_sequences = screen.unknown();
    return sample;
  };

  // The whole limit is allowed for the first byte, as a program may take long to start before it
  // draws.
  pty_output first = session->collect(session->started(), timing.first_screen_limit, timing.quiet,
                                      timing.first_screen_limit);
  if (session->ended()) return fail("ended before any key");
  if (!first.last_byte) return fail("drew nothing");
  sample.start_ms = milliseconds(*first.last_byte - session->started());
  sample.start_bytes = first.bytes.size();
  show_screen(screens, screen, setup.rows, "the start of " + s.name);

  for (const key_step& step : s.keys) {
    // The cursor key mode is asked for at each step, because the program may switch it while
    // running and the same key then sends other bytes.
    std::optional<std::string> bytes =
        step.bytes.empty() ? key_bytes(step.key, screen.application_cursor_keys()) : step.bytes;
    if (!bytes) return fail("no such key: " + step.key);
    // Has to be taken before the key is typed, or the comparison would miss what the key changed.
    screen_text before = screen.cells();
    bench_clock::time_point sent = session->type(*bytes);
    // A paste ends in a key that draws: its answer is waited for, however
    // long the bytes before it take.
    const auto first_byte = step.bytes.empty() ? timing.quiet : timing.key_limit;
    pty_output out = session->collect(sent, first_byte, timing.quiet, timing.key_limit);
    key_sample k;
    k.bytes = out.bytes.size();
    k.change = compare_screens(before, screen.cells(), setup.cols);
    // A key that draws nothing keeps no latency, which is different from a latency of zero.
    if (out.last_byte) k.latency_ms = milliseconds(*out.last_byte - sent);
    // Stored before the check for an ended program, so the last key's figures are kept in a failed
    // run too.
    sample.keys.push_back(k);
    show_screen(screens, screen, setup.rows, step.key + " (" + std::to_string(k.bytes) + " bytes)");
    if (session->ended()) return fail("ended after " + step.key);
  }

  std::optional<std::string> quit = key_bytes(s.quit_key, screen.application_cursor_keys());
  if (!quit) return fail("no such key: " + s.quit_key);
  bench_clock::time_point sent = session->type(*quit);
  // wait_exit() keeps feeding the screen, so sequences written while quitting are counted in
  // unknown() below.
  std::optional<pty_exit> ended = session->wait_exit(timing.exit_limit);
  if (!ended) return fail("still running after " + s.quit_key);
  sample.exit_ms = milliseconds(ended->when - sent);
  sample.max_rss_kb = ended->max_rss_kb;
  sample.exit_status = decoded_status(ended->wait_status);
  sample.unknown_sequences = screen.unknown();
  return sample;
}

}  // namespace recpeek::bench
