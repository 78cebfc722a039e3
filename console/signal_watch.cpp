#include "console/signal_watch.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>

namespace recpeek {
namespace {

// Set by the handlers, which only run inside ppoll(): every other moment the
// signals are blocked.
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

void signal_watch::install() {
  sigset_t set = handled_set();
  sigprocmask(SIG_BLOCK, &set, &saved_mask_);
  struct sigaction action = handler_action();
  for (std::size_t i = 0; i < HANDLED_SIGNALS.size(); ++i)
    sigaction(HANDLED_SIGNALS[i], &action, &saved_actions_[i]);
}

void signal_watch::restore() {
  for (std::size_t i = 0; i < HANDLED_SIGNALS.size(); ++i)
    sigaction(HANDLED_SIGNALS[i], &saved_actions_[i], nullptr);
  sigprocmask(SIG_SETMASK, &saved_mask_, nullptr);
}

signal_events signal_watch::take() {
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

void signal_watch::stop_here() {
  signal(SIGTSTP, SIG_DFL);
  raise(SIGTSTP);
  sigset_t stop = just(SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  // Stopped here until continued.
  sigprocmask(SIG_BLOCK, &stop, nullptr);
  struct sigaction action = handler_action();
  sigaction(SIGTSTP, &action, nullptr);
  // The SIGCONT that woke us is waiting; it asks for nothing more.
  sigset_t cont = just(SIGCONT);
  timespec zero{};
  sigtimedwait(&cont, nullptr, &zero);
  continued = 0;
}

input_wait signal_watch::wait_for_input(int fd, int timeout_ms,
                                        std::vector<unsigned char>& into) const {
  pollfd pfd{fd, POLLIN, 0};
  timespec limit{timeout_ms / 1000, (timeout_ms % 1000) * 1000000L};
  int n = ppoll(&pfd, 1, timeout_ms < 0 ? nullptr : &limit, &saved_mask_);
  if (n < 0) return errno == EINTR ? input_wait::interrupted : input_wait::failed;
  if (n == 0) return input_wait::timeout;
  if ((pfd.revents & POLLIN) == 0) return input_wait::failed;
  unsigned char buffer[256];
  ssize_t got = ::read(fd, buffer, sizeof buffer);
  if (got > 0) {
    into.insert(into.end(), buffer, buffer + got);
    return input_wait::ready;
  }
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) return input_wait::interrupted;
  return input_wait::failed;
}

}  // namespace recpeek
