// The reader of the plate girder "VA10", its echo, and the girder and its
// section derived from the design variables.
#include "problems/girder_data.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "input/block_services.hpp"
#include "input/problem_control.hpp"
#include "problems/problem_frame.hpp"

namespace problems {

using namespace core::literals;

namespace {

// Two report names separate the causes of a failure: kLector goes with bad or absent data,
// kServicio with a failing block service and into FijaDimensiones.
constexpr std::string_view kLector = "Datos_VA10";
constexpr std::string_view kServicio = "DATOS_VA10";
// The order must stay that of MagnitudVA10: the same k indexes this table, numeros and the target
// list of DerivaVA10.
constexpr std::string_view kNombres[kMagnitudesVA10] = {"h", "e", "bs", "bi", "e1s", "e1i", "srt", "hl", "Ll"};

// The factor 0.8 of the lateral-buckling term, held in single precision.
constexpr double kOchoDecimas = static_cast<double>(0.8f);

// Returns false so that a reader can report and fail in one return statement.
bool linea_mal() {
  core::write_list(core::FICHSES.IFERR,
                   {std::string(" ** ERROR ** Línea incompleta o con un dato no válido en *PARAMETROS DE DISEÑO"_l1)});
  return false;
}

// Reads one line holding as many values as there are targets and stores them in list order.
// Targets before a bad value are already overwritten, which is harmless here because DATOS_VA10
// reads into a local copy.
bool numeros(std::initializer_list<double*> targets) {
  LineaParametros l;
  if (!l.lee(static_cast<int>(targets.size()))) return linea_mal();
  int k = 0;
  for (double* t : targets)
    if (!l.numero(++k, *t)) return linea_mal();
  return true;
}

// Fills count entries of numeros from index first on. The two calls, 4 from kH and 5 from kE1s,
// cover the indices 0 to 8 without a gap.
bool enteros(ParametrosVA10& p, int first, int count) {
  LineaParametros l;
  if (!l.lee(count)) return linea_mal();
  for (int k = 0; k < count; ++k)
    if (!l.entero(k + 1, p.numeros[static_cast<std::size_t>(first + k)])) return linea_mal();
  return true;
}

// The chain of && fixes the reading order, one call per line of data, and stops at the first line
// that fails, so a bad line is reported once.
bool lee_parametros(ParametrosVA10& p) {
  return numeros({&p.L, &p.a1, &p.d, &p.lb}) && numeros({&p.q, &p.P}) && numeros({&p.gG, &p.gQ}) &&
         numeros({&p.E, &p.nu, &p.fy, &p.gs}) && numeros({&p.flecha}) && numeros({&p.LlDatos}) &&
         numeros({&p.cAlma, &p.cAlas, &p.cRt, &p.cRl}) && enteros(p, kH, 4) && enteros(p, kE1s, 5);
}

void eco(const ParametrosVA10& p) {
  const int unit = core::FICHSES.IFSAL;
  if (unit <= 0) return;
  int lines = 0;
  core::CABPAG(unit, lines, 0);
  // Builds the format for each value; padding the label to 36 columns keeps the numbers aligned.
  const auto valor = [unit](std::string_view label, std::string_view form, double v, std::string_view u = "") {
    core::write_fmt(unit, std::string("(4X,A36,") + std::string(form) + ",A)", {core::padded(label, 36), v, u});
  };
  core::write_fmt(unit, "()", {});
  core::write_fmt(unit, "(4X,A)", {"Datos del problema de Vigas Armadas VA10"});
  core::write_fmt(unit, "(4X,A)", {std::string(40, '*')});
  valor("Longitud de la viga", "F10.0", p.L, " cm");
  valor("Distancia a carga puntual", "F10.0", p.a1, " cm");
  valor("Distancia entre cargas puntuales", "F10.0", p.d, " cm");
  valor("Distancia entre puntos arriostrados", "F10.0", p.lb, " cm");
  valor("Carga uniformemente repartida", "F10.3", p.q, " kp/cm");
  valor("Carga puntual", "F10.3", p.P, " kp");
  valor("Coef. de mayoración de concarga"_l1, "F10.3", p.gG);
  valor("Coef. de mayoración de sobrecarga"_l1, "F10.3", p.gQ);
  valor("Módulo de elasticidad longitudinal"_l1, "E11.4", p.E, " kp/cm2");
  valor("Coeficiente de Poisson", "F10.3", p.nu);
  valor("Resistencia de cálculo del acero"_l1, "F10.0", p.fy, " kp/cm2");
  valor("Peso específico del acero"_l1, "F10.5", p.gs, " kp/cm3");
  valor("Relación flecha/luz máxima"_l1, "F10.3", p.flecha);
  valor("Longitud rigidizador longitudinal", "F10.3", p.LlDatos);
  core::write_fmt(unit, "()", {});
  valor("Coef. de coste del alma", "F10.3", p.cAlma);
  valor("Coef. de coste de las alas", "F10.3", p.cAlas);
  valor("Coef. de coste rigs. transversales", "F10.3", p.cRt);
  valor("Coef. de coste rig. longitudinal", "F10.3", p.cRl);
}

}  // namespace

void DATOS_VA10() {
  input::RegistroControl& cp = input::ParamsCP;
  cp.TIPP_OPT = "hbel";
  cp.ID_MOD = "    VA10";
  cp.PAEF = "VIGA";

  core::Fichses& f = core::FICHSES;
  int status = 0;
  // A nonzero return means the service itself failed; a nonzero status means the block was not
  // found, and only that case gives the notice.
  if (input::BuscaBloque(f.NFENT, "*PARAMETROS DE DISEÑO"_l1, "//", "//", "TEXTO", f.IFENT, 0, status) != 0)
    return core::ErrorIrrecuperable(kServicio);
  if (status != 0) {
    core::AVISOS_T("ATENCION_NoA", "No hay instrucción *PARAMETROS DE DISEÑO"_l1);
    return core::ErrorIrrecuperable(kLector);
  }
  ParametrosVA10 p;
  if (!lee_parametros(p)) return core::ErrorIrrecuperable(kLector);
  // Written as a negation so that a NaN length is refused too.
  if (!(p.L > 0.0)) {
    core::AVISOS_T("ATENCION_NoA", "VA10: la longitud de la viga ha de ser positiva (" +
                                       std::string(core::trimmed(core::fmt("(G12.5)", {p.L}))) + " cm)");
    return core::ErrorIrrecuperable(kLector);
  }
  // A quantity without a design variable would have no value at all: only
  // the stiffener's length has one of its own.
  for (int k = 0; k < kMagnitudesVA10; ++k) {
    const int n = p.numeros[static_cast<std::size_t>(k)];
    // Only a number of exactly 0 is accepted for Ll; a negative one is refused like that of any
    // other quantity.
    if (n > 0 || (k == kLl && n == 0)) continue;
    core::AVISOS_T("ATENCION_NoA", std::string("VA10: la magnitud ") + std::string(kNombres[k]) +
                                       std::string(" necesita una variable de diseño (número leído: "_l1) +
                                       std::to_string(n) + ")");
    return core::ErrorIrrecuperable(kLector);
  }
  p.Ll = p.LlDatos;
  // Published only after every check above, so a rejected block leaves the previous girder in
  // place.
  PARAMETROS_VA10 = p;
  eco(p);
  // Quantities may share a variable: the numbers 1, 2, 3, 3, 4, 5, 6, 7, 0 give 7 variables.
  const int variables = *std::max_element(p.numeros.begin(), p.numeros.end());
  FijaDimensiones(kServicio, kRestriccionesVA10, variables);
}

// Needs the numbers stored by DATOS_VA10 and stops at the first quantity that fails. The last
// argument is true for hl alone, the one dimension that may be zero.
void VariablesVA10() {
  const ParametrosVA10& p = PARAMETROS_VA10;
  for (int k = 0; k < kMagnitudesVA10; ++k)
    if (!VariablePositiva("VA10", kLector, kNombres[k], p.numeros[static_cast<std::size_t>(k)], k == kHl)) return;
}

// All variable numbers are checked before any dimension is written, so a failure leaves the
// current girder unchanged. The cost is not refreshed here: CosteVA10 has to follow.
bool DerivaVA10(std::span<const double> VDIS, std::string_view caller) {
  ParametrosVA10& p = PARAMETROS_VA10;
  for (int k = 0; k < kMagnitudesVA10; ++k) {
    const int n = p.numeros[static_cast<std::size_t>(k)];
    if (n > static_cast<int>(VDIS.size())) {
      core::write_list(core::FICHSES.IFERR, {" ** ERROR ** VA10: variable de diseño"_l1, n, "de", std::string(kNombres[k]),
                                             "no definida; hay", static_cast<int>(VDIS.size())});
      core::ErrorIrrecuperable(caller);
      return false;
    }
  }
  double* target[kMagnitudesVA10] = {&p.h, &p.e, &p.bs, &p.bi, &p.e1s, &p.e1i, &p.srt, &p.hl, &p.Ll};
  for (int k = 0; k < kMagnitudesVA10; ++k) {
    const int n = p.numeros[static_cast<std::size_t>(k)];
    // Variable numbers count from 1, hence n - 1.
    if (n > 0) *target[k] = VDIS[static_cast<std::size_t>(n - 1)];
  }
  if (p.numeros[kLl] <= 0) p.Ll = p.LlDatos;

  // Keeps h - 2 hl above zero, a divisor in the web-panel check.
  p.hl = std::min(p.hl, 0.499999 * p.h);
  // Left unrounded so that the cost varies smoothly with the spacing: L = 1000 and srt = 300 give
  // 4.33.
  p.n = cociente(p.L, p.srt) + 1.0;
  const double ancho = std::min(p.bs, p.bi) - p.e / 2.0;
  p.bt = std::min(p.h / 20.74, ancho);
  p.tt = p.bt / 15.0;
  p.At = 2.0 * p.bt * p.tt;
  const double alfa = cociente(p.srt, p.h);
  // A short panel needs no stiffness of its own: no negative root.
  const double rigidez = std::max(0.0, p.e * p.e * p.e * 45.0 * p.h * (2.4 * alfa * alfa - 0.13));
  // With tl = bl/15, bl^3 tl / 3 equals bl^4 / 45, so the fourth root gives the width whose
  // inertia about the web edge is h e^3 (2.4 alfa^2 - 0.13), unless ancho caps it. Below alfa of
  // about 0.233 the width is 0.
  p.bl = std::min(std::pow(rigidez, 0.25), ancho);
  p.tl = p.bl / 15.0;
  p.Al = p.bl * p.tl;
  // Below a thousandth of h the longitudinal stiffener counts as absent. Al = 0 takes it out of
  // cost and weight and switches off the split panels in RestriccionesVA10; hl stays just above
  // zero.
  if (cociente(p.hl, p.h) < 0.001) {
    p.Al = 0.0;
    p.hl = 1.0e-8;
  }
  // Must come last, since it reads the dimensions just stored.
  SeccionVA10();
  return true;
}

// Sums three rectangles, with heights measured from the underside of the bottom flange. For h =
// 100, e = 1 and both flanges 20 x 2, Ax = 180, ycg = 9360/180 = 52 and Iz is about 291440.
void SeccionVA10() {
  ParametrosVA10& p = PARAMETROS_VA10;
  const double h = p.h, e = p.e, bs = p.bs, bi = p.bi, e1s = p.e1s, e1i = p.e1i;
  p.Ax = bi * e1i + h * e + bs * e1s;
  p.ycg = cociente(bs * e1s * (e1i + h + e1s / 2.0) + h * e * (e1i + h / 2.0) + bi * e1i * e1i / 2.0, p.Ax);
  p.yi = p.ycg;
  p.ys = h + e1s + e1i - p.ycg;
  const double ds = e1i + h + e1s / 2.0 - p.ycg, di = p.ycg - e1i / 2.0, dw = p.ycg - e1i - h / 2.0;
  p.Iz = bs * e1s * e1s * e1s / 12.0 + bs * e1s * ds * ds + bi * e1i * e1i * e1i / 12.0 + bi * e1i * di * di +
         e * h * h * h / 12.0 + h * e * dw * dw;
  p.Wzs = cociente(p.Iz, p.ys);
  p.Wzi = cociente(p.Iz, p.yi);
  p.Iy = (bs * bs * bs * e1s + bi * bi * bi * e1i + h * e * e * e) / 12.0;
  p.Ia = h * h * p.Iy / 4.0;
  p.It = (bs * e1s * e1s * e1s + bi * e1i * e1i * e1i + h * e * e * e) / 3.0;
  // For a nonzero lb the length cancels and k is about 1.25.
  const double k = cociente(p.lb, kOchoDecimas * p.lb);
  p.T = std::sqrt(std::max(0.0, p.lb * p.lb * 0.039 * cociente(p.It, p.Iy) + k * k * cociente(p.Ia, p.Iy)));
  const double top = e1i + h - p.ycg;
  p.Qze1s = ds * bs * e1s;
  p.Qze1i = di * bi * e1i;
  // First moment of everything above the centroid: the web part of height top plus the top flange.
  // In the example above, 50^2/2 + 2040 = 3290.
  p.Qz = top * top * e / 2.0 + p.Qze1s;
}

// Cost and weight use the same volumes, the cost weighting each with its coefficient. At already
// holds a pair of stiffeners, so n is not doubled. Reads derived values, so DerivaVA10 must run
// first.
void CosteVA10() {
  ParametrosVA10& p = PARAMETROS_VA10;
  p.coste = p.gs * (p.cAlma * p.L * p.h * p.e + p.cAlas * p.L * (p.bs * p.e1s + p.bi * p.e1i) +
                    p.cRt * p.n * p.h * p.At + p.cRl * p.Ll * p.Al);
  p.peso = p.gs * (p.L * (p.h * p.e + p.bs * p.e1s + p.bi * p.e1i) + p.n * p.h * p.At + p.Ll * p.Al);
}

}  // namespace problems
