// The pool runs every task of a batch once, on threads it names, batch
// after batch.
#include "analysis/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace recpeek {
namespace {

// The parameter is the number of helper threads; the pool counts one worker more, so 0 helpers
// still make one worker.
class PoolSize : public ::testing::TestWithParam<std::size_t> {};

TEST_P(PoolSize, RunsEveryTaskOnceOnANamedWorker) {
  worker_pool pool(GetParam());
  ASSERT_EQ(pool.workers(), GetParam() + 1);
  // One pool serves all these batches, among them an empty one and, with 3 helpers, ones smaller
  // than its 4 workers.
  for (std::size_t tasks : {0u, 1u, 2u, 7u, 500u}) {
    // Atomic counters, so that a task run twice at once shows as 2 and not as a lost update.
    std::vector<std::atomic<int>> runs(tasks);
    std::atomic<bool> worker_in_range{true};
    pool.run(tasks, [&](std::size_t i, std::size_t worker) {
      ++runs[i];
      if (worker >= pool.workers()) worker_in_range = false;
    });
    for (std::size_t i = 0; i < tasks; ++i) EXPECT_EQ(runs[i], 1) << tasks << " tasks, task " << i;
    EXPECT_TRUE(worker_in_range);
  }
}

INSTANTIATE_TEST_SUITE_P(Helpers, PoolSize, ::testing::Values(0, 1, 3));

TEST(WorkerPool, WithoutHelpersRunsInOrderOnTheCaller) {
  worker_pool pool(0);
  // Needs no lock, as a pool without helpers has a single worker.
  std::vector<std::size_t> order;
  pool.run(5, [&](std::size_t i, std::size_t worker) {
    EXPECT_EQ(worker, 0u);
    order.push_back(i);
  });
  EXPECT_EQ(order, (std::vector<std::size_t>{0, 1, 2, 3, 4}));
}

}  // namespace
}  // namespace recpeek
