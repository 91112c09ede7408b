// Carrying the evaluation's results to the optimisers: MTRSDA and MESFDA.
#include "optimisation/scaling.hpp"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/fatal.hpp"
#include "core/pool.hpp"
#include "core/text.hpp"
#include "design/reader_support.hpp"

namespace optimisation {

using design::Arreglo;
using design::busca_arreglo;

namespace {

// Lower limit of the automatic scale factors: they are divisors, so a value near 0 taken as its
// own factor would blow up the scaled result.
constexpr double kEscalaMinima = 1.0e-4;

// The counts of both steps.
struct Dimensiones {
  int nvd = 0, nvo = 0, nrest = 0, nret = 0;
  // Must succeed before the counts are used: the three-element test guards the reads below, and on
  // false the counts stay 0.
  bool busca() {
    Arreglo icpd, icon;
    if (!busca_arreglo("ICPD", icpd) || !busca_arreglo("ICON", icon) || icpd.size() < 3 || icon.size() < 3)
      return false;
    nrest = core::IA(icpd.pos)[0], nvd = core::IA(icpd.pos)[2];
    nret = core::IA(icon.pos)[0], nvo = core::IA(icon.pos)[2];
    return true;
  }
};

// An array of at least n elements.
bool busca_n(std::string_view name, Arreglo& a, int n) { return busca_arreglo(name, a) && static_cast<int>(a.size()) >= n; }

// A scale factor: |x| not below the least one (a value that is no number gives the least).
double escala(double x) {
  const double a = std::fabs(x);
  // For example -250 gives 250 and 3e-6 gives 1e-4. The factor is positive, so a scaled value
  // keeps the sign of the original.
  return a >= kEscalaMinima ? a : kEscalaMinima;
}

}  // namespace

void MTRSDA() {
  const auto fatal = [] { core::ErrorIrrecuperable("MTRSDA"); };
  Dimensiones d;
  Arreglo mtrs, dfob, idfo, df, indv;
  // The order of the tests matters: d.busca() fills the counts that the size tests after it use.
  // MTRS is stored by columns with mtrs.nf as stride, which may exceed nvd.
  if (!d.busca() || !busca_arreglo("MTRS", mtrs) || !busca_n("DF", df, d.nvo) || !busca_n("INDV", indv, d.nvo) ||
      (d.nvd > 0 && (!busca_n("DFOB", dfob, d.nvd) || !busca_n("IDFO", idfo, d.nvd))) ||
      (d.nvd > 0 && d.nvo > 0 && (mtrs.nf < d.nvd || static_cast<int>(mtrs.size()) < mtrs.nf * d.nvo)))
    return fatal();
  const std::int32_t* INDV = core::IA(indv.pos);
  double* DF = core::DA(df.pos);
  const double* M = core::DA(mtrs.pos);
  const int ld = mtrs.nf;
  // INDV is used below as an index into IDFO and as a column of IDRES, so every entry is checked
  // before anything is written.
  for (int j = 0; j < d.nvo; ++j)
    if (INDV[j] < 1 || INDV[j] > d.nvd) return fatal();

  // The coefficients of each column that are not 0.
  std::vector<std::vector<int>> rows(static_cast<std::size_t>(d.nvo));
  // These lists serve both the objective and the constraints. Leaving out the zeros also means
  // that a design variable with no part in column j cannot hold back DF(j).
  for (int j = 0; j < d.nvo; ++j)
    for (int i = 0; i < d.nvd; ++i)
      if (M[i + static_cast<std::ptrdiff_t>(j) * ld] != 0.0) rows[static_cast<std::size_t>(j)].push_back(i);

  // The objective, from the design variables' states as they were on entry.
  if (d.nvd <= 0) {
    for (int j = 0; j < d.nvo; ++j) DF[j] = 0.0;
  } else {
    std::int32_t* IDFO = core::IA(idfo.pos);
    const double* DFOB = core::DA(dfob.pos);
    // Slot INDV(j) of IDFO is an output of column j but may be an input of another column. Reading
    // from this copy and storing the new states only after the loop keeps the result independent
    // of the column order.
    const std::vector<std::int32_t> computed(IDFO, IDFO + d.nvd);
    std::vector<std::int32_t> state(static_cast<std::size_t>(d.nvo));
    for (int j = 0; j < d.nvo; ++j) {
      const std::vector<int>& r = rows[static_cast<std::size_t>(j)];
      // A column without coefficients stays ready and gives DF(j) = 0 with state -1.
      bool ready = true;
      for (int i : r) ready = ready && computed[static_cast<std::size_t>(i)] == -1;
      if (!ready) {
        state[static_cast<std::size_t>(j)] = 1;
        continue;
      }
      double s = 0.0;
      // Coefficients 2 and 0.5 with derivatives 3 and 4 give 6 + 2 = 8.
      for (int i : r) s += M[i + static_cast<std::ptrdiff_t>(j) * ld] * DFOB[i];
      DF[j] = s;
      state[static_cast<std::size_t>(j)] = -1;
    }
    for (int j = 0; j < d.nvo; ++j) IDFO[INDV[j] - 1] = state[static_cast<std::size_t>(j)];
  }

  // The retained constraints.
  if (d.nret <= 0 || d.nvd <= 0) return;
  // Looked up only here, so a problem with no retained constraints does not need these arrays. The
  // objective's derivatives are already stored if this lookup fails.
  Arreglo dres, idres, dg;
  if (!busca_arreglo("DRES", dres) || !busca_arreglo("IDRES", idres) || !busca_arreglo("DG", dg) ||
      dres.nf < d.nret || static_cast<int>(dres.size()) < dres.nf * d.nvd || idres.nf < d.nret ||
      static_cast<int>(idres.size()) < idres.nf * d.nvd || dg.nf < d.nret ||
      static_cast<int>(dg.size()) < dg.nf * d.nvo)
    return fatal();
  const double* DRES = core::DA(dres.pos);
  const std::int32_t* IDRES = core::IA(idres.pos);
  double* DG = core::DA(dg.pos);
  for (int j = 0; j < d.nvo; ++j) {
    const std::vector<int>& r = rows[static_cast<std::size_t>(j)];
    const std::ptrdiff_t column = INDV[j] - 1;
    for (int c = 0; c < d.nret; ++c) {
      // The state is read in the design variable's column, while DG is written in column j. A
      // skipped entry keeps its earlier DG, and IDRES itself is not changed here.
      if (IDRES[c + column * idres.nf] != -1) continue;
      double s = 0.0;
      for (int i : r) s += M[i + static_cast<std::ptrdiff_t>(j) * ld] * DRES[c + static_cast<std::ptrdiff_t>(i) * dres.nf];
      DG[c + static_cast<std::ptrdiff_t>(j) * dg.nf] = s;
    }
  }
}

// The factors are computed first, so a call with both switches divides by the new ones; with scale
// alone, the stored SCFO and SCRE apply. New factors do not rescale a value whose state is already
// 0.
void MESFDA(int factors, int scale) {
  const auto fatal = [] { core::ErrorIrrecuperable("MESFDA"); };
  Dimensiones d;
  Arreglo fobj, ifob, scfo, f, esfo, fe_fo, esre, rest, scre, ires, indr, g, df, idfo, indv;
  if (!d.busca() || !busca_n("FOBJ", fobj, 1) || !busca_n("IFOB", ifob, 1) || !busca_n("SCFO", scfo, 1) ||
      !busca_n("F", f, 1) || !busca_n("SCRE", scre, d.nrest) || !busca_n("REST", rest, d.nrest) ||
      !busca_n("IRES", ires, d.nrest))
    return fatal();
  std::int32_t* IFOB = core::IA(ifob.pos);
  double& SCFO = *core::DA(scfo.pos);
  double* SCRE = core::DA(scre.pos);
  const double* REST = core::DA(rest.pos);
  std::int32_t* IRES = core::IA(ires.pos);

  if (factors != 0) {
    if (!busca_arreglo("ESFO", esfo) || !busca_arreglo("FE_FO", fe_fo) || !busca_arreglo("ESRE", esre)) return fatal();
    const double fe = *core::DA(fe_fo.pos), fo = *core::DA(fobj.pos);
    SCFO = 1.0;
    // SCFO is a divisor, so FE_FO enters inverted: 0.01 gives SCFO = 100, and an objective of 2500
    // becomes F = 25. The size of FOBJ is used only when FE_FO is 0.
    if (core::padded(std::string_view(core::CHA(esfo.pos), 4), 4) == "SI  " && IFOB[0] > 0)
      SCFO = fe != 0.0 ? 1.0 / fe : escala(fo);
    if (d.nret > 0) {
      // The state of the first constraint decides for the whole vector; nrest > 0 is tested before
      // it so that the element exists.
      const bool automatic = core::padded(std::string_view(core::CHA(esre.pos), 4), 4) == "SI  " && d.nrest > 0 && IRES[0] > 0;
      for (int i = 0; i < d.nrest; ++i) SCRE[i] = automatic ? escala(REST[i]) : 1.0;
    }
  }

  if (scale != 0) {
    if (!busca_n("DF", df, d.nvo) || !busca_n("INDV", indv, d.nvo) || (d.nvd > 0 && !busca_n("IDFO", idfo, d.nvd)) ||
        (d.nret > 0 && (!busca_n("INDR", indr, d.nret) || !busca_n("G", g, d.nret))))
      return fatal();
    if (IFOB[0] > 0) {
      *core::DA(f.pos) = *core::DA(fobj.pos) / SCFO;
      IFOB[0] = 0;
    }
    if (d.nvd > 0) {
      std::int32_t* IDFO = core::IA(idfo.pos);
      const std::int32_t* INDV = core::IA(indv.pos);
      double* DF = core::DA(df.pos);
      for (int j = 0; j < d.nvo; ++j) {
        const int slot = INDV[j];
        if (slot < 1 || slot > d.nvd) return fatal();
        // State 1 means that DF(j) was not recomputed and 0 that it is already scaled; dividing
        // either would be wrong.
        if (IDFO[slot - 1] != -1) continue;
        DF[j] /= SCFO;
        // Without this a second call would divide again: 8 with SCFO = 4 would go to 2 and then to
        // 0.5.
        IDFO[slot - 1] = 0;
      }
    }
    if (d.nret > 0) {
      const std::int32_t* INDR = core::IA(indr.pos);
      double* G = core::DA(g.pos);
      for (int r = 0; r < d.nret; ++r) {
        const int k = INDR[r];
        if (k < 1 || k > d.nrest) return fatal();
        if (IRES[k - 1] <= 0) continue;
        // REST = -0.3 with SCRE = 0.3 gives -1; a factor of 0 leaves the value unscaled.
        G[r] = SCRE[k - 1] != 0.0 ? REST[k - 1] / SCRE[k - 1] : REST[k - 1];
        IRES[k - 1] = 0;
      }
    }
  }
}

}  // namespace optimisation
