#include "console/terminal_backend.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <optional>
#include <type_traits>

#include "console/frame_writer.h"
#include "console/key_reader.h"
#include "console/signal_watch.h"
#include "console/system_call.h"
#include "console/terminal_output.h"
#include "console/terminal_profile.h"
#include "console/tty_modes.h"

namespace recpeek {
namespace {

constexpr int STATUS_TERMINAL_GONE = 128 + SIGHUP;

}  // namespace

struct terminal_backend::impl {
  int fd;
  terminal_profile profile;
  frame_writer writer;
  key_reader keys;
  tty_modes modes;
  signal_watch signals;
  terminal_output output;

  bool taken_over = false;
  bool gone = false;
  int status = 0;
  int end_signal = 0;
  std::string failure;

  // The grid the viewer presented last; `drawn_current` once the queued
  // output draws it.
  screen_grid grid{};
  row_range scrolling;
  bool have_grid = false;
  bool drawn_current = false;

  impl(int tty, terminal_profile found, int rows, int cols)
      : fd(tty),
        profile(std::move(found)),
        writer(profile.terminfo.caps(), profile.utf8, rows, cols),
        keys(profile.terminfo.key_sequences(), profile.utf8),
        modes(tty),
        output(tty) {}

  ~impl() { ::close(fd); }

  void fit_to_window() {
    auto [rows, cols] = profile.size(modes.window_size());
    writer.resize(rows, cols);
  }

  // A system call on the terminal failed: the session ends, and the
  // terminal is given back as far as it still can be.
  void lose(const char* call) {
    if (failure.empty()) failure = failed(call);
    gone = true;
    end(STATUS_TERMINAL_GONE);
  }

  // After the modes in force have been saved.
  void enter() {
    taken_over = true;
    if (!modes.set_for_viewer()) {
      lose("tcsetattr");
      return;
    }
    output.add(profile.terminfo.enter_screen());
    fit_to_window();
  }

  void take_over() {
    if (taken_over || gone || status != 0) return;
    if (!modes.save()) {
      lose("tcgetattr");
      return;
    }
    if (!signals.install()) {
      lose("sigaction");
      return;
    }
    enter();
  }

  // Hands the terminal back; `keep_handlers` when we are only stopping.
  void give_back(bool keep_handlers) {
    if (!taken_over) return;
    taken_over = false;
    // What has not gone out is an old frame: worthless now, and a terminal
    // that has stopped reading would never take it anyway.
    // The flush and the writes are as far as they get: a terminal that
    // refuses them is gone, and only the modes are left to report.
    output.discard();
    modes.discard_output();
    output.add(profile.terminfo.leave_screen());
    // Room can only be lacking now if the output is stopped: by an XOFF,
    // or by a program on the terminal.
    if (output.write_some() == write_result::blocked && modes.restart_output()) output.write_some();
    output.discard();
    if (!modes.restore() && !gone) lose("tcsetattr");
    drawn_current = false;
    if (!keep_handlers) signals.restore(end_signal);
  }

  void end(int exit_status) {
    if (status == 0) status = exit_status;
  }

  void repaint() {
    writer.invalidate();
    drawn_current = false;
  }

  void suspend() {
    give_back(true);
    if (!signals.stop_here()) {
      lose("sigaction");
      return;
    }
    // Whoever had the terminal meanwhile may have left other modes.
    if (!modes.save()) {
      lose("tcgetattr");
      return;
    }
    enter();
    repaint();
  }

  // Acts on signals caught since the last look; false when the session
  // must end.
  bool handle_signals() {
    signal_events caught = signals.take();
    if (caught.end_signal != 0) {
      end_signal = caught.end_signal;
      end(128 + caught.end_signal);
      return false;
    }
    if (caught.stop) suspend();
    if (caught.resized) {
      fit_to_window();
      repaint();
    }
    if (caught.continued) {
      // Whoever had the terminal meanwhile may have changed its modes.
      if (!modes.set_for_viewer()) lose("tcsetattr");
      output.add(profile.terminfo.resume_screen());
      repaint();
    }
    return !gone;
  }

  // Queues the frame for the grid presented last, unless it is drawn.
  void draw() {
    if (!have_grid || drawn_current) return;
    output.add(writer.frame(grid, scrolling));
    drawn_current = true;
  }

  void show(const screen_grid& next, row_range next_scrolling) {
    // A key that changes nothing (a paste of text that is no command) costs
    // no frame: compared as bytes, which the cells are.
    static_assert(std::has_unique_object_representations_v<screen_grid>);
    if (have_grid && next_scrolling == scrolling &&
        std::memcmp(next.data(), grid.data(), sizeof grid) == 0)
      return;
    grid = next;
    scrolling = next_scrolling;
    have_grid = true;
    drawn_current = false;
  }

  key_code next_key() {
    for (;;) {
      if (!handle_signals()) return SESSION_ENDED;
      if (output.empty()) draw();
      if (!output.empty()) {
        write_result written = output.write_some();
        if (written == write_result::failed) {
          lose("write");
          return SESSION_ENDED;
        }
        // A newer grid may be waiting for this frame to be out.
        if (written == write_result::done) continue;
      }
      if (std::optional<key_code> key = keys.take()) return *key;
      // A byte already waiting, as in a paste, costs one read and no wait;
      // the signals are looked at before each all the same.
      unsigned char byte = 0;
      if (signals.read_waiting(fd, byte) == terminal_event::input) {
        keys.add(byte, key_reader::clock::now());
        continue;
      }
      const int wait_ms = keys.wait_ms(key_reader::clock::now());
      switch (signals.wait(fd, wait_ms, !output.empty(), byte)) {
        case terminal_event::input:
          keys.add(byte, key_reader::clock::now());
          break;
        case terminal_event::timeout:
          if (std::optional<key_code> key = keys.time_out()) return *key;
          break;
        case terminal_event::failed:
          lose("read");
          return SESSION_ENDED;
        case terminal_event::writable:
        case terminal_event::interrupted:
          break;
      }
    }
  }
};

std::unique_ptr<terminal_backend> terminal_backend::open(std::string& why_not) {
  int fd = retried([] { return ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC); });
  if (fd < 0) {
    why_not = failed("/dev/tty");
    return nullptr;
  }
  // Our own open file description: the shell's descriptors stay blocking.
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) {
    why_not = failed("/dev/tty");
    ::close(fd);
    return nullptr;
  }
  auto profile = terminal_profile::look_up(fd, why_not);
  if (!profile) {
    ::close(fd);
    return nullptr;
  }
  // The real size is read when the terminal is taken over.
  auto self = std::make_unique<impl>(fd, std::move(*profile), SCREEN_ROWS, SCREEN_COLUMNS);
  return std::unique_ptr<terminal_backend>(new terminal_backend(std::move(self)));
}

terminal_backend::terminal_backend(std::unique_ptr<impl> self) : self_(std::move(self)) {}

terminal_backend::~terminal_backend() {
  release();
}

void terminal_backend::present(const screen_grid& grid, row_range scrolling) {
  self_->take_over();
  if (self_->gone) return;
  self_->show(grid, scrolling);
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

const std::string& terminal_backend::failure() const {
  return self_->failure;
}

}  // namespace recpeek
