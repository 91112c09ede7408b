// The worker threads: jobs posted back to back, of every size and with the
// tasks meant for any thread, run each of their tasks exactly once and only
// with their own context, also when workers wake late or are held up
// between two tasks; a posted job's gate and the calling thread's help with
// its first tasks; a cap on the threads; a task run on every thread.
#include "analysis/threads.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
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

// The protocol of a pipelined job: the calling thread helps with the tasks
// before n1 until they have ended, then does its own work, which the tasks
// past the gate wait for.  The calling thread runs none past n1 while it
// helps (one past the gate would wait for it for ever), its help ends only
// once those before n1 have ended, and every task runs once: with the
// tasks grouped by thread at the post, grouped ahead, or with a grouping
// made ahead for another job, which the post must not take.
TEST(Threads, GateAndHelpOfAPostedJob) {
  struct Restore {
    ~Restore() { analysis::HILOS_CALCULO = {}; }
  } restore;
  std::mt19937 rng(11);
  const std::thread::id caller = std::this_thread::get_id();
  for (const int threads : {2, 3, 8}) {
    analysis::HILOS_CALCULO.Hilos = threads;
    for (int job = 0; job < 500; ++job) {
      const int n1 = 1 + static_cast<int>(rng() % 10);
      const int gate = n1 + static_cast<int>(rng() % 20);
      const int n = gate + 1 + static_cast<int>(rng() % 10);
      std::vector<int> owners(static_cast<std::size_t>(n) + 1);
      for (int& o : owners) o = static_cast<int>(rng() % 8);
      analysis::Reparto hecho;
      if (job % 3 != 0) analysis::prepara_reparto(hecho, job % 3 == 1 ? n : n + 1, owners.data());
      struct Estado {
        int n1, gate;
        std::vector<std::atomic<int>> runs;
        std::atomic<int> first_done{0}, released{0};
        std::atomic<int> helped_past{0}, waited_unreleased{0};
        std::atomic<bool> helping{true};
        std::thread::id caller;
      } st{n1, gate, std::vector<std::atomic<int>>(static_cast<std::size_t>(n)), {}, {}, {}, {}, {}, caller};
      analysis::reparte_inicia(
          n, owners.data(),
          [](void* c, int i) {
            Estado& e = *static_cast<Estado*>(c);
            e.runs[static_cast<std::size_t>(i)].fetch_add(1);
            if (e.helping.load() && std::this_thread::get_id() == e.caller && i >= e.n1) e.helped_past.fetch_add(1);
            if (i < e.gate) {
              if (i < e.n1) e.first_done.fetch_add(1);
              return;
            }
            while (e.released.load() == 0) std::this_thread::yield();  // waits for the caller
          },
          &st, gate, job % 3 != 0 ? &hecho : nullptr);
      analysis::reparte_ayuda(
          n1, [](const void* c) { const Estado& e = *static_cast<const Estado*>(c); return e.first_done.load() == e.n1; },
          &st);
      st.helping.store(false);
      if (st.first_done.load() != n1) st.waited_unreleased.fetch_add(1);
      st.released.store(1);
      analysis::reparte_espera();
      ASSERT_EQ(st.helped_past.load(), 0) << threads << " threads, job " << job;
      ASSERT_EQ(st.waited_unreleased.load(), 0) << threads << " threads, job " << job;
      for (int i = 0; i < n; ++i)
        ASSERT_EQ(st.runs[static_cast<std::size_t>(i)].load(), 1) << threads << " threads, job " << job << ", task " << i;
    }
  }
}

}  // namespace

// A cap on the threads holds while it stands, a nested one only narrows it,
// and the setting comes back after both; a capped job runs on the calling
// thread alone.
TEST(Threads, ACapNarrowsTheThreadsWhileItStands) {
  struct Restore {
    ~Restore() { analysis::HILOS_CALCULO = {}; }
  } restore;
  analysis::HILOS_CALCULO.Hilos = 8;
  {
    const analysis::LimiteHilos cap(3);
    EXPECT_EQ(analysis::hilos_en_uso(), 3);
    {
      const analysis::LimiteHilos wider(6);
      EXPECT_EQ(analysis::hilos_en_uso(), 3);
      const analysis::LimiteHilos one(0);
      EXPECT_EQ(analysis::hilos_en_uso(), 1);
      const std::thread::id me = std::this_thread::get_id();
      std::atomic<int> elsewhere{0};
      analysis::reparte(64, [&](int) { elsewhere.fetch_add(std::this_thread::get_id() != me ? 1 : 0); });
      EXPECT_EQ(elsewhere.load(), 0);
    }
    EXPECT_EQ(analysis::hilos_en_uso(), 3);
  }
  EXPECT_EQ(analysis::hilos_en_uso(), 8);
}

namespace {

// What en_cada_hilo's task saw: the threads it ran on, each as often.
std::mutex g_seen_mutex;
std::vector<std::thread::id> g_seen;
void note_thread() {
  std::lock_guard<std::mutex> lock(g_seen_mutex);
  g_seen.push_back(std::this_thread::get_id());
}

}  // namespace

// A task for every thread runs once on each thread the pool has started,
// the calling thread among them, however many a job used before (all the
// workers of a wider job earlier count, a narrower setting now or not).
TEST(Threads, ATaskForEveryThreadRunsOnceOnEachThread) {
  struct Restore {
    ~Restore() { analysis::HILOS_CALCULO = {}; }
  } restore;
  for (const int threads : {4, 2, 1}) {
    analysis::HILOS_CALCULO.Hilos = 4;
    analysis::reparte(16, [](int) {});  // the workers of four threads started
    analysis::HILOS_CALCULO.Hilos = threads;
    g_seen.clear();
    analysis::en_cada_hilo(note_thread);
    std::vector<std::thread::id> distinct = g_seen;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    EXPECT_EQ(distinct.size(), g_seen.size()) << threads << " threads: a thread ran it twice";
    EXPECT_GE(g_seen.size(), 4u) << threads << " threads";
    EXPECT_NE(std::find(g_seen.begin(), g_seen.end(), std::this_thread::get_id()), g_seen.end()) << threads;
  }
}
