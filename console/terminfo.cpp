/*
 * Reads the terminal's capabilities out of the terminfo database and hands them on in the forms
 * the console works with. Loading sets the database up, copies each capability with its delay
 * markers removed, and refuses a terminal without cursor addressing. From those copies come the
 * writer's callables, the key sequences and the strings that enter, leave and resume the screen.
 * Formats with parameters are stored unexpanded and go back to the database layer when a callable
 * first needs a given result.
 */
#include "console/terminfo.h"

#include <cstdlib>
#include <memory>
#include <unordered_map>

#include "console/pc_keys.h"
#include "console/terminfo_database.h"

namespace recpeek {

// Only a well-formed marker goes: "a$<5>b" becomes "ab", while "$<x>" and an unclosed "$<5" stay
// as text.
std::string without_padding(const std::string& capability) {
  std::string result;
  for (std::size_t i = 0; i < capability.size(); ++i) {
    if (capability[i] == '$' && i + 1 < capability.size() && capability[i + 1] == '<') {
      std::size_t close = capability.find('>', i + 2);
      // Both searches must stop at the same place, which means nothing but delay characters stands
      // before the ">". In "$<5>" both give 3.
      if (close != std::string::npos &&
          capability.find_first_not_of("0123456789.*/", i + 2) == close) {
        // Lands on the ">", and the loop's own increment steps past it.
        i = close;
        continue;
      }
    }
    result += capability[i];
  }
  return result;
}

namespace {

std::string string_capability(const char* name) {
  return without_padding(terminfo_database::string_capability(name));
}

std::string expand(const std::string& format, int first, int second = 0) {
  return without_padding(terminfo_database::expand(format, first, second));
}

struct key_capability {
  const char* name;
  key_code key;
};

constexpr key_capability KEY_CAPABILITIES[] = {
    {"kcuu1", KEY_UP},          {"kcud1", KEY_DOWN},        {"kcub1", KEY_LEFT},
    {"kcuf1", KEY_RIGHT},       {"khome", KEY_HOME},        {"kend", KEY_END},
    {"kpp", KEY_PGUP},          {"knp", KEY_PGDN},          {"kich1", KEY_INSERT},
    {"kdch1", KEY_DELETE},      {"kf1", function_key(1)},   {"kf2", function_key(2)},
    {"kf3", function_key(3)},   {"kf4", function_key(4)},   {"kf5", function_key(5)},
    {"kf6", function_key(6)},   {"kf7", function_key(7)},   {"kf8", function_key(8)},
    {"kf9", function_key(9)},   {"kf10", function_key(10)}, {"kf11", function_key(11)},
    {"kf12", function_key(12)}, {"kent", KEY_ENTER},
};

}  // namespace

std::optional<terminfo_entry> terminfo_entry::load(int fd, std::string* why_not) {
  auto refuse = [why_not](std::string reason) -> std::optional<terminfo_entry> {
    if (why_not != nullptr) *why_not = std::move(reason);
    return std::nullopt;
  };
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') return refuse("TERM is not set");
  // Has to come before the capability queries below, which read the entry it makes current.
  if (!terminfo_database::set_up(fd)) return refuse(std::string("no terminfo entry for ") + term);
  terminfo_entry entry;
  entry.cup_ = string_capability("cup");
  // The one capability that is required; the others may stay empty, and the code that uses them
  // has to allow for that.
  if (entry.cup_.empty()) return refuse(std::string(term) + " cannot move its cursor");
  entry.csr_ = string_capability("csr");
  entry.hpa_ = string_capability("hpa");
  entry.cuf_ = string_capability("cuf");
  entry.indn_ = string_capability("indn");
  entry.rin_ = string_capability("rin");
  entry.home_ = string_capability("home");
  entry.cub1_ = string_capability("cub1");
  entry.el_ = string_capability("el");
  entry.clear_ = string_capability("clear");
  entry.ind_ = string_capability("ind");
  entry.ri_ = string_capability("ri");
  entry.smcup_ = string_capability("smcup");
  entry.rmcup_ = string_capability("rmcup");
  entry.smkx_ = string_capability("smkx");
  entry.rmkx_ = string_capability("rmkx");
  entry.civis_ = string_capability("civis");
  entry.cnorm_ = string_capability("cnorm");
  entry.am_ = terminfo_database::flag_capability("am");
  entry.xenl_ = terminfo_database::flag_capability("xenl");
  // A missing number arrives as -1, which default_size treats like zero.
  entry.lines_ = terminfo_database::number_capability("lines");
  entry.cols_ = terminfo_database::number_capability("cols");
  for (const key_capability& key : KEY_CAPABILITIES) {
    std::string bytes = string_capability(key.name);
    // A key the entry does not describe is left out, so no empty sequence reaches the key reader.
    if (!bytes.empty()) entry.keys_.push_back({std::move(bytes), key.key});
  }
  return entry;
}

terminal_caps terminfo_entry::caps() const {
  terminal_caps caps;
  // The writer prices many candidate moves per frame; expanding a format
  // through terminfo each time would cost more than the rest of the frame.
  auto pair_format = [](std::string format) -> std::function<std::string(int, int)> {
    // An empty std::function marks a capability the terminal lacks. Calling one throws, so it must
    // be tested first.
    if (format.empty()) return nullptr;
    // Held by shared pointer so that copies of the callable fill one cache, and so that the
    // lambda, const when called, can still add to it.
    auto cache = std::make_shared<std::unordered_map<int, std::string>>();
    return [format, cache](int a, int b) {
      // The cache key is unique only while both values are below 1024: (2, 5) gives 2053, and (1,
      // 1029) would give the same. Pairs outside that range are expanded on each call.
      if (a < 0 || b < 0 || a >= 1024 || b >= 1024) return expand(format, a, b);
      auto [entry, fresh] = cache->try_emplace(a * 1024 + b);
      if (fresh) entry->second = expand(format, a, b);
      return entry->second;
    };
  };
  auto count_format = [](std::string format) -> std::function<std::string(int)> {
    if (format.empty()) return nullptr;
    auto cache = std::make_shared<std::unordered_map<int, std::string>>();
    return [format, cache](int n) {
      // The count is the key itself, so no range check is needed here.
      auto [entry, fresh] = cache->try_emplace(n);
      if (fresh) entry->second = expand(format, n);
      return entry->second;
    };
  };
  caps.move_cursor = pair_format(cup_);
  caps.scroll_region = pair_format(csr_);
  caps.move_to_column = count_format(hpa_);
  caps.move_right_by = count_format(cuf_);
  caps.scroll_up_by = count_format(indn_);
  caps.scroll_down_by = count_format(rin_);
  caps.home = home_;
  caps.step_left = cub1_;
  caps.erase_to_eol = el_;
  caps.clear_all = clear_;
  caps.scroll_up = ind_;
  caps.scroll_down = ri_;
  caps.wraps_at_margin = am_;
  caps.defers_wrap = xenl_;
  return caps;
}

std::vector<key_sequence> terminfo_entry::key_sequences() const {
  return keys_;
}

std::string terminfo_entry::enter_screen() const {
  return smcup_ + smkx_ + civis_;
}
std::string terminfo_entry::leave_screen() const {
  // Without an alternate screen the user's text is gone already; a clear
  // screen is the nearest to it, better than a stale frame for the shell
  // to write over.
  return rmkx_ + cnorm_ + (rmcup_.empty() ? clear_ : rmcup_);
}
// Leaves out smcup_, unlike enter_screen; the session repaints the whole frame after sending this.
std::string terminfo_entry::resume_screen() const {
  return smkx_ + civis_;
}

// Each dimension falls back by itself: an entry with 132 columns but no line count gives
// SCREEN_ROWS by 132.
std::pair<int, int> terminfo_entry::default_size() const {
  return {lines_ > 0 ? lines_ : SCREEN_ROWS, cols_ > 0 ? cols_ : SCREEN_COLUMNS};
}

}  // namespace recpeek
