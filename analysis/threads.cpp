// The worker threads of the factorisation and the solution.
//
// One job at a time: the calling thread posts it (the task, its context and
// the task count, and for each task the thread it is meant for) and wakes
// the workers.  Every thread runs the tasks meant for it, then takes those
// still waiting in the other threads' lists, so that a thread that wakes late
// holds nobody up; a job whose tasks go to the same threads every time
// keeps its data in the same caches.  The call returns when every task has
// run and no worker is inside the job any more, so that the next job can be
// posted safely; a worker that wakes too late finds the job closed.  Between
// jobs a worker waits a little while spinning (the jobs of a factorisation
// follow each other within microseconds), then sleeps.
#include "analysis/threads.hpp"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace analysis {

namespace {

// How long an idle thread watches for what it waits for before it sleeps.
constexpr std::chrono::microseconds kSpin{200};

inline void pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

// Watches ready() for up to kSpin (the clock read once every 64 looks);
// whether it came true.
template <class Ready>
bool spin_until(Ready ready) {
  const auto until = std::chrono::steady_clock::now() + kSpin;
  for (;;) {
    for (int i = 0; i < 64; ++i) {
      if (ready()) return true;
      pause();
    }
    if (std::chrono::steady_clock::now() >= until) return ready();
  }
}

// The tasks meant for one thread: positions [begin, end) of the job's
// order, the next one to take at cursor.
struct alignas(64) Lista {
  std::atomic<int> cursor{0};
  int begin = 0, end = 0;
};

class Pool {
 public:
  ~Pool() {
    {
      std::lock_guard<std::mutex> lock(m_);
      stop_ = true;
      generation_.fetch_add(1);
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
  }

  void run(int n, int threads, const int* owner, void (*task)(void*, int), void* context) {
    ensure(threads - 1);
    threads = std::min(threads, static_cast<int>(workers_.size()) + 1);
    {
      std::lock_guard<std::mutex> lock(m_);
      task_ = task;
      context_ = context;
      n_ = n;
      threads_ = threads;
      // The tasks grouped by the thread they are meant for, in task order.
      order_.resize(static_cast<std::size_t>(n));
      std::vector<int> count(static_cast<std::size_t>(threads) + 1, 0);
      auto mine = [&](int i) { return owner ? owner[i] % threads : i % threads; };
      for (int i = 0; i < n; ++i) ++count[static_cast<std::size_t>(mine(i)) + 1];
      for (int k = 0; k < threads; ++k) {
        count[static_cast<std::size_t>(k) + 1] += count[static_cast<std::size_t>(k)];
        lists_[k].begin = count[static_cast<std::size_t>(k)];
        lists_[k].end = count[static_cast<std::size_t>(k) + 1];
        lists_[k].cursor.store(lists_[k].begin);
      }
      for (int i = 0; i < n; ++i) order_[static_cast<std::size_t>(count[static_cast<std::size_t>(mine(i))]++)] = i;
      done_.store(0);
      closed_.store(false);
      generation_.fetch_add(1);
    }
    wake_.notify_all();
    work(0);
    // Every task finished (the helpers still running one are waited for) ...
    wait_for([&] { return done_.load() == n_; });
    // ... and no helper left inside the job: one that has not joined yet no
    // longer will.
    closed_.store(true);
    wait_for([&] { return active_.load() == 0; });
  }

 private:
  // Spins a while, then sleeps, until ready() holds.
  template <class Ready>
  void wait_for(Ready ready) {
    if (spin_until(ready)) return;
    std::unique_lock<std::mutex> lock(m_);
    while (!ready()) finished_.wait_for(lock, std::chrono::milliseconds(1), ready);
  }

  // Runs thread k's tasks, then whatever the others have not taken yet.
  void work(int k) {
    for (int j = 0; j < threads_; ++j) {
      Lista& l = lists_[(k + j) % threads_];
      for (int p; (p = l.cursor.fetch_add(1)) < l.end;) {
        task_(context_, order_[static_cast<std::size_t>(p)]);
        if (done_.fetch_add(1) + 1 == n_) {
          std::lock_guard<std::mutex> lock(m_);
          finished_.notify_all();
        }
      }
    }
  }

  void ensure(int count) {
    count = std::min(count, kMaxHilos - 1);
    while (static_cast<int>(workers_.size()) < count) {
      // A new worker knows the jobs posted before it: the next one is its first.
      const int index = static_cast<int>(workers_.size());
      const std::uint64_t seen = generation_.load();
      workers_.emplace_back([this, index, seen] { loop(index + 1, seen); });
    }
  }

  void loop(int k, std::uint64_t seen) {
    for (;;) {
      // The next job: watched for a while, then waited for asleep.
      if (!spin_until([&] { return generation_.load() != seen; })) {
        std::unique_lock<std::mutex> lock(m_);
        wake_.wait(lock, [&] { return generation_.load() != seen; });
      }
      int threads = 0;
      {
        std::lock_guard<std::mutex> lock(m_);
        if (stop_) return;
        seen = generation_.load();
        threads = threads_;
      }
      if (k >= threads) continue;  // not asked to help with this job
      // Joins the job unless the caller has closed it (or posted another).
      active_.fetch_add(1);
      if (!closed_.load() && generation_.load() == seen) work(k);
      if (active_.fetch_sub(1) == 1) {
        std::lock_guard<std::mutex> lock(m_);
        finished_.notify_all();
      }
    }
  }

  std::vector<std::thread> workers_;
  std::mutex m_;
  std::condition_variable wake_, finished_;
  std::atomic<std::uint64_t> generation_{0};
  bool stop_ = false;
  // The current job.
  void (*task_)(void*, int) = nullptr;
  void* context_ = nullptr;
  int n_ = 0;
  int threads_ = 0;
  std::vector<int> order_;
  Lista lists_[kMaxHilos];
  std::atomic<int> done_{0}, active_{0};
  std::atomic<bool> closed_{true};
};

Pool& pool() {
  static Pool p;
  return p;
}

int cores_available() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace

int hilos_en_uso() {
  static const int cores = cores_available();
  const int h = HILOS_CALCULO.Hilos > 0 ? HILOS_CALCULO.Hilos : cores;
  return std::clamp(h, 1, kMaxHilos);
}

void reparte(int n, const int* owner, void (*task)(void* context, int i), void* context) {
  const int threads = std::min(hilos_en_uso(), n);
  if (threads <= 1) {
    for (int i = 0; i < n; ++i) task(context, i);
    return;
  }
  pool().run(n, threads, owner, task, context);
}

}  // namespace analysis
