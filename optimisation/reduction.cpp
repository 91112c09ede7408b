// The constraint reduction: MREDRE, REDRES and RESTMIN.
#include "optimisation/reduction.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/array_helpers.hpp"
#include "core/notices.hpp"
#include "input/problem_control.hpp"
#include "optimisation/element_queries.hpp"
#include "optimisation/pool_access.hpp"

namespace optimisation {

using design::Arreglo;
using design::busca_arreglo;
using namespace core::literals;

namespace {

// The limit counts moves of the threshold, not selections: the first selection uses the starting
// threshold, so up to twelve selections are tried before the error.
constexpr int kMaxAjustes = 11;
// It is also a ceiling: a constraint enters a list only if its value is below that of some place,
// so values of 10 or more never become obligatory.
constexpr double kFueraDeLista = 10.0;  // a place of the per-property lists that holds no constraint

std::size_t at(int i) { return static_cast<std::size_t>(i - 1); }

// A record on the evolution file and then on the results file.
void dos(const Reduccion& r, std::string_view format, std::initializer_list<core::FmtArg> items) {
  // A unit that is not positive is skipped, so either file may be closed without affecting the
  // other.
  for (int u : {r.evolution_unit, r.results_unit})
    if (u > 0) core::write_fmt(u, format, items);
}

// RESTRE reads its print switch from element 6 of the print switches
// "IMPR"; a design problem keeps that switch as IMPRIN.  The switches are
// made for the call when the program has none, and go again afterwards.
int marca_iguales(const Reduccion& r) {
  // The flag remembers who made the table: a table the program already had is used as it is and is
  // not erased at the end.
  const bool made = !design::existe("IMPR");
  if (made) {
    std::string imprin = "NO  ";
    if (design::existe("IMPRIN") && !texto("IMPRIN", 4, imprin)) return fatal("REDRES");
    int pos = 0;
    if (core::CREA_C("IMPR", "A", 6, 1, 1, pos) != 0) return fatal("REDRES");
    for (int i = 1; i <= 6; ++i) design::pon_texto(pos, 4, i, i == 6 ? imprin : "NO");
  }
  // The result is held until the temporary table has been erased, so the table also goes away when
  // RESTRE reports a failure.
  const int rc = core::RESTRE(r.REST, r.nrest, r.MAXDRI, r.INDREP, r.results_unit);
  if (made && core::BORRA("IMPR") != 0) return fatal("REDRES");
  return rc;
}

void lista_reduccion(const Reduccion& r, int m, double vact) {
  const int u = r.evolution_unit;
  if (u <= 0) return;
  int lines = 0;
  core::CABPAG(u, lines, 0);
  const auto titulo = [&](std::string_view t, char rule) {
    core::write_fmt(u, "(A)", {""});
    core::write_fmt(u, "(A)", {t});
    // Titles begin with a blank, so the rule is one character shorter than the title and starts
    // under its first letter. The length is counted in bytes, which fits the one-byte characters
    // of the Latin-1 titles.
    core::write_fmt(u, "(A)", {" " + std::string(t.size() - 1, rule)});
  };
  const auto entero = [&](std::string_view label, int v) {
    core::write_fmt(u, "(A,I8)", {core::padded(label, 60), v});
  };
  const auto real = [&](std::string_view label, double v) {
    core::write_fmt(u, "(A,F12.5)", {core::padded(label, 60), v});
  };
  titulo(" Reducción de restricciones"_l1, '=');
  titulo(" Problema de diseño"_l1, '-');
  entero("   Número total de restricciones"_l1, r.nrest);
  entero("   Número de restricciones de igualdad"_l1, r.nri);
  titulo(" Algoritmo de optimización"_l1, '-');
  entero("   Número total de restricciones"_l1, m);
  entero("   Número de restricciones de igualdad"_l1, r.nri);
  titulo(" Datos para reducción del problema de diseño"_l1, '=');
  real("   Valor máximo (dato) para considerar la restricción "_l1, r.VMAXRO);
  entero("   Número máximo de restricciones activas"_l1, r.NMAXRO);
  real("   Valor máximo (utilizado) para considerar la restricción "_l1, vact);
  titulo(" Restricciones activas", '-');
  core::write_fmt(u, "(A)", {" ira irestd       restd"});
  for (int k = 1; k <= m; ++k) {
    const int c = r.INDR[at(k)];
    core::write_fmt(u, "(1X,I3,I7,F12.5)", {k, c, r.REST[at(c)]});
  }
}

}  // namespace

// ---- the per-property minimum ------------------------------------------------------------------

void RESTMIN(std::string_view IDPU, std::span<const double> REST, int nrest, std::span<std::int32_t> INDRCO,
             int NMINRP, int NMAXRO, int& count, std::span<const std::int32_t> INDREP) {
  // For each design property the c constraints with the smallest values are marked 1 in INDRCO,
  // and REDRES then takes them whatever the threshold. The lists are built for the problem "TOEF"
  // alone; for other problems the marks are cleared and count stays 0.
  count = 0;
  const bool toef = core::padded(IDPU, 4) == "TOEF";
  int npd = 1;
  if (toef && !entero("NPD", npd)) return void(fatal("RESTMIN"));
  // This exit also protects the division by npd below.
  if (npd <= 0) {
    const std::array<std::string, 1> line{core::padded(std::string("No hay propiedades de diseño. npd = "_l1) + std::to_string(npd), 80)};
    core::AVISOS("SEGUIR", line, 80, 1);
    return;
  }
  // The maximum is shared out among the properties, but no property gets fewer than NMINRP places.
  // With NMAXRO = 20, npd = 6 and NMINRP = 2 the integer division gives 3, so c = 3.
  const int c = std::max(NMAXRO / npd, NMINRP);
  // The smallest of the sizes bounds the loops, so no index runs past a shorter array.
  const int n = std::min({nrest, static_cast<int>(REST.size()), static_cast<int>(INDRCO.size()),
                          static_cast<int>(INDREP.size())});
  std::fill(INDRCO.begin(), INDRCO.begin() + std::max(0, n), 0);
  // With c below 1 the lists would have no places, and the later look at the front of each list
  // needs at least one.
  if (!toef || c < 1) return;

  struct Lugar {
    int s = 0;
    double v = kFueraDeLista;
  };
  // Each list has a fixed length of c places in ascending order of value, filled at first with
  // empty places (s = 0).
  std::vector<std::vector<Lugar>> lists(static_cast<std::size_t>(npd), std::vector<Lugar>(static_cast<std::size_t>(c)));
  const auto falla = [] { core::AVISOS_T("ATENCION_NoA", "En RESTMIN"); };
  int unused = 0;
  if (!restriccion_entero(0, 0, "A_IM", unused)) return falla();
  for (int s = 1; s <= n; ++s) {
    // A constraint marked as a repeat of another must not use up a place of its property.
    if (INDREP[at(s)] != 0) continue;
    std::string kind;
    if (!restriccion_texto(s, "TIPR", kind)) return falla();
    const std::string k = core::padded(kind, 4);
    // The type of the constraint decides which query yields its element; constraints of other
    // types are not tied to a property here and are passed over.
    std::string_view order;
    if (k == "TENS" || k == "PAND")
      order = "NERT";
    else if (k == "ESBE")
      order = "NERE";
    else if (k == "PL_M")
      order = "KERL";
    else
      continue;
    // The property is reached in steps: the constraint gives its entry and state, these give the
    // element, and the element gives its property p.
    int entry = 0, state = 0, element = 0, p = 0;
    if (!restriccion_entero(s, 0, "IRL ", entry) || !restriccion_entero(s, 0, "KHC ", state) ||
        !restriccion_entero(entry, state, order, element) || !entero_elemento(element, "KPD ", p))
      return falla();
    if (p < 1 || p > npd) continue;
    std::vector<Lugar>& list = lists[at(p)];
    const double v = REST[at(s)];
    // The new constraint goes before the first larger value, so equal values keep their order.
    // With c = 2 the values 0.5, -0.1, 0.3 leave the list as (0.5, 10), (-0.1, 0.5) and finally
    // (-0.1, 0.3).
    const auto place = std::find_if(list.begin(), list.end(), [&](const Lugar& l) { return l.v > v; });
    if (place == list.end()) continue;
    // The position is kept as an index because removing the last place would invalidate an
    // iterator that pointed to it.
    const auto i = place - list.begin();
    list.pop_back();
    list.insert(list.begin() + i, Lugar{s, v});
  }
  for (int p = 1; p <= npd; ++p) {
    const std::vector<Lugar>& list = lists[at(p)];
    for (const Lugar& l : list)
      if (l.s > 0) {
        INDRCO[at(l.s)] = 1;
        ++count;
      }
    // Values in the list are below that of an empty place and so stand before it; an empty front
    // therefore means that the whole list is empty.
    if (list.front().s == 0) {
      const std::array<std::string, 2> lines{core::padded(" No hay ninguna restricción"_l1, 80),
                                             core::padded(" asociada a la propiedad " + std::to_string(p), 80)};
      core::AVISOS("IFAVS", lines, 80, 2);
    }
  }
  if (!restriccion_entero(0, 0, "C_IM", unused)) return falla();

  const int u = core::FICHSES.IFSAL;
  if (u <= 0) return;
  core::write_fmt(u, "(A)", {" Restricciones obligatorias"});
  core::write_fmt(u, "(A)", {" " + std::string(26, '=')});
  for (int p = 1; p <= npd; ++p) {
    std::vector<core::FmtArg> items{p};
    // Places left empty are printed too, as constraint 0 with the value 10.
    for (const Lugar& l : lists[at(p)]) items.insert(items.end(), {l.s, l.v});
    core::write_fmt(u, "(1X,I5,100(I7,F12.5))", items);
  }
}

// ---- the choice ---------------------------------------------------------------------------------

int REDRES(const Reduccion& r, int& m, double& threshold) {
  // The choice goes from a starting threshold, through the marks of repeated and obligatory
  // constraints, to a selection repeated until its size fits. The argument m and the threshold are
  // written only after that, so a failed call leaves them unchanged.
  const int nrest = r.nrest, nri = r.nri;
  // The range of the constraints that are not equalities.
  double vmax = -1.0e10, vmin = 1.0e10;
  int imax = 1, imin = 1, nviol = 0;
  for (int i = nri + 1; i <= nrest; ++i) {
    const double v = r.REST[at(i)];
    if (v > vmax) vmax = v, imax = i;
    if (v < vmin) vmin = v, imin = i;
    if (v < 0.0) ++nviol;
  }
  // Too many violated constraints only give a warning; the limit still holds, and the threshold is
  // lowered below until the selection fits.
  if (nviol > r.NMAXRO)
    dos(r,
        "(/,' * ATENCION *',/,' Existen ',I5,' restricciones violadas.',/,' Valor superior al numero máximo',/,"
        "' de restricciones a considerar (NMAXRO= ',I5,').')"_l1,
        {nviol, r.NMAXRO});
  // The threshold starts at the smaller of the given limit and the largest value present: with
  // VMAXRO = 0.5 and vmax = 0.3 it is 0.3, which already admits every inequality.
  double vact = r.VMAXRO <= vmax ? r.VMAXRO : vmax;
  dos(r, "('   vmin(',I5,') = ',F12.5,'   vact = ',F12.5,'   vmax(',I5,') = ',F12.5)", {imin, vmin, vact, imax, vmax});

  // Equal constraints, and the per-property minimum.
  if (r.REDRI) {
    // The repeats must be marked before RESTMIN runs, because it skips them.
    if (marca_iguales(r) != 0) return 1;
  } else {
    // Without the reduction of repeats the marks must be 0, or RESTMIN would pass over
    // constraints.
    std::fill_n(r.INDREP.begin(), std::max(0, nrest), 0);
  }
  int nmin = 0;
  RESTMIN(r.IDPU, r.REST, nrest, r.INDRCO, r.NMINRP, r.NMAXRO, nmin, r.INDREP);
  if (core::STATUS != 0) return 1;

  // The selection, the threshold moved until the count lies within the limits.
  const int most = std::min(r.NMAXRO, nrest), least = std::min(r.NMINRO, nrest);
  double previous = vmin;
  int k = nri, found = 0;
  for (int adjustment = 0;; ++adjustment) {
    // Counting starts at nri because the equalities are always kept and hold the first places of
    // INDR. Each pass rebuilds the rest of the list from the start.
    k = nri;
    for (int i = nri + 1; i <= nrest; ++i)
      if (r.INDRCO[at(i)] == 1 || (r.REST[at(i)] <= vact && !(r.REDRI && r.INDREP[at(i)] == 1))) r.INDR[at(++k)] = i;
    // N is the number wanted through the threshold, so the nmin obligatory constraints are taken
    // off. With NMAXRO = 20 and nmin = 6 a list that is too long asks for 14; with NMINRO = 5 and
    // nmin = 2 one that is too short asks for 7, four more than the bare minimum.
    int N = 0;
    if (k > most)
      N = r.NMAXRO - nmin;
    else if (k < least)
      N = r.NMINRO - nmin + 4;
    else
      break;
    if (adjustment == kMaxAjustes) {
      if (r.errors_unit > 0) {
        const int e = r.errors_unit;
        core::write_list(e, {" ** ERROR **"});
        core::write_list(e, {"    Alcanzado el número máximo de iteraciones permitido"_l1});
        core::write_list(e, {"    para encontrar el numero de restricciones a considerar."});
        core::write_list(e, {"       * Restricciones consideradas ", found + nmin});
        core::write_list(e, {"       * nmaxra      ", r.NMAXRO});
        core::write_list(e, {"       * nminra      ", r.NMINRO});
        core::write_list(e, {"       * Rests. c.o. ", nmin});
      }
      return fatal("REDRES");
    }
    core::UmbralRestre(r.REST, N, vact, {}, 0, false, nri, nrest, found, previous, r.INDREP, r.REDRI ? "SI" : "NO",
                       r.INDRCO);
  }

  m = k;
  // The inequalities were entered in ascending order behind these places, so the reduced problem
  // has its equalities first.
  for (int i = 1; i <= nri; ++i) r.INDR[at(i)] = i;
  const auto ld = static_cast<std::size_t>(r.ld_irest);
  // The fourth column of I_REST is the inverse of INDR: the place of a constraint in the reduced
  // list, 0 if left out. It is cleared first so that places from an earlier selection do not
  // remain. If INDR holds 1, 4, 7, constraint 7 gets 3.
  for (int i = 1; i <= nrest; ++i) r.I_REST[at(i) + 3 * ld] = 0;
  for (int j = 1; j <= m; ++j) {
    const int c = r.INDR[at(j)];
    r.RESTA[at(j)] = r.REST[at(c)];
    r.I_REST[at(c) + 3 * ld] = j;
  }
  dos(r, "('   Consideradas ',I5,' restricciones, del total de ',I5,'.')", {m, nrest});
  dos(r, "('   Valor máximo de las restricciones consideradas = ',F12.5,'.')"_l1, {vact});
  if (r.IMPRED) lista_reduccion(r, m, vact);
  threshold = vact;
  return 0;
}

// ---- the driver ---------------------------------------------------------------------------------

void MREDRE() {
  const auto falla = [] { return void(fatal("MREDRE")); };
  Arreglo icpd, icon, rest, i_rest, prpd;
  if (!busca_arreglo("ICPD", icpd) || icpd.size() < 3 || !busca_arreglo("ICON", icon) || icon.size() < 2 ||
      !busca_arreglo("REST", rest) || !busca_arreglo("I_REST", i_rest) || !busca_arreglo("PRPD", prpd) ||
      prpd.size() < 4)
    return falla();
  const int nrest = core::IA(icpd.pos)[0], nri = core::IA(icpd.pos)[1], nvd = core::IA(icpd.pos)[2];
  // Four columns are required because REDRES writes the fourth.
  if (nrest < 0 || static_cast<int>(rest.size()) < nrest || i_rest.nf < nrest || i_rest.nc < 4) return falla();
  // The arrays get at least one element even when the problem has no constraints.
  const int room = std::max(1, nrest);
  int pos = 0;
  // RESTA stands for the three arrays made here: they are created together when it is absent and
  // otherwise reused. The check that follows makes sure that they still hold nrest values.
  if (!design::existe("RESTA")) {
    if (core::CREA_C("RESTA", "D", room, 1, 1, pos) != 0 || core::CREA_C("VMAXRC", "D", 1, 1, 1, pos) != 0 ||
        core::CREA_C("INDR", "E", room, 1, 1, pos) != 0)
      return falla();
  }
  Arreglo resta, indr;
  if (!busca_arreglo("RESTA", resta) || !busca_arreglo("INDR", indr) || !design::existe("VMAXRC") ||
      static_cast<int>(resta.size()) < nrest || static_cast<int>(indr.size()) < nrest)
    return falla();

  // These values apply when the option is absent from the pool: repeats are kept and no listing is
  // written.
  std::string redri = "NO  ", impred = "NO  ";
  double maxdri = 1.0e-8;
  if ((design::existe("REDRI") && !texto("REDRI", 4, redri)) || (design::existe("MAXDRI") && !doble("MAXDRI", maxdri)) ||
      (design::existe("IMPRED") && !texto("IMPRED", 4, impred)))
    return falla();
  if (core::CREA_C("INDREP", "E", room, 1, 1, pos) != 0 || core::CREA_C("INDRCO", "E", room, 1, 1, pos) != 0) return falla();
  Arreglo indrep, indrco;
  if (!busca_arreglo("INDREP", indrep) || !busca_arreglo("INDRCO", indrco)) return falla();

  const double* PRPD = core::DA(prpd.pos);
  const auto n = static_cast<std::size_t>(nrest);
  // PRPD holds the threshold and then three counts, all as doubles; the casts drop any fraction of
  // the counts.
  const Reduccion r{.nrest = nrest,
                    .nri = nri,
                    .REST = {core::DA(rest.pos), n},
                    .I_REST = {core::IA(i_rest.pos), static_cast<std::size_t>(i_rest.nf) * 4},
                    .ld_irest = i_rest.nf,
                    .INDR = {core::IA(indr.pos), n},
                    .RESTA = {core::DA(resta.pos), n},
                    .VMAXRO = PRPD[0],
                    .NMINRO = static_cast<int>(PRPD[1]),
                    .NMAXRO = static_cast<int>(PRPD[2]),
                    .NMINRP = static_cast<int>(PRPD[3]),
                    .REDRI = core::trimmed(redri) == "SI",
                    .MAXDRI = maxdri,
                    .IMPRED = core::trimmed(impred) == "SI",
                    .INDREP = {core::IA(indrep.pos), n},
                    .INDRCO = {core::IA(indrco.pos), n},
                    .IDPU = input::ParamsCP.IDPU,
                    .results_unit = core::FICHSES.IFSAL,
                    .evolution_unit = core::FICHSES.IFEVD,
                    .errors_unit = core::FICHSES.IFERR};
  int m = core::IA(icon.pos)[0];
  double threshold = 0.0;
  if (REDRES(r, m, threshold) != 0) return;
  if (core::ESCMDD_1("VMAXRC", threshold) != 0 || core::BORRA("INDRCO") != 0 || core::BORRA("INDREP") != 0)
    return falla();
  // When nothing was selected although the problem has constraints, the reduced lists are dropped;
  // the test for RESTA above makes them again in a later call.
  if (m <= 0 && m < nrest && (core::BORRA("RESTA") != 0 || core::BORRA("INDR") != 0)) return falla();
  // These arrays depend on the number of constraints selected, so they can be made only after
  // REDRES has settled m.
  if (core::CREA_C("DRES", "D", std::max(1, m), std::max(1, nvd), 1, pos) != 0 ||
      core::CREA_C("IDRES", "E", std::max(1, m), std::max(1, nvd), 1, pos) != 0)
    return falla();
  // Arrays have been created and erased since ICON was first found, so its position is looked up
  // again before writing.
  if (!busca_arreglo("ICON", icon)) return falla();
  core::IA(icon.pos)[0] = m;
  core::IA(icon.pos)[1] = nri;
}

}  // namespace optimisation
