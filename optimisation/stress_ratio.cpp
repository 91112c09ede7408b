// Stress ratio: MP_StressRatio, StressRatio, MESCV and EESCV.
#include "optimisation/stress_ratio.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core/notices.hpp"
#include "core/number_text.hpp"
#include "design/properties_applied.hpp"
#include "design/transformation.hpp"
#include "design/variable_info.hpp"
#include "graphs/function_windows.hpp"
#include "optimisation/discrete_profiles.hpp"
#include "optimisation/element_queries.hpp"
#include "optimisation/evaluation.hpp"
#include "optimisation/functions.hpp"
#include "optimisation/oscillation.hpp"
#include "optimisation/pool_access.hpp"
#include "results/constraint_info.hpp"
#include "view3d/model_view.hpp"

namespace optimisation {

using design::Arreglo;
using design::busca_arreglo;
using namespace core::literals;

namespace {

constexpr int kLimiteOscilaciones = 2;
constexpr double kSinVariable = -1.0;  // the ratio of a property without a design variable

std::size_t at(int i) { return static_cast<std::size_t>(i - 1); }

// The work vectors of one update, one value per element property.
struct Factores {
  std::vector<double> tension, esbeltez, multiplicador, continuo, discreto;
  double desplazamiento = 0.0, estabilidad = 0.0;
  std::vector<int> variable;       // the design variable of each property, 0 none
  std::vector<double> anteriores;  // the design variables before the update
  explicit Factores(int npg)
      : tension(at(npg + 1)), esbeltez(at(npg + 1)), multiplicador(at(npg + 1)), continuo(at(npg + 1)),
        discreto(at(npg + 1)), variable(at(npg + 1), 0) {}
};

struct Exponentes {
  double t = 1.0, e = 1.0, d = 1.0, eg = 1.0;
};

// The load states in which a family is evaluated.
struct Estados {
  std::span<const std::int32_t> RTP, RE, RD, REG;
  bool activo(int h) const {
    const auto uno = [&](std::span<const std::int32_t> s) { return at(h) < s.size() && s[at(h)] == 1; };
    return uno(RTP) || uno(RE) || uno(RD) || uno(REG);
  }
};

// x^p of a ratio, 0 for a ratio that stayed 0.
double potencia(double x, double p) { return x == 0.0 ? 0.0 : std::pow(x, p); }

// A new value over the old one; 0 when the old one was 0.
double cociente(double now, double before) { return before != 0.0 ? now / before : 0.0; }

// The ratios of the properties and of the structure from the constraints
// of the active load states.  The update looks at every constraint of the
// problem, so the constraint tables are taken once: each constraint's row
// of I_REST gives its kind, its entry in its family ("IRL") and its load
// state ("KHC"), REST its value; the word of a kind ("TIPR") is asked once
// per kind and the element of an entry ("NERT", "NERE") of the service;
// the elements' property sets are read once.  false after the service's
// report.
bool razones(int nhc, const Estados& states, Factores& f) {
  const results::TablasRestricciones* t = nullptr;
  ElementosModelo elements;
  if (results::tablas_rests(t) != 0 || !elementos_modelo(elements)) return false;
  const results::Vista<std::int32_t>& T = t->I_REST;
  std::string word;
  double d = 0.0;
  int i = 0;
  std::map<int, std::string> words;  // the TIPR of each kind code met
  const int nrd = std::min(T.nf, static_cast<int>(t->REST.v.size()));
  for (int k = 1; k <= nrd; ++k) {
    const int h = T.at(k, 3);
    if (h < 1 || h > nhc || !states.activo(h)) continue;
    const int code = T.at(k, 1);
    auto known = words.find(code);
    if (known == words.end()) {
      if (results::INF_R(k, 0, "TIPR", i, d, word, *t) != 0) return false;
      known = words.emplace(code, core::padded(word, 4)).first;
    }
    const std::string& type = known->second;
    const double g = t->REST.v[at(k)];
    if (type == "TENS" || type == "PAND" || type == "ESBE") {
      int element = 0;
      if (results::INF_R(T.at(k, 2), h, type == "ESBE" ? "NERE" : "NERT", element, d, word, *t) != 0 ||
          element < 1 || element > elements.ne)
        return false;
      const int p = elements.propiedad[at(element)];
      if (p < 1 || static_cast<std::size_t>(p) > f.tension.size()) continue;
      if (type == "ESBE")
        f.esbeltez[at(p)] = std::max(f.esbeltez[at(p)], (1.0 - g) * (1.0 - g));
      else
        f.tension[at(p)] = std::max(f.tension[at(p)], 1.0 - g);
    } else if (type == "DESP") {
      f.desplazamiento = std::max(f.desplazamiento, 1.0 - g);
    } else if (type == "ESTG") {
      f.estabilidad = std::max(f.estabilidad, 1.0 / (g + 1.0));
    }
  }
  return true;
}

// The table of factors on the results file.
void tabla(std::string_view method, bool discrete, int npg, const Factores& f, const Exponentes& x) {
  const int u = core::FICHSES.IFSAL;
  if (u <= 0) return;
  const std::string code = core::padded(method, 4);
  core::write_fmt(u, "(A)", {std::string(" Factores de Escalado. Método: "_l1) + code +
                                 (discrete ? " Variables discretas" : " Variables continuas")});
  core::write_fmt(u, "(A)", {discrete ? " kpg   fac_t   fac_e   fac_d  fac_eg   fac_m  fac_rc  fac_rd"
                                      : " kpg   fac_t   fac_e   fac_d  fac_eg   fac_m  fac_rc"});
  core::write_fmt(u, "(A)", {" " + std::string(discrete ? 59 : 51, '=')});
  const double d = potencia(f.desplazamiento, x.d), eg = potencia(f.estabilidad, x.eg);
  for (int p = 1; p <= npg; ++p) {
    const auto i = at(p);
    if (f.continuo[i] == kSinVariable) {
      if (discrete)
        core::write_fmt(u, "(1X,I3,F9.5,29X,F7.3)", {p, f.tension[i], f.discreto[i]});
      else
        core::write_fmt(u, "(1X,I3,F9.5)", {p, f.tension[i]});
      continue;
    }
    const double t = potencia(f.tension[i], x.t), e = potencia(f.esbeltez[i], x.e);
    if (discrete)
      core::write_fmt(u, "(1X,I3,7F8.3)", {p, t, e, d, eg, f.multiplicador[i], f.continuo[i], f.discreto[i]});
    else
      core::write_fmt(u, "(1X,I3,6F8.3)", {p, t, e, d, eg, f.multiplicador[i], f.continuo[i]});
  }
}

// The update of the design variables; false after the fatal-error report.
bool EESCV(int nhc, int npg, Factores& f, std::span<double> VDIS, const Exponentes& x, double minimum,
           const Estados& states, std::string_view method) {
  const auto falla = [] { return !fatal("EESCV"); };
  if (!razones(nhc, states, f)) return falla();
  const bool esca = method == "esca";
  double F = std::max(f.desplazamiento, f.estabilidad);
  if (esca)
    for (int p = 1; p <= npg; ++p) F = std::max({F, f.tension[at(p)], f.esbeltez[at(p)]});

  const int nvd = static_cast<int>(VDIS.size());
  std::vector<bool> touched(VDIS.size(), false);
  f.anteriores.assign(VDIS.begin(), VDIS.end());
  std::string c;
  for (int p = 1; p <= npg; ++p) {
    const auto i = at(p);
    int d = 0;
    if (!entero_elemento(-p, "KDKG", d)) return falla();
    if (d < 1) {
      f.continuo[i] = kSinVariable;
      continue;
    }
    double m = F;
    if (!esca) {
      m = 0.0;
      if (f.tension[i] != 0.0) m = std::max(m, std::pow(f.tension[i], x.t));
      if (f.esbeltez[i] != 0.0) m = std::max(m, std::pow(f.esbeltez[i], x.e));
      if (f.desplazamiento != 0.0) m = std::max(m, std::pow(f.desplazamiento, x.d));
      if (f.estabilidad != 0.0) m = std::max(m, std::pow(f.estabilidad, x.eg));
      m = std::max(m, minimum);
    }
    f.multiplicador[i] = m;
    int v = 0;
    double unused = 0.0;
    if (design::INF_VARS(d, "VDPD", v, unused, c) != 0) return falla();
    if (v < 1 || v > nvd) {
      f.continuo[i] = kSinVariable;
      continue;
    }
    if (touched[at(v)]) {
      registro(" **ERROR**");
      registro(" La variable de diseño "_l1, v, " afecta a varias propiedades.");
      registro(" La segunda afectada es kpd= ", d);
      return falla();
    }
    touched[at(v)] = true;
    f.variable[i] = v;
    double lo = 0.0, hi = 0.0;
    int n = 0;
    if (design::INF_VARS(v, "DMIN", n, lo, c) != 0 || design::INF_VARS(v, "DMAX", n, hi, c) != 0) return falla();
    double& value = VDIS[at(v)];
    value = std::max(std::min(m * value, hi), lo);
    f.continuo[i] = cociente(value, f.anteriores[at(v)]);
  }
  return true;
}

}  // namespace

void MESCV(std::string_view method, double minimum) {
  const auto falla = [] { return void(fatal("MESCV")); };
  int npg = 0, nhc = 0;
  if (!tamano_modelo("NPG ", npg) || !tamano_modelo("NHC ", nhc)) return falla();
  Arreglo vdis;
  if (!busca_arreglo("VDIS", vdis)) return falla();
  const bool srat = method == "srat";
  Exponentes x;
  if (srat && (!doble("EXPRT", x.t) || !doble("EXPRE", x.e) || !doble("EXPRD", x.d) || !doble("EXPR_EG", x.eg)))
    return falla();
  Arreglo rtp, re, rd, reg;
  if (!busca_arreglo("ESTC_RTP", rtp) || !busca_arreglo("ESTC_RE", re) || !busca_arreglo("ESTC_RD", rd) ||
      !busca_arreglo("ESTC_REG", reg))
    return falla();
  const Estados states{{core::IA(rtp.pos), rtp.size()},
                       {core::IA(re.pos), re.size()},
                       {core::IA(rd.pos), rd.size()},
                       {core::IA(reg.pos), reg.size()}};
  const bool discrete = srat && logico_opcional("SRDISC");
  Factores f(std::max(0, npg));
  if (!EESCV(nhc, npg, f, {core::DA(vdis.pos), vdis.size()}, x, minimum, states, method)) return;

  if (discrete) {
    // Every property takes the profile of its series at or above its value.
    design::MAPROE();
    if (core::STATUS != 0) return;
    if (!busca_arreglo("VDIS", vdis)) return falla();
    design::MTRSDX("VDIS", "VOPT", 4, 4);
    if (core::STATUS != 0) return;
    for (int p = 1; p <= npg; ++p) {
      const auto i = at(p);
      const int v = f.variable[i];
      f.discreto[i] = v < 1 ? kSinVariable : cociente(core::DA(vdis.pos)[at(v)], f.anteriores[at(v)]);
    }
  }
  tabla(method, discrete, npg, f, x);
  design::MTRSDX("VDIS", "VOPT", 4, 4);
}

namespace {

// The evaluation of the current design inside the iterations: the functions,
// the printing of the processor, and the redraws.
bool evalua() {
  M_FUNCS(0);
  if (core::STATUS != 0) return false;
  ORDPRO("MPEFDA", "IMPR", "PO");
  ORDPRO("MPEFDA", "BORR", "PO");
  if (core::STATUS != 0) return false;
  MPEFDA();
  if (core::STATUS != 0) return false;
  if (core::ESCMDA("CABG", "SRAT", 4) != 0) return !fatal("StressRatio");
  view3d::RefrescarModelo();
  if (core::ESCMDA("REFU", "IVF ", 4) != 0) return !fatal("StressRatio");
  graphs::DibFunciones();
  return core::STATUS == 0;
}

// The discrete treatment of the design properties during a discrete run.
bool discreto(bool on) {
  int npd = 0;
  Arreglo propd;
  if (core::ESCMDL_1("DISCP", on) != 0 || !entero("NPD", npd) ||
      (npd > 0 && (!busca_arreglo("PROPD", propd) || static_cast<int>(propd.size()) < npd)))
    return false;
  std::fill_n(core::IA(propd.pos), std::max(0, npd), on ? 2 : 1);
  return true;
}

}  // namespace

int StressRatio(int evaluate_first, int evaluate_after, int n, double minimum) {
  if (!design::existe("ICPD")) return fatal("StressRatio"), 0;
  int code = 0;
  MOSCILA(1, kLimiteOscilaciones, code);
  if (core::STATUS != 0) return 0;
  const bool srdisc = logico_opcional("SRDISC");
  if (srdisc && asegura_perfiles_discretos() != 0) return 0;
  if (srdisc && !discreto(true)) return fatal("StressRatio"), 0;

  core::EstadoOptimizacion& state = core::ESTADO_OPTIM;
  const int saved = state.Iteracion;
  int run = 0;
  bool ok = evaluate_first == 0 || evalua();
  for (int it = 1; ok && it <= n; ++it) {
    state.ITERSR = state.Iteracion = it;
    if (core::FICHSES.IFSAL > 0)
      core::write_fmt(core::FICHSES.IFSAL, "(/,/,' Iteración Stress Ratio número ',I4,/,A)"_l1,
                      {it, " " + std::string(35, '=')});
    MESCV("srat", minimum);
    if (core::STATUS != 0) break;
    run = it;
    if ((it < n || evaluate_after != 0) && !evalua()) break;
    MOSCILA(0, 0, code);
    if (core::STATUS != 0 || code > 20 || code == 11 || code == 13) break;
  }
  if (core::STATUS == 0 && evaluate_after != 0) state.DisenoCambiado = 0;
  state.Iteracion = saved;
  if (srdisc && !discreto(false) && core::STATUS == 0) fatal("StressRatio");
  return run;
}

void MP_StressRatio() {
  int nitsr0 = 0;
  if (!entero("NITSR0", nitsr0)) return void(fatal("MP_StressRatio"));
  const int run = nitsr0 > 0 ? StressRatio(1, 1, nitsr0, 0.0) : 0;
  // A run that failed is told by the driver, not as done; a stopped one
  // tells how far it went.
  if (core::STATUS != 0 && core::STATUS != 10) return;
  std::string line = core::padded("Realizadas", 80);
  core::eslii(run, 12, 3, line, "D");
  line.replace(15, 28, " iteraciones de Stress Ratio");
  core::AVISOS_T("INFORMACION_NoA", line);
}

}  // namespace optimisation
