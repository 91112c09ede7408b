// The stress and buckling checks of steel bars: TENART, TENRIP, TENRIE.
#include "optimisation/bar_checks.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "checks/tower_members.hpp"
#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "model/element_info.hpp"
#include "optimisation/element_queries.hpp"
#include "results/force_info.hpp"

namespace optimisation {

namespace {

// Returns 1 so that callers can report and leave in one statement.
int falla_tenart() {
  core::AVISOS_T("ATENCION_NoA", "En TENART");
  core::STATUS = 1;
  return 1;
}

// The axial force, tension positive, from the first stored force.
double axil(double fx1) { return -fx1; }

}  // namespace

bool datos_TENART(int element, BarraTENART& bar) {
  bool ok = dato_elemento(element, "A   ", bar.A);
  // The negated test also refuses a NaN area. Since ok turns false, the stresses are not queried
  // and the general TENART notice follows this one.
  if (ok && !(bar.A > 0.0)) {
    core::AVISOS_T("SEGUIR", "Area elemento: " + std::to_string(element) + " cero");
    ok = false;
  }
  ok = ok && dato_elemento(element, "SIGT", bar.SIGT) && dato_elemento(element, "SIGC", bar.SIGC);
  if (!ok) falla_tenart();
  return ok;
}

int TENART(int element, int state, std::string_view kind, std::string_view method, double& value, bool LASCE,
           bool erector) {
  BarraTENART bar;
  double fx1 = 0.0;
  // datos_TENART has already reported its failure, so only the force query needs falla_tenart
  // here.
  if (!datos_TENART(element, bar)) return 1;
  if (!esfuerzo_elemento(element, state, "FX1 ", fx1)) return falla_tenart();
  return TENART(element, state, kind, method, value, LASCE, erector, bar, fx1);
}

int TENART(int element, int state, std::string_view kind, std::string_view method, double& value, bool LASCE,
           bool erector, const BarraTENART& bar, double fx1) {
  // The area is not tested again: whoever passes bar must have it from datos_TENART or ensure A >
  // 0, because it divides the force below.
  const double A = bar.A, sigt = bar.SIGT, sigc = bar.SIGC;
  // A stored force of -100 on an area of 10 is a tension of N = 100 and sigma = 10; with SIGT = 20
  // the check gives g = 0.5.
  const double N = axil(fx1), sigma = N / A;
  const std::string_view k = kind.substr(0, 4), m = method.substr(0, 4);

  // The stress of the member under the erector load, over an allowable stress.
  const auto montador = [&](double allowable, double& g) {
    // Without the erector load g is left alone and the call succeeds. Otherwise the extra stress
    // uses up part of the margin: g = 0.4, s = 5 and an allowable of 20 leave 0.15. Only the PAND
    // branches call this.
    if (!erector) return true;
    double s = 0.0;
    checks::REST_PM(element, s);
    if (core::STATUS != 0) return false;
    g -= s / allowable;
    return true;
  };

  double g = 0.0;
  if (k == "TENS" || k == "PANO") {
    // A bar with no force goes through the compression side and gets g = 1.
    g = N > 0.0 ? 1.0 - sigma / sigt : 1.0 - std::fabs(sigma) / sigc;
  } else if (k == "PAND" && N < 0.0) {
    if (m == "PANE") {
      double s1 = 0.0, s2 = 0.0;
      if (!dato_pandeo(element, "SCR1", s1) || !dato_pandeo(element, "SCR2", s2)) return falla_tenart();
      // The lowest of the two critical stresses and SIGC governs, so a stocky bar with high
      // critical stresses is still held to SIGC.
      g = 1.0 - std::fabs(sigma) / std::min(std::min(s1, s2), sigc);
    } else if (m == "PANW") {
      double w1 = 0.0, w2 = 0.0;
      if (!dato_pandeo(element, "W1  ", w1) || !dato_pandeo(element, "W2  ", w2)) return falla_tenart();
      // The larger coefficient amplifies the stress: w = 2, a stress of 50 and SIGC = 200 give g =
      // 0.5.
      g = 1.0 - std::max(w1, w2) * std::fabs(sigma) / sigc;
    } else if (m == "ASCE") {
      checks::RESTT_ASCE(element, state, g);
      // The ASCE routine writes g itself, and its failure shows only in STATUS, which must be read
      // before the erector term is added.
      if (core::STATUS != 0 || !montador(sigc, g)) return falla_tenart();
    } else {
      if (core::FICHSES.IFERR > 0) {
        core::write_list(core::FICHSES.IFERR, {" **ERROR**"});
        core::write_list(core::FICHSES.IFERR, {" Tipo de Pandeo ", m, " no valido"});
      }
      return falla_tenart();
    }
  } else if (k == "PAND") {
    // Tension, or no force, under a buckling check: the method is not looked at, and LASCE alone
    // decides between the ASCE rules and the plain comparison with SIGT. The erector stress is now
    // measured against SIGT.
    if (LASCE) {
      checks::RESTT_ASCE(element, state, g);
      if (core::STATUS != 0) return falla_tenart();
    } else {
      g = 1.0 - sigma / sigt;
    }
    if (!montador(sigt, g)) return falla_tenart();
  } else {
    return 0;  // no value for another kind
  }
  // Reached only when no query or check has failed, so on an error the caller's value is
  // untouched.
  value = g;
  return 0;
}

namespace {

struct Registros {
  std::string_view routine;
  template <class... T>
  void linea(T&&... items) const {
    // With no error unit open the records are dropped, but the fatal report in the methods below
    // is still made.
    if (core::FICHSES.IFERR > 0) core::write_list(core::FICHSES.IFERR, {core::FmtArg(items)...});
  }
  int fatal() const {
    core::ErrorIrrecuperable(routine);
    return 1;
  }
  // A buckling check by a method these routines do not have.
  int metodo(std::string_view method) const {
    linea(" ** ERROR **");
    if (method == "PANE")
      linea("    Pandeo PANE (EULER) no implementado");
    else
      linea("    Pandeo tipo ", method, " no implementado");
    return fatal();
  }
  int nulo(std::string_view what, int element) const {
    linea(" ** ERROR **");
    linea("    ", what, " nulo en el elemento ", element);
    return fatal();
  }
};

// |M / W|, refusing a moment over a section of no modulus.
bool flexion(double M, double W, double& out) {
  // A zero modulus is accepted only with an exactly zero moment, which counts as no bending. The
  // result keeps the moment's sign, so callers take its absolute value or square it.
  if (W == 0.0) {
    out = 0.0;
    return M == 0.0;
  }
  out = M / W;
  return true;
}

}  // namespace

int TENRIP(int element, int state, std::string_view kind, std::string_view method, double& value) {
  const Registros r{"TENRIP"};
  double A = 0, Wz = 0, sigt = 0, sigc = 0;
  std::array<double, 2> fx{}, mz{};
  if (!dato_elemento(element, "A   ", A) || !dato_elemento(element, "Wz  ", Wz) ||
      !dato_elemento(element, "SIGT", sigt) || !dato_elemento(element, "SIGC", sigc) ||
      !esfuerzo_elemento(element, state, "FX1 ", fx[0]) || !esfuerzo_elemento(element, state, "FX2 ", fx[1]) ||
      !esfuerzo_elemento(element, state, "MZ1 ", mz[0]) || !esfuerzo_elemento(element, state, "MZ2 ", mz[1]))
    return r.fatal();
  if (A == 0.0) return r.nulo("Area", element);
  const std::string_view k = kind.substr(0, 4), m = method.substr(0, 4);
  double w1 = 1.0, w2 = 1.0;
  bool buckling = false;
  // FX1 is -N, so a positive first force means compression. In tension the method is ignored and
  // w1 and w2 stay at 1.
  if (k == "PAND" && fx[0] > 0.0) {
    if (m != "PANW") return r.metodo(m);
    if (!dato_pandeo(element, "W1  ", w1) || !dato_pandeo(element, "W2  ", w2)) return r.fatal();
    buckling = true;
  }
  double sigma = 0.0;
  for (int i = 0; i < 2; ++i) {
    double b = 0.0;
    if (!flexion(mz[static_cast<std::size_t>(i)], Wz, b)) return r.nulo("Modulo resistente Wz", element);
    const double n = std::fabs(fx[static_cast<std::size_t>(i)] / A), mm = std::fabs(b);
    // With both coefficients at 1 the first expression is the largest and this is plain n + mm.
    // With n = 50, mm = 40, w1 = 1.5 and w2 = 2 the three are 90, 111 and 100, so 111 governs.
    double s = std::max({n + mm, 0.9 * mm + w1 * n, w2 * n});
    if (i == 0) s = std::max(0.0, s);
    // Both ends are examined and the worse one is kept for the single constraint value.
    sigma = std::max(sigma, s);
  }
  value = 1.0 - sigma / (buckling ? sigc : sigt);
  return 0;
}

int TENRIE(int element, int state, std::string_view kind, std::string_view method, double& value) {
  const Registros r{"TENRIE"};
  std::string section;
  double A = 0, Wy = 0, Wz = 0, sigt = 0, sigc = 0;
  std::array<double, 2> fx{}, my{}, mz{};
  if (!texto_elemento(element, "TIPP", section) || !dato_elemento(element, "A   ", A) ||
      !dato_elemento(element, "Wy  ", Wy) || !dato_elemento(element, "Wz  ", Wz) ||
      !dato_elemento(element, "SIGT", sigt) || !dato_elemento(element, "SIGC", sigc) ||
      !esfuerzo_elemento(element, state, "FX1 ", fx[0]) || !esfuerzo_elemento(element, state, "FX2 ", fx[1]) ||
      !esfuerzo_elemento(element, state, "MY1 ", my[0]) || !esfuerzo_elemento(element, state, "MY2 ", my[1]) ||
      !esfuerzo_elemento(element, state, "MZ1 ", mz[0]) || !esfuerzo_elemento(element, state, "MZ2 ", mz[1]))
    return r.fatal();
  const std::string_view k = kind.substr(0, 4), m = method.substr(0, 4);
  // The force at the first end alone settles compression or tension, and with it the allowable
  // stress used for both ends.
  double w = 1.0, allowable = fx[0] > 0.0 ? sigc : sigt;
  bool buckling = false;
  if (k == "PAND") {
    if (fx[0] > 0.0) {
      if (m != "PANW") return r.metodo(m);
      double w1 = 0.0, w2 = 0.0;
      if (!dato_pandeo(element, "W1  ", w1) || !dato_pandeo(element, "W2  ", w2)) return r.fatal();
      // Unlike TENRIP, which uses each coefficient in its own expression, only the larger one is
      // kept here.
      w = std::max(w1, w2), buckling = true, allowable = sigc;
    } else {
      allowable = sigt;
    }
  }
  // The tables hold names padded to four characters, so a shorter one such as SHC must be padded
  // before it can match.
  const std::string s4 = core::padded(section, 4);
  constexpr std::array<std::string_view, 3> kCirculares{"TUBV", "SHC ", "SRED"};
  constexpr std::array<std::string_view, 10> kDobleT{"IPE ", "IPN ", "IPNC", "HEB ", "HEA ",
                                                     "HEM ", "UPNC", "UPNP", "SHR ", "SHRC"};
  const bool circular = std::find(kCirculares.begin(), kCirculares.end(), s4) != kCirculares.end();
  if (!circular && std::find(kDobleT.begin(), kDobleT.end(), s4) == kDobleT.end()) {
    r.linea("** ERROR ** en tenrie");
    r.linea("   Tipo de perfil ", s4, " no implementado");
    // STATUS is set before the fatal report, which lets this refusal be told apart from the
    // others.
    core::STATUS = 10;
    return r.fatal();
  }
  if (A == 0.0) return r.nulo("Area", element);
  double sigma = 0.0;
  for (std::size_t i = 0; i < 2; ++i) {
    double by = 0.0, bz = 0.0;
    if (!flexion(my[i], Wy, by)) return r.nulo("Modulo resistente Wy", element);
    if (!flexion(mz[i], Wz, bz)) return r.nulo("Modulo resistente Wz", element);
    // A circular section has the same modulus about every axis, so the two bendings combine as a
    // vector: 30 and 40 give 50. In the other sections both peaks can meet at a corner and they
    // add to 70.
    const double b = circular ? std::sqrt(by * by + bz * bz) : std::fabs(by) + std::fabs(bz);
    const double n = std::fabs(fx[i] / A);
    // The coefficient multiplies only the axial part, and b + n stays in the comparison so that a
    // w below 1 cannot reduce the stress. With b = 50, n = 20 and w = 1.5 the result is 80, which
    // against an allowable of 200 gives 0.6.
    sigma = std::max(sigma, buckling ? std::max(b + n, b + w * n) : b + n);
  }
  value = 1.0 - sigma / allowable;
  return 0;
}

}  // namespace optimisation
