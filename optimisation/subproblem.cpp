// A sub-problem of the approximation loop: REMESU, LIMVAR, CONVER, SUBPRO
// and PRIMAL.
#include "optimisation/subproblem.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/pool.hpp"
#include "core/state.hpp"
#include "design/variable_info.hpp"
#include "optimisation/approximations.hpp"
#include "optimisation/direct.hpp"
#include "optimisation/pool_access.hpp"
#include "optimisation/pool_views.hpp"
#include "optimisation/run_display.hpp"
#include "solvers/nlpql/entries.hpp"
#include "solvers/vf13/entries.hpp"

namespace optimisation {

using design::Arreglo;
using design::busca_arreglo;
using namespace core::literals;

namespace {

// The records of a failure, then the fatal-error report; false.
template <class... T>
bool error_limites(T&&... items) {
  registro(" **ERROR**");
  registro(std::forward<T>(items)...);
  return !fatal("LIMVAR");
}

}  // namespace

// The && chain stops at the first name that is missing, so on false d may already hold some of the
// new values. A caller must not use d after a false return.
bool REMESU(DatosCiclo& d) {
  Arreglo icon, icpd;
  OpcionesLimites& o = d.limites;
  const bool ok = texto("METO", 4, d.meto) && texto("ALGO", 4, d.algo) && busca_arreglo("ICON", icon) &&
                  icon.size() >= 3 && busca_arreglo("ICPD", icpd) && icpd.size() >= 3 &&
                  texto("LIMOV", 4, o.limov) && texto("TLIMS", 4, o.tlims) && texto("TLIMS2", 4, o.tlims2) &&
                  texto("IMPLV", 4, o.implv) && doble("INCV", o.incv) && doble("INCI", o.inci) &&
                  doble("INCV2", o.incv2) && doble("INCI2", o.inci2) && doble("FACLV", o.faclv) &&
                  doble("EXPLV", o.explv) && doble("MINI", o.mini) && doble("MINS", o.mins) &&
                  doble("ERFU", d.erfu) && doble("ERVA", d.erva);
  if (!ok) return !fatal("REMESU");
  // The sizes are read only once every lookup has passed; the tests for at least 3 entries in ICON
  // and ICPD cover the indices 0 and 2 used here.
  d.m = core::IA(icon.pos)[0];
  d.n = core::IA(icon.pos)[2];
  d.ndv = core::IA(icpd.pos)[2];
  return true;
}

// The length of XO sets the number of variables. The other numeric spans must be at least as long,
// while TXVD may be shorter or empty.
bool LIMVAR(const OpcionesLimites& o, int k, std::span<const double> XO, std::span<const double> XLV,
            std::span<const double> XUV, std::span<double> XUMI, std::span<double> XUMA, std::span<double> XAMI,
            std::span<double> XAMA, std::span<const std::string> TXVD,
            const std::function<std::string(int)>& kind, int results_unit) {
  const int n = static_cast<int>(XO.size());
  if (n > kMaxVariablesLimites) {
    registro("**ERROR**");
    registro("  Dimension de VINC insuficiente");
    registro("  Actual ", kMaxVariablesLimites, " necesaria ", n);
    return !fatal("LIMVAR");
  }
  // The increments of this sub-problem: the decay applied k - 1 times.
  double incv = o.incv, inci = o.inci, incv2 = o.incv2, inci2 = o.inci2;
  // The decay is applied again to its own result. With FACLV 0.5, EXPLV 1 and k = 3, an increment
  // of 0.1 becomes 0.05 and then 0.025; for k = 1 the options are used as read.
  for (int s = 1; s < k; ++s)
    for (double* v : {&incv, &inci, &incv2, &inci2}) *v = o.faclv * std::pow(*v, o.explv);

  const bool on = o.limov.starts_with("SI"), off = o.limov.starts_with("NO");
  std::vector<double> increment(at(n), 0.0);
  for (int i = 0; i < n; ++i) {
    const double x = XO[at(i)];
    if (on) {
      // The kind is asked for only when move limits are on. With "NO" the callback never runs and
      // the full bounds become the limits.
      const std::string t = core::padded(kind(i), 4);
      std::string rule;
      double a = 0.0, b = 0.0;
      if (t == "VPRO") {
        rule = o.tlims, a = incv, b = inci;
      } else if (t == "VGEO") {
        rule = o.tlims2, a = incv2, b = inci2;
      } else {
        return error_limites(" Tipo de variable ", t, "* no valido");
      }
      // p is a share of the value and q a share of the range. For x = 2 in 0..10 with both
      // increments 0.1, p = 0.2 and q = 1, so VMIN gives B = 0.2, VMAX 1 and VMED 0.6.
      const double p = a * x, q = b * (XUV[at(i)] - XLV[at(i)]);
      double B = 0.0;
      if (rule.starts_with("VMIN")) B = q < p ? q : p;
      else if (rule.starts_with("VMAX")) B = q > p ? q : p;
      else if (rule.starts_with("VMED")) B = (p + q) / 2.0;
      else return error_limites(" Tipo de limites *", rule, "* no validos");
      // MINI and MINS are the least distances kept below and above x, so a variable at 0 under
      // VMIN, where B = 0, can still move if they are positive. The bounds are applied last and
      // win: x = 2, B = 0.2 and MINI = 0.5 give 1.5, or XLV if that is higher.
      XUMI[at(i)] = std::max(std::min(x - B, x - o.mini), XLV[at(i)]);
      XUMA[at(i)] = std::min(std::max(x + B, x + o.mins), XUV[at(i)]);
      increment[at(i)] = B;
    } else if (off) {
      XUMI[at(i)] = XLV[at(i)];
      XUMA[at(i)] = XUV[at(i)];
    } else {
      return error_limites("   Opcion limites de movimiento *", o.limov, "* no valida");
    }
    // Copied before the limits are stretched to x below, so XAMI and XAMA can differ from XUMI and
    // XUMA by rounding.
    XAMI[at(i)] = XUMI[at(i)];
    XAMA[at(i)] = XUMA[at(i)];
    // This catches an x outside its own bounds: with x = 10.5 and XUV = 10 the upper limit is cut
    // to 10, below x. A gap of up to 1e-14 counts as rounding and is absorbed by the next two
    // statements.
    if (XUMI[at(i)] - 1e-14 > x || XUMA[at(i)] + 1e-14 < x) {
      registro(" **ERROR**");
      registro(" Valores no validos para variable ", i + 1);
      registro(" xmin= ", XUMI[at(i)], "  x= ", x, " xmax= ", XUMA[at(i)]);
      return !fatal("LIMVAR");
    }
    // The expansion point must lie within its own limits exactly, so that the solver does not
    // start outside them by a rounding error.
    XUMI[at(i)] = std::min(XUMI[at(i)], x);
    XUMA[at(i)] = std::max(XUMA[at(i)], x);
  }
  // The table is written only after every variable has passed, and it shows the decayed increments
  // of this sub-problem, not the options as read. With move limits off the increment column stays
  // 0.
  if (o.implv.starts_with("SI") && results_unit > 0) {
    const int u = results_unit;
    core::write_fmt(u, "(/,/,1X,A)", {"Limites de las variables de optimizacion"});
    core::write_fmt(u, "(1X,A)", {std::string(40, '=')});
    core::write_fmt(u, "(1X,A,F13.6)", {"Incremento (tanto por uno valor variable)   ", incv});
    core::write_fmt(u, "(1X,A,F13.6)", {"Incremento (tanto por uno valor interv. )   ", inci});
    core::write_fmt(u, "(1X,A,F13.6)", {"Incremento (tanto por uno valor variable) 2 ", incv2});
    core::write_fmt(u, "(1X,A,F13.6)", {"Incremento (tanto por uno valor interv. ) 2 ", inci2});
    core::write_fmt(u, "(A)", {""});
    core::write_fmt(u, "(1X,A,A)", {"Var. Variable        vin!        xmin        xini", "        xmax"});
    core::write_fmt(u, "(1X,A)", {std::string(60, '-')});
    for (int i = 0; i < n; ++i) {
      const std::string label = at(i) < TXVD.size() ? core::padded(TXVD[at(i)], 8) : std::string(8, ' ');
      core::write_fmt(u, "(1X,I4,1X,A8,4F13.6)", {i + 1, label, increment[at(i)], XAMI[at(i)], XO[at(i)], XAMA[at(i)]});
    }
  }
  return true;
}

void CONVER(int& variable, int& objective, std::span<const double> x, std::span<const double> x0, double f,
            double f0, std::span<const double> XUV, std::span<const double> XLV, double erva, double erfu, int k,
            bool print, int results_unit, int evolution_unit) {
  const int n = static_cast<int>(x.size());
  if (print && results_unit > 0) {
    const int u = results_unit;
    core::write_fmt(u, "(/,/,1X,A,A,I4)", {"Variaciones de las variables de optimizacion.", "Subp.", k});
    core::write_fmt(u, "(1X,A)", {std::string(54, '=')});
    core::write_fmt(u, "(1X,A,1X,A)", {"Var.            xi           xoi", "        xi-xoi   %Var/x0i  %Var/inti"});
    core::write_fmt(u, "(1X,A)", {std::string(68, '-')});
    for (int i = 0; i < n; ++i) {
      const double dx = x[at(i)] - x0[at(i)];
      // A starting value or a range close to zero would make the percentages meaningless or divide
      // by zero. The first is replaced by 1e-12, the second prints 0.
      const double d = std::fabs(x0[at(i)]) > 1e-12 ? x0[at(i)] : 1e-12;
      const double range = XUV[at(i)] - XLV[at(i)];
      core::write_fmt(u, "(1X,I4,3F14.6,2F11.3)",
                      {i + 1, x[at(i)], x0[at(i)], dx, 100.0 * dx / d, std::fabs(range) > 1e-12 ? 100.0 * dx / range : 0.0});
    }
  }
  const auto mensaje = [&](std::string_view which) {
    for (int u : {evolution_unit, results_unit})
      if (u > 0) core::write_list(u, {"Satisfecho el criterio de convergencia", std::string(which)});
  };
  // The two flags are never both 1. The first variable that moved too far hands the decision to
  // the objective, and the loop ends there; both at 0 means no convergence, and no message is
  // written.
  variable = 1;
  objective = 0;
  for (int i = 0; i < n; ++i) {
    // The absolute values keep a sum of negative values from passing a
    // variable that moved far.
    const double r = 2.0 * std::fabs(x0[at(i)] - x[at(i)]) / (std::fabs(x0[at(i)]) + std::fabs(x[at(i)]));
    // When x0 and x are both 0 the ratio is NaN, and the negated test takes that variable as
    // unmoved. Writing r <= erva instead would count it as moved.
    if (!(r > erva)) continue;
    variable = 0;
    objective = 1;
    // For f0 = 100 and f = 100.005 the ratio is about 5e-5, within a tolerance of 1e-4. Two zero
    // objectives give NaN, which fails the test below and so counts as converged.
    const double s = std::fabs(2.0 * (f0 - f) / (f0 + f));
    if (s > erfu) {
      objective = 0;
      return;
    }
    return mensaje(" en la funcion objetivo");
  }
  mensaje(" en las variables");
}

// ---- the sub-problem -------------------------------------------------------------

void PRIMAL(std::string_view algorithm) {
  // The solver works by repeated calls: each one returns a code, in ICON(5) for NLPQL and in INF
  // for VF13, and the loop either answers it through DIAPRO and calls again, or ends. SUBPRO calls
  // ASDIQL or ASDIVF with "CREAR" beforehand.
  const std::string algo = core::padded(algorithm, 4);
  const bool nlpq = algo == "NLPQ", vf13 = algo == "VF13";
  if (!nlpq && !vf13) {
    registro(" ** ERROR **");
    registro("    Algoritmo *", algo, "* no implementado:");
    return void(fatal("PRIMAL"));
  }
  const auto termina = [](std::string_view a, std::string_view b, int width) {
    if (pregunta(a, b, width)) fatal("PRIMAL");
  };
  // The loop has no bound of its own. Only an NLPQL error leads to another round, and the test for
  // start 10 below ends the series, so there are at most nine restarts.
  for (int start = 1;; ++start) {
    Arreglo icon;
    int pos = 0;
    if (!busca_arreglo("ICON", icon) || icon.size() < 5 || core::CREA_C("INF", "E", 1, 1, 1, pos) != 0 ||
        core::ESCMDE_1("INF", -5) != 0)
      return void(fatal("PRIMAL"));
    core::IA(icon.pos)[4] = -5;
    core::ESTADO_OPTIM.Iteracion = 0;
    DIAPRO(0);
    bool restart = false;
    while (core::STATUS == 0 && !restart) {
      if (nlpq) {
        // A step installed in PASOS_DIRECTO takes the place of the library's and must leave its
        // code in ICON(5) likewise.
        if (PASOS_DIRECTO.DIREQL)
          PASOS_DIRECTO.DIREQL();
        else
          solvers::nlpql::DIREQL();
        if (core::STATUS != 0) return;
        if (!busca_arreglo("ICON", icon)) return void(fatal("PRIMAL"));
        const int c = core::IA(icon.pos)[4];
        if (c == 0) return;
        if (c == -1) DIAPRO(1);
        else if (c == -2) DIAPRO(2);
        else if (c == 9) DIAPRO(0);
        else if ((c >= 1 && c <= 7) || (c >= 11 && c <= 17)) {
          registro(" ** ERROR **");
          registro("    Error *", c, "* en algoritmo NLPQL");
          // Codes 1 to 7 and 11 to 17 are retried until the tenth start; other unknown codes go to
          // the question at once.
          if (start == 10)
            return termina("** ERROR ** En alg. de optimizacion NLPQL", "Finalizar Si / No ?", 42);
          if (core::FICHSES.IFEVD > 0) {
            const int u = core::FICHSES.IFEVD;
            core::write_fmt(u, "(/,/,/,/,5X,A)", {std::string(49, '-')});
            core::write_fmt(u, "(5X,A)", {"Continuacion (diseño inicial el último alcanzado)"_l1});
            core::write_fmt(u, "(5X,A)", {std::string(49, '-')});
          }
          // Leaves the inner loop, after which INF and ICON(5) are set to -5 again. The design
          // variables are not reset here.
          restart = true;
        } else {
          registro(" **ERROR**");
          registro(" Error *", c, "* en algoritmo de", " optimizacion NLPQL");
          return termina("**ERROR** En alg. de optimizacion NLPQL", "Finalizar Si / No ?", 40);
        }
      } else {
        solvers::vf13::DIREVF();
        if (core::STATUS != 0) return;
        int inf = 0;
        if (!entero("INF", inf)) return void(fatal("PRIMAL"));
        if (inf == 0) {
          DIAPRO(0);
        } else if (inf == 1) {
          return;
        } else if (inf == 2) {
          int maxi = 0;
          // The result of the read is not tested because the value only goes into the message.
          entero("MAXI", maxi);
          registro("**Error**");
          registro("Numero maximo de iteraciones ", "para el subproblema:", maxi);
          return termina("**ERROR** Numero maximo de iteraciones", "Finalizar Si / No ?", 40);
        } else {
          registro(" **ERROR**");
          registro(" Error *", inf, "* en algoritmo de", " optimizacion VF13");
          return termina("**ERROR** En alg. de optimizacion VF13", "Finalizar Si / No ?", 40);
        }
      }
    }
    if (core::STATUS != 0) return;
  }
}

void SUBPRO(const DatosCiclo& d) {
  const auto falla = [] { return void(fatal("SUBPRO")); };
  if (core::FICHSES.IFSAL > 0) {
    const int u = core::FICHSES.IFSAL;
    core::write_fmt(u, "(/,/,A)", {" " + std::string(35, '-')});
    core::write_fmt(u, "(A)", {std::string(" Minimización de la función objetivo"_l1)});
    core::write_fmt(u, "(A)", {" " + std::string(35, '-')});
  }
  std::span<double> F, FO, VOPT, XO, XLV, XUV, XUMI, XUMA, XAMI, XAMA;
  if (!vista("F", F) || !vista("FO", FO) || !vista("VOPT", VOPT) || !vista("XO", XO) || !vista("XLV", XLV) ||
      !vista("XUV", XUV) || !vista("XUMI", XUMI) || !vista("XUMA", XUMA) || !vista("XAMI", XAMI) ||
      !vista("XAMA", XAMA) || F.empty() || FO.empty() || static_cast<int>(VOPT.size()) < d.n ||
      static_cast<int>(XO.size()) < d.n)
    return falla();
  const std::size_t n = at(d.n);
  // The present objective and design become the expansion point. This must come before LIMVAR,
  // which centres the limits on XO.
  FO[0] = F[0];
  std::copy_n(VOPT.begin(), n, XO.begin());

  // The labels and the kinds of the variables, for the limits: those of
  // the design variable behind each optimisation variable (INDV), since
  // fixed variables have no optimisation variable of their own.
  std::span<std::int32_t> INDV;
  if (!vista("INDV", INDV) || INDV.size() < n) return falla();
  std::vector<std::string> labels;
  Arreglo txvd;
  if (design::existe("TXVD") && busca_arreglo("TXVD", txvd))
    for (std::size_t i = 0; i < n; ++i) {
      // INDV counts from 1. With three design variables and the second fixed it holds 1 and 3, so
      // the second optimisation variable takes the third label.
      const int j = INDV[i];
      labels.push_back(j >= 1 && static_cast<std::size_t>(j) <= txvd.size() ? design::lee_texto(txvd.pos, 8, j)
                                                                             : std::string(8, ' '));
    }
  // A design variable with no link (link kind 0 in the first column of
  // I_VDIS: the variables of a built-in problem, which size the problem's
  // own model) takes the rule of the property variables; the link service
  // answers only for linked ones.
  std::span<std::int32_t> IVDIS;
  if (!vista("I_VDIS", IVDIS)) return falla();
  // I_VDIS has four columns stored one after another, so its first column is the first quarter:
  // with 12 entries there are 3 variables, and j = 2 reads entry 1.
  const std::size_t nvd = IVDIS.size() / 4;
  // The callback can return only a text, so a failed query is kept in this flag and reported after
  // LIMVAR.
  bool kinds_ok = true;
  const auto kind = [&](int i) {
    const int j = INDV[at(i)];
    if (j >= 1 && at(j) <= nvd && IVDIS[at(j - 1)] == 0) return std::string("VPRO");
    int ires = 0;
    double dres = 0.0;
    std::string c;
    if (design::INF_VARS(j, "TIPV", ires, dres, c) != 0) kinds_ok = false;
    return c;
  };
  if (!LIMVAR(d.limites, core::ESTADO_OPTIM.ITERSUB, XO.first(n), XLV.first(n), XUV.first(n), XUMI.first(n),
              XUMA.first(n), XAMI.first(n), XAMA.first(n), labels, kind, core::FICHSES.IFSAL) ||
      core::STATUS != 0)
    return;
  if (!kinds_ok) return falla();

  // The method and algorithm are checked before the approximation and the solver are set up:
  // "DIAP" accepts VF13 or NLPQ, "DUAP" only VF13.
  const bool dual = d.meto == "DUAP";
  if (d.meto != "DIAP" && !dual) {
    registro(" ** ERROR **");
    registro("    Método de Optimización no válido: "_l1, d.meto);
    return falla();
  }
  if (dual && d.algo != "VF13") {
    registro(" **ERROR**");
    registro(" Algoritmo de Optimización no válido:"_l1, d.algo);
    return falla();
  }
  if (!dual && d.algo != "VF13" && d.algo != "NLPQ") {
    registro(" ** ERROR **");
    registro("    Algoritmo de Optimizacion no válido:"_l1, d.algo);
    return falla();
  }
  {
    Aproximacion a;
    if (!ASMEDI(a, dual, dual ? "ASMEDU" : "ASMEDI") || !variables_positivas(a, dual)) return;
  }
  if (dual) {
    if (solvers::vf13::ASDUVF("CREAR") != 0) return;
    DUAL(d.algo);
    // "BORRAR" undoes the "CREAR" above, and is skipped once STATUS reports a failure; the primal
    // branch follows the same rule.
    if (core::STATUS == 0) solvers::vf13::ASDUVF("BORRAR");
    return;
  }
  if (d.algo == "VF13") {
    if (solvers::vf13::ASDIVF("CREAR") != 0) return;
  } else if (solvers::nlpql::ASDIQL("CREAR", "APROXI") != 0) {
    return;
  }
  PRIMAL(d.algo);
  if (core::STATUS != 0) return;
  if (d.algo == "VF13") solvers::vf13::ASDIVF("BORRAR");
  else solvers::nlpql::ASDIQL("BORRAR", "APROXI");
}

}  // namespace optimisation
