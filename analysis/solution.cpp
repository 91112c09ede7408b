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
// a column's profile are zero in the factor; the forward reduction's sweeps
// take them as they stand, and the back substitution gives what skipping
// them gives (por_perfil_si_hace_falta).
struct Block {
  const double* X;
  int nbanda;
  int first;  // global equation of row 1 (1-based)
  int rows;   // rows in use (the last block may have fewer)
  const double* row(int r) const { return X + pos_banda(r, 1, nbanda); }
};

typedef double v4d __attribute__((vector_size(32)));

// x[i] -= t_j[i - i0]·z_j for i in [i0, i1), over the rows j < m, in the
// order of j, sixteen and then four at a time, each x[i] held in a register
// while it takes the rows; then on to i2, four at a time, a lane past row
// j's band (the equation p_j + B - 1) taking +0.0 from it, which changes no
// bit, its term dropped.  Gives the first i left.  Written into its callers,
// where a whole panel's count is a constant and the rows' loop unrolls.
[[gnu::always_inline]] inline int resta_bloques(double* x, int i0, int i1, int i2, const double* const* t,
                                                const double* z, const int* p, int B, int m) {
  typedef long long v4i __attribute__((vector_size(32)));
  int i = i0;
  for (; i + 16 <= i1; i += 16) {
    v4d a0, a1, a2, a3;
    std::memcpy(&a0, x + i, sizeof a0);
    std::memcpy(&a1, x + i + 4, sizeof a1);
    std::memcpy(&a2, x + i + 8, sizeof a2);
    std::memcpy(&a3, x + i + 12, sizeof a3);
#pragma GCC unroll 8
    for (int j = 0; j < m; ++j) {
      const double* tj = t[j] + (i - i0);
      const v4d zj = {z[j], z[j], z[j], z[j]};
      v4d t0, t1, t2, t3;
      std::memcpy(&t0, tj, sizeof t0);
      std::memcpy(&t1, tj + 4, sizeof t1);
      std::memcpy(&t2, tj + 8, sizeof t2);
      std::memcpy(&t3, tj + 12, sizeof t3);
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
  for (; i + 4 <= i1 || i < i2; i += 4) {
    const bool whole = i + 4 <= i1;
    const v4d lane = {double(i), double(i + 1), double(i + 2), double(i + 3)};
    v4d a;
    std::memcpy(&a, x + i, sizeof a);
#pragma GCC unroll 8
    for (int j = 0; j < m; ++j) {
      v4d tj;
      std::memcpy(&tj, t[j] + (i - i0), sizeof tj);
      const v4d d = tj * v4d{z[j], z[j], z[j], z[j]};
      a -= whole ? d : (v4d)((v4i)d & (v4i)(lane <= double(p[j] + B - 1)));
    }
    std::memcpy(x + i, &a, sizeof a);
  }
  return i;
}

// x[i] -= X_j[i - p_j]·z_j for i in [i0, i1), over the rows j < m of a
// panel (row j the equation p_j, 0-based, with its terms X_j and its entry
// z_j), each in the order of j, as the rows one after another would give;
// every row reaches every i of the range.
VORTANE_CLONES
void resta_panel(double* x, int i0, int i1, const double* const* X, const int* p, const double* z,
                 int m) {
  const double* row[kPanelRows];
  for (int j = 0; j < m; ++j) row[j] = X[j] + (i0 - p[j]);
  for (int i = resta_bloques(x, i0, i1, i0, row, z, p, 0, m); i < i1; ++i) {
    double a = x[i];
    for (int j = 0; j < m; ++j) a -= row[j][i - i0] * z[j];
    x[i] = a;
  }
}

// The same for a whole panel of kPanelRows consecutive rows, all of whose
// entries reduce: the equations [i0, i1) take every row, those in [i1, i2)
// only the rows whose band reaches them, swept four at a time to its end,
// the lanes past i2 left as they are.  x must hold three entries past
// i2 - 1, and the block a row after the panel, whose terms the last lanes
// read and drop.
VORTANE_CLONES
void resta_panel_lleno(double* x, int i0, int i1, int i2, const double* const* X, const int* p, const double* z,
                       int B) {
  const double* row[kPanelRows];
  for (int j = 0; j < kPanelRows; ++j) row[j] = X[j] + (i0 - p[j]);
  resta_bloques(x, i0, i1, i2, row, z, p, B, kPanelRows);
}

// The forward reduction of one vector x (x[e - 1] equation e) by rows r0..r1
// of a block, which gives what these rows one after another give: once every
// row above has been applied, the entry z of equation e is final; unless it
// is zero it reduces the equations its band reaches, in ascending order of
// e for each of them, and it is then scaled by its pivot.  The rows first
// reduce the panel's own equations, row by row; then each equation below the
// panel takes the panel's rows that reach it, in their order.
VORTANE_CLONES
void reduce_panel(const Block& blk, int r0, int r1, double* x, int NEQ) {
  const int B = blk.nbanda;
  const int p0 = blk.first + r0 - 2, p1 = blk.first + r1 - 1;  // 0-based equations [p0, p1)
  const double* X[kPanelRows];
  int p[kPanelRows];
  double z[kPanelRows];
  int m = 0;
  const auto keep = [&](const double* row, int q, double zq) {
    X[m] = row;
    p[m] = q;
    z[m] = zq;
    ++m;
  };
  if (p1 - p0 == kPanelRows && B >= kPanelRows) {
    // Every row reaches all the panel's equations below it: they are held in
    // registers through the panel, each row reducing them as it would x.
    double a[kPanelRows];
    for (int j = 0; j < kPanelRows; ++j) a[j] = x[p0 + j];
#pragma GCC unroll 8
    for (int j = 0; j < kPanelRows; ++j) {
      const double* row = blk.row(r0 + j);
      const double zq = a[j];
      if (zq != 0.0) {
#pragma GCC unroll 8
        for (int k = 1; k < kPanelRows - j; ++k) a[j + k] -= row[k] * zq;
        if (std::min(B, NEQ - (p0 + j)) > kPanelRows - j) keep(row, p0 + j, zq);
      }
      if (row[0] != 0.0) a[j] = zq / row[0];
    }
    for (int j = 0; j < kPanelRows; ++j) x[p0 + j] = a[j];
  } else {
    for (int q = p0; q < p1; ++q) {
      const double* row = blk.row(r0 + (q - p0));
      const int reach = std::min(B, NEQ - q) - 1;  // terms below the diagonal
      const double zq = x[q];
      if (zq != 0.0) {
        const int inside = std::min(reach, p1 - 1 - q);
        double* xq = x + q;
        for (int k = 1; k <= inside; ++k) xq[k] -= row[k] * zq;
        if (reach > inside) keep(row, q, zq);
      }
      if (row[0] != 0.0) x[q] = zq / row[0];
    }
  }
  // Below the panel the equations up to row j's last one take rows j..m-1:
  // all of them first, then the few past the first row's band, where fewer
  // rows reach.
  const int last = p1 - 1 + B - 1;  // the last equation the panel's last row reaches
  if (m == kPanelRows && last + 4 <= NEQ && r1 < blk.rows) {
    resta_panel_lleno(x, p1, p0 + B, last + 1, X, p, z, B);
    return;
  }
  for (int j = 0, lo = p1; j < m; ++j) {
    const int hi = std::min(p[j] + B - 1, NEQ - 1);
    if (hi < lo) continue;
    if (j == 0 || hi - lo >= 4) {
      resta_panel(x, lo, hi + 1, X + j, p + j, z + j, m - j);
    } else {
      for (int i = lo; i <= hi; ++i) {
        double s = x[i];
        for (int k = j; k < m; ++k) s -= X[k][i - p[k]] * z[k];
        x[i] = s;
      }
    }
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

// The back substitution of a block takes, for each row i, first the terms of
// the following blocks' columns in increasing order of column, then those of
// its own block's columns in decreasing order, ending with the column next
// to it, each product subtracted from the entry at once.  The rows are
// worked kBackRows at a time from the bottom up: the columns below the panel
// hold final displacements, so the panel's rows take them as chains of their
// own, side by side, and only the triangle inside the panel waits row for
// row.
constexpr int kBackRows = 8;

// The first row (1-based, of the block) in the profile of the block's
// column i: none above the band's top row.
int primera_del_perfil(std::span<const std::int32_t> loco, int i, int nbanda) {
  return std::max(loco_fila_superior(i, nbanda), loco_primera_fila(i, loco[static_cast<std::size_t>(i - 1)], nbanda));
}

// A block of the back substitution: the rows, where the block's own columns
// end, and its profile.  Equations and columns are 0-based here (x[q]).
struct Atras {
  Block blk;
  std::span<const std::int32_t> loco;
  int last;    // last equation of the block
  bool cross;  // whether the following blocks' columns are taken (b < NBLOQS)
  int neq;
  int q0() const { return blk.first - 1; }
  // The terms of equation q from its diagonal on (column q + t is term t).
  const double* row(int q) const { return blk.row(q - q0() + 1); }
  // The last column the row of q reaches.
  int reach(int q) const { return std::min(q + blk.nbanda - 1, cross ? neq - 1 : last); }
  bool in_profile(int q, int c) const { return q - q0() + 1 >= primera_del_perfil(loco, c - q0() + 1, blk.nbanda); }
};

// The displacement of equation q from its entry x0, term by term, taking
// only the terms inside the profiles of their columns.
double fila_por_perfil(const Atras& a, int q, double x0, const double* x) {
  const double* t = a.row(q);
  const int end = a.reach(q);
  for (int c = a.last + 1; c <= end; ++c)
    if (a.in_profile(q, c)) x0 -= t[c - q] * x[c];
  for (int c = std::min(end, a.last); c > q; --c)
    if (a.in_profile(q, c)) x0 -= t[c - q] * x[c];
  return x0;
}

// The sweeps take the terms above a column's profile, which are zeros of
// the factor.  A zero term changes a difference that is not zero nor NaN in
// no bit, so a row's result differs from the one skipping them only when it
// is zero (in its sign) or NaN (a zero term times an infinite or NaN
// displacement); such a row with terms above a profile is done again
// skipping them.
double por_perfil_si_hace_falta(const Atras& a, int q, double got, double x0, const double* x) {
  if (got != 0.0 && got == got) return got;
  const int end = a.reach(q);
  for (int c = q + 1; c <= end; ++c)
    if (!a.in_profile(q, c)) return fila_por_perfil(a, q, x0, x);
  return got;
}

// A full panel of kBackRows rows p0 + j, B >= kBackRows, its terms held in
// registers: D[j][t] is the term of row j in column p0 + t, x points at
// the panel's first entry, s holds the rows' entries.  The following
// blocks' columns tl < t <= te in increasing order when cross, then the
// block's own ones from min(tl, te) down to the panel's last row, each row a
// chain of its own, the chains side by side; a column past a row's band
// gives that row +0.0, which changes no bit.  s is left as the rows stand
// then, and the triangle inside the panel is finished into x.  False when a
// row of the triangle came out zero or NaN (see por_perfil_si_hace_falta).
VORTANE_CLONES
bool panel_lleno(double* s, const double* const* D, double* x, int tl, int te, int B, bool cross) {
  constexpr int P = kBackRows;
  double a[P];
  for (int j = 0; j < P; ++j) a[j] = s[j];
  const auto all = [&](int t) {
    const double u = x[t];
#pragma GCC unroll 16
    for (int j = 0; j < P; ++j) a[j] -= D[j][t] * u;
  };
  // The row's term is read even past its band (the rows below it in the
  // panel hold it), and dropped.
  const auto masked = [&](int t) {
    const double u = x[t];
#pragma GCC unroll 16
    for (int j = 0; j < P; ++j) {
      const double p = D[j][t] * u;
      a[j] -= t <= j + B - 1 ? p : 0.0;
    }
  };
  if (cross) {
    const int t1 = std::min(te, B - 1);
    for (int t = tl + 1; t <= t1; ++t) all(t);
    for (int t = std::max(tl + 1, B); t <= te; ++t) masked(t);
  }
  const int top = std::min(tl, te);
  for (int t = top; t >= B; --t) masked(t);
  for (int t = std::min(top, B - 1); t >= P; --t) all(t);
  for (int j = 0; j < P; ++j) s[j] = a[j];
  bool ok = true;
#pragma GCC unroll 16
  for (int t = P - 1; t >= 0; --t) {
    ok &= a[t] != 0.0 && a[t] == a[t];
    x[t] = a[t];
#pragma GCC unroll 16
    for (int j = 0; j < t; ++j) a[j] -= D[j][t] * a[t];
  }
  return ok;
}

// The back substitution of one vector x by the rows [p0, p1) of a block
// (p1 - p0 <= kBackRows), the rows below already final.
void back_panel(const Atras& a, int p0, int p1, double* x) {
  const int m = p1 - p0, B = a.blk.nbanda;
  double x0[kBackRows], s[kBackRows];
  // D[j][t] is the term of row p0 + j in column p0 + t.
  const double* D[kBackRows];
  for (int j = 0; j < m; ++j) {
    x0[j] = s[j] = x[p0 + j];
    D[j] = a.row(p0 + j) - j;
  }
  // Column c reaches the rows from p0 + jlo(c) down to the panel's last.
  const auto jlo = [&](int c) { return std::max(0, c - p0 - B + 1); };
  const auto one = [&](int c) {
    const double u = x[c];
    for (int j = jlo(c); j < m; ++j) s[j] -= D[j][c - p0] * u;
  };
  const int end = std::min(p1 - 1 + B - 1, a.neq - 1);  // the last column the panel reaches
  if (m == kBackRows && B >= kBackRows) {
    if (panel_lleno(s, D, x + p0, a.last - p0, end - p0, B, a.cross)) return;
  } else {
    // The following blocks' columns, increasing.
    if (a.cross)
      for (int c = a.last + 1; c <= end; ++c) one(c);
    // The block's own columns below the panel, decreasing.
    for (int c = std::min(a.last, end); c >= p1; --c) one(c);
  }
  // The triangle inside the panel, from its last row up.
  for (int c = p1 - 1; c >= p0; --c) {
    const int j = c - p0;
    x[c] = por_perfil_si_hace_falta(a, c, s[j], x0[j], x);
    const double u = x[c];
    for (int i = std::max(0, c - p0 - B + 1); i < j; ++i) s[i] -= D[i][j] * u;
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
  // The profile of the block worked on, kept apart from the one being read.
  std::vector<std::int32_t> loco;
  const auto keep_loco = [&] {
    if (!in_core) loco.assign(buf.loco.begin(), buf.loco.begin() + static_cast<std::ptrdiff_t>(loco_ints(NEQB, NBANDA)));
  };
  // The last block is still in memory from the forward pass: stand at its start.
  if (!in_core && core::backspace_unit(ritb_unit) != 0) return failure(NBLOQS);
  keep_loco();
  if (!in_core && buf.two && !ahead(NBLOQS - 1)) return failure(NBLOQS - 1);
  for (int b = NBLOQS; b >= 1; --b) {
    if (!in_core && b < NBLOQS) {
      if (!buf.two) {
        if (core::backspace_unit(ritb_unit) != 0 || read_block(ritb_unit, rga, LOCO, NEQB, NBANDA) != 0 ||
            core::backspace_unit(ritb_unit) != 0)
          return failure(b);
        keep_loco();
      } else {
        if (buf.join(b) != 0 || core::backspace_unit(ritb_unit) != 0) return failure(b);
        keep_loco();
        if (!ahead(b - 1)) return failure(b - 1);
      }
    }
    const int F = (b - 1) * NEQB + 1;
    const int L = std::min(b * NEQB, NEQ);
    const Atras a{Block{buf.of(b).data(), NBANDA, F, L - F + 1}, in_core ? std::span<const std::int32_t>(LOCO) : loco,
                  L - 1, b < NBLOQS, NEQ};
    // In panels from the last row up that start at every progress text, so
    // that when the user ends the process there the vectors stand as after
    // that row: it and the rows below final, the rows above untouched.
    for (int e1 = L; e1 >= F;) {
      int e0 = std::max(F, e1 - kBackRows + 1);
      const int stop = e1 / kProgressStep * kProgressStep;
      if (!in_core && stop >= kProgressStep && stop > e0) e0 = stop;
      for (const std::span<double>& v : vs) back_panel(a, e0 - 1, e1, v.data());
      e1 = e0 - 1;
      const int e = e0;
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
