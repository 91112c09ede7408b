// The threads of the factorisation and the solution.
//
// A small pool of worker threads of the engine's own, started the first time
// a computation asks for more than one thread and kept for the program run.
// A computation hands it a set of independent tasks; the calling thread runs
// tasks too and returns when every task has run.  The tasks only compute on
// memory they are given: the pool, the units, the notices and the message
// pump stay with the calling thread.
//
// The thread count is a setting of the program run (HILOS_CALCULO, the
// switch --hilos of the command line): 0 takes the cores the process may
// run on; 1 runs every task in the calling thread, in order, and the
// computations then take their single-thread road.
#pragma once

#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

namespace analysis {

inline constexpr int kMaxHilos = 64;

struct HilosCalculo {
  int Hilos = 0;  // 0: the cores available
};
inline HilosCalculo HILOS_CALCULO;

// The threads a computation uses: the setting, or the cores available,
// between 1 and kMaxHilos.
int hilos_en_uso();

// While it stands, hilos_en_uso() gives at most n threads (at least 1): a
// computation whose work is too small to share takes fewer threads than the
// setting.  Made and destroyed by the calling thread, with no job of the
// pool pending.
class LimiteHilos {
 public:
  explicit LimiteHilos(int n);
  ~LimiteHilos();
  LimiteHilos(const LimiteHilos&) = delete;
  LimiteHilos& operator=(const LimiteHilos&) = delete;

 private:
  int antes_;
};

// Runs task(context, i) for every i in [0, n) over hilos_en_uso() threads.
// Task i is meant for thread owner[i] modulo the threads (0 the calling
// thread; without owners, i modulo the threads): it runs there unless that
// thread comes to it last.  Which thread runs a task never changes what it
// computes; the owners only keep the data of a task in one cache from one
// job to the next.
void reparte(int n, const int* owner, void (*task)(void* context, int i), void* context);

// The tasks of a job grouped by the threads they are meant for, made by
// prepara_reparto ahead of the reparte_inicia that posts them (while the
// workers still run the job before), so that the post need not sort them.
struct Reparto {
  int n = 0, hilos = 0;
  std::vector<int> orden, inicio;
};

// Groups tasks [0, n) by owner as reparte_inicia would on hilos_en_uso()
// threads.
void prepara_reparto(Reparto& r, int n, const int* owner);

// Posts the tasks as reparte does but returns at once: the workers start on
// them while the calling thread does other work, and reparte_espera() makes
// it help with what is left and return when every task has run.  The tasks
// and their context must stand until then; a reparte meanwhile runs its
// tasks in the calling thread, one after another.  On one thread the tasks
// run here and now.  The tasks from compuerta on are taken only once no
// task before it is left to take.  hecho, if given, is the grouping of
// these n tasks and owners made ahead; it must stand until reparte_espera.
void reparte_inicia(int n, const int* owner, void (*task)(void* context, int i), void* context,
                    int compuerta = std::numeric_limits<int>::max(), const Reparto* hecho = nullptr);
void reparte_espera();

// While a job posted by reparte_inicia is pending: the calling thread runs
// its tasks before limite, in the order of each thread's list, until
// listo(context) holds, and waits for it once none is left to take.  The
// tasks it skips stay for the others and for reparte_espera.
void reparte_ayuda(int limite, bool (*listo)(const void* context), const void* context);

// Runs task() once on every thread of the pool, the calling thread
// included, and returns when all have run it: for what each thread keeps
// of its own, such as its buffers.  While a job posted by reparte_inicia
// is pending, only the calling thread runs it.
void en_cada_hilo(void (*task)());

template <class F>
void reparte(int n, const int* owner, F&& f) {
  reparte(n, owner, [](void* c, int i) { (*static_cast<std::remove_reference_t<F>*>(c))(i); }, &f);
}
template <class F>
void reparte(int n, F&& f) {
  reparte(n, nullptr, std::forward<F>(f));
}

}  // namespace analysis
