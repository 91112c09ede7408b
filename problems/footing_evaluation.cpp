// The evaluation of the stepped footing "CIM2": dimensions, cost,
// constraints and their listings.
#include "problems/footing_evaluation.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "problems/footing_data.hpp"
#include "problems/problem_frame.hpp"

namespace problems {

using namespace core::literals;

namespace {

// A check that has no meaning for the design (no compressed base, no
// rotation to turn by) is reported as clearly violated.
constexpr double kSinSentido = -1.0;

// ---- listings ------------------------------------------------------------------

class Listado {
 public:
  // A unit of zero or less turns the listing off whatever the caller asks, so the other methods
  // need to test only on_.
  Listado(int unit, bool on) : unit_(unit), on_(on && unit > 0) {}
  bool on() const { return on_; }
  void cabecera(std::string_view title) {
    if (!on_) return;
    int lines = 0;
    core::CABPAG(unit_, lines, 0);
    core::write_fmt(unit_, "(/1X,A)", {title});
    core::write_fmt(unit_, "(1X,A)", {std::string(title.size(), '=')});
  }
  void restriccion(int i, std::string_view condition) {
    if (on_) core::write_fmt(unit_, "(/1X,'Restricción',I3,'. Condición  ',A)"_l1, {i, condition});
  }
  void dato(std::string_view label, double v) {
    if (on_) core::write_fmt(unit_, "(1X,A,1PE14.6)", {label, v});
  }
  void texto(std::string_view t) {
    if (on_) core::write_fmt(unit_, "(1X,A)", {t});
  }
  void valor(int i, double v) {
    if (on_) core::write_fmt(unit_, "(1X,'   rest(',I3,') =',1PE14.6)", {i, v});
  }
  void dimension(std::string_view label, double v, std::string_view unit) {
    if (on_) core::write_fmt(unit_, "(1X,A32,F10.3,A)", {core::padded(label, 32), v, unit});
  }
  void cantidad(std::string_view label, double v, std::string_view unit) {
    if (on_) core::write_fmt(unit_, "(1X,A32,F12.3,A)", {core::padded(label, 32), v, unit});
  }
  void blanco() {
    if (on_) core::write_fmt(unit_, "()", {});
  }

 private:
  int unit_;
  bool on_;
};

// The values of the constraints asked for, with the grouping of the
// load-state constraints: a grouped constraint keeps the smallest value
// given to it.
class Restricciones {
 public:
  Restricciones(std::span<const std::int32_t> IRES, std::span<double> REST, bool agrupa)
      : IRES_(IRES), REST_(REST), agrupa_(agrupa) {}
  // This is the bounds check for pon and valor, which index REST without one. A number beyond the
  // end of REST counts as not asked for, so callers test pedida before they store a value.
  bool pedida(int i) const { return i >= 1 && i <= static_cast<int>(REST_.size()) && IRES_[idx(i)] > 0; }
  void pon(int i, double v) {
    double& r = REST_[idx(i)];
    if (agrupa_ && i > kRestriccionesFijasCim2) {
      // The flag is true once a value has been given. The first value for constraints 24-27
      // therefore replaces whatever REST held on entry, and later ones can only lower it: 0.4,
      // -0.1, 0.2 leave -0.1. The four flags suffice because a grouped run numbers its load-state
      // constraints 24 to 27 (24 uses flag 0).
      bool& first = dadas_[static_cast<std::size_t>(i - kRestriccionesFijasCim2 - 1)];
      r = first ? std::min(r, v) : v;
      first = true;
    } else {
      r = v;
    }
  }
  double valor(int i) const { return REST_[idx(i)]; }

 private:
  static std::size_t idx(int i) { return static_cast<std::size_t>(i - 1); }
  std::span<const std::int32_t> IRES_;
  std::span<double> REST_;
  bool agrupa_;
  std::array<bool, 4> dadas_{};
};

// Loads in one plane, described along the footing's side a (the direction
// of the loads) and across it (b).
struct Plano {
  // The plane yz is described by swapping the sides, A = b1 and B = a1, so that the checks need
  // one set of formulas for both planes.
  std::string_view texto;      // "Cargas en plano xz" / "... yz"
  double A, B, A2, B2;         // lower and upper step along and across
  double F, M;                 // horizontal force and moment of the plane
  double externo(double z) const;  // the overturning moment about the depth z
  bool xz;
};

// The signs follow the right-hand axes: a force along x acting z above the turning point adds +F z
// to My, while one along y adds -F z to Mx. With F = 100, M = 50 and z = 2 the moment is 250 in xz
// and 150 in yz.
double Plano::externo(double z) const { return xz ? std::abs(F * z + M) : std::abs(M - F * z); }

// The coefficients of compressibility at the base: soil (Ct) and fill (Cc).
struct Coeficientes {
  double Ct = 0, Cc = 0;
};

// The allowable ground pressure at the depth h; false for an unknown soil.
bool presion_admisible(const ParametrosCim2& p, double& sadm) {
  // Both laws are continuous where their branches meet. Cohesive soil keeps PADM1 down to 1.5 m
  // and then gains GAMT per metre. Non-cohesive soil goes linearly from PADM05 at 0.5 m to PADM1
  // at 1 m (h = 0.75 gives their mean), then gains 2.5 GAMT per metre, so h = 2 gives PADM1 + 2.5
  // GAMT. For an unknown soil sadm is left untouched.
  const double h = p.h;
  if (p.TIPTER.starts_with("COHESI")) {
    sadm = p.PADM1 + (h > 1.5 ? (h - 1.5) * p.GAMT : 0.0);
    return true;
  }
  if (p.TIPTER.starts_with("NOCOHE")) {
    if (h <= 0.5)
      sadm = p.PADM05;
    else if (h <= 1.0)
      sadm = p.PADM05 + (h - 0.5) / 0.5 * (p.PADM1 - p.PADM05);
    else
      sadm = p.PADM1 + (h - 1.0) * 2.5 * p.GAMT;
    return true;
  }
  return false;
}

// The width of the compressed zone at the base for the vertical force Fv
// across a base of width B; false when the base is not compressed or the
// footing does not turn (the square root has no value).
bool zona_comprimida(double Fv, double tana, double Ct, double B, double& e) {
  // The negated comparisons also reject NaN, and the final test rejects a quotient that overflows
  // because d is tiny. The rotation must be positive for d to be so. With Fv = 1000 and d = 10 the
  // width is 0.47 * 10 = 4.7. When the result is false, e must not be used.
  const double d = tana * Ct * B;
  if (!(Fv > 0.0) || !(d > 0.0)) return false;
  e = 0.47 * std::sqrt(Fv / d);
  return std::isfinite(e);
}

// Stability against overturning in one plane.
double estabilidad(const ParametrosCim2& p, const Coeficientes& c, const Plano& pl, double Fv, int j,
                   Listado& out) {
  const double h = p.h, t2 = p.t2, tana = std::tan(p.alfa);
  // u is the overhang of the lower step on one side, which is also the width of the fill beside
  // the upper step.
  const double u = (pl.A - pl.A2) / 2.0;
  // The expression equals Cc + (Ct - Cc)(1 - u/2)^2: the soil's value with no overhang, falling to
  // the fill's at u = 2 m. The parabola would turn back towards Ct beyond that point, hence the
  // cut. With Ct = 10, Cc = 6 and u = 1 it gives 6 + 4 * 0.25 = 7.
  const double Cs = u >= 2.0 ? c.Cc : u * u * (c.Ct - c.Cc) / 4.0 - (c.Ct - c.Cc) / 2.0 * (pl.A - pl.A2) + c.Ct;
  out.dato("   Valor del CCOMPT             =", c.Ct);
  out.dato("   Valor del CCOMCO             =", c.Cc);
  double e = 0.0;
  if (!zona_comprimida(Fv, tana, c.Ct, pl.B, e)) {
    out.texto("   Base sin compresión o cimentación sin giro: comprobación sin sentido"_l1);
    out.valor(j, kSinSentido);
    return kSinSentido;
  }
  // The vertical force resists with the lever arm from the footing's centre line to the distance e
  // from its edge, so Mb turns negative once e exceeds A/2.
  const double Mb = (pl.A / 2.0 - e) * Fv;
  // R and U are the lateral stiffnesses per unit of height at the base coefficients: the upper
  // step of width B2 against Cs, the lower step of width B against Ct.
  const double R = pl.B2 * Cs, U = c.Ct * pl.B;
  const double h2 = h * h, t22 = t2 * t2;
  // This is the depth at which the lateral pressures balance and about which the external moment
  // is taken. Where R = U the terms in t2 vanish and z is 2h/3, for example 2 m for h = 3 m.
  const double z = cociente(2.0 / 3.0 * c.Ct * pl.B * h * h2 - t2 * t22 * 2.0 / 3.0 * (U - R), U * h2 - (U - R) * t22);
  // The lateral moment is a second moment of the pressure diagram taken about z, times the
  // rotation, so z has to be known first. A useful check when changing it: with R = U it reduces
  // to U h^3 tan(alfa) / 36, that is h^3/12 - h^3/18.
  const double Ms = ((h - 2.0 * t2 / 3.0) * (h - 2.0 * t2 / 3.0) * cociente(t22, 2.0 * h) * (R - U) +
                     cociente(t22 * t22, 36.0 * h) * (R - U) + h * h2 / 12.0 * pl.B * c.Ct -
                     (t22 * R + (h2 - t22) * U) * cociente((h - z) * (h - z), 2.0 * h)) *
                    tana;
  const double q = cociente(Ms, Mb);
  // The safety coefficient falls from 1.5, when the base does all the work (q = 0), to 1.0 when
  // the lateral moment equals the base moment, and stays there beyond. The two branches meet at q
  // = 1; q = 0.5 gives 0.125 + 1.5 - 0.5 = 1.125.
  const double s = Ms <= Mb ? q * q / 2.0 + 1.5 - q : 1.0;
  const double Me = pl.externo(z);
  // The margin is relative to the resisting moment. An external moment of 200 with s = 1.125
  // against a total of 300 gives 1 - 225/300 = 0.25.
  const double v = 1.0 - cociente(Me * s, Ms + Mb);
  out.dato("   Profundidad c.d.g. presiones =", z);
  out.dato("   Distancia (u)                =", e);
  out.dato("   Momento equilibrio base      =", Mb);
  out.dato("   Momento equilibrio lateral   =", Ms);
  out.dato("   Momento equilibrio total     =", Ms + Mb);
  out.dato("   Coeficiente de seguridad     =", s);
  out.dato("   Momento exterior             =", Me);
  out.valor(j, v);
  return v;
}

// The largest ground pressure in one plane against the allowable one.
double presion(const ParametrosCim2& p, const Coeficientes& c, const Plano& pl, double Fv, double sadm, int j,
               Listado& out) {
  const double tana = std::tan(p.alfa);
  double e = 0.0;
  if (!zona_comprimida(Fv, tana, c.Ct, pl.B, e)) {
    out.texto("   Base sin compresión o cimentación sin giro: comprobación sin sentido"_l1);
    out.valor(j, kSinSentido);
    return kSinSentido;
  }
  // With e replaced by its formula this is 1.41 sqrt(Fv Ct tan(alfa) / B), so the pressure grows
  // with the square root of the rotation.
  const double smax = 3.0 * e * c.Ct * tana;
  // The edge pressure may exceed the allowable one by a third. With sadm = 150 the limit is 200,
  // and a pressure of 150 leaves 0.25.
  const double v = 1.0 - cociente(std::abs(smax), 4.0 / 3.0 * sadm);
  out.dato("   Distancia (u)                =", e);
  out.dato("   Presión máxima en la base    ="_l1, smax);
  out.dato("   Presión admisible a la cota h="_l1, sadm);
  out.valor(j, v);
  return v;
}

// A plane counts as loaded when its horizontal force or its moment is not exactly zero: Fx and My
// for xz, Fy and Mx for yz. Fz and Mz play no part, so a purely vertical state belongs to neither
// plane.
bool cargas_xz(const std::array<double, 6>& f) { return f[0] != 0.0 || f[4] != 0.0; }
bool cargas_yz(const std::array<double, 6>& f) { return f[1] != 0.0 || f[3] != 0.0; }

// The message needs a valid unit, but the fatal report is raised in either case. Callers return
// straight after it, leaving the remaining constraints unset.
void error_datos(int unit, std::string_view what, std::string_view value, std::string_view after) {
  if (unit > 0) {
    core::write_fmt(unit, "(A)", {" ** ERROR ** "});
    core::write_fmt(unit, "(A)", {std::string(what) + std::string(value) + std::string(after)});
  }
  core::ErrorIrrecuperable("RS_CIM2");
}

// The anchor's horizontal reach in one plane (angle th) down to the depth
// that the cover of a step needs.
double alcance(const ParametrosCim2& p, double th, double depth, bool upper) {
  // A total anchor follows its slope down to the given depth. Otherwise its length is fixed at
  // LANCMIN; in the upper step the reach is also cut at that step's depth, since a longer anchor
  // has already passed into the lower step.
  if (p.total()) return std::tan(th) * depth;
  const double by_length = std::sin(th) * p.LANCMIN;
  return upper ? std::min(by_length, std::tan(th) * depth) : by_length;
}

}  // namespace

// The factor brings the formwork of a buried face in gradually as the steps separate, so the cost
// has no jump where they are flush. The parabola starts at 0, gives 0.75 at d = 0.01 and reaches 1
// at d = 0.02 with zero slope, joining the constant branch smoothly.
double factor_encofrado(double d) { return d > 0.02 ? 1.0 : d / 0.01 - (d / 0.02) * (d / 0.02); }

// Every evaluation starts here: the cost, the constraints and the drawing read the dimensions that
// this function leaves in PARAMETROS_CIM2, not the design variables. On a short vector nothing is
// changed and the caller must stop.
bool DimensionesCim2(std::span<const double> VDIS, std::string_view caller) {
  if (VDIS.size() < static_cast<std::size_t>(kVariablesCim2)) {
    core::write_list(core::FICHSES.IFERR, {" ** ERROR ** CIM2 necesita 7 variables de diseño; hay"_l1,
                                           static_cast<int>(VDIS.size())});
    core::ErrorIrrecuperable(caller);
    return false;
  }
  ParametrosCim2& p = PARAMETROS_CIM2;
  // The variables are half sides and offsets, so an offset that is not negative keeps the lower
  // step at least as large as the upper one. With VDIS[0] = 0.5 and VDIS[3] = 0.8, a2 = 1.6 and a1
  // = 2.6, an overhang of 0.5 on each side.
  p.a1 = 2.0 * (VDIS[0] + VDIS[3]);
  p.a2 = 2.0 * VDIS[3];
  p.b1 = 2.0 * (VDIS[1] + VDIS[4]);
  p.b2 = 2.0 * VDIS[4];
  p.t1 = VDIS[2];
  p.t2 = VDIS[5];
  p.alfa = VDIS[6];
  p.h = p.t1 + p.t2;
  // A total anchor runs from the pedestal's top to the base cover, so its length depends on p.h,
  // which must be set first. With HS = 0.3, h = 2.0 and RBASE = 0.1 the vertical run is 2.2 m,
  // then lengthened by the two cosines.
  p.L = p.total() ? cociente(cociente(p.HS + p.h - p.RBASE, std::cos(p.ANGXZ)), std::cos(p.ANGYZ)) : p.LANCMIN;
  return true;
}

CosteCim2 CosteCim2Actual() {
  const ParametrosCim2& p = PARAMETROS_CIM2;
  CosteCim2 c;
  // The upper step and the pedestal form one prism of section a2 x b2, the pyramid on top counts a
  // third of its height, and the lower step is added apart.
  c.Vh = p.a2 * p.b2 * (p.t2 + p.HS + p.HP / 3.0) + p.a1 * p.b1 * p.t1;
  c.Ve = p.a1 * p.b1 * p.h;
  // The fill is what lies over the lower step around the upper one. For a1 = b1 = 2.6, a2 = b2 =
  // 1.6 and t2 = 1.2 it is (6.76 - 2.56) * 1.2 = 5.04 m3.
  c.Vc = (p.a1 * p.b1 - p.a2 * p.b2) * p.t2;
  c.Ba = factor_encofrado(p.a1 - p.a2);
  c.Bb = factor_encofrado(p.b1 - p.b2);
  // The pedestal's four faces above ground count in full. The buried faces of width b2 are set
  // back by the overhang along a, hence their factor Ba, and those of width a2 take Bb. The lower
  // step adds no formwork.
  c.S = 2.0 * (p.a2 + p.b2) * p.HS + 2.0 * p.t2 * p.b2 * c.Ba + 2.0 * p.t2 * p.a2 * c.Bb;
  c.hormigon = p.CUH * c.Vh;
  c.excavacion = p.CUE * c.Ve;
  c.anclaje = p.CUA * p.L;
  c.compactacion = p.CUC * c.Vc;
  c.encofrado = p.CUEN * c.S;
  c.total = c.hormigon + c.excavacion + c.anclaje + c.compactacion + c.encofrado;
  c.ponderado = p.FCOSTE * c.total;
  return c;
}

namespace {

// The dimensions come from PARAMETROS_CIM2 and the costs from c, so both must belong to the same
// evaluation. The caller has already decided whether to print.
void lista_coste(const CosteCim2& c, int unit) {
  const ParametrosCim2& p = PARAMETROS_CIM2;
  Listado out(unit, true);
  out.cabecera("RESULTADOS CIMENTACION ESCALONADA (CIM2)");
  out.blanco();
  out.dimension("Longitud escalón inferior (a1)"_l1, p.a1, " m");
  out.dimension("Anchura escalón inferior  (b1)"_l1, p.b1, " m");
  out.dimension("Altura escalón inferior   (t1)"_l1, p.t1, " m");
  out.dimension("Longitud escalón superior (a2)"_l1, p.a2, " m");
  out.dimension("Anchura escalón superior  (b2)"_l1, p.b2, " m");
  out.dimension("Altura escalón superior   (t2)"_l1, p.t2, " m");
  out.dimension("Giro cimentación          (alfa)"_l1, p.alfa, " rad.");
  out.blanco();
  out.cantidad("Volumen de hormigón"_l1, c.Vh, " m3");
  out.cantidad("Volumen de excavación"_l1, c.Ve, " m3");
  out.cantidad("Metros de anclaje", p.L, " m");
  out.cantidad("Volumen de compactación"_l1, c.Vc, " m3");
  out.cantidad("Superficie de encofrado", c.S, " m2");
  out.cantidad("Coste del Hormigón"_l1, c.hormigon, " uc");
  out.cantidad("Coste de la excavación"_l1, c.excavacion, " uc");
  out.cantidad("Coste del anclaje", c.anclaje, " uc");
  out.cantidad("Coste de la compactación"_l1, c.compactacion, " uc");
  out.cantidad("Coste del encofrado", c.encofrado, " uc");
  out.cantidad("Coste Total", c.total, " uc");
  out.cantidad("Coste Total Ponderado", c.ponderado, " uc");
}

}  // namespace

// DimensionesCim2 must have run for the current design. A constraint holds when its value is not
// negative; those not asked for are neither computed nor listed.
void RS_CIM2(std::span<const std::int32_t> IRES, std::span<double> REST, int impresion, int unidad) {
  const ParametrosCim2& p = PARAMETROS_CIM2;
  const CargasCim& cargas = CARGAS_CIM;
  Listado out(unidad, impresion == 1 || impresion == 3);
  Restricciones r(IRES.first(std::min(IRES.size(), REST.size())), REST.first(std::min(IRES.size(), REST.size())),
                  p.agrupa());
  out.cabecera("ANALISIS CIMENTACION CIM2");

  // A plane is checked in constraints 1-4 if at least one load state acts in it. In a plane
  // without loads these constraints take the satisfied value 1.
  bool xz = false, yz = false;
  for (int k = 0; k < cargas.NHIP; ++k) {
    xz = xz || cargas_xz(cargas.CARGAS[static_cast<std::size_t>(k)]);
    yz = yz || cargas_yz(cargas.CARGAS[static_cast<std::size_t>(k)]);
  }
  const double a1 = p.a1, b1 = p.b1, a2 = p.a2, b2 = p.b2, t1 = p.t1, t2 = p.t2, h = p.h;

  // 1-4: the upper step's slenderness and the lower step's height.
  for (int i : {1, 2}) {
    if (!r.pedida(i)) continue;
    const bool en_a = i == 1;
    const double side = en_a ? a2 : b2;
    // The value is zero at t2 = 5 side and is positive for a stockier step: side = 1 and t2 = 2
    // give 1.5. The listing prints the inverse ratio, t2 over the side.
    const double v = (en_a ? xz : yz) ? 5.0 * cociente(side, t2) - 1.0 : 1.0;
    out.restriccion(i, en_a ? "t2/a2 <= 5" : "t2/b2 <= 5");
    out.dato(en_a ? "   t2/a2 =" : "   t2/b2 =", cociente(t2, side));
    out.valor(i, v);
    r.pon(i, v);
  }
  for (int i : {3, 4}) {
    if (!r.pedida(i)) continue;
    const bool en_a = i == 3;
    const double s1 = en_a ? a1 : b1, s2 = en_a ? a2 : b2;
    double tmin = 0.0, v = 1.0;
    // The threshold keeps a zero or negative overhang out of pow, which has no real value for a
    // negative base with this exponent. With s1 = 2.6, s2 = 1.6 and h = 2 the minimum height is
    // 0.4 * 5.2^0.333, about 0.69 m.
    if ((en_a ? xz : yz) && s1 - s2 > 1.0e-5) {
      tmin = 0.4 * std::pow((s1 - s2) * h * s1, 0.333);
      v = (t1 - tmin) * 0.25;
    }
    out.restriccion(i, en_a ? "t1 >= t1mina" : "t1 >= t1minb");
    out.dato("   t1 =", t1);
    out.dato(en_a ? "   t1mina =" : "   t1minb =", tmin);
    out.valor(i, v);
    r.pon(i, v);
  }

  // 5-14: the sizes within their limits.
  struct Limite {
    std::string_view condicion, dato;
    double x, lim;
    bool minimo;
  };
  // The position in the table fixes the constraint number, entry k being constraint 5 + k, so the
  // rows cannot be reordered without renumbering the constraints.
  const Limite limites[] = {{"h >= hmín"_l1, "   h-hmín ="_l1, h, p.HMIN, true},
                            {"h <= hmáx"_l1, "   hmáx-h ="_l1, h, p.HMAX, false},
                            {"a1 >= a1mín"_l1, "   a1-a1mín ="_l1, a1, p.A1MIN, true},
                            {"a1 <= a1máx"_l1, "   a1máx-a1 ="_l1, a1, p.A1MAX, false},
                            {"b1 >= b1mín"_l1, "   b1-b1mín ="_l1, b1, p.B1MIN, true},
                            {"b1 <= b1máx"_l1, "   b1máx-b1 ="_l1, b1, p.B1MAX, false},
                            {"a2 >= a2mín"_l1, "   a2-a2mín ="_l1, a2, p.A2MIN, true},
                            {"a2 <= a2máx"_l1, "   a2máx-a2 ="_l1, a2, p.A2MAX, false},
                            {"b2 >= b2mín"_l1, "   b2-b2mín ="_l1, b2, p.B2MIN, true},
                            {"b2 <= b2máx"_l1, "   b2máx-b2 ="_l1, b2, p.B2MAX, false}};
  for (int k = 0; k < 10; ++k) {
    const int i = 5 + k;
    if (!r.pedida(i)) continue;
    const Limite& l = limites[k];
    const double v = l.minimo ? minimo(l.x, l.lim) : maximo(l.x, l.lim);
    out.restriccion(i, l.condicion);
    out.dato(l.dato, l.minimo ? l.x - l.lim : l.lim - l.x);
    out.valor(i, v);
    r.pon(i, v);
  }

  // 15-18: the ratios of the sides.
  struct Relacion {
    std::string_view condicion, dato;
    double a, b, lim;
    bool maxima;
  };
  const Relacion relaciones[] = {{"a1/b1 <= máx"_l1, "   a1/b1 =", a1, b1, p.R1MAX, true},
                                 {"a1/b1 >= mín"_l1, "   a1/b1 =", a1, b1, p.R1MIN, false},
                                 {"a2/b2 <= máx"_l1, "   a2/b2 =", a2, b2, p.R2MAX, true},
                                 {"a2/b2 >= mín"_l1, "   a2/b2 =", a2, b2, p.R2MIN, false}};
  for (int k = 0; k < 4; ++k) {
    const int i = 15 + k;
    if (!r.pedida(i)) continue;
    const Relacion& l = relaciones[k];
    // The ratio is multiplied through by b, which avoids a division and keeps the constraint
    // linear in the sides. With a = 3, b = 2 and a maximum of 1.2 the value is (2.4 - 3) * 0.5 =
    // -0.3, while the listing shows the ratio 1.5.
    const double v = l.maxima ? (l.b * l.lim - l.a) * 0.5 : (l.a - l.b * l.lim) * 0.5;
    out.restriccion(i, l.condicion);
    out.dato(l.dato, cociente(l.a, l.b));
    out.valor(i, v);
    r.pon(i, v);
  }

  // 19-22: the covers of the anchors.
  struct Recubrimiento {
    std::string_view condicion, dato;
    double lado, separacion, angulo, recubrimiento, profundidad;
    bool superior;
  };
  // The lower step is checked at the depth where the base cover starts, the upper step at its own
  // bottom. Both depths are measured from the pedestal's top, hence the HS.
  const Recubrimiento recubrimientos[] = {
      {"a1 >= a1min (recubrimiento)", "   a1min =", a1, p.LADOA0, p.ANGXZ, p.RLIXZ, p.HS + h - p.RBASE, false},
      {"b1 >= b1min (recubrimiento)", "   b1min =", b1, p.LADOB0, p.ANGYZ, p.RLIYZ, p.HS + h - p.RBASE, false},
      {"a2 >= a2min (recubrimiento)", "   a2min =", a2, p.LADOA0, p.ANGXZ, p.RLSXZ, p.HS + t2, true},
      {"b2 >= b2min (recubrimiento)", "   b2min =", b2, p.LADOB0, p.ANGYZ, p.RLSYZ, p.HS + t2, true}};
  for (int k = 0; k < 4; ++k) {
    const int i = 19 + k;
    if (!r.pedida(i)) continue;
    const Recubrimiento& l = recubrimientos[k];
    // The side must hold the leg separation plus, at both ends, the anchor's outward reach and its
    // cover. A separation of 1.0, a reach of 0.2 and a cover of 0.15 need 1.7 m; the value is the
    // excess relative to that.
    const double smin = l.separacion + 2.0 * (alcance(p, l.angulo, l.profundidad, l.superior) + l.recubrimiento);
    const double v = cociente(l.lado - smin, smin);
    out.restriccion(i, l.condicion);
    out.dato(l.dato, smin);
    out.valor(i, v);
    r.pon(i, v);
  }

  // 23: the depth of the minimum anchorage.
  if (r.pedida(23)) {
    // The minimum anchor, projected on the vertical in either plane, starts HS above ground and
    // needs the base cover below it. The smaller angle governs: with LANCMIN = 2.0, a zero angle,
    // HS = 0.3 and RBASE = 0.1, h must reach 1.8 m.
    const double tmin = std::max(std::cos(p.ANGXZ) * p.LANCMIN - p.HS + p.RBASE,
                                 std::cos(p.ANGYZ) * p.LANCMIN - p.HS + p.RBASE);
    const double v = minimo(h, tmin);
    out.restriccion(23, "h >= tmin (anclaje mínimo)"_l1);
    out.dato("   tmin =", tmin);
    out.valor(23, v);
    r.pon(23, v);
  }

  // The load states.
  Coeficientes c;
  if (p.LEYCC.starts_with("CONST.")) {
    c = {p.CCOMPT, p.CCOMCO};
  } else if (p.LEYCC.starts_with("LINEAL")) {
    // The data give the coefficients at a depth of 2 m, so the linear law scales them by h/2: a
    // base at 3 m uses 1.5 times the values read.
    c = {p.CCOMPT * h / 2.0, p.CCOMCO * h / 2.0};
  } else {
    return error_datos(unidad, " Forma de variación = "_l1, core::trimmed(p.LEYCC), " = no válida"_l1);
  }
  const CosteCim2 coste = CosteCim2Actual();
  const double tanphi = std::tan(p.PHI);
  // These weights do not depend on the load state. Pta is the soil around the block a1 x b1 x h
  // within planes that open outward at the angle PHI: with a1 = b1 = 2, h = 2 and tanphi = 0.5 its
  // volume is 8 + 2.67 = 10.67 m3.
  const double Ph = p.GAMH * coste.Vh, Pt = p.GAMT * t2 * (a1 * b1 - a2 * b2),
               Pta = p.GAMT * (h * h * (a1 + b1) * tanphi + 4.0 / 3.0 * h * h * h * tanphi * tanphi);

  for (int k = 0; k < cargas.NHIP; ++k) {
    const std::array<double, 6>& f = cargas.CARGAS[static_cast<std::size_t>(k)];
    // Grouped, every state writes to constraints 24-27 and the smallest value remains. Otherwise
    // each state has its own four: the third (k = 2) starts from j = 31 and fills 32-35.
    const int j = p.agrupa() ? kRestriccionesFijasCim2 : kRestriccionesFijasCim2 + 4 * k;
    const bool en_xz = cargas_xz(f), en_yz = cargas_yz(f);
    if (en_xz && en_yz) return core::ErrorIrrecuperable("RS_CIM2");
    // A state with no horizontal load also falls into the yz branch, with F and M zero; the flag
    // horizontal keeps it out of the plane checks and their titles.
    const Plano pl = en_xz ? Plano{"Cargas en plano xz", a1, b1, a2, b2, f[0], f[4], true}
                           : Plano{"Cargas en plano yz", b1, a1, b2, a2, f[1], f[3], false};
    const bool horizontal = en_xz || en_yz;
    // Fz is positive upward, so a leg pull reduces the net force on the base.
    const double Fv = Ph + Pt + Pta - f[2];

    if (r.pedida(j + 1)) {
      // Without a horizontal force the resultant stands far away.
      double v = 1.0, dt = cociente(1.0e6, h);
      if (horizontal && pl.F != 0.0) {
        // M/F is the height at which the horizontal force would give the same moment. With M =
        // 300, F = 20 and h = 2 it is 15 m, so d/t = 7.5 and the value is 1 - 10/15 = 0.33. A
        // state with a moment but no force keeps the value 1.
        const double d = std::abs(pl.M / pl.F);
        v = 1.0 - cociente(5.0 * h, d);
        dt = cociente(d, h);
      }
      out.restriccion(j + 1, std::string("d/t >= 5. ") +
                                 std::string(horizontal ? pl.texto : "Sin cargas horizontales"));
      out.dato("   d/t =", dt);
      out.valor(j + 1, v);
      r.pon(j + 1, v);
    }
    if (r.pedida(j + 2)) {
      // The value is just the sign of Fv, +1 or -1, with an exact zero counted as violated; it
      // does not measure how far the force is from changing sign.
      const double v = Fv == 0.0 ? kSinSentido : Fv / std::abs(Fv);
      out.restriccion(j + 2, "Fv >= 0");
      out.dato("   Fz =", f[2]);
      out.dato("   Ph =", Ph);
      out.dato("   Pt =", Pt);
      out.dato("   Pta=", Pta);
      out.dato("   Fv =", Fv);
      out.valor(j + 2, v);
      r.pon(j + 2, v);
    }
    if (r.pedida(j + 3)) {
      out.restriccion(j + 3, std::string("estabilidad. ") +
                                 std::string(horizontal ? pl.texto : "Sin cargas horizontales"));
      // Without a horizontal load nothing turns the footing over.
      const double v = horizontal ? estabilidad(p, c, pl, Fv, j + 3, out) : 1.0;
      if (!horizontal) out.valor(j + 3, v);
      r.pon(j + 3, v);
    }
    if (r.pedida(j + 4)) {
      double sadm = 0.0;
      // The soil type is tested before the load is looked at, so an unknown type stops the run
      // even for a state without horizontal loads, provided this constraint is asked for.
      if (!presion_admisible(p, sadm))
        return error_datos(unidad, " Tipo de terreno = ", core::trimmed(p.TIPTER), "");
      out.restriccion(j + 4, std::string("presión máxima. "_l1) +
                                 std::string(horizontal ? pl.texto : "Sin cargas horizontales"));
      const double v = horizontal ? presion(p, c, pl, Fv, sadm, j + 4, out) : 1.0;
      if (!horizontal) out.valor(j + 4, v);
      r.pon(j + 4, v);
    }
  }
  // Grouped constraints that no load state reached: nothing to check.
  if (p.agrupa() && cargas.NHIP == 0)
    for (int i = kRestriccionesFijasCim2 + 1; i <= kRestriccionesFijasCim2 + 4; ++i)
      if (r.pedida(i)) r.pon(i, 1.0);
}

// The dimensions are refreshed first, whichever results are requested. FOBJ and REST are written
// only when their flag is not zero, and the objective is the cost weighted by FCOSTE.
void Efda_CIM2(int /*NVD*/, std::span<const double> VDIS, int NRES, int /*NREI*/, double& FOBJ, int /*IFOB*/,
               std::span<double> REST, std::span<const std::int32_t> IRES, std::span<double> /*DFOB*/,
               std::span<std::int32_t> /*IDFO*/, std::span<double> /*DRES*/, std::span<std::int32_t> /*IDRES*/,
               int pide_fobj, int pide_rest, int /*pide_dfob*/, int /*pide_dres*/, int /*ILLA*/, int impresion,
               int unidad) {
  if (!DimensionesCim2(VDIS, "Efda_CIM2")) return;
  if (pide_fobj != 0) {
    const CosteCim2 c = CosteCim2Actual();
    FOBJ = c.ponderado;
    // Levels 1 and 3 list both the cost and the constraints; level 4 lists the cost alone.
    if (impresion == 1 || impresion == 3 || impresion == 4) lista_coste(c, unidad);
  }
  if (pide_rest != 0) {
    // A negative count is taken as zero, and both arrays must cover the count before they are cut
    // to it.
    const std::size_t n = static_cast<std::size_t>(std::max(0, NRES));
    if (REST.size() < n || IRES.size() < n) return core::ErrorIrrecuperable("Efda_CIM2");
    RS_CIM2(IRES.first(n), REST.first(n), impresion, unidad);
  }
  // Derivatives are not computed here: their flags stay as they are, so
  // that the optimiser takes finite differences.
}

// Gives outside access to two parameters, the leg separations: INIP returns how many there are,
// VP=P copies one out and P=VP stores one. A stored value replaces the one read from the data and
// acts from the next evaluation, through the cover constraints 19-22.
void SO_CIM2(int& index, double& value, std::string_view operation) {
  ParametrosCim2& p = PARAMETROS_CIM2;
  const std::string_view op = core::trimmed(operation);
  if (op == "INIP") {
    index = 2;
    return;
  }
  if ((op == "VP=P" || op == "P=VP") && (index == 1 || index == 2)) {
    double& target = index == 1 ? p.LADOA0 : p.LADOB0;
    if (op == "VP=P")
      value = target;
    else
      target = value;
    return;
  }
  // A valid operation with an index other than 1 or 2 also ends here.
  core::write_list(6, {" SO_CIM2: operación no válida "_l1, std::string(op), index});
  core::ErrorIrrecuperable("SO_CIM2");
}

}  // namespace problems
