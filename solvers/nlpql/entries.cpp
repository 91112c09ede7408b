// The NLPQL entries on the pool (see entries.hpp).
#include "solvers/nlpql/entries.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/fatal.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "solvers/nlpql/listings.hpp"

namespace solvers::nlpql {

namespace {

// What each entry keeps of its own: whether it has made its arrays since the
// program started, and whether a run of it is in progress (a resumed call
// continues only that).
struct EstadoEntrada {
  // Set by ASDIQL after a complete creation and not cleared again, not even when the arrays are
  // deleted.
  bool creado = false;
  // Handed to the solver state before a call and taken back after it; ASDIQL clears it when it
  // renews or deletes the arrays.
  bool en_curso = false;
};
struct EstadoEntradas {
  EstadoEntrada exactos, aproxi;
};
EstadoEntradas ENTRADAS;

// Trimming lets a mode padded with blanks match.
bool es_aproxi(std::string_view modo) { return core::trimmed(modo) == "APROXI"; }
bool es_exactos(std::string_view modo) { return core::trimmed(modo) == "EXACTOS"; }

// The solver's own constraint scale factors (see entries.hpp).
constexpr std::string_view kEscalasRestricciones = "SCGQL";

// The type letter decides the accessor used later: D goes with core::DA, E with core::IA and L
// with core::LA.
struct ArregloTrabajo {
  std::string_view nombre, tipo;
  int nf, nc;
};

// The work arrays in their order of creation (deletion runs backwards).
std::vector<ArregloTrabajo> arreglos_trabajo(const Dimensiones& d, bool aproxi) {
  // These sizes and the span lengths in vistas describe the same arrays and must be changed
  // together, since vistas does not compare its lengths with the pool.
  const int N = d.N, N1 = d.N1(), MMAX = d.MMAX(), MNN = d.MNN();
  std::vector<ArregloTrabajo> a = {
      {"WA", "D", d.LWA(), 1},  {"KWA", "E", d.LKWA(), 1}, {"U", "D", d.MNN2(), 1}, {"DCL", "D", N1, N1},
      {"CD", "D", N1, 1},       {"PHI", "D", 1, 1},        {"DFDE", "D", 1, 1},     {"DBD", "D", 1, 1},
      {"ALFM", "D", 1, 1},      {"ALF0", "D", 1, 1},       {"PROD", "D", 1, 1},     {"VMU", "D", MNN, 1},
      {"DEL", "D", N1, 1},      {"DLA", "D", N, 1},        {"CLF", "D", N1, 1},     {"BDEL", "D", N, 1},
      {"ETA", "D", N, 1},       {"XOLD", "D", N, 1},       {"DLAO", "D", N, 1},     {"V", "D", N1, 1},
      {"WOP", "D", N1, 1},      {"VMUO", "D", MNN, 1},     {"DPHI", "D", d.M3N(), 1}, {"PEN", "D", MNN, 1},
      {"WAQL", "D", 40, 1},     {"VLOG", "L", 6, 1},       {"NFUN", "E", 1, 1},     {"NGRA", "E", 1, 1},
      {"NQL", "E", 1, 1},       {"ILIN", "E", 1, 1},       {"IFLI", "E", 1, 1},     {"NOPT", "E", 1, 1},
      {"INDE", "L", MMAX, 1},   {kEscalasRestricciones, "D", MMAX, 1}};
  // This mode gives the solver its own function values, gradients and bounds. PREPQL fills them
  // and REDIQL puts them in the places that F, G, DF, DG and the bounds have in the other mode.
  if (aproxi) {
    const std::array<ArregloTrabajo, 6> extra = {{{"FQL", "D", 1, 1},
                                                  {"GQL", "D", MMAX, 1},
                                                  {"DFQL", "D", N1, 1},
                                                  {"DGQL", "D", MMAX, N1},
                                                  {"XOMI", "D", N, 1},
                                                  {"XOMA", "D", N, 1}}};
    a.insert(a.end(), extra.begin(), extra.end());
  }
  return a;
}

// M, ME and N from "ICON".
int lee_dimensiones(Dimensiones& d) {
  // ICON also carries IFAIL in its fifth value and, for the exact mode, the iteration limit in its
  // sixth; carga_estado reads those.
  int pos = 0;
  if (core::BUSCA("ICON", pos) != 0) return 1;
  const std::int32_t* icon = core::IA(pos);
  d.M = icon[0];
  d.ME = icon[1];
  d.N = icon[2];
  return 0;
}

// Fills "SCGQL": the user's factors of the retained constraints when the
// scaling threshold asks for explicit factors, else 1.
void llena_escalas(const Dimensiones& d) {
  int pos = 0, pscbo = 0, puser = 0, hay = 0;
  if (core::BUSCA(kEscalasRestricciones, pos) != 0) return;
  double* scg = core::DA(pos);
  // Filled before the checks, so each early return below leaves valid factors of 1.
  std::fill(scg, scg + d.MMAX(), 1.0);
  if (core::EXISTE("SCBO", hay) != 0 || !hay || core::BUSCA("SCBO", pscbo) != 0) return;
  // A negative SCBO is the request for explicit factors; otherwise the ones stay.
  if (*core::DA(pscbo) >= 0.0) return;
  if (core::EXISTE("SCG", hay) != 0 || !hay || core::BUSCA("SCG", puser) != 0) return;
  int nf = 0, nc = 0, np = 0, len = 0;
  std::string tipo;
  core::TAMANO("SCG", nf, nc, np, tipo, len);
  // With M = 5 and only 3 values in SCG, three factors are copied and the last two stay 1.
  const int n = std::min(d.M, nf * nc * np);
  std::copy(core::DA(puser), core::DA(puser) + n, scg);
}

// Copies every array of one set of views into another of the same sizes.
void copia(const ArraysNLPQL& de, const ArraysNLPQL& a) {
  // The shorter length limits each copy, so neither side is overrun if the sizes differ. The views
  // are const, but the elements they point to are written.
  const auto c = [](auto from, auto to) { std::copy(from.begin(), from.begin() + std::min(from.size(), to.size()), to.begin()); };
  c(de.X, a.X), c(de.G, a.G), c(de.DF, a.DF), c(de.DG, a.DG), c(de.U, a.U), c(de.XL, a.XL), c(de.XU, a.XU);
  c(de.DCL, a.DCL), c(de.CD, a.CD), c(de.VMU, a.VMU), c(de.DEL, a.DEL), c(de.DLA, a.DLA), c(de.CLF, a.CLF);
  c(de.BDEL, a.BDEL), c(de.ETA, a.ETA), c(de.XOLD, a.XOLD), c(de.DLAO, a.DLAO), c(de.V, a.V), c(de.WOP, a.WOP);
  c(de.VMUO, a.VMUO), c(de.DPHI, a.DPHI), c(de.PEN, a.PEN), c(de.SCG, a.SCG), c(de.WA, a.WA);
  c(de.KWA, a.KWA), c(de.ACTI, a.ACTI), c(de.INDE, a.INDE);
  *a.F = *de.F, *a.PHI = *de.PHI, *a.DFDE = *de.DFDE, *a.DBD = *de.DBD, *a.ALFM = *de.ALFM;
  *a.ALF0 = *de.ALF0, *a.PROD = *de.PROD, *a.SCF = *de.SCF;
  *a.ILIN = *de.ILIN, *a.IFLI = *de.IFLI, *a.NOPT = *de.NOPT;
}

// The solver state from the pool, for an entry of the mode.
EstadoNLPQL carga_estado(const PosicionesNLPQL& p, bool aproxi) {
  EstadoNLPQL s;
  s.dim = p.dim;
  const std::int32_t* icon = core::IA(p.ICON);
  s.MAXF = *core::IA(p.MAXF);
  s.IFAIL = icon[4];
  // The approximation has its own iteration limit in MAXI, whose position REDIQL looks up only for
  // that mode.
  s.MAXIT = aproxi ? *core::IA(p.MAXI) : icon[5];
  s.IMRO = *core::IA(p.IMRO);
  s.MODE = *core::IA(p.MODE);
  // A mode of 12 runs as 2. The reduced value stays in the state, because guarda_estado does not
  // write MODE back.
  if (s.MODE >= 10) s.MODE -= 10;
  s.ACC = *core::DA(p.ACC);
  s.SCBO = *core::DA(p.SCBO);
  for (int k = 0; k < 6; ++k) s.VLOG[k] = core::LA(p.VLOG)[k];
  s.NFUN = *core::IA(p.NFUN);
  s.NGRA = *core::IA(p.NGRA);
  s.NQL = *core::IA(p.NQL);
  s.unit_resultados = core::FICHSES.IFSAL;
  s.unit_evolucion = core::FICHSES.IFEVD;
  s.unit_errores = core::FICHSES.IFERR;
  LeePalabrasInforme(s.palabras);
  return s;
}

// Writes back only what the solver changes outside the array views: the logical flags, the three
// counters and IFAIL. The positions must be current, so after driver calls REDIQL has to come
// first.
void guarda_estado(const PosicionesNLPQL& p, const EstadoNLPQL& s) {
  for (int k = 0; k < 6; ++k) core::LA(p.VLOG)[k] = s.VLOG[k];
  *core::IA(p.NFUN) = s.NFUN;
  *core::IA(p.NGRA) = s.NGRA;
  *core::IA(p.NQL) = s.NQL;
  core::IA(p.ICON)[4] = s.IFAIL;
}

// With -1 and -2 the caller is returning function values or gradients, so the run goes on; 9 does
// not count as a start either. Any other value does, -5 included.
bool inicia_ejecucion(int IFAIL) { return IFAIL != -1 && IFAIL != -2 && IFAIL != 9; }

// One call of an entry, from the loaded state on.
void ejecuta(std::string_view modo, EstadoEntrada& entrada, bool creado_ahora) {
  // One pass: find the arrays, load the state, run NLPQL2 on the pool or on copies, and store the
  // state again. A failed lookup returns before anything is stored.
  const bool aproxi = es_aproxi(modo);
  const char* rutina = aproxi ? "DIREQL" : "NLPQL";
  PosicionesNLPQL p;
  if (REDIQL(modo, p) != 0) return;
  EstadoNLPQL s = carga_estado(p, aproxi);
  // After the reduction in carga_estado, a mode of 6 becomes 7 and a mode of 1 becomes 2, the two
  // values tested below as reverse communication. PREPQL must run before the solver, which reads
  // the values and bounds it prepares.
  if (aproxi) {
    // The approximation reaches the solver only by reverse communication.
    s.MODE = s.MODE >= 5 ? 7 : 2;
    PREPQL(p, s.IFAIL);
  }
  const bool inverso = s.MODE == 2 || s.MODE == 7;
  // Outside reverse communication the solver gets its values from the driver's two hooks, so both
  // must be set.
  if (!inverso && (!HOOKS_NLPQL.FUNC || !HOOKS_NLPQL.GRAD)) {
    core::ErrorIrrecuperable(rutina);
    return;
  }
  const ArraysNLPQL pool = vistas(p);
  if (creado_ahora && inicia_ejecucion(s.IFAIL) && (s.MODE == 1 || s.MODE == 6)) {
    // Arrays made in this call hold no starting matrix: L = I, D = 1, U = 0.
    const int N = p.dim.N, N1 = p.dim.N1();
    // Only the part of DCL below the diagonal is cleared; the diagonal factor is kept apart in CD.
    // Columns are N1 apart although only N of them are filled.
    for (int j = 1; j <= N; ++j) {
      for (int i = j + 1; i <= N; ++i) pool.DCL[(i - 1) + static_cast<std::size_t>(j - 1) * N1] = 0.0;
      pool.CD[j - 1] = 1.0;
    }
    std::fill(pool.U.begin(), pool.U.end(), 0.0);
  }
  s.en_curso = entrada.en_curso;

  // In reverse communication no hook runs during the call, so the solver can work directly on the
  // pool, where its arrays remain for the next call.
  if (inverso) {
    NLPQL2(s, pool, EvaluadorNLPQL{});
  } else {
    // The driver's evaluations analyse the structure and may move the pool:
    // the iteration works on copies, and "VOPT" gets the point before each.
    TrabajoNLPQL trabajo(p.dim);
    const ArraysNLPQL local = trabajo.arrays();
    copia(pool, local);
    const Dimensiones d = p.dim;
    // Looks VOPT up on each use, because a position kept from before an earlier evaluation may no
    // longer hold.
    const auto pon_punto = [&local, d] {
      int pos = 0;
      if (core::BUSCA("VOPT", pos) == 0) std::copy(local.X.begin(), local.X.begin() + d.N, core::DA(pos));
    };
    EvaluadorNLPQL ev;
    ev.FUNC = [&](double& F, std::span<double> G) {
      pon_punto();
      HOOKS_NLPQL.FUNC(d.M, d.ME, d.MMAX(), d.N, F, G);
    };
    // The driver also receives the current F and G from the local copies, along with the flags of
    // the constraints in ACTI.
    ev.GRAD = [&](std::span<double> DF, std::span<double> DG, std::span<const std::int32_t> ACTI) {
      pon_punto();
      HOOKS_NLPQL.GRAD(d.M, d.ME, d.MMAX(), d.N, *local.F, local.G, DF, DG, local.X, ACTI);
    };
    NLPQL2(s, local, ev);
    // The evaluations may have moved the arrays, so the positions are read again; both the copy
    // back and guarda_estado would otherwise write to old places.
    if (REDIQL(modo, p) != 0) return;
    // X is a view of VOPT, so this also stores the solver's latest point there.
    copia(local, vistas(p));
  }
  entrada.en_curso = s.en_curso;
  guarda_estado(p, s);
}

// The common part of the two entries.
void entrada(std::string_view modo) {
  EstadoEntrada& e = es_aproxi(modo) ? ENTRADAS.aproxi : ENTRADAS.exactos;
  bool creado_ahora = false;
  // The exact mode renews its arrays on each call at iteration 0 and on its first call in the
  // process; later calls continue with the existing ones. The approximation mode creates nothing
  // here.
  if (!es_aproxi(modo) && (core::ESTADO_OPTIM.Iteracion == 0 || !e.creado)) {
    if (ASDIQL("CREAR", modo) != 0) return;
    creado_ahora = true;
  }
  ejecuta(modo, e, creado_ahora);
}

}  // namespace

// Works on the pool's F, G, DF and DG themselves, with the bounds XLV and XUV.
void NLPQL() { entrada("EXACTOS"); }
// Needs arrays made beforehand by ASDIQL with "CREAR" and "APROXI"; without them REDIQL reports
// the error and the solver does not run.
void DIREQL() { entrada("APROXI"); }

// Creates or deletes the work arrays of a mode. "CREAR" first deletes an existing set, so the new
// arrays match the present dimensions in ICON. Returns 0 when done and 1 after reporting an error.
int ASDIQL(std::string_view orden, std::string_view modo) {
  const std::string_view o = core::trimmed(orden);
  const bool crear = o == "CREAR", borrar = o == "BORRAR";
  Dimensiones d;
  if (lee_dimensiones(d) != 0) {
    core::ErrorIrrecuperable("ASDIQL");
    return 1;
  }
  // Any other order ends here with success, after ICON alone has been read.
  if (!crear && !borrar) return 0;
  const bool aproxi = es_aproxi(modo);
  const std::vector<ArregloTrabajo> lista = arreglos_trabajo(d, aproxi);
  int existe = 0;
  // WA is the first array created and the last deleted, so its presence stands for the whole set.
  if (core::EXISTE("WA", existe) != 0) {
    core::ErrorIrrecuperable("ASDIQL");
    return 1;
  }
  if (existe) {
    // Deletion goes by name alone, so it does not matter if ICON has changed since the arrays were
    // made.
    for (auto it = lista.rbegin(); it != lista.rend(); ++it)
      if (core::BORRA(it->nombre) != 0) {
        core::ErrorIrrecuperable("ASDIQL");
        return 1;
      }
  }
  // New arrays (or none) mean no run of the mode's entry is in progress.
  (aproxi ? ENTRADAS.aproxi : ENTRADAS.exactos).en_curso = false;
  if (!crear) return 0;
  for (const ArregloTrabajo& a : lista) {
    int pos = 0;
    if (core::CREA(a.nombre, a.tipo, a.nf, a.nc, 1, pos) != 0) {
      core::ErrorIrrecuperable("ASDIQL");
      return 1;
    }
  }
  // Has to follow the creation loop, since it writes into the new SCGQL array.
  llena_escalas(d);
  if (es_exactos(modo)) ENTRADAS.exactos.creado = true;
  if (aproxi) ENTRADAS.aproxi.creado = true;
  return 0;
}

// Collects the pool positions that the rest of the call works with. They hold only until the pool
// moves, so ejecuta calls this again after the driver's evaluations.
int REDIQL(std::string_view modo, PosicionesNLPQL& p) {
  if (lee_dimensiones(p.dim) != 0) {
    core::ErrorIrrecuperable("REDIQL");
    return 1;
  }
  bool ok = true;
  // After the first missing name the remaining lookups are skipped, and a single error is reported
  // at the end.
  const auto busca = [&ok](std::string_view nombre, int& pos) {
    if (ok && core::BUSCA(nombre, pos) != 0) ok = false;
  };
  busca("WA", p.WA), busca("KWA", p.KWA), busca("U", p.U), busca("DCL", p.DCL), busca("CD", p.CD);
  busca("PHI", p.PHI), busca("DFDE", p.DFDE), busca("DBD", p.DBD), busca("ALFM", p.ALFM), busca("ALF0", p.ALF0);
  busca("PROD", p.PROD), busca("VMU", p.VMU), busca("DEL", p.DEL), busca("DLA", p.DLA), busca("CLF", p.CLF);
  busca("BDEL", p.BDEL), busca("ETA", p.ETA), busca("XOLD", p.XOLD), busca("DLAO", p.DLAO), busca("V", p.V);
  busca("WOP", p.WOP), busca("VMUO", p.VMUO), busca("DPHI", p.DPHI), busca("PEN", p.PEN), busca("WAQL", p.WAQL);
  busca("VLOG", p.VLOG), busca("NFUN", p.NFUN), busca("NGRA", p.NGRA), busca("NQL", p.NQL);
  busca("ILIN", p.ILIN), busca("IFLI", p.IFLI), busca("NOPT", p.NOPT), busca("ACTI", p.ACTI);
  busca("INDE", p.INDE), busca("NRIT", p.NRIT), busca("SCBO", p.SCBO), busca("ACC", p.ACC);
  busca(kEscalasRestricciones, p.SCG), busca("SCF", p.SCF), busca("VOPT", p.VOPT);
  busca("ICON", p.ICON), busca("MAXF", p.MAXF), busca("IMRO", p.IMRO), busca("MODE", p.MODE);
  // A mode that is neither of the two gets only the common positions above and still returns 0.
  if (es_exactos(modo)) {
    busca("XLV", p.XL), busca("XUV", p.XU);
    busca("F", p.F), busca("G", p.G), busca("DF", p.DF), busca("DG", p.DG);
  } else if (es_aproxi(modo)) {
    busca("MAXI", p.MAXI);
    busca("XUMI", p.XUMI), busca("XUMA", p.XUMA), busca("XAMI", p.XAMI), busca("XAMA", p.XAMA);
    // XL and XU lead to the combined bounds that PREPQL computes from the four arrays above.
    busca("XOMI", p.XL), busca("XOMA", p.XU);
    busca("FA", p.FA), busca("GA", p.GA), busca("DFA", p.DFA), busca("DGA", p.DGA);
    // The solver's positions lead to the private arrays, while FA, GA, DFA and DGA stay the
    // source. From here on vistas needs no distinction between the modes.
    busca("FQL", p.F), busca("GQL", p.G), busca("DFQL", p.DF), busca("DGQL", p.DG);
  }
  if (!ok) {
    core::ErrorIrrecuperable("REDIQL");
    return 1;
  }
  return 0;
}

// Brings the approximation's results into the solver's own arrays. IFAIL selects what is copied:
// -1 the function values, -2 the gradients, -5 both; the bounds are renewed for every value.
void PREPQL(const PosicionesNLPQL& p, int IFAIL) {
  const int N = p.dim.N, M = p.dim.M, MMAX = p.dim.MMAX();
  if (IFAIL == -1 || IFAIL == -5) {
    *core::DA(p.F) = *core::DA(p.FA);
    std::copy(core::DA(p.GA), core::DA(p.GA) + M, core::DA(p.G));
  }
  if (IFAIL == -2 || IFAIL == -5) {
    std::copy(core::DA(p.DFA), core::DA(p.DFA) + N, core::DA(p.DF));
    const double* dga = core::DA(p.DGA);
    double* dgql = core::DA(p.DG);
    const std::int32_t* acti = core::LA(p.ACTI);
    for (int j = 1; j <= M; ++j) {
      // The row of an inactive constraint keeps its earlier gradient values.
      if (!acti[j - 1]) continue;
      // The copy transposes: DGA keeps the gradient of a constraint as a column, DGQL as a row.
      // With N = 2 and MMAX = 4, constraint 3 and variable 2 go from dga[5] to dgql[6].
      for (int i = 1; i <= N; ++i)
        dgql[(j - 1) + static_cast<std::size_t>(i - 1) * MMAX] = dga[(i - 1) + static_cast<std::size_t>(j - 1) * N];
    }
  }
  // The tighter of the move limits and the approximation's bounds; a NaN
  // compares false, so the approximation's bound is taken.
  const double *umi = core::DA(p.XUMI), *uma = core::DA(p.XUMA), *ami = core::DA(p.XAMI), *ama = core::DA(p.XAMA);
  double *omi = core::DA(p.XL), *oma = core::DA(p.XU);
  // Limits of 1 and 5 in XUMI and XUMA with 2 and 8 in XAMI and XAMA give the bounds 2 and 5.
  for (int i = 0; i < N; ++i) {
    omi[i] = umi[i] >= ami[i] ? umi[i] : ami[i];
    oma[i] = uma[i] <= ama[i] ? uma[i] : ama[i];
  }
}

// Builds views that borrow pool storage and copy nothing, so they must be built again once the
// pool may have moved.
ArraysNLPQL vistas(const PosicionesNLPQL& p) {
  const Dimensiones& d = p.dim;
  const std::size_t N = d.N, N1 = d.N1(), MMAX = d.MMAX(), MNN = d.MNN();
  // The three helpers take the length on trust from the dimensions, so p.dim must be the one the
  // arrays were created with.
  const auto D = [](int pos, std::size_t n) { return std::span<double>(core::DA(pos), n); };
  const auto E = [](int pos, std::size_t n) { return std::span<std::int32_t>(core::IA(pos), n); };
  const auto L = [](int pos, std::size_t n) { return std::span<std::int32_t>(core::LA(pos), n); };
  ArraysNLPQL a;
  // X is VOPT itself: a solver working on these views changes the program's design point directly.
  a.X = D(p.VOPT, N), a.G = D(p.G, MMAX), a.DF = D(p.DF, N1), a.DG = D(p.DG, MMAX * N1), a.U = D(p.U, d.MNN2());
  a.XL = D(p.XL, N), a.XU = D(p.XU, N), a.DCL = D(p.DCL, N1 * N1), a.CD = D(p.CD, N1), a.VMU = D(p.VMU, MNN);
  a.DEL = D(p.DEL, N1), a.DLA = D(p.DLA, N), a.CLF = D(p.CLF, N1), a.BDEL = D(p.BDEL, N), a.ETA = D(p.ETA, N);
  a.XOLD = D(p.XOLD, N), a.DLAO = D(p.DLAO, N), a.V = D(p.V, N1), a.WOP = D(p.WOP, N1), a.VMUO = D(p.VMUO, MNN);
  a.DPHI = D(p.DPHI, d.M3N()), a.PEN = D(p.PEN, MNN), a.SCG = D(p.SCG, MMAX), a.WA = D(p.WA, d.LWA());
  a.KWA = E(p.KWA, d.LKWA()), a.ACTI = L(p.ACTI, MMAX), a.INDE = L(p.INDE, MMAX);
  // Single values are passed as pointers, so the solver's changes to them reach the pool without
  // guarda_estado.
  a.F = core::DA(p.F), a.PHI = core::DA(p.PHI), a.DFDE = core::DA(p.DFDE), a.DBD = core::DA(p.DBD);
  a.ALFM = core::DA(p.ALFM), a.ALF0 = core::DA(p.ALF0), a.PROD = core::DA(p.PROD), a.SCF = core::DA(p.SCF);
  a.ILIN = core::IA(p.ILIN), a.IFLI = core::IA(p.IFLI), a.NOPT = core::IA(p.NOPT);
  return a;
}

}  // namespace solvers::nlpql
