// Forward reduction, diagonal scaling and back substitution of the load
// vectors with the banded factor L*D*L^T, in core or block by block from
// the work file RITB (read forwards, then backwards by back-spacing), and
// the same two passes over a file of sensitivity pseudo-loads.
#include "analysis/solution.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "analysis/analysis_state.hpp"
#include "analysis/clones.hpp"
#include "analysis/banded_solver.hpp"
#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "core/work_files.hpp"


namespace analysis {

using namespace core::literals;

namespace {

constexpr int kProgressStep = 5000;
constexpr int kPanelRows = 8;  // rows of the forward reduction taken together
constexpr int kAhead = 2;       // rows of the back substitution fetched ahead

void status_text(std::string_view text) { core::call_hook(core::HOOKS.EscBarraEstado, 6, "TEXTO", text, 0); }

// Shows a progress text and serves the pending messages; true when the user
// ended the process meanwhile.
bool progress(const std::string& text) {
  status_text(text);
  core::call_hook(core::HOOKS.ProcesarMensaje);
  return core::STATUS != 0;
}

std::size_t block_doubles(int NEQB, int NBANDA) {
  return static_cast<std::size_t>(NEQB) * static_cast<std::size_t>(NBANDA);
}
std::size_t loco_ints(int NEQB, int NBANDA) { return static_cast<std::size_t>(NEQB + NBANDA - 1); }

// Reads the next record of RITB, a factorised block and its LOCO, straight
// into the block buffer.  0, or the I/O status (kIoBadRecord when the record
// has another length).
int read_block(int unit, std::span<double> rga, std::span<std::int32_t> loco, int NEQB, int NBANDA) {
  const std::size_t nd = block_doubles(NEQB, NBANDA), ni = loco_ints(NEQB, NBANDA);
  if (rga.size() < nd || loco.size() < ni) return core::kIoBadRecord;
  return lee_bloque_factor(unit, rga.first(nd), loco.first(ni));
}

// The two block buffers of a pass out of core: with a second buffer of a
// whole block, block b lives in the first when b is odd and in the second
// when it is even, in both passes, and the next block (the one before, in
// the back substitution) is read into the other while a block is worked
// on.  Without one, every block is read into the first when it is reached.
struct Buffers {
  std::span<double> a, b;
  std::span<std::int32_t> loco;
  std::vector<std::int32_t> loco_b;  // the LOCO read with a block of b
  LecturaAdelantada next;
  bool two = false;
  Buffers(std::span<double> rga, std::span<double> rgb, std::span<std::int32_t> LOCO, int NEQB, int NBANDA,
          bool in_core)
      : a(rga), b(rgb), loco(LOCO) {
    const std::size_t nd = block_doubles(NEQB, NBANDA), ni = loco_ints(NEQB, NBANDA);
    two = !in_core && rga.size() >= nd && rgb.size() >= nd && LOCO.size() >= ni;
    if (two) {
      a = rga.first(nd);
      b = rgb.first(nd);
      loco = LOCO.first(ni);
      loco_b.assign(ni, 0);
    }
  }
  std::span<double> of(int block) { return two && block % 2 == 0 ? b : a; }
  // Starts the read of the block into its buffer; 0, or the read's status.
  int ahead(int unit, int block) {
    return next.empieza(unit, of(block), block % 2 == 0 ? std::span<std::int32_t>(loco_b) : loco);
  }
  // Joins the read of the block started by ahead; its LOCO is then the one in LOCO.
  int join(int block) {
    const int rc = next.termina();
    if (rc == 0 && block % 2 == 0) std::copy(loco_b.begin(), loco_b.end(), loco.begin());
    return rc;
  }
};

void ritb_read_failure(int errors_unit, std::string_view header, int unit, int block) {
  const int u = errors_unit;
  core::write_fmt(u, "(A)", {header});
  core::write_fmt(u, "('    Fallo en lectura del archivo RITB')", {});
  core::write_fmt(u, "('    (unidad',I11,')')", {unit});
  core::write_fmt(u, "('    Para el bloque',I11)", {block});
}

// One block of the factor in the engine's row layout: row r keeps its
// NBANDA terms together, so both passes sweep rows contiguously.  Terms above
// a column's profile are zero in the factor; the row sweeps take them as
// they stand, which gives the same sums as skipping them.
struct Block {
  const double* X;
  int nbanda;
  int first;  // global equation of row 1 (1-based)
  int rows;   // rows in use (the last block may have fewer)
  const double* row(int r) const { return X + pos_banda(r, 1, nbanda); }
};

typedef double v4d __attribute__((vector_size(32)));

// x[i] -= X_j[i - p_j]·z_j for i in [i0, i1), over the rows j < m of a
// panel (row j the equation p_j, 0-based, with its terms X_j and its entry
// z_j), each in the order of j, as the rows one after another would give;
// every row reaches every i of the range.  Each x[i] is held in a register
// while it takes the rows, four or sixteen of them at once.
VORTANE_CLONES
void resta_panel(double* x, int i0, int i1, const double* const* X, const int* p, const double* z,
                 int m) {
  const double* row[kPanelRows];
  for (int j = 0; j < m; ++j) row[j] = X[j] + (i0 - p[j]);
  int i = i0;
  for (; i + 16 <= i1; i += 16) {
    v4d a0, a1, a2, a3;
    std::memcpy(&a0, x + i, sizeof a0);
    std::memcpy(&a1, x + i + 4, sizeof a1);
    std::memcpy(&a2, x + i + 8, sizeof a2);
    std::memcpy(&a3, x + i + 12, sizeof a3);
    for (int j = 0; j < m; ++j) {
      const double* t = row[j] + (i - i0);
      const v4d zj = {z[j], z[j], z[j], z[j]};
      v4d t0, t1, t2, t3;
      std::memcpy(&t0, t, sizeof t0);
      std::memcpy(&t1, t + 4, sizeof t1);
      std::memcpy(&t2, t + 8, sizeof t2);
      std::memcpy(&t3, t + 12, sizeof t3);
      a0 -= t0 * zj;
      a1 -= t1 * zj;
      a2 -= t2 * zj;
      a3 -= t3 * zj;
    }
    std::memcpy(x + i, &a0, sizeof a0);
    std::memcpy(x + i + 4, &a1, sizeof a1);
    std::memcpy(x + i + 8, &a2, sizeof a2);
    std::memcpy(x + i + 12, &a3, sizeof a3);
  }
  for (; i + 4 <= i1; i += 4) {
    v4d a;
    std::memcpy(&a, x + i, sizeof a);
    for (int j = 0; j < m; ++j) {
      v4d t;
      std::memcpy(&t, row[j] + (i - i0), sizeof t);
      a -= t * v4d{z[j], z[j], z[j], z[j]};
    }
    std::memcpy(x + i, &a, sizeof a);
  }
  for (; i < i1; ++i) {
    double a = x[i];
    for (int j = 0; j < m; ++j) a -= row[j][i - i0] * z[j];
    x[i] = a;
  }
}

// The forward reduction of one vector x (x[e - 1] equation e) by rows r0..r1
// of a block, which gives what these rows one after another give: once every
// row above has been applied, the entry z of equation e is final; unless it
// is zero it reduces the equations its band reaches, in ascending order of
// e for each of them, and it is then scaled by its pivot.  The rows first
// reduce the panel's own equations, row by row; then each equation below the
// panel takes the panel's rows that reach it, in their order.
void reduce_panel(const Block& blk, int r0, int r1, double* x, int NEQ) {
  const int B = blk.nbanda;
  const int p0 = blk.first + r0 - 2, p1 = blk.first + r1 - 1;  // 0-based equations [p0, p1)
  const double* X[kPanelRows];
  int p[kPanelRows];
  double z[kPanelRows];
  int m = 0;
  for (int q = p0; q < p1; ++q) {
    const double* row = blk.row(r0 + (q - p0));
    const int reach = std::min(B, NEQ - q) - 1;  // terms below the diagonal
    const double zq = x[q];
    if (zq != 0.0) {
      const int inside = std::min(reach, p1 - 1 - q);
      double* xq = x + q;
      for (int k = 1; k <= inside; ++k) xq[k] -= row[k] * zq;
      if (reach > inside) {
        X[m] = row;
        p[m] = q;
        z[m] = zq;
        ++m;
      }
    }
    if (row[0] != 0.0) x[q] = zq / row[0];
  }
  // Below the panel the equations up to row j's last one take rows j..m-1.
  for (int j = 0, lo = p1; j < m; ++j) {
    const int hi = std::min(p[j] + B - 1, NEQ - 1);
    if (hi < lo) continue;
    resta_panel(x, lo, hi + 1, X + j, p + j, z + j, m - j);
    lo = hi + 1;
  }
}

}  // namespace

int RedVecC(std::span<double> rga, std::span<const std::span<double>> vs, std::span<std::int32_t> LOCO, int NEQ,
            int ritb_unit, int NEQB, int NBANDA, int NBLOQS, int errors_unit, std::span<double> rgb) {
  if (NBLOQS < 1 || NEQ < 1) return 0;
  const bool in_core = NBLOQS == 1;
  Buffers buf(rga, rgb, LOCO, NEQB, NBANDA, in_core);
  const auto failure = [&](int b) {
    ritb_read_failure(errors_unit, " ***ERROR En desplazamientos", ritb_unit, b);
    return 1;
  };
  for (int b = 1; b <= NBLOQS; ++b) {
    if (!in_core) {
      if (!buf.two || b == 1) {
        if (read_block(ritb_unit, rga, LOCO, NEQB, NBANDA) != 0) return failure(b);
      } else if (buf.join(b) != 0) {
        return failure(b);
      }
      if (buf.two && b < NBLOQS && buf.ahead(ritb_unit, b + 1) != 0) return failure(b + 1);
    }
    const int F = (b - 1) * NEQB + 1;
    const int L = std::min(b * NEQB, NEQ);
    const Block blk{buf.of(b).data(), NBANDA, F, L - F + 1};
    // In panels of rows that end at every progress text, so that the
    // vectors stand as after that row when the user ends the process there.
    for (int r0 = 1; r0 <= blk.rows;) {
      const int e0 = F + r0 - 1;
      int e1 = std::min(e0 + kPanelRows - 1, L);
      const int stop = std::max(kProgressStep, (e0 + kProgressStep - 1) / kProgressStep * kProgressStep);
      if (stop < e1) e1 = stop;
      for (const std::span<double>& v : vs) reduce_panel(blk, r0, e1 - F + 1, v.data(), NEQ);
      r0 = e1 - F + 2;
      const int e = e1;
      if (e > F && e >= kProgressStep && (e % kProgressStep == 0 || e == L) &&
          progress(core::fmt("('RedVecC. bq:',I2,'/',I3,', Ec:',I6,'/',I6)", {b, NBLOQS, e, L})))
        return 0;
    }
  }
  return 0;
}

int RedVecC(std::span<double> rga, std::span<double> v, std::span<std::int32_t> LOCO, int NEQ,
            int ritb_unit, int NEQB, int NBANDA, int NBLOQS, int errors_unit, std::span<double> rgb) {
  const std::span<double> one[1] = {v};
  return RedVecC(rga, one, LOCO, NEQ, ritb_unit, NEQB, NBANDA, NBLOQS, errors_unit, rgb);
}

namespace {

// x[e - 1] -= Σ_k X[k - 1]·x[e + k - 2], k = 2..kmax, for NV vectors at
// once: each sum runs in the order of k, as for one vector alone, and the
// sums of the vectors overlap in the processor.  A sum is a chain of
// additions, each waiting for the one before, and the rows above its first
// term wait for it: a row read soon (next, of nnext terms, kAhead rows up, at
// a lower address that the processor does not foresee) is asked for a cache
// line every eight terms meanwhile, so that its loads never hold the chain up
// and the requests never crowd the processor at once.
template <int NV>
void resta_fila(const double* X, int kmax, const std::span<double>* vs, int e, const double* next, int nnext) {
  const double* u[NV];
  double s[NV];
  for (int j = 0; j < NV; ++j) {
    u[j] = vs[j].data() + (e - 1);
    s[j] = 0.0;
  }
  int k = 1;  // X[k] is the term k + 1
  for (; k + 8 <= kmax; k += 8) {
    if (next) __builtin_prefetch(next + (k - 1));
    for (int t = k; t < k + 8; ++t) {
      const double a = X[t];
      for (int j = 0; j < NV; ++j) s[j] += a * u[j][t];
    }
  }
  for (; k < kmax; ++k) {
    const double a = X[k];
    for (int j = 0; j < NV; ++j) s[j] += a * u[j][k];
  }
  if (next)
    for (int t = k - 1; t < nnext + 8; t += 8) __builtin_prefetch(next + std::min(t, nnext - 1));
  for (int j = 0; j < NV; ++j) vs[j][static_cast<std::size_t>(e - 1)] -= s[j];
}

void resta_fila(const double* X, int kmax, std::span<const std::span<double>> vs, int e, const double* next,
                int nnext) {
  std::size_t j = 0;
  for (; j + 4 <= vs.size(); j += 4) resta_fila<4>(X, kmax, vs.data() + j, e, next, nnext);
  switch (vs.size() - j) {
    case 3: resta_fila<3>(X, kmax, vs.data() + j, e, next, nnext); break;
    case 2: resta_fila<2>(X, kmax, vs.data() + j, e, next, nnext); break;
    case 1: resta_fila<1>(X, kmax, vs.data() + j, e, next, nnext); break;
    default: break;
  }
}

}  // namespace

int Desps(std::span<double> rga, std::span<const std::span<double>> vs, std::span<std::int32_t> LOCO, int NEQ,
          int ritb_unit, int NEQB, int NBANDA, int NBLOQS, int errors_unit, std::span<double> rgb) {
  if (NBLOQS < 1 || NEQ < 1) return 0;
  const bool in_core = NBLOQS == 1;
  Buffers buf(rga, rgb, LOCO, NEQB, NBANDA, in_core);
  const auto failure = [&](int b) {
    ritb_read_failure(errors_unit, " ** ERROR ** En desplazamientos", ritb_unit, b);
    return 1;
  };
  // The block before is read while this one is worked on: from the start of
  // this block's record the file steps back to the start of the one before.
  const auto ahead = [&](int b) {
    return b < 1 || (core::backspace_unit(ritb_unit) == 0 && buf.ahead(ritb_unit, b) == 0);
  };
  // The last block is still in memory from the forward pass: stand at its
  // start.  With the second buffer the block before it is too: stand at
  // that one's start, and read the one before it meanwhile.
  const int kept = buf.two ? 2 : 1;
  if (!in_core && core::backspace_unit(ritb_unit) != 0) return failure(NBLOQS);
  if (!in_core && buf.two && core::backspace_unit(ritb_unit) != 0) return failure(NBLOQS - 1);
  if (!in_core && buf.two && !ahead(NBLOQS - 2)) return failure(NBLOQS - 2);
  for (int b = NBLOQS; b >= 1; --b) {
    if (!in_core && b <= NBLOQS - kept) {
      if (!buf.two) {
        if (core::backspace_unit(ritb_unit) != 0 || read_block(ritb_unit, rga, LOCO, NEQB, NBANDA) != 0 ||
            core::backspace_unit(ritb_unit) != 0)
          return failure(b);
      } else {
        if (buf.join(b) != 0 || core::backspace_unit(ritb_unit) != 0) return failure(b);
        if (!ahead(b - 1)) return failure(b - 1);
      }
    }
    const int F = (b - 1) * NEQB + 1;
    const int L = std::min(b * NEQB, NEQ);
    const Block blk{buf.of(b).data(), NBANDA, F, L - F + 1};
    // From the last row up: the displacement of equation e is its entry less
    // the multipliers of its row times the displacements already found.
    for (int r = blk.rows; r >= 1; --r) {
      const int e = F + r - 1;
      const double* X = blk.row(r);
      resta_fila(X, std::min(NBANDA, NEQ - e + 1), vs, e, r > kAhead ? blk.row(r - kAhead) : nullptr, NBANDA);
      // Out of core the user may end the process at every 5000th equation.
      if (!in_core && e >= kProgressStep && (e % kProgressStep == 0 || e == F) &&
          progress(core::fmt("('Desps. bq:',I4,', Ec:',I6,'/',I6)", {b, e, F})))
        return 0;
    }
  }
  return 0;
}

int Desps(std::span<double> rga, std::span<double> v, std::span<std::int32_t> LOCO, int NEQ,
          int ritb_unit, int NEQB, int NBANDA, int NBLOQS, int errors_unit, std::span<double> rgb) {
  const std::span<double> one[1] = {v};
  return Desps(rga, one, LOCO, NEQ, ritb_unit, NEQB, NBANDA, NBLOQS, errors_unit, rgb);
}

int RESOL(std::span<double> rga, std::span<std::int32_t> LOCO, int NEQ, int NECS, int ritb_unit, int NEQB,
          int NBANDA, int NBLOQS, int errors_unit, std::span<double> rgb) {
  const bool in_core = NBLOQS == 1;
  // The displacement arrays DEnn, each made from its load vector, up to the
  // first case that cannot be had.
  std::vector<std::string> cases;
  int failed = 0;  // the case whose load vector is missing
  for (int nn = 1; nn <= NECS && failed == 0; ++nn) {
    std::string vc(4, ' '), de(4, ' ');
    int flag = 0;
    if (core::NOMBRE("VC", nn, vc) != 0 || core::NOMBRE("DE", nn, de) != 0 || core::EXISTE(vc, flag) != 0) {
      core::ErrorIrrecuperable("RESOL");
      return 1;
    }
    if (flag == 0) {
      failed = nn;
      break;
    }
    int pde = 0, pvc = 0, nf = 0, nc = 0, np = 0, length = 0;
    std::string type(4, ' ');
    if (core::CREA_C(de, "D", std::max(1, NEQ), 1, 1, pde) != 0 ||
        core::TAMANO(vc, nf, nc, np, type, length) != 0 || core::BUSCA(vc, pvc) != 0) {
      core::ErrorIrrecuperable("RESOL");
      return 1;
    }
    const std::size_t nvc = static_cast<std::size_t>(nf) * nc * np;
    std::copy_n(core::DA(pvc), std::min(nvc, static_cast<std::size_t>(std::max(1, NEQ))), core::DA(pde));
    cases.push_back(de);
  }
  // The cases are solved together, a few at a time: each pass over the
  // factor serves them all, each vector getting the operations it gets
  // alone.  The arrays are found again once all are made, as making one may
  // move the others.
  constexpr std::size_t kJuntos = 4;
  for (std::size_t first = 0; first < cases.size(); first += kJuntos) {
    if (!in_core) core::rewind_unit(ritb_unit);
    std::vector<std::span<double>> vs;
    for (std::size_t c = first; c < std::min(cases.size(), first + kJuntos); ++c) {
      int pde = 0;
      if (core::BUSCA(cases[c], pde) != 0) {
        core::ErrorIrrecuperable("RESOL");
        return 1;
      }
      vs.emplace_back(core::DA(pde), static_cast<std::size_t>(std::max(1, NEQ)));
    }
    if (RedVecC(rga, vs, LOCO, NEQ, ritb_unit, NEQB, NBANDA, NBLOQS, errors_unit, rgb) != 0) return 1;
    if (core::STATUS != 0) return 0;  // ended by the user: no further case
    if (Desps(rga, vs, LOCO, NEQ, ritb_unit, NEQB, NBANDA, NBLOQS, errors_unit, rgb) != 0) return 1;
    if (core::STATUS != 0) return 0;
  }
  if (failed != 0) {
    core::write_fmt(errors_unit, "('** ERROR ** En desplazamientos')", {});
    core::write_fmt(errors_unit, "('   Falta informacion de vectores de cargas')", {});
    core::write_fmt(errors_unit, "('   Para el estado',I11)", {failed});
    return 1;
  }
  return 0;
}

void MRESOL(int& ok, int report) {
  status_text("Resolución sistema de ecuaciones ..."_l1);
  const int NEQ = core::TAMMODELO.NumEcuaciones;
  const int NECS = core::TAMMODELO.NumEstadosSimples;
  if (NEQ == 0) return;
  const int NEQB = SISTEMA.NEQB, NBANDA = SISTEMA.NBANDA, NBLOQS = SISTEMA.NBLOQS;
  const bool in_core = NBLOQS == 1;
  const int errors_unit = core::FICHSES.IFERR;

  const auto fail = [&](int unit) {
    if (unit > 0) core::CIERRA("RITB");
    ok = 0;
    if (report == 0) core::ErrorIrrecuperable("MRESOL");
  };

  int unit = 0;
  std::vector<std::int32_t> loco_file;
  std::span<double> rga;
  std::span<std::int32_t> loco;
  // The block buffer is held here while the message pump runs (see MTRIAN).
  core::ZeroedArray<double> buffer = std::move(BLOQUES.rga), second = std::move(BLOQUES.rgb);
  struct GiveBack {
    core::ZeroedArray<double>& a;
    core::ZeroedArray<double>& b;
    ~GiveBack() {
      BLOQUES.rga = std::move(a);
      BLOQUES.rgb = std::move(b);
    }
  } give_back{buffer, second};
  std::span<double> rgb;
  if (in_core) {
    int flag = 0;
    if (core::EXISTE("LOCO", flag) != 0) {
      fail(0);
      return;
    }
    if (flag == 0 || buffer.size() < block_doubles(NEQB, NBANDA)) {
      core::AVISOS_T("SEGUIR", "Falta inf. matriz triang. RGA");
      fail(0);
      return;
    }
    int pos = 0, nf = 0, nc = 0, np = 0, length = 0;
    std::string type(4, ' ');
    if (core::BUSCA("LOCO", pos) != 0 || core::TAMANO("LOCO", nf, nc, np, type, length) != 0 ||
        static_cast<std::size_t>(nf) * nc * np < loco_ints(NEQB, NBANDA)) {
      fail(0);
      return;
    }
    rga = buffer;
    loco = std::span<std::int32_t>(core::IA(pos), loco_ints(NEQB, NBANDA));
  } else {
    int flag = 0;
    if (core::EXISTF("RITB", flag) != 0 || flag == 0) {
      core::AVISOS_T("SEGUIR", "Falta inf. matriz triang. RITB");
      fail(0);
      return;
    }
    // The blocks are read into the buffer of the triangularisation.
    try {
      if (buffer.size() != block_doubles(NEQB, NBANDA)) buffer.reset(block_doubles(NEQB, NBANDA));
    } catch (const std::bad_alloc&) {
      fail(0);
      return;
    }
    loco_file.assign(loco_ints(NEQB, NBANDA), 0);
    if (core::ABRE("RITB", "U", unit) != 0 || unit <= 0) {
      fail(0);
      return;
    }
    rga = buffer;
    loco = loco_file;
    // The triangularisation's second buffer, of the same plan, lets each
    // block be read while the one before it is worked on; without it the
    // blocks are read one after another.
    if (second.size() == buffer.size()) rgb = second;
  }

  if (RESOL(rga, loco, NEQ, NECS, unit, NEQB, NBANDA, NBLOQS, errors_unit, rgb) != 0) {
    fail(unit);
    return;
  }
  if (!in_core) core::CIERRA("RITB");
  if (core::STATUS != 0) {
    // Ended by the user: the half-reduced vectors are no results.
    for (int nn = 1; nn <= NECS; ++nn) {
      std::string de(4, ' ');
      int flag = 0;
      if (core::NOMBRE("DE", nn, de) == 0 && core::EXISTE(de, flag) == 0 && flag == 1) core::BORRA(de);
    }
    return;
  }
  // The in-core factor (rga and LOCO) stays for the sensitivity solves.
  if (in_core) BLOQUES.FactorEnMemoria = 1;
}

int ESENSI(int errors_unit, std::span<double> rga, std::span<std::int32_t> LOCO, int NEQ, int ritb_unit,
           int NEQB, int NBANDA, int NBLOQS, std::span<double> work, int input_unit, int output_unit,
           int count) {
  if (core::rewind_unit(input_unit) != 0 || core::rewind_unit(output_unit) != 0) return 1;
  const std::size_t nv = static_cast<std::size_t>(std::max(0, NEQ));
  for (int k = 1; k <= count; ++k) {
    if (NBLOQS > 1) core::rewind_unit(ritb_unit);
    std::vector<std::byte> rec;
    if (core::read_binary(input_unit, rec) != 0 || rec.size() != 3 * sizeof(std::int32_t) + nv * sizeof(double) ||
        work.size() < nv)
      return 1;
    std::memcpy(work.data(), rec.data() + 3 * sizeof(std::int32_t), nv * sizeof(double));
    if (RedVecC(rga, work, LOCO, NEQ, ritb_unit, NEQB, NBANDA, NBLOQS, errors_unit) != 0) return 1;
    if (core::STATUS != 0) return 0;
    if (Desps(rga, work, LOCO, NEQ, ritb_unit, NEQB, NBANDA, NBLOQS, errors_unit) != 0) return 1;
    if (core::STATUS != 0) return 0;
    std::memcpy(rec.data() + 3 * sizeof(std::int32_t), work.data(), nv * sizeof(double));
    if (core::write_binary(output_unit, rec) != 0) return 1;
  }
  return 0;
}

int MSENSI(int input_unit, int output_unit, int count) {
  PrefijoAnalisis prefix;
  if (!prefix.ok()) {
    core::ErrorIrrecuperable("MSENSI");
    return 1;
  }
  const int NEQ = core::TAMMODELO.NumEcuaciones;
  const int NEQB = SISTEMA.NEQB, NBANDA = SISTEMA.NBANDA, NBLOQS = SISTEMA.NBLOQS;
  const bool in_core = NBLOQS <= 1;
  const int errors_unit = core::FICHSES.IFERR;
  const auto missing = [&] {
    core::write_fmt(errors_unit, "(' ** ERROR ** En sensibilidades')", {});
    core::write_fmt(errors_unit, "('    Falta informacion de matriz triangularizada')", {});
  };

  std::vector<std::int32_t> loco_file;
  std::span<double> rga;
  std::span<std::int32_t> loco;
  int unit = 0;
  if (in_core) {
    // The factor kept by the last in-core solution.
    int flag = 0, pos = 0, nf = 0, nc = 0, np = 0, length = 0;
    std::string type(4, ' ');
    if (core::EXISTE("LOCO", flag) != 0) {
      core::ErrorIrrecuperable("MSENSI");
      return 1;
    }
    if (flag == 0 || BLOQUES.FactorEnMemoria == 0 || BLOQUES.rga.size() < block_doubles(NEQB, NBANDA) ||
        core::TAMANO("LOCO", nf, nc, np, type, length) != 0 ||
        static_cast<std::size_t>(nf) * nc * np < loco_ints(NEQB, NBANDA) || core::BUSCA("LOCO", pos) != 0) {
      missing();
      return 1;
    }
    rga = BLOQUES.rga;
    loco = std::span<std::int32_t>(core::IA(pos), loco_ints(NEQB, NBANDA));
  } else {
    int flag = 0;
    if (core::EXISTF("RITB", flag) != 0 || flag == 0) {
      missing();
      return 1;
    }
    if (core::ABRE("RITB", "U", unit) != 0 || unit <= 0) {
      missing();
      core::CIERRA("RITB");
      return 1;
    }
    // The blocks are read into the buffer of the triangularisation.
    try {
      if (BLOQUES.rga.size() != block_doubles(NEQB, NBANDA)) BLOQUES.rga.reset(block_doubles(NEQB, NBANDA));
    } catch (const std::bad_alloc&) {
      core::CIERRA("RITB");
      core::ErrorIrrecuperable("MSENSI");
      return 1;
    }
    loco_file.assign(loco_ints(NEQB, NBANDA), 0);
    rga = BLOQUES.rga;
    loco = loco_file;
  }
  std::vector<double> work(static_cast<std::size_t>(std::max(1, NEQ)), 0.0);
  const int r = ESENSI(errors_unit, rga, loco, NEQ, unit, NEQB, NBANDA, NBLOQS, work, input_unit, output_unit,
                       count);
  if (!in_core) core::CIERRA("RITB");
  if (r != 0) {
    core::ErrorIrrecuperable("MSENSI");
    return 1;
  }
  return 0;
}

}  // namespace analysis
