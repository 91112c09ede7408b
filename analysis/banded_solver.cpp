// Banded L·D·Lᵀ triangularisation in core and out of core.
//
// The factorisation is right-looking and blocked.  A block's rows are taken
// in panels; inside a panel rows are split recursively down to a few rows,
// which are reduced one by one (each row's pivot tested when it is reached,
// its multipliers formed, the rows below it in the leaf updated by
// contiguous axpys).  Every other update is one product of the same shape:
// a set of factorised source rows (their pivots and reduced terms) applied
// to a set of target rows, all of whose band terms lose
//
//     T(i, c) -= Σ_p l(i, p)·u(p, c),    l(i, p) = u(p, i) / d_p,
//
// after which the source terms in the target rows' columns become the
// multipliers l.  It serves the rest of a panel, the rows after a panel, and
// (FacAB) the following blocks out of core.  The product packs the source
// terms and multipliers into slivers and runs a 6 x 8 register-tile kernel
// (AVX2/FMA where the processor has it, chosen at run time), skipping the
// tiles above the profile LOCO.  A source row whose pivot failed the test
// contributes nothing and keeps its terms undivided.
//
// On more than one thread (threads.hpp) a large product's packing and tiles
// are tasks shared among the workers, each tile the same kernel call as on
// one thread, so the factor is the same to the last bit.  On a wide band
// FacAA also shares each panel: the calling thread factorises the panel in
// its own columns, the workers its other columns window by window, while
// the rows after it are updated (the pipeline below).  Otherwise it updates
// the next panel's rows first and leaves the rest of the update to the
// workers while it factorises that panel.  The pivot tests, reports and
// progress stay with the calling thread.
#include "analysis/banded_solver.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <limits>
#include <new>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "analysis/analysis_state.hpp"
#include "analysis/clones.hpp"
#include "analysis/threads.hpp"
#include "core/fatal.hpp"
#include "core/file_errors.hpp"
#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "core/work_files.hpp"
#include "platform/heap.hpp"


namespace analysis {

using namespace core::literals;

namespace {

constexpr int kMR = 6;          // rows of a register tile
constexpr int kNR = 8;          // columns of a register tile
constexpr int kKC = 64;         // source rows packed at a time
constexpr int kNC = 256;        // columns per column block of the packed source
constexpr int kPanel = 64;      // rows of a panel of FacAA
constexpr int kLeaf = 16;       // rows reduced one by one
constexpr int kProgreso = 5000; // equations between progress texts
constexpr int kSlTarea = 8;     // column slivers of a task of a shared product
constexpr int kFilasTarea = 16; // source rows of a packing task
constexpr int kFilasDueno = 24; // target rows whose tiles go to one thread
constexpr double kFlopsParalelo = 1.0e5;  // least work of a shared product

constexpr std::array<std::string_view, 6> kNomGdl{"DX", "DY", "DZ", "GX", "GY", "GZ"};

bool pivote_valido(double d, double tol) { return d >= tol; }  // a NaN fails

// ---- the register-tile kernel ----------------------------------------------------

typedef double v4d __attribute__((vector_size(32)));
typedef double v2d __attribute__((vector_size(16)));

// acc := Σ_p Lp[p][r] · Wp[p][c] over k packed rows (a kMR x kNR tile).  With
// out given, row r of the tile is subtracted from out[r][0..kNR) instead.
VORTANE_CLONES
void producto_tesela(int k, const double* __restrict Lp, const double* __restrict Wp,
                     double* __restrict acc, double* const* out) {
  v4d c00{}, c01{}, c10{}, c11{}, c20{}, c21{}, c30{}, c31{}, c40{}, c41{}, c50{}, c51{};
  for (int p = 0; p < k; ++p) {
    v4d w0, w1;
    std::memcpy(&w0, Wp, sizeof w0);
    std::memcpy(&w1, Wp + 4, sizeof w1);
    const double a0 = Lp[0], a1 = Lp[1], a2 = Lp[2], a3 = Lp[3], a4 = Lp[4], a5 = Lp[5];
    c00 += a0 * w0;
    c01 += a0 * w1;
    c10 += a1 * w0;
    c11 += a1 * w1;
    c20 += a2 * w0;
    c21 += a2 * w1;
    c30 += a3 * w0;
    c31 += a3 * w1;
    c40 += a4 * w0;
    c41 += a4 * w1;
    c50 += a5 * w0;
    c51 += a5 * w1;
    Lp += kMR;
    Wp += kNR;
  }
  // Row by row straight from the registers (a copy of the whole tile
  // through the stack costs more than the tile's short products).
  const auto fila = [&](int r, const v4d& s0, const v4d& s1) {
    if (out == nullptr) {
      std::memcpy(acc + r * kNR, &s0, sizeof s0);
      std::memcpy(acc + r * kNR + 4, &s1, sizeof s1);
      return;
    }
    v4d t0, t1;
    std::memcpy(&t0, out[r], sizeof t0);
    std::memcpy(&t1, out[r] + 4, sizeof t1);
    t0 -= s0;
    t1 -= s1;
    std::memcpy(out[r], &t0, sizeof t0);
    std::memcpy(out[r] + 4, &t1, sizeof t1);
  };
  fila(0, c00, c01);
  fila(1, c10, c11);
  fila(2, c20, c21);
  fila(3, c30, c31);
  fila(4, c40, c41);
  fila(5, c50, c51);
}

// w[0..8) := src[0..8)
inline void copia8(double* __restrict w, const double* __restrict src) {
  v4d a, b;
  std::memcpy(&a, src, sizeof a);
  std::memcpy(&b, src + 4, sizeof b);
  std::memcpy(w, &a, sizeof a);
  std::memcpy(w + 4, &b, sizeof b);
}

// u[0..n) := u[0..n)·a
VORTANE_CLONES
void escala(int n, double a, double* u) {
  int t = 0;
  for (; t + 4 <= n; t += 4) {
    v4d v;
    std::memcpy(&v, u + t, sizeof v);
    v *= a;
    std::memcpy(u + t, &v, sizeof v);
  }
  for (; t < n; ++t) u[t] *= a;
}

// y[0..8) -= a[0..8)
inline void resta8(double* __restrict y, const double* __restrict a) {
  v4d y0, y1, a0, a1;
  std::memcpy(&y0, y, sizeof y0);
  std::memcpy(&y1, y + 4, sizeof y1);
  std::memcpy(&a0, a, sizeof a0);
  std::memcpy(&a1, a + 4, sizeof a1);
  y0 -= a0;
  y1 -= a1;
  std::memcpy(y, &y0, sizeof y0);
  std::memcpy(y + 4, &y1, sizeof y1);
}

// w[0..8) := +0.0
inline void ceros8(double* w) {
  const v4d z{};
  std::memcpy(w, &z, sizeof z);
  std::memcpy(w + 4, &z, sizeof z);
}

typedef long long v4i __attribute__((vector_size(32)));

// w[0..8) := src[0..cnt) then zeros, reading src[0..8) whole (0 < cnt < 8).
inline void copia_primeros(double* __restrict w, const double* __restrict src, int cnt) {
  // From kNR - cnt on, the lane masks: all ones for the lanes before cnt.
  static constexpr long long kMascaras[2 * kNR] = {-1, -1, -1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0};
  const long long* m = kMascaras + (kNR - cnt);
  v4d a, b;
  v4i ma, mb;
  std::memcpy(&a, src, sizeof a);
  std::memcpy(&b, src + 4, sizeof b);
  std::memcpy(&ma, m, sizeof ma);
  std::memcpy(&mb, m + 4, sizeof mb);
  a = reinterpret_cast<v4d>(reinterpret_cast<v4i>(a) & ma);
  b = reinterpret_cast<v4d>(reinterpret_cast<v4i>(b) & mb);
  std::memcpy(w, &a, sizeof a);
  std::memcpy(w + 4, &b, sizeof b);
}

// y[0..n) -= a·x[0..n)
VORTANE_CLONES
void resta_axpy(int n, double a, const double* __restrict x, double* __restrict y) {
  int t = 0;
  for (; t + 8 <= n; t += 8) {
    v4d x0, x1, y0, y1;
    std::memcpy(&x0, x + t, sizeof x0);
    std::memcpy(&x1, x + t + 4, sizeof x1);
    std::memcpy(&y0, y + t, sizeof y0);
    std::memcpy(&y1, y + t + 4, sizeof y1);
    y0 -= a * x0;
    y1 -= a * x1;
    std::memcpy(y + t, &y0, sizeof y0);
    std::memcpy(y + t + 4, &y1, sizeof y1);
  }
  for (; t + 4 <= n; t += 4) {
    v4d xv, yv;
    std::memcpy(&xv, x + t, sizeof xv);
    std::memcpy(&yv, y + t, sizeof yv);
    yv -= a * xv;
    std::memcpy(y + t, &yv, sizeof yv);
  }
  for (; t < n; ++t) y[t] -= a * x[t];
}

// ---- the shared context of one kernel call ---------------------------------------

struct Contexto {
  double tol = 1.0e-14;
  int pivot_report = 1;
  int b = 1;          // block number
  int NBLOQS = 1;
  int NEQB = 1;
  int n = 0;          // rows of the block
  int B = 1;          // NBANDA
  const int* f = nullptr;  // first non-zero row (0-based) of every block column
  double* PivMin = nullptr;
  int* singular = nullptr;
  int informes = 0;        // reports given in this call
  std::vector<int> malos;  // rows (0-based, ascending) whose pivot failed
  std::size_t primero_malo = 0;  // first entry of malos that can still reach a column
  bool interrumpido = false;
};

// Reusable packing buffers of the product.
struct Empaquetado {
  std::vector<double> W, L, acc;
  std::vector<int> fila_min, col_min;
  std::vector<std::array<int, 3>> tareas;  // (row tile, first sliver, end sliver)
  std::vector<int> duenos;                 // the thread each task is meant for
};

// v holds at least n values.
void crece(std::vector<double>& v, std::size_t n) {
  if (v.size() < n) v.resize(n);
}

Empaquetado& empaquetado() {
  thread_local Empaquetado e;
  return e;
}

// Progress text in part 6 of the status bar, then the message pump; true
// when the user ended the process meanwhile.
bool progreso(const std::string& text) {
  core::call_hook(core::HOOKS.EscBarraEstado, 6, "TEXTO", text, 0);
  core::call_hook(core::HOOKS.ProcesarMensaje);
  return core::STATUS != 0;
}

void informa(Contexto& cx, double pivot, int row0) {
  if (cx.informes >= kMaxInformesPivoteKernel) return;
  ++cx.informes;
  AvisoPivote(pivot, row0 + 1, cx.b, (cx.b - 1) * cx.NEQB + row0 + 1);
}

// The register tiles of one chunk of packed source rows: the packed terms
// and multipliers, the first contributing packed row of each row tile and
// column sliver, and the target.
struct Teselas {
  const double* W;
  const double* L;
  const int* fila_min;
  const int* col_min;
  double* T;
  int B, Mc, Nc, kk;

  // The tiles of row tile t with the column slivers [sb, se) that lie on or
  // after its first column.
  void fila(int t, int sb, int se, double* acc) const {
    const int i0 = t * kMR;
    const int ks_t = fila_min[t];
    const double* Lt = L + static_cast<std::size_t>(t) * kk * kMR;
    const int rows = std::min(kMR, Mc - i0);
    for (int s = std::max(sb, i0 / kNR); s < se; ++s) {
      const int cj = s * kNR;
      const int ks = std::max(ks_t, col_min[s]);
      if (ks >= kk) continue;
      const double* Ls = Lt + static_cast<std::size_t>(ks) * kMR;
      const double* Ws = W + (static_cast<std::size_t>(s) * kk + ks) * kNR;
      // The tile's target terms (in the last-level cache at best) are on
      // their way while its sums are made.
      for (int r = 0; r < rows; ++r) {
        const double* o = T + static_cast<std::size_t>(i0 + r) * B + (cj - i0 - r);
        __builtin_prefetch(o, 1);
        __builtin_prefetch(o + kNR - 1, 1);
      }
      if (rows == kMR && i0 + kMR - 1 <= cj && cj + kNR <= Nc) {
        double* out[kMR];
        for (int r = 0; r < kMR; ++r) out[r] = T + static_cast<std::size_t>(i0 + r) * B + (cj - i0 - r);
        producto_tesela(kk - ks, Ls, Ws, acc, out);
      } else {
        producto_tesela(kk - ks, Ls, Ws, acc, nullptr);
        const bool entera = cj + kNR <= Nc;  // every column of the sliver is a target column
        for (int r = 0; r < rows; ++r) {
          const int i = i0 + r;
          double* out = T + static_cast<std::size_t>(i) * B - i;
          if (entera && i <= cj) {
            resta8(out + cj, acc + r * kNR);
            continue;
          }
          for (int c = std::max(cj, i); c < std::min(cj + kNR, Nc); ++c) out[c] -= acc[r * kNR + (c - cj)];
        }
      }
    }
  }
};

// The packing of a product's source rows, whose term t of row p (at
// S + p·B) lies in source column p + t; common column c' is source column
// c0 + c'.
//
// Source terms of rows [k0, k1) for the column slivers [s_begin, s_end):
// W[s][p - k0][x] = u(p, c0 + s·kNR + x), zeros past a row's reach and past
// common column Nc.
void empaqueta_fuente(const double* S, int B, int c0, int k0, int k1, int Nc, int s_begin, int s_end,
                      double* W) {
  const int kk = k1 - k0;
  for (int s = s_begin; s < s_end; ++s) {
    double* w = W + static_cast<std::size_t>(s) * kk * kNR;
    const int cs = s * kNR;
    for (int p = k0; p < k1; ++p, w += kNR) {
      const int off = c0 - p + cs;  // offset of column cs in row p (>= 1)
      const int cnt = std::max(0, std::min({kNR, B - off, Nc - cs}));
      if (cnt == kNR) {
        copia8(w, S + static_cast<std::size_t>(p) * B + off);
        continue;
      }
      // A few terms, the rest zeros.  Where the eight terms from the
      // sliver's column lie inside the chunk's source rows they are read
      // whole and the terms past cnt cleared bit by bit (+0.0).
      const double* src = S + static_cast<std::size_t>(p) * B + off;
      if (cnt <= 0) {
        ceros8(w);
        continue;
      }
      if (off + kNR <= (k1 - p) * B) {
        copia_primeros(w, src, cnt);
        continue;
      }
      for (int x = 0; x < kNR; ++x) w[x] = x < cnt ? src[x] : 0.0;
    }
  }
}

// Multipliers of rows [p_begin, p_end) (of the chunk from k0, kk rows) for
// the row tiles [t_begin, t_end): L[t][p - k0][r] = u(p, c0 + t·kMR + r) / d_p
// (the terms as they stand when they are multipliers already), zeros past
// the Mc target rows and the row's reach, and for a failed pivot.  With
// devuelve (the source terms packed already), the multipliers formed also
// go back in place of their terms, as multiplicadores below writes them.
void empaqueta_multiplicadores(double* S, int B, int c0, int k0, int kk, int p_begin, int p_end, int Mc,
                               int t_begin, int t_end, double tol, bool formados, double* L,
                               bool devuelve = false) {
  for (int p = p_begin; p < p_end; ++p) {
    double* row = S + static_cast<std::size_t>(p) * B;
    const double d = row[0];
    const bool valido = pivote_valido(d, tol);
    const int lim = valido ? std::min(Mc, B - c0 + p) : 0;  // target rows the source row reaches
    double* u = row + (c0 - p);
    const double rd = valido ? 1.0 / d : 0.0;
    // Written back, the multipliers are formed in place first (the same
    // products), then packed as they stand.
    const bool escribe = devuelve && !formados;
    if (escribe && lim > t_begin * kMR)
      escala(std::min(lim, t_end * kMR) - t_begin * kMR, rd, u + t_begin * kMR);
    const bool copia = formados || escribe;
    for (int t = t_begin; t < t_end; ++t) {
      double* l = L + (static_cast<std::size_t>(t) * kk + (p - k0)) * kMR;
      const double* ut = u + t * kMR;
      const int cnt = std::clamp(lim - t * kMR, 0, kMR);
      if (cnt == kMR) {
        if (copia) {
          for (int r = 0; r < kMR; ++r) l[r] = ut[r];
        } else {
          for (int r = 0; r < kMR; ++r) l[r] = ut[r] * rd;
        }
      } else if (cnt == 0) {
        for (int r = 0; r < kMR; ++r) l[r] = 0.0;
      } else {
        // Element by element (a library call costs more here).
        for (int r = 0; r < kMR; ++r) l[r] = r < cnt ? (copia ? ut[r] : ut[r] * rd) : 0.0;
      }
    }
  }
}

// The first contributing source row (less k0) of each row tile [0, nrt)
// and of each column sliver [s0, nsl): the profile's (primera(c'), the
// first source row with a term in common column c'), the band's reach, k0.
template <class Primera>
void primeras_contribuciones(Empaquetado& e, Primera primera, int Mc, int Nc, int nrt, int nsl, int s0,
                             int c0, int B, int k0) {
  e.fila_min.resize(static_cast<std::size_t>(nrt));
  for (int t = 0; t < nrt; ++t) {
    int m = std::numeric_limits<int>::max();
    for (int i = t * kMR; i < std::min(Mc, (t + 1) * kMR); ++i) m = std::min(m, primera(i));
    e.fila_min[static_cast<std::size_t>(t)] = std::max({m, c0 + t * kMR - B + 1, k0}) - k0;
  }
  e.col_min.resize(static_cast<std::size_t>(nsl));
  for (int s = s0; s < nsl; ++s) {
    int m = std::numeric_limits<int>::max();
    for (int c = s * kNR; c < std::min(Nc, (s + 1) * kNR); ++c) m = std::min(m, primera(c));
    e.col_min[static_cast<std::size_t>(s)] = std::max({m, c0 + s * kNR - B + 1, k0}) - k0;
  }
}

// What the tasks of a product read: its tiles, and the source rows whose
// terms in the target rows' columns become their multipliers.
struct Fase {
  Teselas tiles;
  double* S;
  int c0, k0;
  double tol;
  const std::array<int, 3>* tareas = nullptr;  // (row tile, first sliver, end sliver); -1: multipliers
  int desde = 0;                                // the job's first task
};

// The source terms of rows [p_begin, p_end) in the target rows' columns
// become the packed multipliers (once the source terms are packed).
void multiplicadores(const Fase& f, int p_begin, int p_end) {
  const Teselas& ts = f.tiles;
  for (int p = p_begin; p < p_end; ++p) {
    double* row = f.S + static_cast<std::size_t>(p) * ts.B;
    if (!pivote_valido(row[0], f.tol)) continue;
    const int lim = std::min(ts.Mc, ts.B - f.c0 + p);
    double* u = row + (f.c0 - p);
    for (int t = 0; t * kMR < lim; ++t) {
      const double* l = ts.L + (static_cast<std::size_t>(t) * ts.kk + (p - f.k0)) * kMR;
      const int cnt = std::min(kMR, lim - t * kMR);
      for (int r = 0; r < cnt; ++r) u[t * kMR + r] = l[r];
    }
  }
}

// Task i of a job of a shared product.
void tarea(void* context, int i) {
  const Fase& f = *static_cast<const Fase*>(context);
  const std::array<int, 3>& task = f.tareas[f.desde + i];
  if (task[0] < 0) {
    multiplicadores(f, task[1], task[2]);
    return;
  }
  alignas(32) double acc[kMR * kNR];
  f.tiles.fila(task[0], task[1], task[2], acc);
}

// A shared product whose tiles past the first target rows are left to the
// workers while the calling thread goes on (FacAA factorises the next panel
// meanwhile, whose rows are among the first); espera() joins them.  The
// buffers the workers read are its own, apart from those of the products
// the calling thread makes meanwhile.
struct Diferido {
  Empaquetado e;
  Fase fase{};
  bool pendiente = false;
  void espera() {
    if (!pendiente) return;
    reparte_espera();
    pendiente = false;
  }
};

Diferido& diferido() {
  thread_local Diferido d;
  return d;
}

// The calling thread's packing buffers of a deferred product's chunks.
std::vector<Empaquetado>& empaquetados_propios() {
  thread_local std::vector<Empaquetado> v;
  return v;
}

// Each thread's copy of a panel's rows in a window of the pipelined
// factorisation (ventana_cadena).
std::vector<double>& copia_ventana() {
  thread_local std::vector<double> v;
  return v;
}

// The thread the tiles of a target row are meant for: the calling thread
// for the first kPanel target rows (it factorises them next), the others in
// turn by groups of block rows, a group to the same thread in every product.
int dueno_fila(int fila0, int row) {
  const int threads = hilos_en_uso();
  if (row - fila0 < kPanel || threads <= 1) return 0;
  return 1 + (row / kFilasDueno) % (threads - 1);
}

// Whether a chunk of nrt row tiles, nsl column slivers and kk packed rows
// is worth sharing among the threads: enough tiles for them, and enough
// work that the hand-over costs little.
bool en_paralelo(int nrt, int nsl, int kk) {
  if (hilos_en_uso() <= 1) return false;
  const double flops = 0.5 * nrt * nsl * kk * (2.0 * kMR * kNR);
  return flops >= kFlopsParalelo && nrt * nsl >= 4 * kSlTarea && nrt >= 16;
}

// The common columns [desde, hasta) a product is restricted to (desde a
// multiple of kNR, so that its column slivers are those of the whole
// product), and whether the source terms in the target rows' columns are
// multipliers already, read as they stand and not written back.  A product
// made in serie never shares its work (it runs inside a task).  A product
// of one chunk may find its first column slivers packed and its first row
// tiles of multipliers packed and written back (columnas_en_paquete); it
// then runs on one thread.
struct Ventana {
  int desde = 0;
  int hasta = std::numeric_limits<int>::max();
  bool formados = false;
  bool serie = false;
  int slivers_hechos = 0;
  int teselas_hechas = 0;
};

// The product described at the top of the file.  Source rows p in [0, K)
// at S + p·B (row p's term t lies in source column p + t); target rows i in
// [0, M) at T + i·B, target row i being source column c0 + i (c0 >= K, so
// no source row is a target).  Common columns c' = column - c0 run over
// [0, N), N = K - 1 + B - c0, the reach of the last source row.  fcol[c'] -
// fshift is the first source row with a non-zero term in common column c'
// (fcol may be null: no profile).  fila0 is the block row of the first
// target row: shared among the threads, a row's tiles go to the same thread
// from one product to the next.  With d given, a shared product's tiles of
// target rows past the first kPanel (and the multipliers) are left running
// in d when aplica returns; d.espera() before the target rows are read.
// Restricted to a window v, only its columns are updated; every term there
// gets the same operations as in the whole product.
void aplica(double* S, int K, int c0, double* T, int M, int B, double tol, const int* fcol,
            int fshift, int fila0, Diferido* d = nullptr, const Ventana& v = {}) {
  const int N = K - 1 + B - c0;
  if (K <= 0 || M <= 0 || N <= 0) return;
  M = std::min(M, N);
  Empaquetado& e = d ? d->e : empaquetado();
  auto primera = [&](int c) { return fcol ? fcol[c] - fshift : 0; };

  for (int k0 = 0; k0 < K; k0 += kKC) {
    const int k1 = std::min(K, k0 + kKC);
    const int kk = k1 - k0;
    const int Nc = std::min({N, k1 - 1 + B - c0, v.hasta});  // columns this chunk reaches
    if (Nc <= v.desde) continue;
    const int Mc = std::min(M, Nc);
    const int nsl = (Nc + kNR - 1) / kNR;  // column slivers
    const int s0 = v.desde / kNR;          // the window's first sliver
    const int nrt = (Mc + kMR - 1) / kMR;  // row tiles

    // Source terms, sliver by sliver: W[s][p][c] = u(k0 + p, c0 + s·kNR + c).
    const auto pack_W = [&](int s_begin, int s_end) {
      empaqueta_fuente(S, B, c0, k0, k1, Nc, s_begin, s_end, e.W.data());
    };
    const auto pack_L = [&](int p_begin, int p_end, bool devuelve) {
      empaqueta_multiplicadores(S, B, c0, k0, kk, p_begin, p_end, Mc, std::min(nrt, v.teselas_hechas), nrt, tol,
                                v.formados, e.L.data(), devuelve);
    };
    // The buffers only grow: a smaller product after a larger one would
    // otherwise clear the grown part again at every resize.
    crece(e.W, static_cast<std::size_t>(nsl) * kk * kNR);
    crece(e.L, static_cast<std::size_t>(nrt) * kk * kMR);
    const bool hechos = v.slivers_hechos > 0 || v.teselas_hechas > 0;
    const bool shared = !v.serie && !hechos && en_paralelo(nrt, nsl - s0, kk);
    if (!shared) {
      // The tiles read only the packed copies, so the multipliers go back
      // as they are packed.
      pack_W(std::max(s0, std::min(nsl, v.slivers_hechos)), nsl);
      pack_L(k0, k1, true);
    } else {
      // The slivers of W by groups and the rows of L by groups, as tasks of one job.
      const int wt = (nsl - s0 + kSlTarea - 1) / kSlTarea, lt = (kk + kFilasTarea - 1) / kFilasTarea;
      reparte(wt + lt, [&](int i) {
        if (i < wt)
          pack_W(s0 + i * kSlTarea, std::min(nsl, s0 + (i + 1) * kSlTarea));
        else
          pack_L(k0 + (i - wt) * kFilasTarea, std::min(k1, k0 + (i - wt + 1) * kFilasTarea), false);
      });
    }
    primeras_contribuciones(e, primera, Mc, Nc, nrt, nsl, s0, c0, B, k0);

    const Teselas tiles{e.W.data(), e.L.data(), e.fila_min.data(), e.col_min.data(), T, B, Mc, Nc, kk};
    Fase fase{tiles, S, c0, k0, tol};
    constexpr int kSlBloque = kNC / kNR;
    if (!shared) {
      e.acc.resize(kMR * kNR);
      for (int sb = s0; sb < nsl; sb += kSlBloque) {
        const int se = std::min(nsl, sb + kSlBloque);
        for (int t = 0; t < nrt; ++t) {
          if (t * kMR >= se * kNR) break;  // rows past the block's last column
          tiles.fila(t, sb, se, e.acc.data());
        }
      }
    } else {
      // Tasks of a row tile and a few slivers: every tile of the product is
      // one task's, and the tasks write disjoint terms, each term by the
      // same kernel call as above.  The tiles read only the packed copies,
      // so the multipliers are written back by tasks of the same job.
      // Left running in d, the last chunk's tasks after the tiles of the
      // first kPanel target rows, which come first.
      const bool deja = d != nullptr && k1 == K;
      const int primeras = deja ? (kPanel + kMR - 1) / kMR : 0;  // row tiles run first
      std::vector<std::array<int, 3>>& tasks = e.tareas;
      std::vector<int>& owners = e.duenos;
      tasks.clear();
      owners.clear();
      const auto tiles_of = [&](int t_begin, int t_end) {
        for (int sb = s0; sb < nsl; sb += kSlBloque) {
          const int se = std::min(nsl, sb + kSlBloque);
          for (int t = t_begin; t < std::min(nrt, t_end) && t * kMR < se * kNR; ++t)
            for (int s0 = std::max(sb, t * kMR / kNR); s0 < se; s0 += kSlTarea) {
              tasks.push_back({t, s0, std::min(se, s0 + kSlTarea)});
              owners.push_back(dueno_fila(fila0, fila0 + t * kMR));
            }
        }
      };
      tiles_of(0, primeras);
      const int n_primeras = static_cast<int>(tasks.size());
      for (int p = k0; p < k1 && !v.formados; p += kFilasTarea) {
        tasks.push_back({-1, p, std::min(k1, p + kFilasTarea)});
        owners.push_back(0);
      }
      tiles_of(primeras, nrt);
      const int n = static_cast<int>(tasks.size());
      fase.tareas = tasks.data();
      if (!deja) {
        reparte(n, owners.data(), tarea, &fase);
      } else {
        d->fase = fase;
        reparte(n_primeras, owners.data(), tarea, &d->fase);
        d->fase.desde = n_primeras;
        reparte_inicia(n - n_primeras, owners.data() + n_primeras, tarea, &d->fase);
        d->pendiente = true;
      }
    }
  }
}

// Waits for a, which other threads count up, to reach v: the tasks a thread
// of a job waits for have all been taken by others, which run them now.
void espera_a(const std::atomic<int>& a, int v) {
  for (int k = 0; a.load() < v; ++k) {
    if (k % 64 == 63) std::this_thread::yield();
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
  }
}

// aplica on several threads for a product of many chunks of source rows
// whose target rows all lie in reach of the band (FacAB's update of the next
// block).  Its work comes in chunks of kKC source rows: the packing of a
// chunk's source terms and multipliers, then for every tile the kernel call
// of each chunk, the chunks in their order, and the chunk's multipliers
// written back.  The chunks can be taken a few at a time, as soon as their
// source rows are final (the pipeline of the block's factorisation carries
// them in its jobs, fila0 being the block row of the first source row), or
// all that are left at once (termina).  A term gets the same kernel calls in
// the same order as in aplica either way, so the result is the same to the
// bit.
struct Frontera {
  double* S = nullptr;
  int K = 0, c0 = 0, M = 0, B = 0, fila0 = 0;
  double* T = nullptr;
  double tol = 0.0;
  std::vector<int> f;          // first non-zero source row of each target row's column, less fshift
  std::vector<Fase> fases;     // one a chunk that reaches a target row
  Empaquetado* paquetes = nullptr;  // the buffers of each chunk
  int empaquetados = 0;        // chunks packed
  int aplicados = 0;           // chunks whose tiles and multipliers have run
  // The tasks of the chunks taken last: (chunk, first, end) of W's slivers,
  // or of L's rows with first < 0; then the tiles (row tile, first sliver,
  // end sliver) of chunks [desde, hasta), then their multipliers (chunk,
  // first row, end row).
  std::vector<std::array<int, 3>> empaque, tareas;
  int n_teselas = 0, desde = 0, hasta = 0;
  // Taken by the pipeline while activa; destino_listo() tells it whether the
  // target rows may be written yet: listo() gives 0 while the next block is
  // still on its way from its file, 1 once it is at hand, 2 when it cannot
  // be had, which leaves the rest of the work to the caller.
  bool activa = false;
  std::function<int()> listo;
  int destino = 0;  // listo()'s last answer

  bool destino_listo() {
    if (destino == 0) destino = listo ? listo() : 1;
    if (destino == 2) activa = false;
    return destino == 1;
  }

  // The product of source rows [0, K) at S on target rows [0, M) at T, as
  // aplica takes it; fcol[c'] - fshift the first source row of common column c'.
  void prepara(double* S_, int K_, int c0_, double* T_, int M_, int B_, double tol_, const int* fcol, int fshift,
               int fila0_) {
    S = S_, K = K_, c0 = c0_, T = T_, B = B_, tol = tol_, fila0 = fila0_;
    empaquetados = aplicados = M = 0;
    activa = false;
    destino = 0;
    fases.clear();
    const int N = K - 1 + B - c0;
    if (K <= 0 || M_ <= 0 || N <= 0) return;
    M = std::min(M_, N);
    f.assign(static_cast<std::size_t>(N), 0);
    for (int c = 0; c < N && fcol; ++c) f[static_cast<std::size_t>(c)] = fcol[c] - fshift;
    const int chunks = (K + kKC - 1) / kKC;
    // The calling thread's buffers, which the tasks reach through this name.
    std::vector<Empaquetado>& propios = empaquetados_propios();
    if (propios.size() < static_cast<std::size_t>(chunks)) propios.resize(static_cast<std::size_t>(chunks));
    paquetes = propios.data();
    fases.reserve(static_cast<std::size_t>(chunks));
    for (int k0 = 0; k0 < K; k0 += kKC) {
      const int k1 = std::min(K, k0 + kKC), kk = k1 - k0;
      const int Nc = std::min(N, k1 - 1 + B - c0);  // columns this chunk reaches
      if (Nc <= 0) continue;
      const int Mc = std::min(M, Nc);
      const int nsl = (Nc + kNR - 1) / kNR, nrt = (Mc + kMR - 1) / kMR;
      Empaquetado& e = propios[fases.size()];
      crece(e.W, static_cast<std::size_t>(nsl) * kk * kNR);
      crece(e.L, static_cast<std::size_t>(nrt) * kk * kMR);
      primeras_contribuciones(e, [&](int c) { return f[static_cast<std::size_t>(c)]; }, Mc, Nc, nrt, nsl, 0, c0, B,
                              k0);
      const Teselas tiles{e.W.data(), e.L.data(), e.fila_min.data(), e.col_min.data(), T, B, Mc, Nc, kk};
      fases.push_back(Fase{tiles, S, c0, k0, tol});
    }
  }
  int fragmentos() const { return static_cast<int>(fases.size()); }
  // The chunks whose source rows all lie before block row r.
  int listos(int r) const {
    int k = empaquetados;
    while (k < fragmentos() && fila0 + fases[static_cast<std::size_t>(k)].k0 + fases[static_cast<std::size_t>(k)].tiles.kk <= r)
      ++k;
    return k;
  }
  // The packing tasks of chunks [empaquetados, hasta_k), which count as packed.
  int empaques(int hasta_k) {
    empaque.clear();
    for (int k = empaquetados; k < hasta_k; ++k) {
      const Fase& fs = fases[static_cast<std::size_t>(k)];
      const int nsl = (fs.tiles.Nc + kNR - 1) / kNR, k1 = fs.k0 + fs.tiles.kk;
      for (int s = 0; s < nsl; s += kSlTarea) empaque.push_back({k, s, std::min(nsl, s + kSlTarea)});
      for (int p = fs.k0; p < k1; p += kFilasTarea) empaque.push_back({k, -1 - p, std::min(k1, p + kFilasTarea)});
    }
    empaquetados = std::max(empaquetados, hasta_k);
    return static_cast<int>(empaque.size());
  }
  void empaca(int i) {
    const auto [k, a, b] = empaque[static_cast<std::size_t>(i)];
    const Fase& fs = fases[static_cast<std::size_t>(k)];
    const Teselas& ts = fs.tiles;
    Empaquetado& e = paquetes[k];
    if (a >= 0)
      empaqueta_fuente(S, B, c0, fs.k0, fs.k0 + ts.kk, ts.Nc, a, b, e.W.data());
    else
      empaqueta_multiplicadores(S, B, c0, fs.k0, ts.kk, -1 - a, b, ts.Mc, 0, (ts.Mc + kMR - 1) / kMR, tol, false,
                                e.L.data());
  }
  // The tiles and multipliers of the packed chunks [aplicados, empaquetados),
  // which count as done: the tiles by groups of slivers, the groups reached
  // by the most chunks first.
  int teselas() {
    tareas.clear();
    desde = aplicados, hasta = empaquetados;
    aplicados = hasta;
    if (desde == hasta) return n_teselas = 0;
    const Teselas& ultima = fases[static_cast<std::size_t>(hasta - 1)].tiles;  // the widest
    const int nsl = (ultima.Nc + kNR - 1) / kNR, nrt = (ultima.Mc + kMR - 1) / kMR;
    for (int s0 = 0; s0 < nsl; s0 += kSlTarea)
      for (int t = 0; t < nrt && t * kMR < std::min(nsl, s0 + kSlTarea) * kNR; ++t)
        tareas.push_back({t, s0, std::min(nsl, s0 + kSlTarea)});
    n_teselas = static_cast<int>(tareas.size());
    for (int k = desde; k < hasta; ++k) {
      const int k0 = fases[static_cast<std::size_t>(k)].k0, k1 = k0 + fases[static_cast<std::size_t>(k)].tiles.kk;
      for (int p = k0; p < k1; p += kFilasTarea) tareas.push_back({k, p, std::min(k1, p + kFilasTarea)});
    }
    return static_cast<int>(tareas.size());
  }
  void tesela(int i) const {
    const auto [a, b, c] = tareas[static_cast<std::size_t>(i)];
    if (i >= n_teselas) {
      multiplicadores(fases[static_cast<std::size_t>(a)], b, c);
      return;
    }
    alignas(32) double acc[kMR * kNR];
    for (int k = desde; k < hasta; ++k) {
      const Teselas& ts = fases[static_cast<std::size_t>(k)].tiles;
      const int nsl = (ts.Nc + kNR - 1) / kNR;
      if (a * kMR >= ts.Mc || b >= nsl) continue;
      ts.fila(a, b, std::min(c, nsl), acc);
    }
  }
  // What is left, as one job on the threads: the packing before the job's
  // gate, the tiles and multipliers after it, which wait for the packing.
  void termina() {
    const int ne = empaques(fragmentos()), nt = teselas();
    listos_empaque.store(0);
    n_empaque = ne;
    reparte_inicia(ne + nt, nullptr, [](void* context, int i) {
      Frontera& fr = *static_cast<Frontera*>(context);
      if (i < fr.n_empaque) {
        fr.empaca(i);
        fr.listos_empaque.fetch_add(1);
        return;
      }
      espera_a(fr.listos_empaque, fr.n_empaque);
      fr.tesela(i - fr.n_empaque);
    }, this, ne);
    reparte_espera();
  }
  std::atomic<int> listos_empaque{0};
  int n_empaque = 0;
};

// Rows [q0, q1) of the block, one by one: each pivot tested when its column
// is reached, its multipliers formed and the later rows of the range reduced
// in the block columns before cmax.
void reduce_filas(double* X, int q0, int q1, Contexto& cx, int cmax) {
  const int B = cx.B;
  for (int p = q0; p < q1; ++p) {
    double* rp = X + static_cast<std::size_t>(p) * B;
    // Earlier failed pivots met while this column is reduced.
    if (!cx.malos.empty() && cx.informes < kMaxInformesPivoteKernel) {
      while (cx.primero_malo < cx.malos.size() && cx.malos[cx.primero_malo] < p - B + 1)
        ++cx.primero_malo;
      const int desde = cx.f[p];
      for (std::size_t q = cx.primero_malo; q < cx.malos.size(); ++q) {
        const int i = cx.malos[q];
        const double di = X[static_cast<std::size_t>(i) * B];
        if (i >= desde && (cx.pivot_report != 0 || di == 0.0)) informa(cx, di, i);
      }
    }
    const double d = rp[0];
    if (p == 0 && cx.b == 1)
      *cx.PivMin = d;
    else if (d < *cx.PivMin)
      *cx.PivMin = d;
    const bool ok = pivote_valido(d, cx.tol);
    if (!ok) {
      *cx.singular = 1;
      cx.malos.push_back(p);
      if (p == 0 || cx.pivot_report != 0) informa(cx, d, p);
    }
    const int m = p + 1;
    if (m >= kProgreso && (m % kProgreso == 0 || m == cx.n)) {
      if (progreso(core::fmt("('FacAA, bq:',I4,'/',I4,', Ec:',I6,'/',I6)",
                             {cx.b, cx.NBLOQS, m, cx.n}))) {
        cx.interrumpido = true;
        return;
      }
    }
    if (!ok) continue;
    const int lim = std::min(q1, p + B);
    for (int i = p + 1; i < lim; ++i) {
      const int off = i - p;
      const double g = rp[off];
      if (g == 0.0) continue;
      const double l = g / d;
      resta_axpy(std::min(B - off, cmax - i), l, rp + off, X + static_cast<std::size_t>(i) * B);
      rp[off] = l;
    }
  }
}

// The split of rows [q0, q1) into halves: the first half's rows, a multiple
// of kNR, from q0.
int mitad(int q0, int q1) { return q0 + ((q1 - q0) / 2 + 7) / 8 * 8; }

// Rows [q0, q1): halves reduced recursively, the first half applied to the
// second, in the block columns before cmax (all of them by default).
void factoriza_filas(double* X, int q0, int q1, Contexto& cx,
                     int cmax = std::numeric_limits<int>::max()) {
  if (q1 - q0 <= kLeaf) {
    reduce_filas(X, q0, q1, cx, cmax);
    return;
  }
  const int mid = mitad(q0, q1);
  factoriza_filas(X, q0, mid, cx, cmax);
  if (cx.interrumpido) return;
  const int K = mid - q0;
  Ventana v;
  if (cmax != std::numeric_limits<int>::max()) v.hasta = cmax - mid;
  aplica(X + static_cast<std::size_t>(q0) * cx.B, K, K, X + static_cast<std::size_t>(mid) * cx.B,
         std::min(q1, mid + cx.B - 1) - mid, cx.B, cx.tol, cx.f + mid, q0, mid, nullptr, v);
  factoriza_filas(X, mid, q1, cx, cmax);
}

// What factoriza_filas does to rows [q0, q1) in the block columns [col0,
// col1), all past the rows' own columns, once those are factorised (pivots
// tested, multipliers formed): the same operations on every term, in the
// same order, so that the panel's columns can be shared among the threads
// and the factor stays the same to the last bit.
void factoriza_ventana(double* X, int q0, int q1, int B, double tol, const int* f, int col0, int col1,
                       int origen) {
  if (q1 - q0 <= kLeaf) {
    for (int p = q0; p < q1; ++p) {
      const double* rp = X + static_cast<std::size_t>(p) * B;
      if (!pivote_valido(rp[0], tol)) continue;
      const int hi = std::min(col1, p + B);  // row p's reach
      if (hi <= col0) continue;
      for (int i = p + 1; i < std::min(q1, p + B); ++i) {
        const double l = rp[i - p];
        if (l == 0.0) continue;  // a zero term formed no multiplier
        resta_axpy(hi - col0, l, rp + (col0 - p), X + static_cast<std::size_t>(i) * B + (col0 - i));
      }
    }
    return;
  }
  const int mid = mitad(q0, q1);
  factoriza_ventana(X, q0, mid, B, tol, f, col0, col1, origen);
  const int K = mid - q0;
  aplica(X + static_cast<std::size_t>(q0) * B, K, K, X + static_cast<std::size_t>(mid) * B,
         std::min(q1, mid + B - 1) - mid, B, tol, f + mid, origen + q0, origen + mid, nullptr,
         Ventana{col0 - mid, col1 - mid, true, true});
  factoriza_ventana(X, mid, q1, B, tol, f, col0, col1, origen);
}

// ---- the columns of a full panel past its own ------------------------------------
//
// factoriza_ventana on the kPanel rows of a panel and the columns past its
// own (all of them on one thread, a window's on several), made eight
// columns at a time in the sliver of the panel's rows in those columns that
// the product on the rows after the panel packs: the leaves' updates and
// the products' tiles of a column chunk then stay in the first-level cache,
// where the recursion would sweep the whole band once for each of its
// levels, and the chunk, once factorised, is packed already.  Every term
// gets the same operations in the same order: a leaf's updates one source
// row after another, a product's sums through the same register tiles
// (their first source rows, which add only zeros, included).  The chunks
// that some row of the panel does not reach whole go through
// factoriza_ventana itself.

// One step of the recursion of factoriza_filas on a panel's rows (numbered
// from the panel's first): a leaf's updates [u0, u1) of the panel's list
// (of a leaf of kLeaf rows whose every multiplier applies, its multipliers
// by rows from L instead), or a product of source rows [a, m) on target
// rows [m, e) whose packed multipliers start at L.
struct PasoPanel {
  int a, m, e;
  std::size_t u0, u1, L;
  bool densa = false;
};

// A leaf's update of row i by source row p with multiplier l.
struct ActualizaHoja {
  int p, i;
  double l;
};

struct Panel {
  std::vector<PasoPanel> pasos;
  std::vector<ActualizaHoja> hojas;
  std::vector<double> L;
};

// The steps of factoriza_filas on rows [q0, q1) in order; with B the
// band, the products' targets as factoriza_ventana gives them.
void pasos_panel(int q0, int q1, int B, std::vector<PasoPanel>& pasos) {
  if (q1 - q0 <= kLeaf) {
    pasos.push_back({q0, -1, q1, 0, 0, 0, false});
    return;
  }
  const int mid = mitad(q0, q1);
  pasos_panel(q0, mid, B, pasos);
  pasos.push_back({q0, mid, std::min(q1, mid + B - 1), 0, 0, 0, false});
  pasos_panel(mid, q1, B, pasos);
}

// The leaves' updates and the products' packed multipliers of the panel
// whose first row is at P (its own columns factorised): a leaf applies
// row p to row i when p's pivot passed the test, i lies in p's reach and
// the multiplier is not zero; a product's tile rows take the multipliers
// as they stand (zero for a failed pivot, past the target rows and past
// the source row's reach).
void prepara_panel(Panel& pn, const double* P, int B, double tol) {
  std::size_t L = 0;
  pn.hojas.clear();
  for (PasoPanel& s : pn.pasos) {
    if (s.m < 0) {
      s.u0 = pn.hojas.size();
      for (int p = s.a; p < s.e; ++p) {
        const double* rp = P + static_cast<std::size_t>(p) * B;
        if (!pivote_valido(rp[0], tol)) continue;
        for (int i = p + 1; i < std::min(s.e, p + B); ++i)
          if (rp[i - p] != 0.0) pn.hojas.push_back({p, i, rp[i - p]});
      }
      s.u1 = pn.hojas.size();
      constexpr int kPares = kLeaf * (kLeaf - 1) / 2;
      s.densa = s.e - s.a == kLeaf && s.u1 - s.u0 == kPares;
      if (s.densa) {
        // l(p, i) at L[(i - a)·kLeaf + (p - a)].
        s.L = L;
        L += kLeaf * kLeaf;
        crece(pn.L, L);
        for (std::size_t u = s.u0; u < s.u1; ++u) {
          const ActualizaHoja& h = pn.hojas[u];
          pn.L[s.L + static_cast<std::size_t>(h.i - s.a) * kLeaf + (h.p - s.a)] = h.l;
        }
      }
      continue;
    }
    s.L = L;
    const int kk = s.m - s.a, nrt = (s.e - s.m + kMR - 1) / kMR;
    L += static_cast<std::size_t>(nrt) * kk * kMR;
    crece(pn.L, L);
    double* l = pn.L.data() + s.L;
    for (int t = 0; t < nrt; ++t)
      for (int p = s.a; p < s.m; ++p) {
        const double* rp = P + static_cast<std::size_t>(p) * B;
        const bool valido = pivote_valido(rp[0], tol);
        for (int r = 0; r < kMR; ++r, ++l) {
          const int i = s.m + t * kMR + r;
          *l = valido && i < s.e && i - p < B ? rp[i - p] : 0.0;
        }
      }
  }
}

// A leaf of kLeaf rows whose every multiplier applies, on its rows W of a
// column chunk (kNR terms each): four rows at a time in registers, each
// row's term updated by the leaf's earlier rows one after another.
VORTANE_CLONES
void hoja_densa(const double* __restrict l, double* __restrict W) {
  static_assert(kLeaf % 4 == 0 && kNR == 8);
  for (int g = 0; g < kLeaf; g += 4) {
    double* w = W + g * kNR;
    v4d a0, a1, b0, b1, c0, c1, d0, d1;
    std::memcpy(&a0, w, sizeof a0);
    std::memcpy(&a1, w + 4, sizeof a1);
    std::memcpy(&b0, w + 8, sizeof b0);
    std::memcpy(&b1, w + 12, sizeof b1);
    std::memcpy(&c0, w + 16, sizeof c0);
    std::memcpy(&c1, w + 20, sizeof c1);
    std::memcpy(&d0, w + 24, sizeof d0);
    std::memcpy(&d1, w + 28, sizeof d1);
    const double* la = l + g * kLeaf;
    const double* lb = la + kLeaf;
    const double* lc = lb + kLeaf;
    const double* ld = lc + kLeaf;
    for (int p = 0; p < g; ++p) {
      v4d x0, x1;
      std::memcpy(&x0, W + p * kNR, sizeof x0);
      std::memcpy(&x1, W + p * kNR + 4, sizeof x1);
      const double ma = la[p], mb = lb[p], mc = lc[p], md = ld[p];
      a0 -= ma * x0;
      a1 -= ma * x1;
      b0 -= mb * x0;
      b1 -= mb * x1;
      c0 -= mc * x0;
      c1 -= mc * x1;
      d0 -= md * x0;
      d1 -= md * x1;
    }
    b0 -= lb[g] * a0;
    b1 -= lb[g] * a1;
    c0 -= lc[g] * a0;
    c1 -= lc[g] * a1;
    d0 -= ld[g] * a0;
    d1 -= ld[g] * a1;
    c0 -= lc[g + 1] * b0;
    c1 -= lc[g + 1] * b1;
    d0 -= ld[g + 1] * b0;
    d1 -= ld[g + 1] * b1;
    d0 -= ld[g + 2] * c0;
    d1 -= ld[g + 2] * c1;
    std::memcpy(w, &a0, sizeof a0);
    std::memcpy(w + 4, &a1, sizeof a1);
    std::memcpy(w + 8, &b0, sizeof b0);
    std::memcpy(w + 12, &b1, sizeof b1);
    std::memcpy(w + 16, &c0, sizeof c0);
    std::memcpy(w + 20, &c1, sizeof c1);
    std::memcpy(w + 24, &d0, sizeof d0);
    std::memcpy(w + 28, &d1, sizeof d1);
  }
}

// The steps of the panel on the n column chunks from W (kPanel rows of kNR
// terms each, one after another).  Each step goes through every chunk
// before the next step, so that its multipliers are read from the
// first-level cache for all of them; the chunks' columns are independent.
VORTANE_CLONES
void panel_en_columnas(const Panel& pn, double* __restrict W, int n) {
  constexpr int kTrozo = kPanel * kNR;  // from a chunk to the next
  alignas(32) double acc[kMR * kNR];
  alignas(32) double resto[kNR];
  for (const PasoPanel& s : pn.pasos) {
    if (s.densa) {
      for (int j = 0; j < n; ++j) hoja_densa(pn.L.data() + s.L, W + j * kTrozo + s.a * kNR);
      continue;
    }
    if (s.m < 0) {
      for (int j = 0; j < n; ++j)
        for (std::size_t u = s.u0; u < s.u1; ++u) {
          const ActualizaHoja& h = pn.hojas[u];
          const double* x = W + j * kTrozo + h.p * kNR;
          double* y = W + j * kTrozo + h.i * kNR;
          v4d x0, x1, y0, y1;
          std::memcpy(&x0, x, sizeof x0);
          std::memcpy(&x1, x + 4, sizeof x1);
          std::memcpy(&y0, y, sizeof y0);
          std::memcpy(&y1, y + 4, sizeof y1);
          y0 -= h.l * x0;
          y1 -= h.l * x1;
          std::memcpy(y, &y0, sizeof y0);
          std::memcpy(y + 4, &y1, sizeof y1);
        }
      continue;
    }
    const int kk = s.m - s.a;
    const double* L = pn.L.data() + s.L;
    for (int i0 = s.m, t = 0; i0 < s.e; i0 += kMR, ++t)
      for (int j = 0; j < n; ++j) {
        double* Wj = W + j * kTrozo;
        double* out[kMR];
        for (int r = 0; r < kMR; ++r) out[r] = i0 + r < s.e ? Wj + (i0 + r) * kNR : resto;
        producto_tesela(kk, L + static_cast<std::size_t>(t) * kk * kMR, Wj + s.a * kNR, acc, out);
      }
  }
}

// Where the columns of a full panel past its own go once factorised: the
// packed source slivers W and multiplier row tiles L (kPanel rows each) of
// the product of the panel on the rows after it, whose common column 0 is
// the first past the panel and whose target rows are Mc.
struct DestinoPanel {
  double* W;
  double* L;
  int Mc;
};

// factoriza_ventana on the full panel at P (band B > kPanel, its own
// columns factorised, pn prepared from them) in the common columns [c0, c1)
// (c0 a multiple of kGrupo) that every row of the panel reaches whole,
// a group of kGrupo at a time: each chunk of eight gathered straight into
// its sliver of d.W, the group's chunks factorised there together, then
// written back, their terms before cm (the common columns of whole row
// tiles among the target rows) as the multipliers that also go into d.L,
// as aplica would pack and form them.  Gives the end of the columns done,
// cm in m.
constexpr int kGrupo = 3 * kNR;  // columns of three slivers, four row tiles
static_assert(kGrupo == 4 * kMR);

VORTANE_CLONES
int columnas_en_paquete(double* P, int B, double tol, const Panel& pn, int c0, int c1, const DestinoPanel& d,
                        int& m) {
  constexpr int K = kPanel;
  // Every row of the panel reaches common column c' whole while c' + kNR <= B - K.
  const int cf = c0 + std::max(0, (std::min(c1, B - K) - c0) / kNR * kNR);
  const int cm = c0 + std::max(0, (std::min(cf, d.Mc) - c0) / kMR * kMR);
  m = cm;
  alignas(32) double rd[K];
  bool ok[K];
  for (int r = 0; r < K; ++r) {
    const double piv = P[static_cast<std::size_t>(r) * B];
    ok[r] = pivote_valido(piv, tol);
    rd[r] = ok[r] ? 1.0 / piv : 0.0;
  }
  const auto term = [&](int r, int c) { return P + static_cast<std::size_t>(r) * B + (K - r + c); };
  const auto sliver = [&](int c) { return d.W + static_cast<std::size_t>(c / kNR) * K * kNR; };
  for (int g = c0; g < cf; g += kGrupo) {
    const int ge = std::min(cf, g + kGrupo);
    for (int c = g; c < ge; c += kNR) {
      double* w = sliver(c);
      for (int r = 0; r < K; ++r) copia8(w + r * kNR, term(r, c));
    }
    panel_en_columnas(pn, sliver(g), (ge - g) / kNR);
    if (ge == g + kGrupo && ge <= cm) {
      // Three whole slivers of multipliers: row r's 24 terms are the rows
      // of four row tiles, six each, which lie on halves of the vectors.
      const double* w0 = sliver(g);
      double* l0 = d.L + static_cast<std::size_t>(g / kMR) * K * kMR;
      constexpr std::size_t kTesela = static_cast<std::size_t>(K) * kMR;
      for (int r = 0; r < K; ++r) {
        double* o = term(r, g);
        double* l = l0 + static_cast<std::size_t>(r) * kMR;
        const double* w = w0 + r * kNR;
        constexpr int kS = K * kNR;  // from a sliver to the next
        v4d a0, b0, a1, b1, a2, b2;
        std::memcpy(&a0, w, sizeof a0);
        std::memcpy(&b0, w + 4, sizeof b0);
        std::memcpy(&a1, w + kS, sizeof a1);
        std::memcpy(&b1, w + kS + 4, sizeof b1);
        std::memcpy(&a2, w + 2 * kS, sizeof a2);
        std::memcpy(&b2, w + 2 * kS + 4, sizeof b2);
        if (ok[r]) {
          const double x = rd[r];
          a0 *= x, b0 *= x, a1 *= x, b1 *= x, a2 *= x, b2 *= x;
        }
        const v4d fila[6] = {a0, b0, a1, b1, a2, b2};  // kept in registers: the loop is unrolled
#pragma GCC unroll 6
        for (int j = 0; j < 6; ++j) std::memcpy(o + 4 * j, &fila[j], sizeof(v4d));
        if (!ok[r]) a0 = b0 = a1 = b1 = a2 = b2 = v4d{};
        const v2d b0l = __builtin_shufflevector(b0, b0, 0, 1), b0h = __builtin_shufflevector(b0, b0, 2, 3);
        const v2d a2l = __builtin_shufflevector(a2, a2, 0, 1), a2h = __builtin_shufflevector(a2, a2, 2, 3);
        std::memcpy(l, &a0, sizeof a0);
        std::memcpy(l + 4, &b0l, sizeof b0l);
        std::memcpy(l + kTesela, &b0h, sizeof b0h);
        std::memcpy(l + kTesela + 2, &a1, sizeof a1);
        std::memcpy(l + 2 * kTesela, &b1, sizeof b1);
        std::memcpy(l + 2 * kTesela + 4, &a2l, sizeof a2l);
        std::memcpy(l + 3 * kTesela, &a2h, sizeof a2h);
        std::memcpy(l + 3 * kTesela + 2, &b2, sizeof b2);
      }
      continue;
    }
    for (int c = g; c < ge; c += kNR) {
      const double* w = sliver(c);
      const int nm = std::clamp(cm - c, 0, kNR);  // the chunk's columns that become multipliers
      std::size_t off[kNR];
      for (int x = 0; x < nm; ++x) off[x] = static_cast<std::size_t>((c + x) / kMR) * K * kMR + (c + x) % kMR;
      for (int r = 0; r < K; ++r) {
        double* o = term(r, c);
        const double* wr = w + r * kNR;
        double* l = d.L + static_cast<std::size_t>(r) * kMR;
        if (nm == 0 || !ok[r]) {
          copia8(o, wr);
          for (int x = 0; x < nm; ++x) l[off[x]] = 0.0;
          continue;
        }
        for (int x = 0; x < kNR; ++x) o[x] = x < nm ? wr[x] * rd[r] : wr[x];
        for (int x = 0; x < nm; ++x) l[off[x]] = o[x];
      }
    }
  }
  return cf;
}

// ---- the factorisation on several threads, panel after panel ------------------
//
// Step k updates the rows after panel k by the panel's rows.  Its job holds
// (1) the tiles of the next panel's rows in that panel's own columns, (2)
// the next panel's other tiles, (3) the tiles of the later rows, and (4)
// the next panel's columns past its own, in windows of whole slivers and
// row tiles.  Each window also packs the panel's source terms and
// multipliers of its columns for step k + 1 and writes its multipliers
// back, so that the next step's tiles need nothing more.  The calling
// thread helps with (1), factorises the next panel in its own columns
// (pivots, reports and progress stay with it), then helps with what is
// left.  A window waits for that and for (2).  The windows come after the
// job's gate, so that a thread takes one only once every tile of (1) and
// (2) has been taken, and after the first of the tiles (3), which the
// workers make meanwhile, but before the others, so that a window is not
// left for the end of the step.  Every term gets the same kernel calls as
// on one thread, so the factor is the same to the last bit.

// What the tiles of one step read, packed by the windows of its panel.
struct PasoCadena {
  Empaquetado e;
  Panel pn;              // the panel's own columns as its windows apply them
  int p0 = 0;            // the panel's first row
  int M = 0, Mc = 0, Nc = 0, nsl = 0, nrt = 0;
};

constexpr int kPasos = 4;
// Column slivers of a task of the tiles (3): a row tile across a whole
// block of slivers, so that what a task costs to hand over is small against
// its work.
constexpr int kSlTareaCadena = kNC / kNR;
constexpr int kAntesVentanas = 4;  // the share 1/k of a step's tiles (3) that comes before its windows
// One step's job: what its tasks read.
struct Trabajo {
  const struct Cadena* c = nullptr;
  Fase fase{};
  std::vector<std::array<int, 3>> tareas;  // (1) to (3): (row tile, first sliver, end sliver)
  std::vector<int> duenos;
  std::vector<int> duenos_filas;           // the thread of each row tile's tiles (3)
  int n1 = 0, n2 = 0, n3 = 0;              // tiles: (1) = [0, n1), (2) = [n1, n2), (3) = [n2, n3)
  int nvj = 0;                             // windows (4) of the job
  int ventanas_desde = 0;                  // their first task: windows [ventanas_desde, + nvj)
  PasoCadena* ventanas = nullptr;          // the step whose panel (4) works on
  // Each count on a cache line of its own, apart from what every task reads.
  alignas(64) std::atomic<int> propias_listas{0};  // tasks of (1) finished
  alignas(64) std::atomic<int> primeras{0};        // tasks of (1) and (2) finished
  alignas(64) std::atomic<int> propias{0};         // the panel's own columns: 0 not yet, 1 done, 2 abandoned
  alignas(64) std::atomic<int> empacados{0};       // packing tasks of the boundary finished
  // The update of the next block carried by the job: the packing of the
  // chunks whose source rows are final, tasks [n2, n2 + nfe) (before the
  // job's gate), and the tiles of the packed chunks, its last nft tasks.
  alignas(64) Frontera* fr = nullptr;
  int nfe = 0, nft = 0;
  std::vector<int> orden;                  // the threads the tasks are meant for, with those of the boundary
  Reparto reparto;                         // the tasks (1) to (4) grouped by thread, made ahead
};

struct Cadena {
  double* X = nullptr;
  int n = 0, B = 0;
  double tol = 0.0;
  const int* f = nullptr;
  int ancho = 0;         // columns of a window: whole slivers and row tiles
  int nv = 0;            // windows of a panel
  PasoCadena paso[kPasos];
  // The running job and the next, which the calling thread prepares while
  // the workers finish the running one.
  Trabajo trabajo[2];
};

constexpr int kPanelCadena = kPanel;  // a full panel
constexpr int kMinBandaCadena = 128;  // least band for the pipelined factorisation

// The geometry and buffers of the step of the full panel from row p0.
void prepara_paso(const Cadena& c, int p0, PasoCadena& ps) {
  constexpr int K = kPanelCadena;
  const int B = c.B, p1 = p0 + K;
  ps.p0 = p0;
  ps.M = std::min(c.n, p1 + B - 1) - p1;
  ps.Nc = B - 1;
  ps.Mc = std::max(0, std::min(ps.M, ps.Nc));
  ps.nsl = (ps.Nc + kNR - 1) / kNR;
  ps.nrt = (ps.Mc + kMR - 1) / kMR;
  Empaquetado& e = ps.e;
  e.W.resize(static_cast<std::size_t>(ps.nsl) * K * kNR);
  e.L.resize(static_cast<std::size_t>(ps.nrt) * K * kMR);
  primeras_contribuciones(e, [&](int col) { return c.f[p1 + col] - p0; }, ps.Mc, ps.Nc, ps.nrt, ps.nsl, 0, K, B, 0);
}

// Window m of the panel of step ps: the columns that every row of the
// panel reaches whole chunk by chunk into the step's packed slivers
// (columnas_en_paquete), the others factorised in a copy of the panel's
// rows of this thread's own (their pivots, multipliers and the window's
// terms, at the same places, so that threads on neighbouring windows, whose
// terms share cache lines in every row, do not contend for them at each
// update), then packed, then written back with the multipliers in place of
// the terms they come from.
void ventana_cadena(const Cadena& c, PasoCadena& ps, int m) {
  constexpr int K = kPanelCadena;
  const int B = c.B, p0 = ps.p0, p1 = p0 + K;
  const int col0 = p1 + m * c.ancho, col1 = std::min(p1 + B - 1, col0 + c.ancho);
  Empaquetado& e = ps.e;
  const int c1 = col1 - p1;  // the window's end in common columns
  double* P = c.X + static_cast<std::size_t>(p0) * B;
  int cm = 0;
  const int cf = columnas_en_paquete(P, B, c.tol, ps.pn, col0 - p1, c1, {e.W.data(), e.L.data(), ps.Mc}, cm);
  if (cf >= c1 && cm >= std::min(c1, ps.Mc)) return;

  // What is left from common column cm on (cm <= cf, a multiple of kMR).
  const int desde = p1 + cm;
  std::vector<double>& copia = copia_ventana();
  if (copia.size() < static_cast<std::size_t>(K) * B) copia.resize(static_cast<std::size_t>(K) * B);
  const auto fila = [&](int r) { return copia.data() + static_cast<std::size_t>(r) * B; };
  const auto origen = [&](int r) { return c.X + static_cast<std::size_t>(p0 + r) * B; };
  for (int r = 0; r < K; ++r) {
    const double* src = origen(r);
    std::copy(src, src + (p1 - (p0 + r)), fila(r));  // the panel's own columns
    const int a = desde - (p0 + r), b = std::min(col1 - (p0 + r), B);
    if (b > a) std::copy(src + a, src + b, fila(r) + a);
  }
  if (cf < c1) factoriza_ventana(copia.data(), 0, K, B, c.tol, c.f + p0, p1 + cf - p0, col1 - p0, p0);

  // The window's source term slivers and multiplier row tiles, from the
  // copy (the panel's first row at its start; common column 0 is p1).
  empaqueta_fuente(copia.data(), B, K, 0, K, ps.Nc, cf / kNR, (c1 + kNR - 1) / kNR, e.W.data());
  empaqueta_multiplicadores(copia.data(), B, K, 0, K, 0, K, ps.Mc, cm / kMR,
                            std::min(ps.nrt, (c1 + kMR - 1) / kMR), c.tol, false, e.L.data());
  for (int r = 0; r < K; ++r) {
    double* row = fila(r);
    const double d = row[0];
    if (pivote_valido(d, c.tol)) {
      const double rd = 1.0 / d;
      const int lim = std::min({ps.Mc, B - K + r, c1});
      for (int x = cm; x < lim; ++x) row[K - r + x] *= rd;
    }
    const int a = desde - (p0 + r), b = std::min(col1 - (p0 + r), B);
    if (b > a) std::copy(row + a, row + b, origen(r) + a);
  }
}

// Task i of the job: the tiles (1) and (2), the windows (4), then the tiles (3).
void tarea_cadena(void* context, int i) {
  Trabajo& c = *static_cast<Trabajo*>(context);
  if (i >= c.n2 && c.nfe + c.nft > 0) {
    if (i < c.n2 + c.nfe) {
      c.fr->empaca(i - c.n2);
      c.empacados.fetch_add(1);
      return;
    }
    i -= c.nfe;
    if (i >= c.n3 + c.nvj) {
      // A tile of the boundary waits for the job's packing, all of whose
      // tasks have been taken (they come before the gate).
      espera_a(c.empacados, c.nfe);
      c.fr->tesela(i - c.n3 - c.nvj);
      return;
    }
  }
  const int vd = c.ventanas_desde;
  if (i < vd || i >= vd + c.nvj) {
    if (i >= vd) i -= c.nvj;
    const std::array<int, 3>& task = c.tareas[static_cast<std::size_t>(i)];
    alignas(32) double acc[kMR * kNR];
    c.fase.tiles.fila(task[0], task[1], task[2], acc);
    if (i < c.n1) c.propias_listas.fetch_add(1);
    if (i < c.n2) c.primeras.fetch_add(1);
    return;
  }
  // A window waits for the panel's rows to be updated and for the calling
  // thread to factorise the panel's own columns.
  int estado;
  for (int k = 0; (estado = c.propias.load()) == 0 || c.primeras.load() < c.n2; ++k) {
    if (estado == 2) break;
    if (k % 64 == 63) std::this_thread::yield();
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
  }
  if (estado == 1) ventana_cadena(*c.c, *c.ventanas, i - vd);
}

// The thread of window m and of the next panel's tiles in its columns: the
// workers first, the calling thread the last window, which is the smallest
// and which it comes to once it has prepared the next job.
int dueno_ventana(int m, int threads) { return (m + 1) % threads; }

// The tasks of the job of step ps: the tiles (1) to (3), and with llena the
// windows of the next panel, and the threads they are meant for.
void tareas_paso(const Cadena& cd, Trabajo& c, const PasoCadena& ps, int threads, bool llena) {
  constexpr int K = kPanelCadena;
  c.c = &cd;
  c.tareas.clear();
  c.duenos.clear();
  c.n1 = c.n2 = c.n3 = 0;
  c.nvj = 0;
  if (ps.M <= 0) return;
  const int p1 = ps.p0 + K;
  const Teselas tiles{ps.e.W.data(), ps.e.L.data(), ps.e.fila_min.data(), ps.e.col_min.data(),
                      cd.X + static_cast<std::size_t>(p1) * cd.B, cd.B, ps.Mc, ps.Nc, K};
  c.fase = Fase{tiles, cd.X + static_cast<std::size_t>(ps.p0) * cd.B, K, 0, cd.tol};
  constexpr int kSlBloque = kNC / kNR;
  // The tiles of row tiles [t_begin, t_end) and column slivers [s_begin,
  // s_end), in the order of one thread's product, in tasks of a row tile and
  // up to ancho slivers, and the threads they are meant for.
  const auto tiles_of = [&](int t_begin, int t_end, int s_begin, int s_end, auto dueno,
                            int ancho = kSlTarea) {
    for (int sb = 0; sb < ps.nsl; sb += kSlBloque) {
      const int se = std::min({ps.nsl, sb + kSlBloque, s_end});
      for (int t = t_begin; t < std::min(ps.nrt, t_end) && t * kMR < se * kNR; ++t)
        for (int s0 = std::max({sb, t * kMR / kNR, s_begin}); s0 < se; s0 += ancho) {
          c.tareas.push_back({t, s0, std::min(se, s0 + ancho)});
          c.duenos.push_back(dueno(t, s0));
        }
    }
  };
  const int primeras = (kPanel + kMR - 1) / kMR;  // row tiles of the next panel
  constexpr int propias = K / kNR;                 // slivers of its own columns
  // The next panel's tiles in its own columns go to the calling thread,
  // which factorises them next; the others, window by window (a task a row
  // tile's across the window), to the thread of the window; the later
  // rows', a group of rows to the same thread in every step.
  tiles_of(0, primeras, 0, propias, [](int, int) { return 0; });
  c.n1 = static_cast<int>(c.tareas.size());
  for (int m = 0; m < cd.nv; ++m) {
    const int s_begin = propias + m * cd.ancho / kNR;
    tiles_of(0, primeras, s_begin, std::min(ps.nsl, s_begin + cd.ancho / kNR),
             [&](int, int) { return dueno_ventana(m, threads); }, cd.ancho / kNR);
  }
  c.n2 = static_cast<int>(c.tareas.size());
  std::vector<int>& dr = c.duenos_filas;
  dr.resize(static_cast<std::size_t>(std::max(0, ps.nrt)));
  for (int t = 0; t < ps.nrt; ++t) dr[static_cast<std::size_t>(t)] = dueno_fila(p1, p1 + t * kMR);
  tiles_of(primeras, ps.nrt, 0, ps.nsl, [&](int t, int) { return dr[static_cast<std::size_t>(t)]; },
           kSlTareaCadena);
  c.n3 = static_cast<int>(c.tareas.size());
  c.nvj = llena ? cd.nv : 0;
  // The windows come after the first of the tiles (3), which the workers
  // make while the calling thread factorises the panel the windows wait for.
  c.ventanas_desde = c.n2 + (c.n3 - c.n2) / kAntesVentanas;
  if (llena)
    for (int m = 0; m < cd.nv; ++m)
      c.duenos.insert(c.duenos.begin() + c.ventanas_desde + m, dueno_ventana(m, threads));
  c.fase.tareas = c.tareas.data();
}

// The pipelined factorisation of the thread that runs it.
Cadena& cadena() {
  thread_local Cadena c;
  return c;
}

// FacAA on several threads with every panel full but perhaps the last: as
// FacAA, the same factor, reports and progress.  With fr, each job also
// carries the update of the next block by the chunks of source rows that
// the jobs before it have finished; what is left when the block is done
// stays in fr.
void factoriza_en_cadena(double* x, int n, Contexto& cx, int threads, Frontera* fr) {
  constexpr int K = kPanelCadena;
  // Kept from one call to the next: out of core a block after another
  // finds its buffers ready, with no fresh pages to fault in (until the
  // factor is released, libera_buffers_factorizacion).
  Cadena& c = cadena();
  c.X = x;
  c.n = n;
  c.B = cx.B;
  c.tol = cx.tol;
  c.f = cx.f;
  // About a window a thread, and no fewer than kVentanasMin, each of whole
  // slivers and row tiles.
  constexpr int kTeselasVentana = 24;
  static_assert(kTeselasVentana % kGrupo == 0);  // windows start on a group of slivers
  constexpr int kVentanasMin = 8;
  const int cols = c.B - 1, partes = std::max(threads, kVentanasMin);
  c.ancho = std::max(2 * kTeselasVentana, (cols + partes - 1) / partes + kTeselasVentana - 1) /
            kTeselasVentana * kTeselasVentana;
  c.nv = (cols + c.ancho - 1) / c.ancho;
  for (PasoCadena& ps : c.paso) {
    ps.pn.pasos.clear();
    pasos_panel(0, K, c.B, ps.pn.pasos);
  }
  // Panel 0: its own columns, then its windows as a job of their own.
  factoriza_filas(x, 0, K, cx, K);
  if (cx.interrumpido) return;
  prepara_paso(c, 0, c.paso[0]);
  prepara_panel(c.paso[0].pn, x, c.B, c.tol);
  {
    Trabajo& t = c.trabajo[1];
    t.c = &c;
    t.tareas.clear();
    t.duenos.clear();
    t.n1 = t.n2 = t.n3 = t.ventanas_desde = 0;
    t.nvj = c.nv;
    t.nfe = t.nft = 0;
    for (int m = 0; m < c.nv; ++m) t.duenos.push_back(dueno_ventana(m, threads));
    t.ventanas = &c.paso[0];
    t.propias.store(1);
    reparte(c.nv, t.duenos.data(), tarea_cadena, &t);
  }

  // The job of step k: its tiles, and the windows of the next panel if it is full.
  const auto prepara = [&](int k) {
    Trabajo& t = c.trabajo[k % 2];
    const PasoCadena& ps = c.paso[k % kPasos];
    const int q0 = ps.p0 + K;
    const bool llena = std::min(n, q0 + K) - q0 == K;
    tareas_paso(c, t, ps, threads, llena);
    prepara_reparto(t.reparto, t.n3 + t.nvj, t.duenos.data());
    if (llena) {
      prepara_paso(c, q0, c.paso[(k + 1) % kPasos]);
      t.ventanas = &c.paso[(k + 1) % kPasos];
    }
    t.propias_listas.store(0);
    t.primeras.store(0);
    t.propias.store(0);
  };
  prepara(0);
  // A job still pending on the way out (a failed allocation while the next
  // job is prepared) lets its windows go and is joined before its context goes.
  struct Junta {
    Trabajo* t = nullptr;
    ~Junta() {
      if (t == nullptr) return;
      int esperando = 0;
      t->propias.compare_exchange_strong(esperando, 2);
      reparte_espera();
    }
  } junta;
  for (int k = 0;; ++k) {
    Trabajo& t = c.trabajo[k % 2];
    const PasoCadena& ps = c.paso[k % kPasos];
    const int q0 = ps.p0 + K, q1 = std::min(n, q0 + K);  // the next panel
    const bool llena = q1 - q0 == K;
    // The rows up to the end of panel k are final: the boundary's chunks
    // among them are packed in this job, and the packed ones applied once
    // the next block is at hand.
    t.fr = fr;
    t.nfe = t.nft = 0;
    t.empacados.store(0);
    const int* duenos = t.duenos.data();
    if (fr != nullptr && fr->activa) {
      t.nfe = fr->empaques(fr->listos(std::min(n, ps.p0 + K)));
      if (fr->aplicados < fr->empaquetados && fr->destino_listo()) t.nft = fr->teselas();
      if (t.nfe + t.nft > 0) {
        const auto n2 = t.duenos.begin() + t.n2;
        t.orden.assign(t.duenos.begin(), n2);
        for (int i = 0; i < t.nfe; ++i) t.orden.push_back(1 + i % (threads - 1));
        t.orden.insert(t.orden.end(), n2, t.duenos.end());
        for (int i = 0; i < t.nft; ++i) t.orden.push_back(1 + i % (threads - 1));
        duenos = t.orden.data();
      }
    }
    const int total = t.n3 + t.nvj + t.nfe + t.nft;
    if (total > 0) {
      reparte_inicia(total, duenos, tarea_cadena, &t, t.n2 + t.nfe, t.nfe + t.nft == 0 ? &t.reparto : nullptr);
      junta.t = &t;
      // A full panel waits for (1); a last panel that is not full is
      // factorised whole, so it waits for (2) too.
      if (llena) {
        reparte_ayuda(t.n1, [](const void* p) {
          const Trabajo& tt = *static_cast<const Trabajo*>(p);
          return tt.propias_listas.load() == tt.n1;
        }, &t);
      } else {
        reparte_ayuda(t.n2, [](const void* p) {
          const Trabajo& tt = *static_cast<const Trabajo*>(p);
          return tt.primeras.load() == tt.n2;
        }, &t);
      }
    }
    if (q0 < n) factoriza_filas(x, q0, q1, cx, llena ? q1 : std::numeric_limits<int>::max());
    // The windows apply the panel's own columns as the calling thread, in
    // whose cache they are, prepares them.
    if (llena && !cx.interrumpido) prepara_panel(t.ventanas->pn, x + static_cast<std::size_t>(q0) * c.B, c.B, c.tol);
    t.propias.store(cx.interrumpido ? 2 : 1);
    // The next job is prepared while the workers finish this one.
    if (llena && !cx.interrumpido) prepara(k + 1);
    reparte_espera();
    junta.t = nullptr;
    if (cx.interrumpido || !llena) return;
  }
}

// First non-zero row (0-based) of every block column from LOCO.
std::vector<int> primeras_filas(std::span<const std::int32_t> LOCO, int B) {
  std::vector<int> f(LOCO.size());
  for (std::size_t i = 0; i < LOCO.size(); ++i)
    f[i] = loco_primera_fila(static_cast<int>(i) + 1, LOCO[i], B) - 1;
  return f;
}

int escribe_partes(int unit, std::initializer_list<std::span<const std::byte>> parts) {
  std::size_t total = 0;
  for (auto p : parts) total += p.size();
  if (total > std::numeric_limits<std::uint32_t>::max()) return core::kIoBadRecord;
  const auto n = static_cast<std::uint32_t>(total);
  const auto marker = std::as_bytes(std::span<const std::uint32_t, 1>(&n, 1));
  if (int rc = core::write_stream(unit, marker)) return rc;
  for (auto p : parts)
    if (int rc = core::write_stream(unit, p)) return rc;
  return core::write_stream(unit, marker);
}

int lee_partes(int unit, std::initializer_list<std::span<std::byte>> parts) {
  std::size_t total = 0;
  for (auto p : parts) total += p.size();
  std::uint32_t n = 0, tail = 0;
  if (int rc = core::read_stream(unit, std::as_writable_bytes(std::span<std::uint32_t, 1>(&n, 1))))
    return rc;
  if (n != total) return core::kIoBadRecord;
  for (auto p : parts)
    if (core::read_stream(unit, p) != 0) return core::kIoBadRecord;
  if (core::read_stream(unit, std::as_writable_bytes(std::span<std::uint32_t, 1>(&tail, 1))) != 0 ||
      tail != n)
    return core::kIoBadRecord;
  return 0;
}

// The record of a block's factor (as escribe_bloque_factor writes it) on
// its way to the file behind the factorisation: the block it is, its record
// markers and its copy of LOCO, kept until the write has ended.  Waits for a
// write still running when it goes.
struct EscrituraFactor {
  int unit;
  int bloque = 0;  // the block being written, 0 none
  std::uint32_t marca = 0;
  std::vector<std::int32_t> loco;
  explicit EscrituraFactor(int u) : unit(u) {}
  EscrituraFactor(const EscrituraFactor&) = delete;
  EscrituraFactor& operator=(const EscrituraFactor&) = delete;
  ~EscrituraFactor() {
    if (bloque != 0) core::finish_unit_writes(unit);
  }
  // Starts the write of block b: 0, or the status of a write that could not start.
  int escribe(int b, std::span<const double> X, std::span<const std::int32_t> LOCO) {
    const std::size_t total = X.size_bytes() + LOCO.size_bytes();
    if (total > std::numeric_limits<std::uint32_t>::max()) return core::kIoBadRecord;
    marca = static_cast<std::uint32_t>(total);
    loco.assign(LOCO.begin(), LOCO.end());
    const auto m = std::as_bytes(std::span<const std::uint32_t, 1>(&marca, 1));
    const int rc = core::write_stream_behind(unit, {m, std::as_bytes(X), std::as_bytes(std::span(loco)), m});
    if (rc == 0) bloque = b;
    return rc;
  }
};

// The three-line notice of a file failure of the factorisation.
void fallo_archivo(const std::string& l2, const std::string& l3) {
  const std::array<std::string, 3> lines{
      std::string("** ERROR ** en la factorización de la matriz de rigidez"_l1), l2, l3};
  core::AVISOS("SEGUIR", lines, 80, 3);
}

// A write of the factor that failed: the file whole and the reason in words
// follow the two lines (a full disk says so).
void fallo_escritura_factor(int block, int unit, int rc) {
  std::vector<std::string> lines{
      std::string("** ERROR ** en la factorización de la matriz de rigidez"_l1),
      core::fmt("('   Fallo en escritura del archivo RITB, para el bloque:',I4)", {block}),
      core::fmt("('   (unidad:',I4,', IOSTAT =',I4,')')", {unit, rc})};
  for (std::string& l : core::NombreYMotivo(unit, rc, 80)) lines.push_back(std::move(l));
  core::AVISOS("SEGUIR", lines, 80, static_cast<int>(lines.size()));
}


}  // namespace

// ---- kernels -------------------------------------------------------------------------

void calcula_LOCO(std::span<const double> X, int NEQB, int NBANDA, std::span<std::int32_t> LOCO) {
  const int B = NBANDA;
  const int ncol = NEQB + B - 1;
  for (int c = 0; c < ncol && c < static_cast<int>(LOCO.size()); ++c) {
    const int top = std::max(0, c - B + 1);
    const int low = std::min(c, NEQB - 1);
    int r = top;
    while (r < low && X[static_cast<std::size_t>(r) * B + (c - r)] == 0.0) ++r;
    LOCO[static_cast<std::size_t>(c)] = r - top + 1;
  }
}

namespace {

// The threads worth a factorisation of band B.  A panel step updates about
// kPanel·B² terms and hands work over to every thread taking part: below a
// band of kBandaHilos the hand-overs cost more than the threads win, and
// on two threads (the calling thread on the panels, one worker on the rest)
// the pipeline gains nothing below a band of kBandaDosHilos.
int hilos_factorizacion(int B) {
  constexpr int kBandaHilos = 160, kBandaDosHilos = 512;
  const int h = hilos_en_uso();
  if (B < kBandaHilos || (h == 2 && B < kBandaDosHilos)) return 1;
  return h;
}

// The factorisation pipelined on the threads when a block of n rows of band
// B is factorised.
bool en_cadena(int n, int B) {
  return hilos_factorizacion(B) > 1 && B >= kMinBandaCadena && n >= 2 * kPanelCadena;
}

// The update of block b + j by block b (FacAB's product) in fr: X's rows
// that reach Y's on Y's rows.
void prepara_frontera(Frontera& fr, std::span<double> X, std::span<double> Y, double tol,
                      std::span<const std::int32_t> LOCO, int NEQB, int B, int j) {
  const int cY = j * NEQB;                           // X's column of Y's first row (0-based)
  const int t = std::min((j + 1) * NEQB, NEQB + B - 1);
  const int pmin = std::max(0, cY - (B - 1));        // first row of X that reaches Y
  const std::vector<int> f = primeras_filas(LOCO, B);
  fr.prepara(X.data() + static_cast<std::size_t>(pmin) * B, NEQB - pmin, cY - pmin, Y.data(), t - cY, B, tol,
             f.data() + cY, pmin, pmin);
}

// FacAA; with fr (active), the pipeline also takes the update of the next
// block as the block's rows are finished.
void factoriza_bloque(std::span<double> X, double TolPivote, double& PivMin, std::span<const std::int32_t> LOCO,
                      int NEQB, int NBANDA, int b, int NEQ, int NBLOQS, int& singular, int pivot_report,
                      Frontera* fr) {
  const int n = b == NBLOQS ? NEQ - (NBLOQS - 1) * NEQB : NEQB;
  if (n <= 0) return;
  const LimiteHilos limite(hilos_factorizacion(NBANDA));
  const std::vector<int> f = primeras_filas(LOCO, NBANDA);
  Contexto cx;
  cx.tol = TolPivote;
  cx.pivot_report = pivot_report;
  cx.b = b;
  cx.NBLOQS = NBLOQS;
  cx.NEQB = NEQB;
  cx.n = n;
  cx.B = NBANDA;
  cx.f = f.data();
  cx.PivMin = &PivMin;
  cx.singular = &singular;
  double* x = X.data();
  // The update of a panel's later rows runs on the workers while the next
  // panel, whose rows it has updated first, is factorised; it is joined
  // before the next update and on every way out.
  Diferido& d = diferido();
  struct Junta {
    Diferido& d;
    ~Junta() { d.espera(); }
  } junta{d};
  // On several threads a wide band goes panel after panel through the
  // pipelined jobs above.
  const int threads = hilos_en_uso();
  if (threads > 1 && NBANDA >= kMinBandaCadena && n >= 2 * kPanelCadena) {
    factoriza_en_cadena(x, n, cx, threads, fr);
    return;
  }
  // On a band wider than a panel, a full panel is factorised in its own
  // columns, then in the others chunk by chunk (the same factor).
  const bool por_columnas = NBANDA >= kMinBandaCadena;
  Panel pn;
  if (por_columnas) pasos_panel(0, kPanel, NBANDA, pn.pasos);
  for (int p0 = 0; p0 < n; p0 += kPanel) {
    const int p1 = std::min(n, p0 + kPanel);
    const int K = p1 - p0, M = std::min(n, p1 + NBANDA - 1) - p1;
    double* P = x + static_cast<std::size_t>(p0) * NBANDA;
    Ventana v;
    if (por_columnas && K == kPanel) {
      factoriza_filas(x, p0, p1, cx, p1);
      if (cx.interrumpido) return;
      // The columns past the panel's own go chunk by chunk into the
      // product's packed slivers (those that every row reaches whole; the
      // rest as factoriza_ventana makes them), which then packs only what
      // is left.
      d.espera();
      const int Mc = std::max(0, std::min(M, NBANDA - 1));
      Empaquetado& e = d.e;
      crece(e.W, static_cast<std::size_t>((NBANDA - 1 + kNR - 1) / kNR) * K * kNR);
      crece(e.L, static_cast<std::size_t>((Mc + kMR - 1) / kMR) * K * kMR);
      prepara_panel(pn, P, NBANDA, TolPivote);
      int cm = 0;
      const int cf = columnas_en_paquete(P, NBANDA, TolPivote, pn, 0, NBANDA - 1, {e.W.data(), e.L.data(), Mc}, cm);
      if (cf < NBANDA - 1) factoriza_ventana(x, p0, p1, NBANDA, TolPivote, cx.f, p1 + cf, p1 - 1 + NBANDA, 0);
      v.slivers_hechos = cf / kNR;
      v.teselas_hechas = cm / kMR;
    } else {
      factoriza_filas(x, p0, p1, cx);
    }
    if (cx.interrumpido) return;
    d.espera();
    aplica(P, K, K, x + static_cast<std::size_t>(p1) * NBANDA, M, NBANDA, TolPivote, cx.f + p1, p0, p1, &d, v);
  }
}

// FacAB; with fr, the update of Y is what fr has left of it.
void aplica_bloque(std::span<double> X, std::span<double> Y, double TolPivote,
                   std::span<const std::int32_t> LOCO, int NEQB, int NBANDA, int b, int j, int& singular,
                   int pivot_report, Frontera* fr) {
  const int B = NBANDA;
  const LimiteHilos limite(hilos_factorizacion(NBANDA));
  const int cY = j * NEQB;                          // X's column of Y's first row (0-based)
  const int t = std::min((j + 1) * NEQB, NEQB + B - 1);
  if (t <= cY) return;
  const std::vector<int> f = primeras_filas(LOCO, B);
  const int pmin = std::max(0, cY - (B - 1));       // first row of X that reaches Y

  // Failed pivots of X met while Y's columns are reduced.
  std::vector<int> malos;
  for (int p = pmin; p < NEQB; ++p)
    if (!pivote_valido(X[static_cast<std::size_t>(p) * B], TolPivote)) malos.push_back(p);
  int informes = 0;
  for (int c = cY; c < t && !malos.empty(); ++c) {
    for (int p : malos) {
      if (p < f[static_cast<std::size_t>(c)] || c - p > B - 1) continue;
      singular = 1;
      if (pivot_report != 0 && informes < kMaxInformesPivoteKernel) {
        ++informes;
        AvisoPivote(X[static_cast<std::size_t>(p) * B], p + 1, b, (b - 1) * NEQB + p + 1);
      }
    }
  }

  if (fr != nullptr) {
    fr->termina();
  } else if (hilos_en_uso() > 1 && B >= kMinBandaCadena) {
    Frontera todo;
    prepara_frontera(todo, X, Y, TolPivote, LOCO, NEQB, B, j);
    todo.termina();
  } else {
    aplica(X.data() + static_cast<std::size_t>(pmin) * B, NEQB - pmin, cY - pmin, Y.data(), t - cY, B, TolPivote,
           f.data() + cY, pmin, 0);
  }

  // Progress at the columns i = cY + 1 .. t that are multiples of 5000, and at t.
  auto texto = [&](int i) { return core::fmt("('FacAB, bq:',I4,', Ec: ',I8,' de',I8)", {b, i, t}); };
  for (int i = std::max(kProgreso, (cY / kProgreso + 1) * kProgreso); i < t; i += kProgreso)
    if (progreso(texto(i))) return;
  if (t >= kProgreso) progreso(texto(t));
}

// The threads' buffers of the factorisation of a band at least this wide
// in bytes of a panel's rows are given back after the solution; those of a
// narrower band are small, and stay for the next factorisation.
constexpr std::size_t kBuffersDevueltosDesde = std::size_t{256} << 10;
// Set by ETRIAN, read and cleared by libera_buffers_factorizacion (both on
// the calling thread).
bool buffers_por_devolver = false;

// Gives back the calling thread's buffers of the factorisation.
void libera_buffers_hilo() {
  empaquetado() = Empaquetado{};
  if (Diferido& d = diferido(); !d.pendiente) d.e = Empaquetado{};
  std::vector<Empaquetado>().swap(empaquetados_propios());
  std::vector<double>().swap(copia_ventana());
  Cadena& c = cadena();
  for (PasoCadena& ps : c.paso) {
    ps.e = Empaquetado{};
    ps.pn = Panel{};
  }
  for (Trabajo& t : c.trabajo) {
    std::vector<std::array<int, 3>>().swap(t.tareas);
    std::vector<int>().swap(t.duenos);
    std::vector<int>().swap(t.orden);
    std::vector<int>().swap(t.duenos_filas);
    t.reparto = Reparto{};
  }
}

}  // namespace

void FacAA(std::span<double> X, double TolPivote, double& PivMin, std::span<const std::int32_t> LOCO,
           int NEQB, int NBANDA, int b, int NEQ, int NBLOQS, int& singular, int pivot_report) {
  factoriza_bloque(X, TolPivote, PivMin, LOCO, NEQB, NBANDA, b, NEQ, NBLOQS, singular, pivot_report, nullptr);
}

void FacAB(std::span<double> X, std::span<double> Y, double TolPivote,
           std::span<const std::int32_t> LOCO, int NEQB, int NBANDA, int b, int j, int& singular,
           int pivot_report) {
  aplica_bloque(X, Y, TolPivote, LOCO, NEQB, NBANDA, b, j, singular, pivot_report, nullptr);
}

void libera_buffers_factorizacion() {
  if (!buffers_por_devolver) return;
  buffers_por_devolver = false;
  en_cada_hilo(libera_buffers_hilo);
  // The threads' heaps keep what they free: it goes back now.
  platform::devuelve_monton_libre();
}

int ETRIAN(std::span<double> rga, std::span<double> rgb, double TolPivote, double& PivMin,
           int ribl_unit, int ritb_unit, std::span<std::int32_t> LOCO, int NEQ, int NEQB,
           int NBANDA, int NBLOQS, int nbq, int& aux_f, int& aux_g, int pivot_report, int& ierr) {
  ierr = 0;
  if (static_cast<std::size_t>(NBANDA) * kPanel * sizeof(double) >= kBuffersDevueltosDesde)
    buffers_por_devolver = true;
  int singular = 0;
  const bool fuera = NBLOQS > 1;
  std::span<double> X = rga, Y = rgb;
  auto fallo_ribl = [&](int rc, int block) {
    fallo_archivo(core::fmt("('   Error en lectura del archivo RIBL (IOSTAT =',I4,')')", {rc}),
                  core::fmt("('   Unidad:',I4,', para el bloque:',I4)", {ribl_unit, block}));
    ierr = 1;
    return 1;
  };
  auto fallo_aux = [&](int rc) {
    fallo_archivo(core::fmt("('   Error en lectura archivos AUX1 y AUX2 (IOSTAT =',I4)", {rc}),
                  core::fmt("('   Unidades: ',I4,' y ',I4)", {aux_f, aux_g}));
    ierr = 1;
    return 1;
  };

  // A block's factor is written behind, on a thread of its own, while the
  // next block is factorised: the system's preparing of the file's fresh
  // pages then costs no time of the factorisation.  Its buffer and its copy
  // of LOCO stay as they are until the write has ended, which the next read
  // into that buffer, and every way out, wait for.
  EscrituraFactor detras{ritb_unit};
  auto termina_escritura = [&] {
    const int b = detras.bloque;
    if (b == 0) return 0;
    detras.bloque = 0;
    const int rc = core::finish_unit_writes(ritb_unit);
    if (rc == 0) return 0;
    fallo_escritura_factor(b, ritb_unit, rc);
    ierr = 1;
    return 1;
  };
  // The ways out after an interruption: a failed write of the factor before
  // it is told first.
  auto interrumpido = [&] { return termina_escritura() != 0 ? 1 : 0; };

  // Where a block reaches only the next one, the next block is read from
  // RIBL while this one is factorised, into the second buffer once the
  // write behind of the block before has left it.  The read is joined (and
  // its failure told) where the block is read otherwise, and on every way
  // out.
  LecturaAdelantada delante;
  const bool adelanta = fuera && nbq == 1;
  Frontera frontera;
  auto lee_siguiente = [&](int block) {
    if (!adelanta || block > NBLOQS) return 0;
    if (int rc = delante.empieza(ribl_unit, Y, {}, ritb_unit)) return fallo_ribl(rc, block);
    return 0;
  };

  if (fuera && nbq >= 2) {
    core::rewind_unit(aux_f);
    core::rewind_unit(aux_g);
  }
  // The factor's records find their room in RITB set aside (a hint: its
  // failure leaves the writes to take room as they go).
  if (fuera)
    core::reserve_unit_space(ritb_unit, NBLOQS * core::bytes_of_record(static_cast<std::int64_t>(X.size_bytes() +
                                                                                           LOCO.size_bytes())));
  for (int b = 1; b <= NBLOQS; ++b) {
    if (fuera) {
      if (b == 1) {
        if (int rc = lee_bloque(ribl_unit, X)) return fallo_ribl(rc, b);
        if (lee_siguiente(b + 1) != 0) return 1;
      } else if (nbq == 1) {
        std::swap(X, Y);  // the updated block kept in the second buffer
        if (lee_siguiente(b + 1) != 0) return 1;
      } else {
        if (termina_escritura() != 0) return 1;
        core::rewind_unit(aux_f);
        core::rewind_unit(aux_g);
        if (int rc = lee_bloque(aux_f, X)) return fallo_aux(rc);
      }
    }
    calcula_LOCO(X, NEQB, NBANDA, LOCO);
    // Where the block reaches only the next one, read ahead, the threads
    // update it by the block's rows as they are finished, while the block's
    // last rows are factorised, from the first step that finds the read
    // ended (its failure told where it is told otherwise).
    Frontera* fr = nullptr;
    int rc_delante = 0;
    bool leido = false;
    if (adelanta && b < NBLOQS && en_cadena(NEQB, NBANDA)) {
      prepara_frontera(frontera, X, Y, TolPivote, LOCO, NEQB, NBANDA, 1);
      frontera.activa = true;
      frontera.listo = [&] {
        if (!delante.terminada()) return 0;
        rc_delante = delante.termina();
        leido = true;
        return rc_delante == 0 ? 1 : 2;
      };
      fr = &frontera;
    }
    factoriza_bloque(X, TolPivote, PivMin, LOCO, NEQB, NBANDA, b, NEQ, NBLOQS, singular, pivot_report, fr);
    if (core::STATUS != 0) return interrumpido();
    if (!fuera) continue;

    core::call_hook(core::HOOKS.ProcesarMensaje);
    if (core::STATUS != 0) return interrumpido();
    if (termina_escritura() != 0) return 1;
    for (int j = 1; j <= nbq && b + j <= NBLOQS; ++j) {
      if (adelanta) {
        if (int rc = leido ? rc_delante : delante.termina()) return fallo_ribl(rc, b + j);
      } else if (b == 1 || j == nbq) {
        if (int rc = lee_bloque(ribl_unit, Y)) return fallo_ribl(rc, b + j);
      } else if (int rc = lee_bloque(aux_f, Y)) {
        return fallo_aux(rc);
      }
      aplica_bloque(X, Y, TolPivote, LOCO, NEQB, NBANDA, b, j, singular, pivot_report, fr);
      if (core::STATUS != 0) return 0;
      if (nbq >= 2)
        if (int rc = escribe_bloque(aux_g, Y)) return fallo_aux(rc);
      core::call_hook(core::HOOKS.ProcesarMensaje);
      if (core::STATUS != 0) return 0;
    }
    if (nbq >= 2) std::swap(aux_f, aux_g);
    if (int rc = detras.escribe(b, X, LOCO)) {
      fallo_escritura_factor(b, ritb_unit, rc);
      ierr = 1;
      return 1;
    }
  }
  if (termina_escritura() != 0) return 1;
  if (singular != 0) {
    ierr = 2;
    return 1;
  }
  return 0;
}

// ---- the step ------------------------------------------------------------------------

void MTRIAN(double& PivMin, int& ok, int report, int& ierr, int pivot_report) {
  ierr = 0;
  const int NEQ = core::TAMMODELO.NumEcuaciones;
  if (NEQ <= 0) return;
  const int NEQB = SISTEMA.NEQB, B = SISTEMA.NBANDA, NBLOQS = SISTEMA.NBLOQS;
  const bool fuera = NBLOQS > 1;
  const std::size_t block = static_cast<std::size_t>(std::max(NEQB, 0)) * std::max(B, 0);

  auto fatal = [&] {
    core::STATUS = 1;
    core::ErrorIrrecuperable("MTRIAN");
    ok = 0;
  };
  auto limpia_archivos = [&] {
    core::BORRAF("AUX2");
    core::BORRAF("AUX1");
    core::CIERRA("RITB");
    core::BORRAF("RIBL");
  };
  auto falla = [&] {
    if (fuera) limpia_archivos();
    ok = 0;
    if (report == 0) core::ErrorIrrecuperable("MTRIAN");
  };
  auto falta_matriz = [&](std::string_view what) {
    const std::array<std::string, 2> lines{"***ERROR () En triangularizacion",
                                           std::string("   Falta la matriz de rigidez") +
                                               std::string(what)};
    core::AVISOS("SEGUIR", lines, 60, 2);
    ierr = 1;
    falla();
  };

  // Sizes of a plan that fits the equations; anything else has no matrix behind it.
  if (NEQB < 1 || B < 1 || NBLOQS < 1 || static_cast<long long>(NBLOQS) * NEQB < NEQ ||
      static_cast<long long>(NBLOQS - 1) * NEQB >= NEQ)
    return falta_matriz("");
  if (fuera) {
    int exists = 0;
    if (core::EXISTF("RIBL", exists) != 0) return fatal();
    if (exists == 0) return falta_matriz(" RIBL");
  } else if (BLOQUES.rga.size() < block) {
    return falta_matriz("");
  }

  int exists = 0;
  if (core::EXISTF("RITB", exists) != 0) return fatal();
  if (exists != 0 && core::BORRAF("RITB") != 0) return fatal();
  const int nloco = NEQB + B - 1;
  int pos_loco = 0;
  if (core::CREA_C("LOCO", "E", nloco, 1, 1, pos_loco) != 0) return fatal();
  const int nbq = bloques_alcanzados(NEQB, B);

  int ribl = 0, ritb = 0, aux1 = 0, aux2 = 0;
  if (fuera) {
    // The assembly's two block buffers, when they are of this plan; every
    // block is read whole into them before it is used.
    try {
      if (BLOQUES.rga.size() != block) BLOQUES.rga.reset(block);
      if (BLOQUES.rgb.size() != block) BLOQUES.rgb.reset(block);
    } catch (const std::bad_alloc&) {
      return fatal();
    }
    const int reclen = static_cast<int>(std::min<std::size_t>(2 * block, 0x7fffffff));
    const int reclen_ritb =
        static_cast<int>(std::min<std::size_t>(2 * block + static_cast<std::size_t>(nloco), 0x7fffffff));
    if (core::ABRE("RIBL", "U", ribl) != 0 || core::CREAF("AUX1", "U", aux1, reclen) != 0 ||
        core::CREAF("AUX2", "U", aux2, reclen) != 0 ||
        core::CREAF("RITB", "U", ritb, reclen_ritb) != 0) {
      limpia_archivos();
      return fatal();
    }
    core::rewind_unit(ribl);
  } else if (BLOQUES.rgb.empty()) {
    BLOQUES.rgb.assign(1, 0.0);
  }

  std::vector<std::int32_t> loco(static_cast<std::size_t>(nloco), 0);
  int f = aux1, g = aux2;
  // The buffers are held here while the message pump runs, so that a command
  // served meanwhile that releases the module's buffers cannot pull them away.
  core::ZeroedArray<double> rga = std::move(BLOQUES.rga), rgb = std::move(BLOQUES.rgb);
  const int rc = ETRIAN(rga, rgb, ESTADO_ANALISIS.TolPivote, PivMin, ribl, ritb, loco, NEQ, NEQB, B,
                        NBLOQS, nbq, f, g, pivot_report, ierr);
  BLOQUES.rga = std::move(rga);
  BLOQUES.rgb = std::move(rgb);
  ESTADO_ANALISIS.PivMin = PivMin;
  const bool interrumpido = rc == 0 && core::STATUS != 0;

  if (!fuera) {
    // The factor (complete, singular or interrupted) stays in rga with its profile.
    if (core::BUSCA("LOCO", pos_loco) != 0) return fatal();
    std::copy(loco.begin(), loco.end(), core::IA(pos_loco));
    BLOQUES.rgb.assign(1, 0.0);
    if (rc != 0) falla();
    return;
  }
  if (rc != 0) return falla();
  limpia_archivos();
  if (interrumpido) core::BORRAF("RITB");  // an incomplete factor must not be solved with
  // The block buffers stay for the solution.
  if (core::BORRA("LOCO") != 0) return fatal();
}

// ---- reports -------------------------------------------------------------------------

void mNudoGDL(int equation, int& node, int& dof) {
  node = 0;
  dof = 0;
  const std::string_view mode = core::ESTADO.AvisosPivote != 0 ? "SEGUIR" : "IFERR";
  auto fallo_pool = [&] {
    if (core::ESTADO.AvisosPivote != 0) core::AVISOS_T("SEGUIR", "En mNudoGDLL");
    core::STATUS = 1;
  };
  int has_nudi = 0, has_necu = 0;
  if (core::EXISTE("NUDI", has_nudi) != 0 || core::EXISTE("NECU", has_necu) != 0) return fallo_pool();
  if (has_nudi == 0) return core::AVISOS_T(mode, "Falta informacion de numeracion de nudos");
  if (has_necu == 0) return core::AVISOS_T(mode, "Falta informacion de los números de ecuaciones"_l1);
  int pos_nudi = 0, pos_necu = 0, nf = 0, nc = 0, np = 0, len = 0;
  std::string type;
  if (core::BUSCA("NUDI", pos_nudi) != 0 || core::TAMANO("NUDI", nf, nc, np, type, len) != 0)
    return fallo_pool();
  const int numnud = nf * nc * np;
  int nu = 0, ngdl = 0;
  if (core::BUSCA("NECU", pos_necu) != 0 || core::TAMANO("NECU", nu, ngdl, np, type, len) != 0)
    return fallo_pool();
  const std::int32_t* nudi = core::IA(pos_nudi);
  const std::int32_t* necu = core::IA(pos_necu);
  for (int i = 1; i <= numnud; ++i) {
    const int n = nudi[i - 1];
    if (n < 1 || n > nu) continue;
    for (int k = 1; k <= ngdl; ++k) {
      if (necu[static_cast<std::size_t>(k - 1) * nu + (n - 1)] == equation) {
        node = i;
        dof = k;
        return;
      }
    }
  }
}

void AvisoPivote(double pivot, int row, int block, int equation) {
  const bool seguir = core::ESTADO.AvisosPivote != 0;
  if (!seguir && ESTADO_PIVOTES.InformesArchivo >= kMaxInformesPivoteArchivo) return;
  int node = 0, dof = 0;
  mNudoGDL(equation, node, dof);
  const std::string_view name =
      dof >= 1 && dof <= static_cast<int>(kNomGdl.size()) ? kNomGdl[static_cast<std::size_t>(dof - 1)] : "  ";
  const std::array<std::string, 4> lines{
      std::string("** ERROR ** En la triangularización de la matriz de rigidez"_l1),
      core::fmt("('   Pivote <= 0 (',G12.3,')')", {pivot}),
      core::fmt("('   Ecuación',I6,' global. Ecuación',I6,' del bloque',I4)"_l1, {equation, row, block}),
      core::fmt("('   Corresponde al GDL ',A2,' del nudo ',I6)", {name, node})};
  if (seguir) {
    core::AVISOS("SEGUIR", lines, 80, 4);
  } else {
    core::AVISOS("IFERR", lines, 80, 4);
    ++ESTADO_PIVOTES.InformesArchivo;
  }
}

// ---- work-file records ---------------------------------------------------------------

int escribe_bloque(int unit, std::span<const double> X) { return escribe_partes(unit, {std::as_bytes(X)}); }

int lee_bloque(int unit, std::span<double> X) { return lee_partes(unit, {std::as_writable_bytes(X)}); }

int escribe_bloque_factor(int unit, std::span<const double> X, std::span<const std::int32_t> LOCO) {
  return escribe_partes(unit, {std::as_bytes(X), std::as_bytes(LOCO)});
}

int lee_bloque_factor(int unit, std::span<double> X, std::span<std::int32_t> LOCO) {
  return lee_partes(unit, {std::as_writable_bytes(X), std::as_writable_bytes(LOCO)});
}

LecturaAdelantada::~LecturaAdelantada() {
  if (unit_ != 0) core::finish_unit_reads(unit_);
}

int LecturaAdelantada::empieza(int unit, std::span<double> X, std::span<std::int32_t> LOCO, int after_unit) {
  total_ = X.size_bytes() + LOCO.size_bytes();
  marca_ = cola_ = 0;
  const auto m = std::as_writable_bytes(std::span<std::uint32_t, 1>(&marca_, 1));
  const auto c = std::as_writable_bytes(std::span<std::uint32_t, 1>(&cola_, 1));
  const int rc = LOCO.empty()
                     ? core::read_stream_ahead(unit, {m, std::as_writable_bytes(X), c}, after_unit)
                     : core::read_stream_ahead(
                           unit, {m, std::as_writable_bytes(X), std::as_writable_bytes(LOCO), c}, after_unit);
  if (rc == 0) unit_ = unit;
  return rc;
}

bool LecturaAdelantada::terminada() const { return unit_ == 0 || core::unit_reads_ended(unit_); }

int LecturaAdelantada::termina() {
  if (unit_ == 0) return 0;
  std::size_t partes = 0;
  const int rc = core::finish_unit_reads(unit_, &partes);
  unit_ = 0;
  // As lee_partes: the status of the record's first marker, then any
  // failure of the rest as a damaged record.
  if (partes == 0) return rc;
  if (marca_ != total_ || rc != 0 || cola_ != marca_) return core::kIoBadRecord;
  return 0;
}

}  // namespace analysis
