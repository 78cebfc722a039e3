#include "bench/scenarios.h"

namespace recpeek::bench {

namespace {

constexpr goal ratio_goal{goal_kind::ratio_at_most, 1.15};
constexpr goal one_record_goal{goal_kind::bytes_at_most, 100};
constexpr goal silent_goal{goal_kind::bytes_at_most, 0};
constexpr goal no_goal{};

// The moves that change nothing at the top of the data and at its end.
const std::vector<key_step> AT_THE_TOP = {
    {"Up", silent_goal}, {"PgUp", silent_goal}, {"Home", silent_goal}, {"Left", silent_goal}};

std::vector<key_step> paging_keys() {
  std::vector<key_step> keys = AT_THE_TOP;
  std::vector<key_step> rest = {
      {"PgDn", ratio_goal},    {"PgDn", ratio_goal},      {"Down", one_record_goal},
      {"Up", one_record_goal}, {"Down", one_record_goal}, {"Up", one_record_goal},
      {"x", silent_goal},      {"F5", silent_goal},       {"End", no_goal},
      {"PgDn", silent_goal},   {"Down", silent_goal},     {"Home", no_goal},
  };
  keys.insert(keys.end(), rest.begin(), rest.end());
  return keys;
}

// 100 kB pasted into the viewer, of characters that are no command, and
// PgDn at the end, whose answer times reading the whole paste.
key_step paste_then_page_down() {
  const std::string unbound = "bcefgijkmprstuvwxyz0123456789,.;-";
  std::string bytes;
  while (bytes.size() < 100000) bytes += unbound;
  bytes.resize(100000);
  return {"paste-100kB+PgDn", no_goal, bytes + "\x1b[6~"};
}

}  // namespace

program_suite recpeek_suite(const std::string& binary, const suite_files& files) {
  program_suite suite;
  suite.program = "recpeek";
  suite.goals = {30.0, 1.0, 4096.0};
  suite.scenarios = {
      {"paging", {binary, files.data}, paging_keys(), "Esc"},
      // At the end the offsets are four digits wide, at the start one or two.
      {"labels",
       {binary, files.data},
       {{"n", ratio_goal},
        {"n", ratio_goal},
        {"End", no_goal},
        {"n", ratio_goal},
        {"n", ratio_goal}},
       "Esc"},
      {"shift-100",
       {binary, "-100", files.data},
       {{"Right", ratio_goal}, {"Right", ratio_goal}, {"Left", ratio_goal}, {"Left", ratio_goal}},
       "Esc"},
      {"regrid",
       {binary, files.data},
       {{"L", no_goal},
        {"l", no_goal},
        {"O", no_goal},
        {"o", no_goal},
        {"a", no_goal},
        {"a", no_goal},
        {"d", no_goal},
        {"d", no_goal}},
       "Esc"},
      {"refused-L", {binary, "-99", files.short_data}, {{"L", silent_goal}}, "Esc"},
      {"refused-l", {binary, "-1", files.data}, {{"l", silent_goal}, {"o", silent_goal}}, "Esc"},
      {"paste", {binary, files.data}, {{"PgDn", no_goal}, paste_then_page_down()}, "Esc"},
  };
  return suite;
}

program_suite peer_suite(const suite_files& files) {
  std::vector<std::string> pipeline = {"sh", "-c", "xxd \"$1\" | less -S", "sh", files.data};
  program_suite suite;
  suite.program = "xxd|less";
  suite.scenarios = {
      {"paging", pipeline, paging_keys(), "q"},
      {"shift",
       pipeline,
       {{"Right", no_goal}, {"Right", no_goal}, {"Left", no_goal}, {"Left", no_goal}},
       "q"},
  };
  // The goals are the viewer's; the pager is shown beside it, not judged.
  for (auto& s : suite.scenarios)
    for (auto& k : s.keys) k.expect = no_goal;
  return suite;
}

}  // namespace recpeek::bench
