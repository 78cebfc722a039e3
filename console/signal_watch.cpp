#include "console/signal_watch.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>

#include "console/system_call.h"

namespace recpeek {
namespace {

// Set by the handlers, which only run inside ppoll() (every other moment
// the signals are blocked), and for the signals that `take` finds pending.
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

constexpr std::array<int, signal_watch::HANDLED> HANDLED_SIGNALS = {
    SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGWINCH, SIGTSTP, SIGCONT};

// An ignored window change or continue still asks for a repaint.
bool may_stay_ignored(int number) {
  return number != SIGWINCH && number != SIGCONT;
}

sigset_t handled_set() {
  sigset_t set;
  sigemptyset(&set);
  for (int number : HANDLED_SIGNALS) sigaddset(&set, number);
  return set;
}

sigset_t just(int number) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, number);
  return set;
}

struct sigaction handler_action() {
  struct sigaction action {};
  action.sa_handler = on_signal;
  action.sa_mask = handled_set();
  action.sa_flags = 0;  // no SA_RESTART: ppoll must return to look at the flags
  return action;
}

}  // namespace

bool signal_watch::install() {
  sigset_t set = handled_set();
  if (sigprocmask(SIG_BLOCK, &set, &saved_mask_) != 0) return false;
  sigemptyset(&let_in_);
  struct sigaction action = handler_action();
  for (std::size_t i = 0; i < HANDLED_SIGNALS.size(); ++i) {
    const int number = HANDLED_SIGNALS[i];
    bool ok = sigaction(number, nullptr, &saved_actions_[i]) == 0;
    if (ok && saved_actions_[i].sa_handler == SIG_IGN && may_stay_ignored(number)) continue;
    ok = ok && sigaction(number, &action, nullptr) == 0;
    if (!ok) {
      const int error = errno;
      restore(0);
      errno = error;
      return false;
    }
    installed_[i] = true;
    if (sigismember(&saved_mask_, number) == 0) sigaddset(&let_in_, number);
  }
  return true;
}

void signal_watch::restore(int ending) {
  // Nothing here can usefully fail: the signal numbers are valid and the
  // actions are the ones the system gave us.
  for (std::size_t i = 0; i < HANDLED_SIGNALS.size(); ++i) {
    if (!installed_[i]) continue;
    installed_[i] = false;
    if (HANDLED_SIGNALS[i] == ending) {
      struct sigaction fatal {};
      fatal.sa_handler = SIG_DFL;
      sigaction(ending, &fatal, nullptr);
    } else {
      sigaction(HANDLED_SIGNALS[i], &saved_actions_[i], nullptr);
    }
  }
  if (ending != 0) {
    // Pending while blocked, delivered the moment the mask lets it through.
    raise(ending);
    sigset_t mask = saved_mask_;
    sigdelset(&mask, ending);
    sigprocmask(SIG_SETMASK, &mask, nullptr);
  }
  sigprocmask(SIG_SETMASK, &saved_mask_, nullptr);
}

signal_events signal_watch::take() {
  // ppoll() puts the mask back without letting a pending signal in when it
  // has a ready descriptor to report, and during a paste it always has: a
  // signal would wait for the end of the paste. Each pending one is taken
  // here instead, without waiting; Linux queues none of them twice.
  timespec zero{};
  for (int number; (number = sigtimedwait(&let_in_, nullptr, &zero)) > 0;) on_signal(number);
  signal_events events;
  events.end_signal = end_signal;
  events.stop = stop_requested != 0;
  events.resized = resized != 0;
  events.continued = continued != 0;
  stop_requested = 0;
  resized = 0;
  continued = 0;
  return events;
}

bool signal_watch::stop_here() {
  struct sigaction stop_default {};
  stop_default.sa_handler = SIG_DFL;
  if (sigaction(SIGTSTP, &stop_default, nullptr) != 0) return false;
  raise(SIGTSTP);
  sigset_t stop = just(SIGTSTP);
  if (sigprocmask(SIG_UNBLOCK, &stop, nullptr) != 0) return false;
  // Stopped here until continued.
  struct sigaction action = handler_action();
  if (sigprocmask(SIG_BLOCK, &stop, nullptr) != 0 || sigaction(SIGTSTP, &action, nullptr) != 0)
    return false;
  // The SIGCONT that woke us is waiting; it asks for nothing more.
  sigset_t cont = just(SIGCONT);
  timespec zero{};
  sigtimedwait(&cont, nullptr, &zero);
  continued = 0;
  return true;
}

terminal_event signal_watch::wait(int fd, int timeout_ms, bool output_waiting,
                                  unsigned char& byte) const {
  const short wanted = static_cast<short>(POLLIN | (output_waiting ? POLLOUT : 0));
  pollfd pfd{fd, wanted, 0};
  timespec limit{timeout_ms / 1000, (timeout_ms % 1000) * 1000000L};
  int n = ppoll(&pfd, 1, timeout_ms < 0 ? nullptr : &limit, &saved_mask_);
  if (n < 0) return errno == EINTR ? terminal_event::interrupted : terminal_event::failed;
  if (n == 0) return terminal_event::timeout;
  // Output first: the frame goes out before the next key is read, unless
  // the terminal stops taking it.
  if (pfd.revents & POLLOUT) return terminal_event::writable;
  if ((pfd.revents & POLLIN) == 0) {
    errno = EIO;
    return terminal_event::failed;
  }
  // One byte: the decoder asks for the next one when it needs it.
  ssize_t got = ::read(fd, &byte, 1);
  if (got == 1) return terminal_event::input;
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) return terminal_event::interrupted;
  if (got == 0) errno = EIO;
  return terminal_event::failed;
}

terminal_event signal_watch::read_waiting(int fd, unsigned char& byte) const {
  return retried([&] { return ::read(fd, &byte, 1); }) == 1 ? terminal_event::input
                                                            : terminal_event::timeout;
}

}  // namespace recpeek
