#include "console/terminal_backend.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <strings.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "console/frame_writer.h"
#include "console/key_decoder.h"
#include "console/terminfo.h"

namespace recpeek {
namespace {

// Set by the signal handlers, which only run inside ppoll(): every other
// moment the signals are blocked.
volatile std::sig_atomic_t end_signal = 0;
volatile std::sig_atomic_t resized = 0;
volatile std::sig_atomic_t stop_requested = 0;
volatile std::sig_atomic_t continued = 0;

extern "C" void on_signal(int number) {
  switch (number) {
    case SIGWINCH:
      resized = 1;
      break;
    case SIGTSTP:
      stop_requested = 1;
      break;
    case SIGCONT:
      continued = 1;
      break;
    default:
      end_signal = number;
  }
}

constexpr std::array<int, 7> HANDLED_SIGNALS = {SIGINT,   SIGTERM, SIGHUP, SIGQUIT,
                                                SIGWINCH, SIGTSTP, SIGCONT};
constexpr int DEFAULT_ESCAPE_DELAY_MS = 25;
constexpr int STATUS_TERMINAL_GONE = 128 + SIGHUP;

int escape_delay_ms() {
  const char* text = std::getenv("ESCDELAY");
  if (text == nullptr || *text == '\0') return DEFAULT_ESCAPE_DELAY_MS;
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  if (*end != '\0' || value < 0 || value > 10000) return DEFAULT_ESCAPE_DELAY_MS;
  return static_cast<int>(value);
}

bool locale_is_utf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr &&
         (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "UTF8") == 0);
}

sigset_t handled_set() {
  sigset_t set;
  sigemptyset(&set);
  for (int number : HANDLED_SIGNALS) sigaddset(&set, number);
  return set;
}

}  // namespace

struct terminal_backend::impl {
  int fd;
  terminfo_entry terminfo;
  frame_writer writer;
  key_decoder decoder;
  int escape_delay;

  bool taken_over = false;
  bool gone = false;
  int status = 0;
  termios saved_modes{};
  sigset_t saved_mask{};
  std::array<struct sigaction, HANDLED_SIGNALS.size()> saved_actions{};

  screen_grid grid{};
  bool have_grid = false;
  std::string output;
  std::vector<unsigned char> pending;

  impl(int tty, terminfo_entry entry, bool utf8, int rows, int cols)
      : fd(tty),
        terminfo(std::move(entry)),
        writer(terminfo.caps(), utf8, rows, cols),
        decoder(terminfo.key_sequences(), utf8),
        escape_delay(escape_delay_ms()) {}

  ~impl() { ::close(fd); }

  std::pair<int, int> size() const {
    winsize ws{};
    if (ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
      return {ws.ws_row, ws.ws_col};
    return terminfo.default_size();
  }

  void set_modes() {
    termios modes = saved_modes;
    // Keys one at a time and unechoed, Enter as CR; the signal keys stay.
    modes.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    modes.c_iflag &= static_cast<tcflag_t>(~ICRNL);
    // The writer sends CR itself; the tty adding one per LF costs a byte
    // on every row step.
    modes.c_oflag &= static_cast<tcflag_t>(~ONLCR);
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    tcsetattr(fd, TCSADRAIN, &modes);
  }

  void install_handlers() {
    sigset_t set = handled_set();
    sigprocmask(SIG_BLOCK, &set, &saved_mask);
    struct sigaction action {};
    action.sa_handler = on_signal;
    action.sa_mask = set;
    action.sa_flags = 0;  // no SA_RESTART: ppoll must return to look at the flags
    for (std::size_t i = 0; i < HANDLED_SIGNALS.size(); ++i)
      sigaction(HANDLED_SIGNALS[i], &action, &saved_actions[i]);
  }

  void restore_handlers() {
    for (std::size_t i = 0; i < HANDLED_SIGNALS.size(); ++i)
      sigaction(HANDLED_SIGNALS[i], &saved_actions[i], nullptr);
    sigprocmask(SIG_SETMASK, &saved_mask, nullptr);
  }

  void take_over() {
    if (taken_over || gone) return;
    if (tcgetattr(fd, &saved_modes) != 0) {
      end(STATUS_TERMINAL_GONE);
      return;
    }
    install_handlers();
    set_modes();
    taken_over = true;
    output += terminfo.enter_screen();
    auto [rows, cols] = size();
    writer.resize(rows, cols);
  }

  // Hands the terminal back; `keep_handlers` when we are only stopping.
  void give_back(bool keep_handlers) {
    if (!taken_over) return;
    taken_over = false;
    output += terminfo.leave_screen();
    flush();
    output.clear();
    tcsetattr(fd, gone ? TCSANOW : TCSADRAIN, &saved_modes);
    if (!keep_handlers) restore_handlers();
  }

  void end(int exit_status) {
    if (status == 0) status = exit_status;
  }

  // Writes everything queued in one loop; false when the terminal is gone.
  bool flush() {
    std::size_t done = 0;
    while (done < output.size()) {
      ssize_t n = ::write(fd, output.data() + done, output.size() - done);
      if (n > 0) {
        done += static_cast<std::size_t>(n);
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else {
        output.clear();
        return false;
      }
    }
    output.clear();
    return true;
  }

  void terminal_gone() {
    gone = true;
    end(STATUS_TERMINAL_GONE);
  }

  void repaint() {
    writer.invalidate();
    if (have_grid) output += writer.frame(grid);
  }

  void suspend() {
    give_back(true);
    signal(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    // Stopped here until continued.
    sigprocmask(SIG_BLOCK, &stop, nullptr);
    struct sigaction action {};
    action.sa_handler = on_signal;
    action.sa_mask = handled_set();
    sigaction(SIGTSTP, &action, nullptr);
    // The SIGCONT that woke us is waiting; it asks for nothing more.
    sigset_t cont;
    sigemptyset(&cont);
    sigaddset(&cont, SIGCONT);
    timespec zero{};
    sigtimedwait(&cont, nullptr, &zero);
    continued = 0;

    if (tcgetattr(fd, &saved_modes) != 0) {
      terminal_gone();
      return;
    }
    set_modes();
    taken_over = true;
    output += terminfo.enter_screen();
    auto [rows, cols] = size();
    writer.resize(rows, cols);
    repaint();
  }

  // Acts on signals caught since the last look; false when the session
  // must end.
  bool handle_signals() {
    if (end_signal != 0) {
      end(128 + end_signal);
      return false;
    }
    if (stop_requested != 0) {
      stop_requested = 0;
      suspend();
    }
    if (resized != 0) {
      resized = 0;
      auto [rows, cols] = size();
      writer.resize(rows, cols);
      repaint();
    }
    if (continued != 0) {
      continued = 0;
      // Whoever had the terminal meanwhile may have changed its modes.
      set_modes();
      output += terminfo.resume_screen();
      repaint();
    }
    return !gone;
  }

  enum class wait_result { ready, timeout, interrupted, failed };

  wait_result wait_input(int timeout_ms) {
    pollfd pfd{fd, POLLIN, 0};
    timespec limit{timeout_ms / 1000, (timeout_ms % 1000) * 1000000L};
    int n = ppoll(&pfd, 1, timeout_ms < 0 ? nullptr : &limit, &saved_mask);
    if (n < 0) return errno == EINTR ? wait_result::interrupted : wait_result::failed;
    if (n == 0) return wait_result::timeout;
    if ((pfd.revents & POLLIN) == 0) return wait_result::failed;
    unsigned char buffer[256];
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0) {
      pending.insert(pending.end(), buffer, buffer + got);
      return wait_result::ready;
    }
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) return wait_result::interrupted;
    return wait_result::failed;
  }

  key_code next_key() {
    for (;;) {
      if (!handle_signals()) return SESSION_ENDED;
      if (!output.empty() && !flush()) {
        terminal_gone();
        return SESSION_ENDED;
      }
      key_decode decoded = decoder.decode(pending, false);
      if (decoded.match == key_match::complete) {
        pending.erase(pending.begin(),
                      pending.begin() + static_cast<std::ptrdiff_t>(decoded.length));
        if (decoded.key != NO_KEY) return decoded.key;
        continue;
      }
      bool partial = decoded.match == key_match::partial;
      wait_result result = wait_input(partial ? escape_delay : -1);
      if (result == wait_result::failed) {
        terminal_gone();
        return SESSION_ENDED;
      }
      if (result == wait_result::timeout) {
        decoded = decoder.decode(pending, true);
        std::size_t length = std::max<std::size_t>(decoded.length, 1);
        pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(
                                                             std::min(length, pending.size())));
        if (decoded.match == key_match::complete && decoded.key != NO_KEY) return decoded.key;
      }
    }
  }
};

std::unique_ptr<terminal_backend> terminal_backend::open() {
  int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  auto entry = terminfo_entry::load(fd);
  if (!entry) {
    ::close(fd);
    return nullptr;
  }
  // The real size is read when the terminal is taken over.
  auto self =
      std::make_unique<impl>(fd, std::move(*entry), locale_is_utf8(), SCREEN_ROWS, SCREEN_COLUMNS);
  return std::unique_ptr<terminal_backend>(new terminal_backend(std::move(self)));
}

terminal_backend::terminal_backend(std::unique_ptr<impl> self) : self_(std::move(self)) {}

terminal_backend::~terminal_backend() {
  release();
}

void terminal_backend::present(const screen_grid& grid) {
  self_->take_over();
  if (self_->gone) return;
  self_->grid = grid;
  self_->have_grid = true;
  self_->output += self_->writer.frame(grid);
}

key_code terminal_backend::wait_key() {
  self_->take_over();
  if (self_->gone || self_->status != 0) return SESSION_ENDED;
  return self_->next_key();
}

int terminal_backend::end_status() const {
  return self_->status;
}

void terminal_backend::release() {
  self_->give_back(false);
}

}  // namespace recpeek
