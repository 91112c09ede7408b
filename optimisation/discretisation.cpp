// Profile discretisation: MVDISC, MPERFI and EVDISC.
#include "optimisation/discretisation.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "checks/buckling.hpp"
#include "core/notices.hpp"
#include "core/units.hpp"
#include "design/transformation.hpp"
#include "design/variable_info.hpp"
#include "input/problem_control.hpp"
#include "model/databases.hpp"
#include "model/info_services.hpp"
#include "optimisation/discrete_profiles.hpp"
#include "optimisation/driver.hpp"
#include "optimisation/evaluation.hpp"
#include "optimisation/functions.hpp"
#include "optimisation/methods.hpp"
#include "optimisation/pool_access.hpp"
#include "optimisation/violation_check.hpp"
#include "view3d/model_view.hpp"

namespace optimisation {

using design::Arreglo;
using design::busca_arreglo;
using namespace core::literals;

namespace {

// Factors within which a design value counts as on a profile.
constexpr double kBajo = 0.999999, kAlto = 1.000001;
// Lengths of the rows of asterisks around the headings; 36 is the exact length of the RoundUp
// title.
constexpr int kBanda = 45, kBandaRoundUp = 36;

// The work arrays of a run, as they are created and deleted.
struct Trabajo {
  std::string_view name, type;
  bool per_property;  // NPD entries, else one (NVD for VCONT)
};
// One table drives both creation and deletion, so an array added here is also removed at the end.
// With 4 properties and 6 variables INDPD gets 4 entries, VCONT 6 and FCONT 1.
constexpr Trabajo kTrabajo[] = {{"FCONT", "D", false}, {"VCONT", "D", false}, {"INDPD", "E", true},
                                {"NUMDIS", "E", true}, {"DATSC", "D", true},  {"SOLDI", "D", true},
                                {"SOLDS", "D", true},  {"VINC", "D", true},   {"NVDISC", "E", false}};

// The run's work arrays and the stress-ratio options it suspends, given back
// on every way out of MVDISC.
class Ejecucion {
 public:
  // Only arrays that exist are deleted, so this also works after crea has stopped half way. The
  // options are written back only if all three had been read.
  ~Ejecucion() {
    for (const Trabajo& t : kTrabajo)
      if (design::existe(t.name)) core::BORRA(t.name);
    if (opciones_) {
      core::ESCMDE_1("NITSR0", nitsr0_);
      core::ESCMDE_1("NITSR1", nitsr1_);
      core::ESCMDL_1("SRDISC", srdisc_);
    }
  }
  // A count of 0 still creates one entry. Each array is cleared after creation; NUMDIS needs this
  // because EVDISC adds to it from pass to pass.
  bool crea(int npd, int nvd) {
    for (const Trabajo& t : kTrabajo) {
      const int n = t.per_property ? npd : t.name == "VCONT" ? nvd : 1;
      int pos = 0;
      if (core::CREA_C(t.name, t.type, std::max(1, n), 1, 1, pos) != 0 || core::LIMPIA(t.name) != 0) return false;
    }
    return true;
  }
  // NITSR0, NITSR1 and SRDISC kept, and set to 0, 0 and false.
  bool suspende_opciones() {
    if (!entero("NITSR0", nitsr0_) || !entero("NITSR1", nitsr1_) || !logico("SRDISC", srdisc_)) return false;
    // Set before the first write, so that if one of the three writes fails the destructor still
    // puts back all the old values.
    opciones_ = true;
    return core::ESCMDE_1("NITSR0", 0) == 0 && core::ESCMDE_1("NITSR1", 0) == 0 && core::ESCMDL_1("SRDISC", false) == 0;
  }

 private:
  bool opciones_ = false;
  int nitsr0_ = 0, nitsr1_ = 0;
  bool srdisc_ = false;
};

// These three steps run the function placed in PASOS_DISCRETIZACION or, when it is empty, the
// program's own routine.
void continua() { PASOS_DISCRETIZACION.continua ? PASOS_DISCRETIZACION.continua() : MPCONTI(); }
void reoptimiza() { PASOS_DISCRETIZACION.reoptimiza ? PASOS_DISCRETIZACION.reoptimiza() : MPCONTI_PM(); }
void redimensiona() {
  PASOS_DISCRETIZACION.redimensiona ? PASOS_DISCRETIZACION.redimensiona(0, 0, 1) : MREDIM(0, 0, 1);
}

// Sends an order to Inf_Pandeo, whose other arguments are placeholders that are not read
// afterwards. MVDISC gives "A_IM" at the start of each pass and "C_IM" once it has succeeded.
bool memoria_pandeo(std::string_view order) {
  int i = 0;
  double d = 0.0;
  std::string c;
  return checks::Inf_Pandeo(0, order, i, d, c) == 0;
}

// One list-directed line to the units that are open.
void a_unidades(std::initializer_list<int> units, std::string_view line) {
  for (int u : units)
    if (u > 0) core::write_list(u, {line});
}

// The views of one pass over the pool, found again after every step that
// may create or delete arrays.
struct Vistas {
  int npd = 0, nvd = 0;
  // The spans point into the pool itself: writing to VDIS, DMIN or DMAX through them changes the
  // design and its bounds directly. They must not be used after a step that may move arrays until
  // busca has run again.
  std::span<double> VDIS, DMIN, DMAX, DFOB, VCONT, DATSC, SOLDI, SOLDS, VINC;
  std::span<std::int32_t> INDPD, NUMDIS;
  double* FCONT = nullptr;
  std::int32_t* NVDISC = nullptr;

  // False when an array is missing or shorter than its count. A longer one is accepted and cut to
  // the count, so the spans have exactly npd or nvd entries.
  bool busca() {
    Arreglo icpd;
    if (!entero("NPD", npd) || !busca_arreglo("ICPD", icpd) || icpd.size() < 3) return false;
    nvd = core::IA(icpd.pos)[2];
    const auto d = [](std::string_view name, int n, std::span<double>& out) {
      Arreglo a;
      if (!busca_arreglo(name, a) || static_cast<int>(a.size()) < n) return false;
      out = {core::DA(a.pos), static_cast<std::size_t>(n)};
      return true;
    };
    const auto e = [](std::string_view name, int n, std::span<std::int32_t>& out) {
      Arreglo a;
      if (!busca_arreglo(name, a) || static_cast<int>(a.size()) < n) return false;
      out = {core::IA(a.pos), static_cast<std::size_t>(n)};
      return true;
    };
    std::span<double> fcont;
    std::span<std::int32_t> nvdisc;
    if (!d("VDIS", nvd, VDIS) || !d("DMIN", nvd, DMIN) || !d("DMAX", nvd, DMAX) || !d("VCONT", nvd, VCONT) ||
        !d("DATSC", npd, DATSC) || !d("SOLDI", npd, SOLDI) || !d("SOLDS", npd, SOLDS) || !d("VINC", npd, VINC) ||
        !e("INDPD", npd, INDPD) || !e("NUMDIS", npd, NUMDIS) || !d("FCONT", 1, fcont) || !e("NVDISC", 1, nvdisc))
      return false;
    FCONT = fcont.data();
    NVDISC = nvdisc.data();
    // The objective's derivatives may not have been computed yet.
    DFOB = {};
    if (design::existe("DFOB")) {
      Arreglo a;
      if (busca_arreglo("DFOB", a)) DFOB = {core::DA(a.pos), std::min(a.size(), static_cast<std::size_t>(nvd))};
    }
    return true;
  }
  // v counts from 1. Without derivatives the answer is 0, so all the cost estimates of EVDISC are
  // equal and the properties are raised in their own order.
  double dfob(int v) const { return v <= static_cast<int>(DFOB.size()) ? DFOB[static_cast<std::size_t>(v - 1)] : 0.0; }
};

// The design variable of each design property (the first of its link).
bool variables_de_propiedades(int npd, int nvd, std::vector<int>& v) {
  v.assign(static_cast<std::size_t>(npd), 0);
  for (int k = 1; k <= npd; ++k) {
    int i = 0;
    double d = 0.0;
    std::string c;
    // The range test is what lets the callers use v - 1 as an index into the arrays of nvd
    // entries. Several properties may share one variable.
    if (design::INF_VARS(k, "VDPD", i, d, c) != 0 || i < 1 || i > nvd) return false;
    v[static_cast<std::size_t>(k - 1)] = i;
  }
  return true;
}

// The areas of the profiles of each property's series around its value:
// SOLDI at or below (mode "PINF"), SOLDS at or above ("PSUP").  A value
// below the smallest profile of its series has none below it: SOLDI 0, so
// that the property counts as between profiles and is raised to the first.
bool perfiles_vecinos(int npd, std::span<const double> DATSC, std::span<double> SOLDI, std::span<double> SOLDS) {
  Arreglo gamad, cond;
  if (!busca_arreglo("GAMAD", gamad) || !busca_arreglo("COND", cond) || static_cast<int>(gamad.size()) < npd ||
      static_cast<int>(cond.size()) < npd)
    return false;
  // The series and conditions are strings of fixed fields, 8 and 12 characters a property, copied
  // out of the pool so that they can be cut up by property below.
  const std::string series(core::CHA8(gamad.pos), static_cast<std::size_t>(8 * npd));
  const std::string conditions(core::CHA12(cond.pos), static_cast<std::size_t>(12 * npd));
  const std::string sisuni(core::trimmed(input::ParamsCP.SISUNI));
  std::vector<char> labels(static_cast<std::size_t>(12 * npd), ' ');
  const auto busca = [&](std::string_view s, std::string_view c, int n, std::string_view mode,
                         std::span<const double> in, std::span<double> out) {
    std::vector<char> l(static_cast<std::size_t>(12 * n), ' ');
    return model::BUSPER(s, c, n, mode, "A   ", in, sisuni, "A   ", out, sisuni, l) == 0;
  };
  if (!busca(series, conditions, npd, "PSUP", DATSC, SOLDS)) return false;
  // Asking for the profile at or above 0 gives the smallest profile of each series.
  const std::vector<double> zeros(static_cast<std::size_t>(npd), 0.0);
  std::vector<double> smallest(static_cast<std::size_t>(npd), 0.0);
  if (!busca(series, conditions, npd, "PSUP", zeros, smallest)) return false;
  std::string s, c;
  std::vector<double> in;
  std::vector<std::size_t> at;
  // Only the properties at or above their smallest profile go into the second look-up, and at
  // remembers where each came from. With values 3, 12, 8 and a smallest profile of 5 throughout,
  // the first keeps SOLDI 0, at is {1, 2}, and the two answers go back to entries 1 and 2.
  for (std::size_t k = 0; k < static_cast<std::size_t>(npd); ++k) {
    SOLDI[k] = 0.0;
    if (DATSC[k] < smallest[k]) continue;
    s.append(series, 8 * k, 8);
    c.append(conditions, 12 * k, 12);
    in.push_back(DATSC[k]);
    at.push_back(k);
  }
  if (at.empty()) return true;
  std::vector<double> out(at.size(), 0.0);
  if (!busca(s, c, static_cast<int>(at.size()), "PINF", in, out)) return false;
  for (std::size_t j = 0; j < at.size(); ++j) SOLDI[at[j]] = out[j];
  return true;
}

// The objective of the design as it stands (orders "FOBJ", "BORR").
bool objetivo(double& f) {
  // IFOB is set to 1 and the orders are given before the single call of MPEFDA; the value is then
  // read back from FOBJ. The pool may have changed meanwhile, so EVDISC finds its views again
  // afterwards.
  ORDPRO("MPEFDA", "FOBJ", "PO");
  ORDPRO("MPEFDA", "BORR", "PO");
  if (core::STATUS != 0) return false;
  if (core::ESCMDE_1("IFOB", 1) != 0) return !fatal("EVDISC");
  MPEFDA();
  if (core::STATUS != 0) return false;
  return doble("FOBJ", f) || !fatal("EVDISC");
}

// 100 x (a - b) / b.
double porcentaje(double a, double b) { return 100.0 * (a - b) / b; }

// The report of a pass on the results file.
void informe(int u, int pass, const Vistas& w, std::span<const int> var, double f_start, double f_new, int count) {
  if (u <= 0) return;
  const auto linea = [u](std::string_view s) { core::write_record(u, " " + std::string(s)); };
  core::write_record(u, "");
  core::write_fmt(u, "(1X,A,I4)", {"Discretización: "_l1, pass});
  linea(std::string(21, '='));
  linea("Soluciones continuas y discretas");
  linea(std::string(32, '='));
  core::write_record(u, "");
  linea("Función objetivo"_l1);
  linea(std::string(16, '-'));
  linea("       v_cont.        v_act.       v_disc. % inc_f");
  linea(std::string(50, '-'));
  // The percentage is taken against the continuous optimum, not against the start of the pass:
  // 100, 103 and 105 give 5.000.
  core::write_fmt(u, "(1X,3E14.5,F8.3)", {*w.FCONT, f_start, f_new, porcentaje(f_new, *w.FCONT)});
  core::write_record(u, "");
  linea("Propiedades");
  linea(std::string(11, '-'));
  core::write_fmt(u, "(1X,A,I4)", {"Numero minimo de propiedades a discretizar   ", w.npd});
  core::write_fmt(u, "(1X,A,I4)", {"Numero de propiedades discretas              ", count});
  core::write_record(u, "");
  linea("kpd        v_cont.        v_act.       v_disc. % inc_p   % inc_f    estado no. nd.");
  linea(std::string(82, '-'));
  double estimado = 0.0;
  for (int k = 1; k <= w.npd; ++k) {
    const std::size_t i = static_cast<std::size_t>(k - 1), v = static_cast<std::size_t>(var[i] - 1);
    const double inc_f = 100.0 * w.VINC[i] / *w.FCONT;
    // inc_f is the estimated rise of the objective as a percentage of the continuous one; only
    // properties on a profile (INDPD above 0) enter the sum.
    if (w.INDPD[i] > 0) estimado += inc_f;
    core::write_fmt(u, "(1X,I4,3E14.6,F8.3,2X,F8.3,2X,A8,2I4)",
                    {k, w.VCONT[v], w.DATSC[i], w.VDIS[v], porcentaje(w.VDIS[v], w.VCONT[v]), inc_f,
                     w.INDPD[i] > 0 ? "discreta" : "        ", w.INDPD[i], w.NUMDIS[i]});
  }
  core::write_fmt(u, "(1X,A,17X,F8.3)", {"Incremento estimado de la función objetivo"_l1, estimado});
  // Variables after the first npd are listed as geometry. Their v_act. and v_disc. columns both
  // show the present VDIS, since the rounding to profiles writes only the variables of properties.
  if (w.nvd <= w.npd) return;
  core::write_record(u, "");
  core::write_record(u, " ");
  linea("Geometría"_l1);
  linea(std::string(9, '-'));
  linea("kvg        v_cont.        v_act.       v_disc. % inc_v");
  linea(std::string(54, '-'));
  for (int i = w.npd + 1; i <= w.nvd; ++i) {
    const std::size_t v = static_cast<std::size_t>(i - 1);
    core::write_fmt(u, "(1X,I4,3E14.6,F8.3)",
                    {i, w.VCONT[v], w.VDIS[v], w.VDIS[v], porcentaje(w.VDIS[v], w.VCONT[v])});
  }
}

// The design moved: the optimisation variables follow it, and the next
// optimisation prepares its functions afresh, so that it starts from this
// design within the new bounds.
bool disenho_movido() {
  // The flags are set only after VDIS has been carried over to VOPT without error, so a failed
  // transformation leaves them as they were.
  design::MTRSDX("VDIS", "VOPT", 4, 4);
  if (core::STATUS != 0) return false;
  core::ESTADO_OPTIM.FuncionesPreparadas = 0;
  core::ESTADO_OPTIM.DisenoCambiado = 1;
  return true;
}

}  // namespace

// Numbers the entries of INDPD that are 0 by rising VINC, going on from count, and returns their
// property numbers from 1. An entry is taken when no other pending one is strictly smaller, and it
// stops being pending at once. Costs 3, 1, 2 with count 0 give the order 2, 3, 1. Each sweep takes
// at least one, so the loop ends. Equal costs need not keep their order: 2, 1, 2 also gives 2, 3,
// 1.
std::vector<int> orden_subida(std::span<const double> VINC, std::span<std::int32_t> INDPD, int& count) {
  const std::size_t n = std::min(VINC.size(), INDPD.size());
  std::vector<int> raised;
  const auto pending = [&] { return std::any_of(INDPD.begin(), INDPD.begin() + n, [](std::int32_t i) { return i == 0; }); };
  while (pending()) {
    for (std::size_t k = 0; k < n; ++k) {
      if (INDPD[k] != 0) continue;
      bool beaten = false;
      for (std::size_t j = 0; j < n && !beaten; ++j) beaten = j != k && INDPD[j] == 0 && VINC[j] < VINC[k];
      if (beaten) continue;
      INDPD[k] = ++count;
      raised.push_back(static_cast<int>(k + 1));
    }
  }
  return raised;
}

// One pass of the discretisation. Each property is compared with the profiles around it. If some
// lie between profiles they are raised, the lower bounds follow, and done stays 0 so that MVDISC
// optimises again. If all are on profiles, the design is checked and resized until the check lets
// it through, and done becomes 1. An early return on an error also leaves done at 0, so callers
// test STATUS first.
void EVDISC(int& done, int pass, int results_unit, int evolution_unit) {
  const auto falla = [] { return void(fatal("EVDISC")); };
  done = 0;
  Vistas w;
  std::vector<int> var;
  if (!w.busca() || !variables_de_propiedades(w.npd, w.nvd, var)) return falla();
  // Index from 0 in the variable arrays for property k, counted from 1.
  const auto at = [&](int k) { return static_cast<std::size_t>(var[static_cast<std::size_t>(k - 1)] - 1); };

  // 1-2. The design at the start of the pass and the profiles around it.
  double f_start = 0.0;
  if (!doble("FOBJ", f_start)) return falla();
  // DATSC keeps the values from before the resizing of the first pass. The neighbouring profiles
  // are found from them, so step 4 compares the resized value with the profiles around the old
  // one.
  for (int k = 1; k <= w.npd; ++k) w.DATSC[static_cast<std::size_t>(k - 1)] = w.VDIS[at(k)];
  if (!perfiles_vecinos(w.npd, w.DATSC, w.SOLDI, w.SOLDS)) return falla();

  // 3. The first pass starts from the resized design.
  if (pass == 1) {
    redimensiona();
    if (core::STATUS != 0) return;
    if (!w.busca()) return falla();
  }

  // 4. Properties on a profile keep it as their lower bound.
  if (core::COPIMD("VDIS", "VDIS1") != 0 || !w.busca()) return falla();
  int count = 0;
  bool complete = true;
  for (int k = 1; k <= w.npd; ++k) {
    const std::size_t i = static_cast<std::size_t>(k - 1), v = at(k);
    const double x = w.VDIS[v];
    // Between profiles means clear of both by the tolerance. With SOLDI 10 and SOLDS 12, a value
    // of 11 stays pending, 10.000005 counts as on a profile and is set to 10, and 12.5, possible
    // after the resizing, is set to 12.
    if (kBajo * x > w.SOLDI[i] && kAlto * x < w.SOLDS[i]) {
      w.INDPD[i] = 0;
      complete = false;
      continue;
    }
    // NUMDIS counts the passes in which the property was put on a profile, while INDPD holds its
    // order number in this pass alone.
    ++w.NUMDIS[i];
    w.INDPD[i] = ++count;
    if (kBajo * x <= w.SOLDI[i])
      w.VDIS[v] = w.DMIN[v] = w.SOLDI[i];
    else if (kAlto * x > w.SOLDS[i])
      w.VDIS[v] = w.DMIN[v] = w.SOLDS[i];
    else
      w.DMIN[v] = x;
  }

  if (!complete) {
    // 5. The others raised to the next profile, the cheapest first.
    for (int k = 1; k <= w.npd; ++k) {
      const std::size_t i = static_cast<std::size_t>(k - 1);
      // First-order estimate of the rise in the objective: from 10.5 up to a profile of 12 with a
      // derivative of 4 it is 1.5 x 4 = 6.
      w.VINC[i] = (w.SOLDS[i] - w.DATSC[i]) * w.dfob(var[i]);
    }
    for (int k : orden_subida(w.VINC, w.INDPD, count)) {
      const std::size_t i = static_cast<std::size_t>(k - 1), v = at(k);
      // The profile becomes the lower bound as well as the value, so the next optimisation cannot
      // go below it.
      w.DMIN[v] = w.VDIS[v] = w.SOLDS[i];
      ++w.NUMDIS[i];
      // A profile above the old upper bound would leave the lower bound higher than the upper one.
      if (w.DMAX[v] < w.SOLDS[i]) w.DMAX[v] = w.SOLDS[i];
    }
    *w.NVDISC = count;
    if (!disenho_movido()) return;
    double f_new = 0.0;
    if (!objetivo(f_new)) return;
    if (!w.busca()) return falla();
    informe(results_unit, pass, w, var, f_start, f_new, count);
    return;
  }

  // 6. Every property on a profile: the discrete design, checked.
  a_unidades({evolution_unit, results_unit}, " Obtenida una posible solucion discreta");
  a_unidades({evolution_unit, results_unit}, " **************************************");
  // DATSC now takes the discrete values, so the v_act. column of the report shows the design
  // before any resizing made by the check below.
  for (int k = 1; k <= w.npd; ++k) w.DATSC[static_cast<std::size_t>(k - 1)] = w.VDIS[at(k)];
  *w.NVDISC = count;
  if (!disenho_movido()) return;
  // The discrete state is set for this evaluation and taken back before the violation check; it is
  // set once more below for the final objective.
  if (!estado_discreto(true, 2)) return falla();
  M_FUNCS(0);
  if (core::STATUS != 0) return;
  if (!estado_discreto(false, 1)) return falla();

  int violated = 0, stop = 0;
  double worst = 0.0;
  MREVRE(violated, stop, worst);
  // The loop follows stop, not the number of violated constraints, and goes on until MREVRE no
  // longer returns 1, the resizing changes nothing or an error occurs.
  while (core::STATUS == 0 && stop == 1) {
    a_unidades({evolution_unit, results_unit}, " * ATENCION * El diseño discreto viola restricciones"_l1);
    if (!w.busca()) return falla();
    // A real copy is needed: w.VDIS looks into the pool, where the resizing changes the values.
    const std::vector<double> before(w.VDIS.begin(), w.VDIS.end());
    redimensiona();
    if (core::STATUS != 0) return;
    if (!w.busca()) return falla();
    // A resizing that leaves the design as it was cannot mend it: checking
    // again would repeat for ever.
    if (std::equal(before.begin(), before.end(), w.VDIS.begin())) {
      core::AVISOS_T("ATENCION_NoA", "El redimensionado no corrige las restricciones violadas del diseño discreto"_l1);
      // A nonzero STATUS makes MVDISC return after this pass instead of optimising again.
      core::STATUS = 10;
      return;
    }
    // The bounds follow the resized design, so a later step cannot go back below the sizes that
    // the check asked for.
    for (int k = 1; k <= w.npd; ++k) w.DMIN[at(k)] = w.VDIS[at(k)];
    MREVRE(violated, stop, worst);
  }
  if (core::STATUS != 0) return;

  done = 1;
  if (!disenho_movido()) return;
  if (!estado_discreto(true, 2)) return falla();
  double f_new = 0.0;
  if (!objetivo(f_new)) return;
  if (!w.busca()) return falla();
  informe(results_unit, pass, w, var, f_start, f_new, count);
}

void MPERFI(int& done, int pass) {
  // The continuous optimum is kept once, before EVDISC changes VDIS. FCONT and VCONT then serve as
  // the reference of the percentages in every later report.
  if (pass == 1) {
    double f = 0.0;
    if (!doble("FOBJ", f) || core::ESCMDD_1("FCONT", f) != 0) return void(fatal("MPERFI"));
    Arreglo vdis, vcont;
    if (!busca_arreglo("VDIS", vdis) || !busca_arreglo("VCONT", vcont)) return void(fatal("MPERFI"));
    std::copy_n(core::DA(vdis.pos), std::min(vdis.size(), vcont.size()), core::DA(vcont.pos));
  }
  EVDISC(done, pass, core::FICHSES.IFSAL, core::FICHSES.IFEVD);
}

// Runs the continuous optimisation first, then either the single rounding of M_VDISC or the passes
// of MPERFI with a new optimisation after each unfinished one. Both ways share the closing steps
// at the end. From the creation of the work arrays on, run cleans up at every return.
void MVDISC(int round_up) {
  const auto falla = [] { return void(fatal("MVDISC")); };
  // No report here: asegura_perfiles_discretos has already made it or left STATUS set.
  if (asegura_perfiles_discretos() != 0) return;
  int npd = 0;
  Arreglo icpd;
  if (!entero("NPD", npd) || !busca_arreglo("ICPD", icpd) || icpd.size() < 3) return falla();
  Ejecucion run;
  if (!run.crea(npd, core::IA(icpd.pos)[2])) return falla();

  continua();
  if (core::STATUS != 0) return;

  if (round_up != 0) {
    const int u = core::FICHSES.IFEVD;
    a_unidades({u}, std::string(kBandaRoundUp, '*'));
    a_unidades({u}, "Discretización de Perfiles (RoundUp)"_l1);
    a_unidades({u}, std::string(kBandaRoundUp, '*'));
    M_VDISC(1);
    if (core::STATUS != 0) return;
    if (u > 0) {
      model::GuardaPrefijo prefix;
      if (!prefix.ok() || prefix.poner(model::ConjuntoUlvo) != 0 || core::VUELCA("EPRE", u) != 0) return falla();
    }
  } else {
    // Suspended only for the passes; the rounding branch runs with the user's values.
    if (!run.suspende_opciones()) return falla();
    if (core::FICHSES.IFSAL > 0) {
      int lines = 0;
      core::CABPAG(core::FICHSES.IFSAL, lines, 0);
    }
    int done = 0;
    // A design accepted in pass 3 has been optimised again twice, after passes 1 and 2. An
    // unfinished last pass is also followed by an optimisation before the loop ends.
    for (int pass = 1; pass <= kPasadasDiscretizacion && done == 0; ++pass) {
      core::ESTADO_OPTIM.PasadaDiscretizacion = pass;
      core::write_list(6, {std::string(kBanda, '*')});
      core::write_list(6, {"Discretización de perfiles, iter_d = "_l1, pass});
      core::write_list(6, {std::string(kBanda, '*')});
      if (!memoria_pandeo("A_IM") || core::ESCMDA("CABG", "DISC", 4) != 0) return falla();
      view3d::RepMF();
      if (core::STATUS != 0) return;
      MPERFI(done, pass);
      if (core::STATUS != 0) return;
      if (done == 0) {
        reoptimiza();
        if (core::STATUS != 0) return;
      }
    }
    // Returns without the closing steps. The text spells out the limit itself, so it must be
    // changed together with kPasadasDiscretizacion.
    if (done == 0) {
      core::STATUS = 10;
      core::AVISOS_T("ATENCION_NoA", "Número máximo (5) de iteraciones de discretización."_l1);
      return;
    }
  }

  if (core::ESCMDA("CABG", "RFVD", 4) != 0) return falla();
  view3d::RepMF();
  if (core::STATUS != 0) return;
  if (!memoria_pandeo("C_IM")) return falla();
}

}  // namespace optimisation
