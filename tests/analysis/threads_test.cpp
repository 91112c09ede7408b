// The worker threads: jobs posted back to back, of every size and with the
// tasks meant for any thread, run each of their tasks exactly once and only
// with their own context, also when workers wake late or are held up
// between two tasks.
#include "analysis/threads.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>
#include <vector>

namespace {

TEST(Threads, EveryTaskOfEveryJobRunsOnceWithItsOwnJob) {
  struct Restore {
    ~Restore() { analysis::HILOS_CALCULO = {}; }
  } restore;
  std::mt19937 rng(7);
  for (const int threads : {2, 3, 8}) {
    analysis::HILOS_CALCULO.Hilos = threads;
    for (int job = 0; job < 2000; ++job) {
      // Sizes around the thread count, where a late worker meets the next job.
      const int n = 1 + static_cast<int>(rng() % (job % 10 == 0 ? 200 : 12));
      std::vector<int> owners(static_cast<std::size_t>(n));
      for (int& o : owners) o = static_cast<int>(rng() % 64);
      std::vector<std::atomic<int>> runs(static_cast<std::size_t>(n));
      std::atomic<int> foreign{0};
      analysis::reparte(n, job % 2 ? owners.data() : nullptr, [&, job, n](int i) {
        if (i < 0 || i >= n) {
          foreign.fetch_add(1);
          return;
        }
        runs[static_cast<std::size_t>(i)].fetch_add(1);
        if (job % 7 == 0) std::this_thread::yield();  // a task held up by the system
      });
      ASSERT_EQ(foreign.load(), 0) << threads << " threads, job " << job;
      for (int i = 0; i < n; ++i)
        ASSERT_EQ(runs[static_cast<std::size_t>(i)].load(), 1) << threads << " threads, job " << job << ", task " << i;
    }
  }
}

}  // namespace
