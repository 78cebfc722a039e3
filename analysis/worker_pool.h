// A few threads started once and given batches of independent tasks. Each
// task writes only results of its own, so what a batch computes does not
// depend on which thread ran which task, nor on how many threads there are.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace recpeek {

class worker_pool {
 public:
  // `helpers` threads besides the caller's; with none, every task runs on
  // the caller's thread, in order.
  explicit worker_pool(std::size_t helpers);
  ~worker_pool();
  worker_pool(const worker_pool&) = delete;
  worker_pool& operator=(const worker_pool&) = delete;

  // The threads a batch runs on, the caller's included.
  std::size_t workers() const { return helpers_.size() + 1; }

  // Runs task(i, worker) for every i below `tasks` and returns when all are
  // done; `worker`, below workers(), names the thread running it, for
  // scratch space of its own.
  using task_function = std::function<void(std::size_t task, std::size_t worker)>;
  void run(std::size_t tasks, const task_function& task);

 private:
  void serve(std::size_t worker);
  void take_tasks(std::size_t worker);

  std::mutex mutex_;
  std::condition_variable batch_started_;
  std::condition_variable batch_done_;
  const task_function* task_ = nullptr;
  std::size_t tasks_ = 0;
  std::atomic<std::size_t> next_task_{0};
  std::size_t helpers_busy_ = 0;  // those that joined the batch running
  std::uint64_t batch_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> helpers_;  // last: they start once the rest is set
};

// The tasks on `workers`, or in order on the caller's thread without them.
void run_tasks(worker_pool* workers, std::size_t tasks, const worker_pool::task_function& task);

}  // namespace recpeek
