// A backend without a terminal: keys come from a script, frames are kept
// for inspection. Tests drive the whole viewer through it.
#pragma once

#include <deque>
#include <initializer_list>

#include "console/console.h"

namespace recpeek {

class memory_backend final : public console_backend {
 public:
  memory_backend() = default;
  memory_backend(std::initializer_list<key_code> keys) : keys_(keys) {}

  void push_key(key_code key) { keys_.push_back(key); }
  // When the script runs out the session ends, as if the terminal had gone,
  // with this status.
  void end_with(int status) { end_status_ = status; }
  void present(const screen_grid& grid, row_range scrolling) override;
  key_code wait_key() override;
  int end_status() const override { return end_status_; }
  void save_user_screen() override {
    saved_before_frame_ = frames_presented_ == 0;
    ++saves_;
  }
  void restore_user_screen() override { ++restores_; }

  const screen_grid& last_frame() const { return last_frame_; }
  row_range last_scrolling() const { return last_scrolling_; }
  unsigned frames_presented() const { return frames_presented_; }
  bool script_ran_out() const { return ran_out_; }
  unsigned screen_saves() const { return saves_; }
  unsigned screen_restores() const { return restores_; }
  // Whether the last save came before the first frame.
  bool saved_before_frame() const { return saved_before_frame_; }

 private:
  std::deque<key_code> keys_;
  screen_grid last_frame_{};
  row_range last_scrolling_;
  unsigned frames_presented_ = 0;
  bool ran_out_ = false;
  int end_status_ = 0;
  unsigned saves_ = 0;
  unsigned restores_ = 0;
  bool saved_before_frame_ = false;
};

}  // namespace recpeek
