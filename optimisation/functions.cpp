// The optimisation functions and the solvers' callbacks: M_FUNCS, M_VCONT,
// M_VDISC, FUNC, GRAD, intFUN, intDER, ASMEOP, ASMEAP and OPER_SUB.
#include "optimisation/functions.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "core/array_helpers.hpp"
#include "core/notices.hpp"
#include "design/properties_applied.hpp"
#include "design/transformation.hpp"
#include "optimisation/discrete_profiles.hpp"
#include "optimisation/accepted_design.hpp"
#include "optimisation/evaluation.hpp"
#include "optimisation/method_state.hpp"
#include "optimisation/methods.hpp"
#include "optimisation/normalisation.hpp"
#include "optimisation/pool_access.hpp"
#include "optimisation/reduction.hpp"
#include "solvers/nlpql/entries.hpp"

namespace optimisation {

using design::Arreglo;
using design::busca_arreglo;
using namespace core::literals;

namespace {

// The orders put in the order in which they are to be read.
void ordenes(std::initializer_list<std::string_view> orders) {
  // The loop does not stop when an order fails; callers test STATUS once after the whole list.
  for (std::string_view o : orders) ORDPRO("MPEFDA", o, "PO");
}

// ICON(1) and ICON(3): the retained constraints and the optimisation variables.
bool dimensiones(int& m, int& n) {
  Arreglo icon;
  if (!busca_arreglo("ICON", icon) || icon.size() < 3) return false;
  m = core::IA(icon.pos)[0];
  n = core::IA(icon.pos)[2];
  return true;
}

// Copies as much of a double array of the pool as out holds.
bool copia(std::string_view name, std::span<double> out) {
  Arreglo a;
  if (!busca_arreglo(name, a)) return false;
  const double* v = core::DA(a.pos);
  // The shorter length decides, so a larger pool array is cut and the rest of a larger out is left
  // untouched.
  const std::size_t n = std::min(out.size(), a.size());
  // intFUN and intDER pass views of the pool arrays themselves; source and target are then the
  // same memory and the copy is skipped.
  if (out.data() != v) std::copy_n(v, n, out.begin());
  return true;
}

// A double array of the pool as a span.
bool vista(std::string_view name, std::span<double>& out) {
  Arreglo a;
  if (!busca_arreglo(name, a)) return false;
  out = {core::DA(a.pos), a.size()};
  return true;
}

}  // namespace

// Sets the discrete switch DISCP and gives the first NPD entries of PROPD the same state. With NPD
// 0, PROPD is not looked for and nothing is filled.
bool estado_discreto(bool discp, int propd) {
  int npd = 0;
  if (!entero("NPD", npd) || core::ESCMDL_1("DISCP", discp) != 0) return false;
  Arreglo a;
  if (npd > 0 && (!busca_arreglo("PROPD", a) || static_cast<int>(a.size()) < npd)) return false;
  std::fill_n(core::IA(a.pos), std::max(0, npd), propd);
  return true;
}

// A data set without LASCE is left alone. LTOR is only ever set here, when LASCE is true, and
// never cleared.
void OPER_SUB() {
  if (!design::existe("LASCE")) return;
  bool lasce = false;
  if (!logico("LASCE", lasce) || (lasce && core::ESCMDL_1("LTOR", true) != 0)) fatal("OPER_SUB");
}

void M_FUNCS(int force) {
  const auto falla = [] { return void(fatal("M_FUNCS")); };
  OPER_SUB();
  if (core::STATUS != 0) return;
  EstadoMetodos& s = ESTADO_METODOS;

  // Once prepared, an evaluation goes straight to the scaled values, using the reduction, work
  // arrays and scale factors that the preparation left. A nonzero force repeats the whole
  // preparation.
  if (s.FuncionesListas && force == 0) {
    ordenes({"FOBJ", "REST", "BORR"});
    if (core::STATUS != 0 || core::ESCMDE_1("IFOB", 1) != 0) return falla();
    if (core::MRESTI("RESD") != 0) return;
    MPEFDA();
    if (core::STATUS == 0) guarda_diseno_aceptado();
    return;
  }

  // The functions count as prepared only once the preparation is whole: a
  // preparation broken off (an error, a stop request) leaves no retained
  // constraints or scaled values for a re-evaluation to use.
  s.FuncionesListas = false;
  MTRSVO();
  if (core::STATUS != 0) return;
  // Unscaled values are asked for here because the scale factors are computed only by VIES at the
  // end of the preparation.
  ordenes({"FOBD", "RESD", "BORR"});
  if (core::STATUS != 0 || core::ESCMDE_1("IFOB", 1) != 0) return falla();
  if (core::MRESTI("RESD") != 0) return;
  // Gives this evaluation call state 1; OPEFDA passes it on and sets ILLA back to 0, so it must be
  // written before each MPEFDA that needs it.
  if (core::ESCMDE_1("ILLA", 1) != 0) return falla();
  MPEFDA();
  if (core::STATUS != 0) return;

  // The reduction comes before the work arrays, because ASMEOP and ASMEAP size them from the
  // counts of retained constraints and variables in ICON.
  MREDRE();
  if (core::STATUS != 0) return;
  std::string meto;
  if (!texto("METO", 4, meto)) return falla();
  if (meto == "DIEX") {
    ASMEOP();
  } else if (meto == "DIAP" || meto == "DUAP") {
    ASMEAP(s.PrimeraPreparacion);
  } else {
    core::AVISOS_T("ERROR", std::string("Método de optimización: "_l1) + meto + std::string(" no válido"_l1));
    core::STATUS = 1;
    return;
  }
  if (core::STATUS != 0) return;
  // Cleared only when the work arrays are complete, so that a preparation that failed earlier
  // makes ASMEAP start afresh next time.
  s.PrimeraPreparacion = 0;

  // Neither order evaluates again: they work on the values of FOBD and RESD above, which are still
  // marked as new because those orders do not scale.
  ordenes({"VIES", "ESCA", "BORR"});
  if (core::STATUS != 0) return;
  MPEFDA();
  if (core::STATUS != 0) return;
  s.FuncionesListas = true;
  // The design the functions are prepared on has been evaluated: the run
  // may come back to it.
  guarda_diseno_aceptado();
}

void M_VCONT() {
  // The switch is turned off before MAPROE so that it already sees the continuous state.
  if (core::ESCMDL_1("DISCP", false) != 0) return void(fatal("M_VCONT"));
  design::MAPROE();
  if (core::STATUS != 0) return;
  design::MTRSDX("VDIS", "VOPT", 4, 4);
}

void M_VDISC(int keep) {
  if (asegura_perfiles_discretos() != 0) return;
  // MAPROE has to run with the discrete state set; when keep is 0 the state is taken back straight
  // after it, before VOPT is derived from VDIS.
  if (!estado_discreto(true, 2)) return void(fatal("M_VDISC"));
  design::MAPROE();
  if (core::STATUS != 0) return;
  if (keep == 0 && !estado_discreto(false, 0)) return void(fatal("M_VDISC"));
  design::MTRSDX("VDIS", "VOPT", 4, 4);
}

// The point x is not read: the evaluation takes the design from the pool, so a solver's new point
// must be there before the call.
void FUNC(int m, int /*me*/, int /*mmax*/, int /*n*/, double& f, std::span<double> g, std::span<const double> /*x*/) {
  const auto falla = [] { return void(fatal("FUNC")); };
  // IRES and INDR are needed only when there are constraints; with m = 0 their absence is not an
  // error.
  if ((m > 0 && (!design::existe("IRES") || !design::existe("INDR"))) || !design::existe("INDV") ||
      !design::existe("ICPD"))
    return falla();
  ordenes({"FOBJ", "BORR"});
  if (core::STATUS != 0 || core::ESCMDE_1("IFOB", 1) != 0) return falla();
  if (m > 0) {
    // The vector now reads FOBJ, BORR, REST, BORR. OPEFDA clears it only after reading all of it,
    // so a single MPEFDA answers both groups.
    ordenes({"REST", "BORR"});
    if (core::STATUS != 0) return;
    if (core::MRESTI("RESO") != 0) return;
  } else if (core::FICHSES.IFEVD > 0) {
    core::write_list(core::FICHSES.IFEVD, {" * ATENCION * No hay restricciones de optimizacion. m = ", m});
  }
  MPEFDA();
  if (core::STATUS != 0) return;
  if (!doble("F", f) || !copia("G", g)) return falla();
}

void GRAD(int m, int /*me*/, int /*mmax*/, int n, double& /*f*/, std::span<const double> /*g*/, std::span<double> df,
          std::span<double> dg, std::span<const double> /*x*/, std::span<const std::int32_t> active) {
  const auto falla = [] { return void(fatal("GRAD")); };
  Arreglo idfo, idres, indv;
  if (!busca_arreglo("IDFO", idfo) || !busca_arreglo("IDRES", idres) || !busca_arreglo("INDV", indv) ||
      !design::existe("ICPD") || (m > 0 && !design::existe("INDR")) || static_cast<int>(indv.size()) < n)
    return falla();
  const std::int32_t* INDV = core::IA(indv.pos);
  std::int32_t* IDFO = core::IA(idfo.pos);
  std::int32_t* IDRES = core::IA(idres.pos);
  const int ld = idres.nf;
  for (int j = 0; j < n; ++j) {
    // INDV gives the 1-based design variable behind each optimisation variable. All n entries are
    // tested in this loop, and the next one uses them as indices without testing again.
    const int i = INDV[j];
    if (i < 1 || i > static_cast<int>(idfo.size()) || i > idres.nc * idres.np) return falla();
    IDFO[i - 1] = 1;
  }
  // Marks the derivatives wanted of each active constraint; rows of inactive ones are not touched.
  // IDRES is stored by columns: with ld = 10, r = 3 and INDV = 2, 5, the offsets are 12 and 42.
  for (int r = 1; r <= m && r <= ld && static_cast<std::size_t>(r) <= active.size(); ++r) {
    if (active[static_cast<std::size_t>(r - 1)] == 0) continue;
    for (int j = 0; j < n; ++j) IDRES[(r - 1) + static_cast<std::ptrdiff_t>(INDV[j] - 1) * ld] = 1;
  }
  // The marks in IDFO and IDRES must be in place before this call; the results are read from DF
  // and DG after it.
  MP_EDER();
  if (core::STATUS != 0) return;
  if (!copia("DF", df) || !copia("DG", dg)) return falla();
}

void intFUN() {
  int m = 0, n = 0;
  std::span<double> F, G;
  if (!dimensiones(m, n) || !vista("F", F) || !vista("G", G) || F.empty()) return void(fatal("intFUN"));
  // F[0] and G are the pool arrays themselves, so FUNC leaves its results in place. The leading
  // dimension is at least 1 even without constraints.
  FUNC(m, 0, std::max(m, 1), n, F[0], G, {});
}

void intDER() {
  int m = 0, n = 0;
  std::span<double> F, G, DF, DG;
  Arreglo acti;
  if (!dimensiones(m, n) || !vista("F", F) || !vista("G", G) || !vista("DF", DF) || !vista("DG", DG) ||
      !busca_arreglo("ACTI", acti) || F.empty())
    return void(fatal("intDER"));
  GRAD(m, 0, std::max(m, 1), n, F[0], G, DF, DG, {}, {core::IA(acti.pos), acti.size()});
}

// Makes the arrays shared by the methods. ACTI must be created last, because pos then holds its
// position for the fill below.
void ASMEOP() {
  int m = 0, n = 0;
  if (!dimensiones(m, n)) return void(fatal("ASMEOP"));
  const int mm = std::max(m, 1);
  int pos = 0;
  if (core::CREA_C("F", "D", 1, 1, 1, pos) != 0 || core::CREA_C("G", "D", mm, 1, 1, pos) != 0 ||
      core::CREA_C("DF", "D", n + 1, 1, 1, pos) != 0 || core::CREA_C("DG", "D", mm, n + 1, 1, pos) != 0 ||
      core::CREA_C("ACTI", "L", mm + 5, 1, 1, pos) != 0)
    return void(fatal("ASMEOP"));
  // Each of the m constraints starts as active, so GRAD asks for all their derivatives until a
  // method changes ACTI.
  std::fill_n(core::IA(pos), std::max(0, m), 1);
}

void ASMEAP(int first) {
  const auto falla = [] { return void(fatal("ASMEAP")); };
  int m = 0, n = 0;
  std::string meto, apro;
  if (!dimensiones(m, n) || !texto("METO", 4, meto) || !texto("APRO", 4, apro)) return falla();
  const bool mma = core::trimmed(apro) == "MMA", dual = meto == "DUAP";
  const int mn = std::max(m, 1), nn = std::max(n, 1);
  const auto borra = [](std::initializer_list<std::string_view> names) {
    for (std::string_view name : names)
      if (design::borra(name) != 0) return false;
    return true;
  };
  const auto crea = [](std::string_view name, int nf, int nc = 1) {
    int pos = 0;
    return core::CREA(name, "D", nf, nc, 1, pos) == 0;
  };
  // An array kept across cycles: made when a fresh start is asked for, when
  // it is missing, or when it no longer has the problem's size.
  const auto conserva = [&](std::string_view name, int nf, int nc = 1) {
    // With first = 0, a MUL of 4 rows is kept while there are 4 constraints; when the count
    // becomes 6 it is deleted and made again, and its contents are lost.
    if (first == 0 && design::existe(name)) {
      Arreglo a;
      if (!busca_arreglo(name, a)) return false;
      if (a.nf == nf && a.nc * a.np == nc) return true;
    }
    return design::borra(name) == 0 && crea(name, nf, nc);
  };

  // The work arrays of one cycle are deleted whatever the method, so none of an earlier size or
  // method remains. Those carried from cycle to cycle go only on a fresh start.
  if (!borra({"PFMM", "QFMM", "RFMM", "PGMM", "QGMM", "RGMM", "W1MM", "W2MM", "AUXP", "AUXQ"})) return falla();
  if (first != 0 && !borra({"LMM", "UMM", "XO1", "XO2"})) return falla();
  if (!borra({"XAMI", "XAMA", "XUMI", "XUMA", "FO", "XO"})) return falla();
  if (first != 0 && !borra({"MUL", "LG", "DLG"})) return falla();
  if (!borra({"FA", "DFA", "GA", "DGA"})) return falla();

  ASMEOP();
  if (core::STATUS != 0) return;

  bool ok = true;
  // DGA has the variables as rows and the constraints as columns, the other way round from DG in
  // ASMEOP; PGMM and QGMM follow DGA.
  if (meto == "DIAP") ok = crea("FA", 1) && crea("DFA", nn) && crea("GA", mn) && crea("DGA", nn, mn);
  // Each step is joined to ok by a short circuit, so after the first failure nothing more is
  // created and the report is made once at the end.
  if (dual) ok = ok && conserva("MUL", mn) && conserva("LG", 1) && conserva("DLG", mn);
  ok = ok && crea("XO", nn) && crea("FO", 1) && crea("XUMI", nn) && crea("XUMA", nn) && crea("XAMI", nn) &&
       crea("XAMA", nn);
  if (mma) {
    ok = ok && conserva("LMM", nn) && conserva("UMM", nn) && conserva("XO1", nn) && conserva("XO2", nn) &&
         crea("PFMM", nn) && crea("QFMM", nn) && crea("RFMM", 1) && crea("PGMM", nn, mn) && crea("QGMM", nn, mn) &&
         crea("RGMM", mn);
    if (dual) ok = ok && crea("AUXP", nn) && crea("AUXQ", nn);
    ok = ok && crea("W1MM", nn) && crea("W2MM", nn);
  }
  if (!ok) return falla();
}

void InstalaEvaluacionesSolvers() {
  // The solver reaches the evaluations only through these hooks, so this must run before NLPQL is
  // used. FUNC gets an empty point because it does not read one.
  solvers::nlpql::HOOKS_NLPQL.FUNC = [](int M, int ME, int MMAX, int N, double& F, std::span<double> G) {
    FUNC(M, ME, MMAX, N, F, G, {});
  };
  solvers::nlpql::HOOKS_NLPQL.GRAD = [](int M, int ME, int MMAX, int N, double& F, std::span<double> G,
                                        std::span<double> DF, std::span<double> DG, std::span<const double> X,
                                        std::span<const std::int32_t> ACTI) {
    GRAD(M, ME, MMAX, N, F, G, DF, DG, X, ACTI);
  };
}

}  // namespace optimisation
