// Optimum sensitivities: MP_ESOP, SOPDFF, SOPDFC, IMPSOP and INSOPD.
#include "optimisation/optimum_sensitivities.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/notices.hpp"
#include "design/transformation.hpp"
#include "input/problem_control.hpp"
#include "optimisation/driver.hpp"
#include "optimisation/functions.hpp"
#include "optimisation/pool_access.hpp"
#include "problems/problem_parameters.hpp"

namespace optimisation {

using design::Arreglo;
using design::busca_arreglo;
using namespace core::literals;

namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i - 1); }

// A whole double array of the pool copied out; false when it is missing.
bool lee(std::string_view name, std::vector<double>& v) {
  Arreglo a;
  if (!busca_arreglo(name, a)) return false;
  v.assign(core::DA(a.pos), core::DA(a.pos) + a.size());
  return true;
}

// A double array copied back into the pool (its size unchanged).
bool escribe(std::string_view name, const std::vector<double>& v) {
  Arreglo a;
  if (!busca_arreglo(name, a) || a.size() != v.size()) return false;
  std::copy(v.begin(), v.end(), core::DA(a.pos));
  return true;
}

// A result array of nf x nc doubles, kept when it has that size, made
// otherwise; cleared.
bool resultado(std::string_view name, int nf, int nc) {
  Arreglo a;
  if (design::existe(name) && busca_arreglo(name, a) && (a.nf != nf || a.nc != nc || a.np != 1) &&
      core::BORRA(name) != 0)
    return false;
  if (!design::existe(name) && core::CREA(name, "D", nf, nc, 1, a.pos) != 0) return false;
  if (!busca_arreglo(name, a)) return false;
  std::fill_n(core::DA(a.pos), a.size(), 0.0);
  return true;
}

// The sizes and options of one analysis, and the sensitivities it gathers
// before they go into SFOP, SVDP and SREP.
struct Analisis {
  int np = 0, nd = 0, nr = 0, nr1 = 1;
  double acc = 0.0, epso = 0.0;
  std::vector<double> referencia;  // the parameters' reference values
  double f0 = 0.0;                 // the reference optimum's objective
  std::vector<double> sfop, svdp, srep;
};
Analisis ANALISIS;

// The optimal values after a re-optimisation: objective, the nd design
// variables and the nr constraints.
struct Optimo {
  double f = 0.0;
  std::vector<double> vdis, rest;
};
bool lee_optimo(const Analisis& a, Optimo& o) {
  std::vector<double> vdis, rest;
  if (!doble("FOBJ", o.f) || !lee("VDIS", vdis) || !lee("REST", rest) ||
      vdis.size() < static_cast<std::size_t>(a.nd) || rest.size() < static_cast<std::size_t>(a.nr))
    return false;
  o.vdis.assign(vdis.begin(), vdis.begin() + a.nd);
  o.rest.assign(rest.begin(), rest.begin() + a.nr);
  return true;
}

// The design of the reference optimum put back in VDIS, VOPT in line with
// it under the normalisation in force (each optimisation sets its own, so
// the VOPT of the reference may no longer stand for that design).
bool diseno_referencia(std::string_view routine) {
  std::vector<double> d0;
  if (!lee("D0", d0) || !escribe("VDIS", d0)) return !fatal(routine);
  design::MTRSDX("VDIS", "VOPT", 4, 4);
  return core::STATUS == 0;
}

// The problem optimised again from the reference optimum with the
// parameters as PSOP holds them.  false when it failed.
bool reoptimiza(std::string_view routine) {
  if (!diseno_referencia(routine)) return false;
  MP_OPTIM("AUTO");
  return core::STATUS == 0;
}

// Parameter i moved to its reference value plus step; false after the
// report of the routine or of INSOPD.
bool mueve(int i, double step, std::string_view routine) {
  int np = 0;
  if (INSOPD(i, np) != 0) return false;
  const std::span<double> p = problems::ParametrosProblema();
  if (p.size() < at(i) + 1) return !fatal(routine);
  p[at(i)] = ANALISIS.referencia[at(i)] + step;
  return INSOPD(i, np) == 0;
}

// The step of parameter i: max(|p|, 1) h from its reference value.
double paso(int i, double h) { return std::max(std::abs(ANALISIS.referencia[at(i)]), 1.0) * h; }

// The reference optimum: the problem optimised, its design kept in X0, D0
// and R0.
bool optimo_referencia(std::string_view routine) {
  MP_OPTIM("AUTO");
  if (core::STATUS != 0) return false;
  if (core::COPIMD("VOPT", "X0") != 0 || core::COPIMD("VDIS", "D0") != 0 || core::COPIMD("REST", "R0") != 0 ||
      !doble("FOBJ", ANALISIS.f0))
    return !fatal(routine);
  return true;
}

// The sensitivities gathered, written into their arrays.
bool guarda(std::string_view routine) {
  const Analisis& a = ANALISIS;
  if (!escribe("SFOP", a.sfop) || !escribe("SVDP", a.svdp) || !escribe("SREP", a.srep)) return !fatal(routine);
  return true;
}

// A step of zero would divide by zero: the step factor must be positive.
bool factor_valido(double h, std::string_view routine) {
  if (h > 0.0 && std::isfinite(h)) return true;
  registro(" **ERROR**");
  registro(" Paso nulo en las sensibilidades del óptimo: EPSO y ACC son 0"_l1);
  return !fatal(routine);
}

// One parameter's differences stored in column i: (v - base) / divisor.
void columna(int i, const Optimo& o, double f_base, std::span<const double> d_base, std::span<const double> r_base,
             double divisor) {
  Analisis& a = ANALISIS;
  a.sfop[at(i)] = (o.f - f_base) / divisor;
  for (int k = 1; k <= a.nd; ++k)
    a.svdp[at(k) + at(i) * static_cast<std::size_t>(a.nd)] = (o.vdis[at(k)] - d_base[at(k)]) / divisor;
  for (int k = 1; k <= a.nr; ++k)
    a.srep[at(k) + at(i) * static_cast<std::size_t>(a.nr1)] = (o.rest[at(k)] - r_base[at(k)]) / divisor;
}

// The state the analysis changes, given back on every way out: the
// printing words, the request of the sensitivities in OSOP (the
// re-optimisations are plain optimisations, which must not ask for the
// sensitivities again), the parameters' reference values and the work
// copies.
class Sesion {
 public:
  bool abre() {
    if (!entero("IMRD", imrd_) || !entero("IMRO", imro_) || !busca_arreglo("OSOP", osop_) || osop_.size() < 5)
      return false;
    peticion_ = design::lee_texto(osop_.pos, 4, 1);
    abierta_ = true;
    if (core::ESCMDE_1("IMRD", 0) != 0 || core::ESCMDE_1("IMRO", 0) != 0) return false;
    design::pon_texto(osop_.pos, 4, 1, "NO");
    return true;
  }
  ~Sesion() {
    if (!abierta_) return;
    core::ESCMDE_1("IMRD", imrd_);
    core::ESCMDE_1("IMRO", imro_);
    if (busca_arreglo("OSOP", osop_)) design::pon_texto(osop_.pos, 4, 1, peticion_);
    const std::span<double> p = problems::ParametrosProblema();
    const std::vector<double>& ref = ANALISIS.referencia;
    if (p.size() == ref.size()) std::copy(ref.begin(), ref.end(), p.begin());
    for (std::string_view name : {"R0", "D0", "X0"})
      if (design::existe(name)) core::BORRA(name);
  }

 private:
  bool abierta_ = false;
  int imrd_ = 0, imro_ = 0;
  Arreglo osop_;
  std::string peticion_;
};

// The reference optimum put back and evaluated with the reference
// parameters.
bool vuelve_al_optimo(std::string_view routine) {
  const std::span<double> p = problems::ParametrosProblema();
  const std::vector<double>& ref = ANALISIS.referencia;
  if (p.size() != ref.size()) return !fatal(routine);
  std::copy(ref.begin(), ref.end(), p.begin());
  if (!diseno_referencia(routine)) return false;
  M_FUNCS(0);
  return core::STATUS == 0;
}

// A title between empty records, then the values of a result array four
// to a record.
void escribe_valores(int unit, std::string_view title, std::string_view name) {
  core::write_fmt(unit, "(A)", {""});
  core::write_fmt(unit, "(4X,A)", {title});
  core::write_fmt(unit, "(A)", {""});
  std::vector<double> v;
  if (!lee(name, v)) return void(fatal("IMPSOP"));
  const std::vector<core::FmtArg> items(v.begin(), v.end());
  if (!items.empty()) core::write_fmt(unit, "(5X,4E18.10)", items);
}

}  // namespace

int INSOPD(int parameter, int& np) {
  const std::string id = core::padded(input::ParamsCP.IDPU, 8);
  const std::string_view id4 = std::string_view(id).substr(0, 4);
  const auto refusal = [&](auto&&... record) {
    registro(" **ERROR**");
    registro(record...);
    return fatal("INSOPD");
  };
  if (id4 != "BAR3" && id4 != "COL1" && id4 != "TEST" && id.substr(0, 3) != "CIM")
    return refusal(" Problema ", id, " no existe");
  np = static_cast<int>(problems::ParametrosProblema().size());
  if (np < 1) return refusal(" Problema ", id, " sin parámetros para las sensibilidades del óptimo"_l1);
  if (parameter < 0 || parameter > np) return refusal(" Problema ", id, " sin el parámetro ", parameter);
  return 0;
}

bool SOPDFF() {
  constexpr std::string_view kRutina = "SOPDFF";
  Analisis& a = ANALISIS;
  const double h = a.epso > 0.0 ? a.epso : std::sqrt(std::abs(a.acc));
  if (!factor_valido(h, kRutina) || !optimo_referencia(kRutina)) return false;
  std::vector<double> d0, r0;
  if (!lee("D0", d0) || !lee("R0", r0) || d0.size() < at(a.nd + 1) || r0.size() < at(a.nr + 1))
    return !fatal(kRutina);
  for (int i = 1; i <= a.np; ++i) {
    const double d = paso(i, h);
    if (!mueve(i, d, kRutina) || !reoptimiza(kRutina)) return false;
    Optimo o;
    if (!lee_optimo(a, o) || !mueve(i, 0.0, kRutina)) return !fatal(kRutina);
    columna(i, o, a.f0, d0, r0, d);
  }
  return guarda(kRutina) && vuelve_al_optimo(kRutina);
}

bool SOPDFC() {
  constexpr std::string_view kRutina = "SOPDFC";
  Analisis& a = ANALISIS;
  const double h = a.epso > 0.0 ? a.epso : std::cbrt(std::abs(a.acc));
  if (!factor_valido(h, kRutina) || !optimo_referencia(kRutina)) return false;
  // The optimum on each side of every parameter: the forward values kept
  // as they are, then each replaced by its central difference.
  std::vector<Optimo> forward(at(a.np + 1));
  for (int i = 1; i <= a.np; ++i) {
    if (!mueve(i, paso(i, h), kRutina) || !reoptimiza(kRutina)) return false;
    if (!lee_optimo(a, forward[at(i)]) || !mueve(i, 0.0, kRutina)) return !fatal(kRutina);
  }
  for (int i = 1; i <= a.np; ++i) {
    const double d = paso(i, h);
    if (!mueve(i, -d, kRutina) || !reoptimiza(kRutina)) return false;
    Optimo back;
    if (!lee_optimo(a, back) || !mueve(i, 0.0, kRutina)) return !fatal(kRutina);
    columna(i, forward[at(i)], back.f, back.vdis, back.rest, 2.0 * d);
  }
  return guarda(kRutina) && vuelve_al_optimo(kRutina);
}

void IMPSOP(bool objective, bool variables, bool constraints) {
  const int u = core::FICHSES.IFSAL;
  if (u <= 0) return;
  int lines = 0;
  core::CABPAG(u, lines, 0);
  core::write_fmt(u, "(A,/,A)", {"", ""});
  core::write_fmt(u, "(4X,A)", {"SENSIBILIDADES DEL OPTIMO"});
  core::write_fmt(u, "(4X,A)", {std::string(25, '=')});
  core::write_fmt(u, "(A)", {""});
  if (objective) escribe_valores(u, "Sensibilidades Función Objetivo"_l1, "SFOP");
  if (variables && core::STATUS == 0) escribe_valores(u, "Sensibilidades Variables", "SVDP");
  if (constraints && core::STATUS == 0) escribe_valores(u, "Sensibilidades Restricciones", "SREP");
}

void MP_ESOP() {
  constexpr std::string_view kRutina = "MP_ESOP";
  const auto falla = [&] { fatal(kRutina); };
  Analisis& a = ANALISIS;
  a = Analisis{};
  Arreglo osop, icpd;
  if (!busca_arreglo("OSOP", osop) || osop.size() < 5 || !busca_arreglo("ICPD", icpd) || icpd.size() < 3)
    return falla();
  const std::string type = design::lee_texto(osop.pos, 4, 2).substr(0, 3);
  a.nr = core::IA(icpd.pos)[0];
  a.nd = core::IA(icpd.pos)[2];
  a.nr1 = std::max(a.nr, 1);
  for (std::string_view name : {"VOPT", "VDIS", "FOBJ", "REST"})
    if (!design::existe(name)) return falla();
  if (!doble("ACC", a.acc) || !doble("EPSO", a.epso)) return falla();

  Sesion session;
  if (!session.abre()) return falla();
  if (INSOPD(0, a.np) != 0) return;
  const std::span<double> p = problems::ParametrosProblema();
  a.referencia.assign(p.begin(), p.end());
  const auto n = [](int rows, int cols) { return static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols); };
  a.sfop.assign(n(a.np, 1), 0.0);
  a.svdp.assign(n(a.nd, a.np), 0.0);
  a.srep.assign(n(a.nr1, a.np), 0.0);
  if (!resultado("SFOP", a.np, 1) || !resultado("SVDP", a.nd, a.np) || !resultado("SREP", a.nr1, a.np) ||
      core::COPIMD("VOPT", "X0") != 0 || core::COPIMD("VDIS", "D0") != 0 || core::COPIMD("REST", "R0") != 0)
    return falla();

  bool done = false;
  if (type == "DFC") {
    done = SOPDFC();
  } else if (type == "DFF") {
    done = SOPDFF();
  } else {
    registro(" Tipo de sensibilidades del óptimo *"_l1, type, "* no válido"_l1);
    registro(" Tipos válidos: DFF y DFC"_l1);
    return falla();
  }
  if (!done) return;
  if (!busca_arreglo("OSOP", osop)) return falla();
  const auto word = [&](int i) { return design::lee_texto(osop.pos, 4, i); };
  IMPSOP(word(3) == "IMPF", word(4) == "IMPV", word(5) == "IMPR");
}

}  // namespace optimisation
