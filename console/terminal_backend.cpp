#include "console/terminal_backend.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

#include "console/frame_writer.h"
#include "console/key_reader.h"
#include "console/signal_watch.h"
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

  screen_grid grid{};
  row_range scrolling;
  bool have_grid = false;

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

  // After the modes in force have been saved.
  void enter() {
    modes.set_for_viewer();
    taken_over = true;
    output.add(profile.terminfo.enter_screen());
    fit_to_window();
  }

  void take_over() {
    if (taken_over || gone) return;
    if (!modes.save()) {
      end(STATUS_TERMINAL_GONE);
      return;
    }
    signals.install();
    enter();
  }

  // Hands the terminal back; `keep_handlers` when we are only stopping.
  void give_back(bool keep_handlers) {
    if (!taken_over) return;
    taken_over = false;
    output.add(profile.terminfo.leave_screen());
    output.flush();
    modes.restore(gone);
    if (!keep_handlers) signals.restore();
  }

  void end(int exit_status) {
    if (status == 0) status = exit_status;
  }

  void terminal_gone() {
    gone = true;
    end(STATUS_TERMINAL_GONE);
  }

  void repaint() {
    writer.invalidate();
    if (have_grid) output.add(writer.frame(grid, scrolling));
  }

  void suspend() {
    give_back(true);
    signals.stop_here();
    // Whoever had the terminal meanwhile may have left other modes.
    if (!modes.save()) {
      terminal_gone();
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
      modes.set_for_viewer();
      output.add(profile.terminfo.resume_screen());
      repaint();
    }
    return !gone;
  }

  key_code next_key() {
    const input_source wait = [this](int timeout_ms, std::vector<unsigned char>& into) {
      return signals.wait_for_input(fd, timeout_ms, into);
    };
    for (;;) {
      if (!handle_signals()) return SESSION_ENDED;
      if (!output.empty() && !output.flush()) {
        terminal_gone();
        return SESSION_ENDED;
      }
      key_code key = keys.next(wait);
      if (key == SESSION_ENDED) {
        terminal_gone();
        return SESSION_ENDED;
      }
      if (key != NO_KEY) return key;
    }
  }
};

std::unique_ptr<terminal_backend> terminal_backend::open() {
  int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  auto profile = terminal_profile::look_up(fd);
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
  self_->grid = grid;
  self_->scrolling = scrolling;
  self_->have_grid = true;
  self_->output.add(self_->writer.frame(grid, scrolling));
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
