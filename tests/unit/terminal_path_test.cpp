// The parts of the terminal backend that stand alone: the output queue and
// the tty's modes on descriptors that fail in known ways, and the key
// reader's timing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ostream>
#include <string>

#include "console/key_reader.h"
#include "console/pc_keys.h"
#include "console/signal_watch.h"
#include "console/terminal_output.h"
#include "console/tty_modes.h"

namespace recpeek {
namespace {

struct pipe_pair {
  int read = -1;
  int write = -1;
  pipe_pair() {
    int fds[2];
    if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
      read = fds[0];
      write = fds[1];
    }
  }
  ~pipe_pair() {
    if (read >= 0) close(read);
    if (write >= 0) close(write);
  }
};

std::string drain(int fd) {
  std::string got;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
    got.append(buffer, static_cast<std::size_t>(n));
  return got;
}

TEST(TerminalOutput, WritesEverythingAndIsEmptyAfter) {
  pipe_pair p;
  terminal_output out(p.write);
  out.add("frame ");
  out.add("two");
  EXPECT_FALSE(out.empty());
  EXPECT_EQ(out.write_some(), write_result::done);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(drain(p.read), "frame two");
}

// A reader that has stopped: the queue keeps the rest, and sends it on,
// in order, once there is room.
TEST(TerminalOutput, KeepsWhatTheTerminalDoesNotTakeYet) {
  pipe_pair p;
  const int room = fcntl(p.write, F_GETPIPE_SZ);
  ASSERT_GT(room, 0);
  const std::string bytes(static_cast<std::size_t>(room) + 1000, 'x');
  terminal_output out(p.write);
  out.add(bytes + "end");
  EXPECT_EQ(out.write_some(), write_result::blocked);
  EXPECT_FALSE(out.empty());
  std::string got = drain(p.read);
  EXPECT_EQ(out.write_some(), write_result::done);
  got += drain(p.read);
  EXPECT_EQ(got, bytes + "end");
}

TEST(TerminalOutput, AGoneTerminalFailsWithTheReasonAndEmptiesTheQueue) {
  pipe_pair p;
  terminal_output out(p.write);
  close(p.write);
  p.write = -1;
  out.add("lost");
  EXPECT_EQ(out.write_some(), write_result::failed);
  EXPECT_EQ(errno, EBADF);
  EXPECT_TRUE(out.empty());
}

TEST(TerminalOutput, DiscardForgetsTheUnsentPart) {
  pipe_pair p;
  terminal_output out(p.write);
  out.add("old frame");
  out.discard();
  EXPECT_TRUE(out.empty());
  out.add("leave");
  EXPECT_EQ(out.write_some(), write_result::done);
  EXPECT_EQ(drain(p.read), "leave");
}

// Not a terminal: every call says so instead of going on as if it worked.
TEST(TtyModes, FailuresAreReported) {
  pipe_pair p;
  tty_modes modes(p.write);
  errno = 0;
  EXPECT_FALSE(modes.save());
  EXPECT_EQ(errno, ENOTTY);
  EXPECT_FALSE(modes.set_for_viewer());
  EXPECT_FALSE(modes.restore());
  EXPECT_FALSE(modes.discard_output());
  EXPECT_FALSE(modes.window_size().has_value());
}

sighandler_t handler_of(int number) {
  struct sigaction action {};
  sigaction(number, nullptr, &action);
  return action.sa_handler;
}

bool blocked(int number) {
  sigset_t mask;
  sigprocmask(SIG_BLOCK, nullptr, &mask);
  return sigismember(&mask, number) == 1;
}

// As under nohup or in a background job: what the program was started to
// ignore, it goes on ignoring; the rest is caught, and all is put back.
TEST(SignalWatch, LeavesIgnoredSignalsIgnoredAndPutsEverythingBack) {
  struct sigaction before {};
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(sigaction(SIGHUP, &ignore, &before), 0);
  ASSERT_EQ(handler_of(SIGTERM), SIG_DFL);
  ASSERT_FALSE(blocked(SIGTERM));
  signal_watch signals;
  ASSERT_TRUE(signals.install());
  EXPECT_EQ(handler_of(SIGHUP), SIG_IGN);
  EXPECT_NE(handler_of(SIGTERM), SIG_DFL);
  EXPECT_TRUE(blocked(SIGTERM));
  signals.restore(0);
  EXPECT_EQ(handler_of(SIGHUP), SIG_IGN);
  EXPECT_EQ(handler_of(SIGTERM), SIG_DFL);
  EXPECT_FALSE(blocked(SIGTERM));
  sigaction(SIGHUP, &before, nullptr);
}

// Caught while waiting, the signal ends the session; once the terminal
// is back, the process dies of it, so that its parent sees it.
TEST(SignalWatch, AfterAnEndingSignalTheProcessDiesOfIt) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal_watch signals;
    if (!signals.install()) _exit(10);
    kill(getpid(), SIGTERM);  // held until the wait lets it in
    int fds[2];
    if (pipe(fds) != 0) _exit(11);
    unsigned char byte = 0;
    if (signals.wait(fds[0], 1000, false, byte) != terminal_event::interrupted) _exit(12);
    const int ending = signals.take().end_signal;
    if (ending != SIGTERM) _exit(13);
    signals.restore(ending);
    _exit(14);  // not reached
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
}

enum class started_with { caught, blocked, ignored };

struct pending_case {
  const char* name;
  started_with hangup;
  int reported;  // the end `take` reports
};

void PrintTo(const pending_case& c, std::ostream* out) {
  *out << c.name;
}

class PendingSignal : public ::testing::TestWithParam<pending_case> {};

// A wait that finds a key ready returns without letting a pending signal
// in; the next look takes it all the same, unless the program was started
// with it blocked or ignored.
TEST_P(PendingSignal, IsTakenThoughTheWaitFoundAKey) {
  const pending_case& c = GetParam();
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (c.hangup == started_with::blocked) {
      sigset_t hangup;
      sigemptyset(&hangup);
      sigaddset(&hangup, SIGHUP);
      sigprocmask(SIG_BLOCK, &hangup, nullptr);
    }
    if (c.hangup == started_with::ignored) signal(SIGHUP, SIG_IGN);
    signal_watch signals;
    if (!signals.install()) _exit(10);
    kill(getpid(), SIGHUP);
    pipe_pair keys;
    unsigned char byte = 'x';
    if (write(keys.write, &byte, 1) != 1) _exit(11);
    if (signals.wait(keys.read, 1000, false, byte) != terminal_event::input) _exit(12);
    _exit(signals.take().end_signal == c.reported ? 0 : 13);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "wait status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

INSTANTIATE_TEST_SUITE_P(StartedWith, PendingSignal,
                         ::testing::Values(pending_case{"caught", started_with::caught, SIGHUP},
                                           pending_case{"blocked", started_with::blocked, 0},
                                           pending_case{"ignored", started_with::ignored, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

using namespace std::chrono_literals;

TEST(KeyReader, TakesOneKeyPerCompleteSequenceAndNoByteMore) {
  key_reader reader({}, true);
  const auto now = key_reader::clock::now();
  EXPECT_FALSE(reader.take().has_value());
  EXPECT_EQ(reader.wait_ms(now), -1) << "nothing half-read: wait for ever";
  for (char c : std::string("\033[B")) {
    EXPECT_FALSE(reader.take().has_value());
    reader.add(static_cast<unsigned char>(c), now);
  }
  EXPECT_EQ(reader.take(), KEY_DOWN);
  EXPECT_FALSE(reader.take().has_value());
}

// The escape delay runs from the last byte, however often the wait for
// the next one is cut short.
TEST(KeyReader, AnEscWaitsTheEscapeDelayFromItsLastByte) {
  unsetenv("ESCDELAY");
  key_reader reader({}, true);
  const auto start = key_reader::clock::now();
  reader.add(0x1B, start);
  EXPECT_FALSE(reader.take().has_value());
  EXPECT_EQ(reader.wait_ms(start), 25);
  EXPECT_EQ(reader.wait_ms(start + 10ms), 15);
  EXPECT_EQ(reader.wait_ms(start + 1s), 0);
  EXPECT_EQ(reader.time_out(), KEY_ESC);
  EXPECT_EQ(reader.wait_ms(start + 1s), -1);
}

// An over-long sequence ended by a pause: the bytes after the pause are
// keys again.
TEST(KeyReader, APauseEndsAnOverLongSequence) {
  key_reader reader({}, true);
  const auto now = key_reader::clock::now();
  for (char c : "\033[" + std::string(60, '1')) {
    reader.add(static_cast<unsigned char>(c), now);
    EXPECT_FALSE(reader.take().has_value());
  }
  EXPECT_GE(reader.wait_ms(now), 0);
  EXPECT_FALSE(reader.time_out().has_value());
  EXPECT_EQ(reader.wait_ms(now), -1);
  reader.add('q', now);
  EXPECT_EQ(reader.take(), key_code{'q'});
}

}  // namespace
}  // namespace recpeek
