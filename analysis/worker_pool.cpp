#include "analysis/worker_pool.h"

#include <system_error>

namespace recpeek {

worker_pool::worker_pool(std::size_t helpers) {
  helpers_.reserve(helpers);
  for (std::size_t w = 1; w <= helpers; ++w) {
    // A thread the system will not start leaves the work to fewer: the
    // answers are the same.
    try {
      helpers_.emplace_back([this, w] { serve(w); });
    } catch (const std::system_error&) {
      break;
    }
  }
}

worker_pool::~worker_pool() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  batch_started_.notify_all();
  for (std::thread& helper : helpers_) helper.join();
}

void worker_pool::run(std::size_t tasks, const task_function& task) {
  if (helpers_.empty() || tasks < 2) {
    for (std::size_t i = 0; i < tasks; ++i) task(i, 0);
    return;
  }
  {
    const std::lock_guard lock(mutex_);
    task_ = &task;
    tasks_ = tasks;
    next_task_.store(0, std::memory_order_relaxed);
    ++batch_;
  }
  batch_started_.notify_all();
  take_tasks(0);
  std::unique_lock lock(mutex_);
  batch_done_.wait(lock, [this] { return helpers_busy_ == 0; });
  task_ = nullptr;
}

void worker_pool::serve(std::size_t worker) {
  std::uint64_t served = 0;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      batch_started_.wait(lock, [&] { return stopping_ || batch_ != served; });
      if (stopping_) return;
      served = batch_;
      // Woken after the others took every task, a helper has none to wait
      // for: the batch ends without it.
      if (next_task_.load(std::memory_order_relaxed) >= tasks_) continue;
      ++helpers_busy_;
    }
    take_tasks(worker);
    const std::lock_guard lock(mutex_);
    if (--helpers_busy_ == 0) batch_done_.notify_one();
  }
}

// The batch's task and count were set under the lock that every helper took
// before coming here, and stay until the last helper in the batch is done,
// so they are read without it.
void worker_pool::take_tasks(std::size_t worker) {
  for (;;) {
    const std::size_t i = next_task_.fetch_add(1, std::memory_order_relaxed);
    if (i >= tasks_) return;
    (*task_)(i, worker);
  }
}

void run_tasks(worker_pool* workers, std::size_t tasks, const worker_pool::task_function& task) {
  if (workers) {
    workers->run(tasks, task);
    return;
  }
  for (std::size_t i = 0; i < tasks; ++i) task(i, 0);
}

}  // namespace recpeek
