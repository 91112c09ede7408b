// The worker threads of the factorisation and the solution.
//
// One job at a time: the calling thread posts it (the task, its context and
// the task count, and for each task the thread it is meant for) and wakes
// the workers.  Every thread runs the tasks meant for it, then takes those
// still waiting in the other threads' lists, so that a thread that wakes late
// holds nobody up; a job whose tasks go to the same threads every time
// keeps its data in the same caches.  The call returns when every task has
// run: a worker that wakes too late, or that the system holds up between
// two tasks, finds the job closed when it tries to take one (each take
// checks the job's generation), so nobody waits for it.  Between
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

// Watches ready() for up to kSpin (the clock read, and the core offered to
// another thread, once every 64 looks); whether it came true.
template <class Ready>
bool spin_until(Ready ready) {
  const auto until = std::chrono::steady_clock::now() + kSpin;
  for (;;) {
    for (int i = 0; i < 64; ++i) {
      if (ready()) return true;
      pause();
    }
    if (std::chrono::steady_clock::now() >= until) return ready();
    // A thread of the job that the system has set aside may be waiting for
    // this core: it gets it while this one only watches.
    std::this_thread::yield();
  }
}

// The tasks meant for one thread in one job: positions [begin, end) of the
// job's order.  state packs the job's generation (high 32 bits) and the next
// position to take (low 32 bits): a task is taken by one compare-and-swap
// that also proves the job is still the one the thread came for, so that a
// thread that wakes late, or is held up by the system between two looks,
// never takes a task of a later job.
struct alignas(64) Lista {
  std::atomic<std::uint64_t> state{0};
  std::atomic<int> begin{0}, end{0};
  std::atomic<int> corte{0};  // the first position whose task is past the job's gate
};

constexpr std::uint64_t estado(std::uint32_t generation, std::uint32_t next) {
  return (std::uint64_t{generation} << 32) | next;
}
constexpr std::uint32_t kCerrada = 0xFFFFFFFFu;  // a list being filled for a new job

// Tasks [0, n) grouped by the thread they are meant for (owner[i] modulo
// the threads; without owners, i modulo the threads), each thread's in task
// order: thread k's are order[begin[k], begin[k + 1]).
void agrupa(int n, int threads, const int* owner, std::vector<int>& order, std::vector<int>& begin) {
  order.resize(static_cast<std::size_t>(n));
  begin.assign(static_cast<std::size_t>(threads) + 1, 0);
  // Most owners are in range already: the division is kept for the others.
  const auto mine = [&](int i) {
    const int o = owner ? owner[i] : i;
    return static_cast<std::size_t>(o < threads ? o : o % threads);
  };
  for (int i = 0; i < n; ++i) ++begin[mine(i) + 1];
  for (int k = 0; k < threads; ++k) begin[static_cast<std::size_t>(k) + 1] += begin[static_cast<std::size_t>(k)];
  std::vector<int> next(begin.begin(), begin.end() - 1);
  for (int i = 0; i < n; ++i) order[static_cast<std::size_t>(next[mine(i)]++)] = i;
}

class Pool {
 public:
  ~Pool() {
    {
      std::lock_guard<std::mutex> lock(m_);
      stop_.store(true);
      generation_.fetch_add(1);
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
  }

  void run(int n, int threads, const int* owner, void (*task)(void*, int), void* context) {
    finish(post(n, threads, owner, task, context, n));
  }

  // The threads started so far, the calling thread included.
  int started() const { return static_cast<int>(workers_.size()) + 1; }

  // Posts a job and wakes the workers; its generation.  The tasks from gate
  // on are taken only once no task before it is left to take.
  std::uint32_t post(int n, int threads, const int* owner, void (*task)(void*, int), void* context,
                     int gate, const Reparto* ready = nullptr) {
    ensure(threads - 1);
    threads = std::min(threads, static_cast<int>(workers_.size()) + 1);
    const std::uint32_t g = generation_.load() + 1;
    {
      std::lock_guard<std::mutex> lock(m_);
      // The lists are closed before anything of the new job is written: a
      // thread still looking at the last job fails its next take.
      for (int k = 0; k < threads; ++k) lists_[k].state.store(estado(g, kCerrada));
      task_ = task;
      context_ = context;
      n_ = n;
      threads_.store(threads);
      // The tasks grouped by the thread they are meant for, in task order:
      // as made ahead, or sorted here.
      const bool hecho = ready != nullptr && ready->n == n && ready->hilos == threads;
      if (!hecho) agrupa(n, threads, owner, own_order_, own_begin_);
      order_ = hecho ? ready->orden.data() : own_order_.data();
      const int* begin = hecho ? ready->inicio.data() : own_begin_.data();
      for (int k = 0; k < threads; ++k) {
        lists_[k].begin.store(begin[k]);
        lists_[k].end.store(begin[k + 1]);
      }
      for (int k = 0; k < threads; ++k) lists_[k].corte.store(posicion(lists_[k], gate));
      done_.store(0);
      for (int k = 0; k < threads; ++k)
        lists_[k].state.store(estado(g, static_cast<std::uint32_t>(lists_[k].begin.load())));
      generation_.store(g);
    }
    wake_.notify_all();
    return g;
  }

  // Runs what is left of job g with the workers and returns when every task
  // has finished: the helpers still running one are waited for; a helper
  // that has taken none takes none any more.
  void finish(std::uint32_t g) {
    work(0, g);
    wait_for([&] { return done_.load() == n_; });
  }

  // Runs tasks of job g before limit, taken in the lists' order, until
  // ready() holds; when none is left to take, waits for it.  Called by the
  // thread that posted the job.
  template <class Ready>
  void help(std::uint32_t g, int limit, Ready ready) {
    const int threads = threads_.load();
    int bound[kMaxHilos];
    for (int j = 0; j < threads; ++j) bound[j] = posicion(lists_[j], limit);
    int ran = 0;
    while (!ready()) {
      bool took = false;
      for (int j = 0; j < threads && !ready(); ++j)
        for (int p; !ready() && (p = take(lists_[j], g, bound[j])) >= 0;) {
          execute(p);
          ++ran;
          took = true;
        }
      if (!took) break;
    }
    finished(ran);
    wait_for(ready);
  }

 private:
  // Spins a while, then sleeps, until ready() holds.
  template <class Ready>
  void wait_for(Ready ready) {
    if (spin_until(ready)) return;
    std::unique_lock<std::mutex> lock(m_);
    while (!ready()) finished_.wait_for(lock, std::chrono::milliseconds(1), ready);
  }

  // The first position of list l (of the job being posted, or posted by
  // the calling thread) whose task comes at or after limit: a list holds
  // its tasks in order.
  int posicion(const Lista& l, int limit) const {
    int p = l.begin.load();
    const int end = l.end.load();
    while (p < end && order_[p] < limit) ++p;
    return p;
  }

  // Takes the next task of list l for job g if its position comes before
  // bound; -1 when there is none such or the list belongs to another job.
  // Only a successful take reads the job's order: a thread that comes late
  // never reads it while the next job is posted.
  int take(Lista& l, std::uint32_t g, int bound) {
    std::uint64_t s = l.state.load();
    for (;;) {
      if (static_cast<std::uint32_t>(s >> 32) != g) return -1;
      const std::uint32_t next = static_cast<std::uint32_t>(s);
      if (next == kCerrada || static_cast<int>(next) >= std::min(bound, l.end.load())) return -1;
      if (l.state.compare_exchange_weak(s, estado(g, next + 1))) return static_cast<int>(next);
    }
  }

  // Runs the task at position p of the current job.  A task taken keeps
  // the job open until it is counted: what it reads stays until then.
  void execute(int p) { task_(context_, order_[p]); }

  // Counts ran tasks of the current job as finished.  A thread counts the
  // tasks it has run once it finds none left to take, not one by one: the
  // count is one cache line that every thread would otherwise contend for
  // at every task.
  void finished(int ran) {
    if (ran == 0) return;
    const int n = n_;
    if (done_.fetch_add(ran) + ran == n) {
      std::lock_guard<std::mutex> lock(m_);
      finished_.notify_all();
    }
  }

  // Runs thread k's tasks of job g, then whatever the others have not taken
  // yet: those before the job's gate first, then the rest.
  void work(int k, std::uint32_t g) {
    const int threads = threads_.load();
    if (k >= threads) return;  // not asked to help with this job
    int ran = 0;
    for (const bool gated : {true, false}) {
      for (int j = 0; j < threads; ++j) {
        Lista& l = lists_[(k + j) % threads];
        for (int p; (p = take(l, g, gated ? l.corte.load() : l.end.load())) >= 0; ++ran) execute(p);
      }
    }
    finished(ran);
  }

  void ensure(int count) {
    count = std::min(count, kMaxHilos - 1);
    while (static_cast<int>(workers_.size()) < count) {
      // A new worker knows the jobs posted before it: the next one is its first.
      const int index = static_cast<int>(workers_.size());
      const std::uint32_t seen = generation_.load();
      workers_.emplace_back([this, index, seen] { loop(index + 1, seen); });
    }
  }

  void loop(int k, std::uint32_t seen) {
    for (;;) {
      // The next job: watched for a while, then waited for asleep.
      if (!spin_until([&] { return generation_.load() != seen; })) {
        std::unique_lock<std::mutex> lock(m_);
        wake_.wait(lock, [&] { return generation_.load() != seen; });
      }
      seen = generation_.load();
      if (stop_.load()) return;
      work(k, seen);
    }
  }

  std::vector<std::thread> workers_;
  std::mutex m_;
  std::condition_variable wake_, finished_;
  std::atomic<std::uint32_t> generation_{0};
  std::atomic<bool> stop_{false};
  // The current job.
  void (*task_)(void*, int) = nullptr;
  void* context_ = nullptr;
  int n_ = 0;
  std::atomic<int> threads_{0};
  const int* order_ = nullptr;  // the job's tasks grouped by thread: own_order_ or made ahead
  std::vector<int> own_order_, own_begin_;
  Lista lists_[kMaxHilos];
  std::atomic<int> done_{0};
};

Pool& pool() {
  static Pool p;
  return p;
}

// The job reparte_inicia posted and reparte_espera has not joined yet.
struct Pendiente {
  bool activo = false;
  std::uint32_t generation = 0;
};
Pendiente pendiente;

int cores_available() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace

// The cap of a LimiteHilos that stands (0: none); set and read by the
// thread that posts the jobs, read by the workers while they run its tasks.
std::atomic<int> limite_hilos{0};

int hilos_en_uso() {
  static const int cores = cores_available();
  const int h = std::clamp(HILOS_CALCULO.Hilos > 0 ? HILOS_CALCULO.Hilos : cores, 1, kMaxHilos);
  const int cap = limite_hilos.load(std::memory_order_relaxed);
  return cap > 0 ? std::min(h, cap) : h;
}

LimiteHilos::LimiteHilos(int n) : antes_(limite_hilos.load()) {
  const int cap = std::max(1, n);
  limite_hilos.store(antes_ > 0 ? std::min(antes_, cap) : cap);
}

LimiteHilos::~LimiteHilos() { limite_hilos.store(antes_); }

void reparte(int n, const int* owner, void (*task)(void* context, int i), void* context) {
  const int threads = std::min(hilos_en_uso(), n);
  if (threads <= 1 || pendiente.activo) {
    for (int i = 0; i < n; ++i) task(context, i);
    return;
  }
  pool().run(n, threads, owner, task, context);
}

void en_cada_hilo(void (*task)()) {
  const int threads = pool().started();
  if (threads <= 1 || pendiente.activo) {
    task();
    return;
  }
  // One task a thread: each task holds its thread until every task has
  // begun, so that no thread takes two.
  struct Encuentro {
    void (*task)();
    int threads;
    std::atomic<int> llegados{0};
  } e{task, threads};
  pool().run(threads, threads, nullptr, [](void* context, int) {
    Encuentro& c = *static_cast<Encuentro*>(context);
    c.task();
    c.llegados.fetch_add(1);
    for (int k = 0; c.llegados.load() < c.threads; ++k) {
      if (k % 64 == 63) std::this_thread::yield();
      pause();
    }
  }, &e);
}

void prepara_reparto(Reparto& r, int n, const int* owner) {
  r.n = n;
  r.hilos = std::min(hilos_en_uso(), n);
  if (r.hilos > 1) agrupa(n, r.hilos, owner, r.orden, r.inicio);
}

void reparte_inicia(int n, const int* owner, void (*task)(void* context, int i), void* context,
                    int compuerta, const Reparto* hecho) {
  reparte_espera();
  const int threads = std::min(hilos_en_uso(), n);
  if (threads <= 1) {
    for (int i = 0; i < n; ++i) task(context, i);
    return;
  }
  pendiente.generation = pool().post(n, threads, owner, task, context, std::min(compuerta, n), hecho);
  pendiente.activo = true;
}

void reparte_ayuda(int limite, bool (*listo)(const void* context), const void* context) {
  if (!pendiente.activo) return;
  pool().help(pendiente.generation, limite, [&] { return listo(context); });
}

void reparte_espera() {
  if (!pendiente.activo) return;
  pool().finish(pendiente.generation);
  pendiente.activo = false;
}

}  // namespace analysis
