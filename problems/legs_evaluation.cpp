// The evaluation of the separate-legs foundation "CIM5": dimensions, cost
// and its listing, constraints 1 to 39 and their listing.
#include "problems/legs_evaluation.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "problems/legs_constraints.hpp"
#include "problems/legs_data.hpp"
#include "problems/problem_frame.hpp"

namespace problems {

using namespace core::literals;

namespace {

// The floor of the smaller bar area in the balance of two bar directions.
constexpr double kSueloArea = 1.0e-14;

// The anchor length: down to the base cover along the shaft for "TOTAL",
// else the minimum length.
double longitud_anclaje(const ParametrosCim5& p) {
  // For "TOTAL" the vertical run from the top of the shaft's prism to RBASE above the base is
  // stretched by both slopes: with HSOB = 0.2, HT = 3.0, RBASE = 0.1 and 10 degrees in each plane,
  // 3.1 / 0.9848 / 0.9848 = 3.196 m. HT and the two anchor angles must be set before the call.
  return p.total() ? (p.HSOB + p.HT - p.RBASE) / std::cos(p.ANGAXZ) / std::cos(p.ANGAYZ) : p.LANCMIN;
}

}  // namespace

// ---- listing ---------------------------------------------------------------------

void ListadoCim5::linea(std::string_view body, std::initializer_list<core::FmtArg> items) const {
  // The on_ test sits here, so the constraints can list without asking first. The body carries no
  // outer parentheses: they and the two-column indent are added here.
  if (on_) core::write_fmt(unit_, "(2X," + std::string(body) + ")", items);
}

void ListadoCim5::blanco() const {
  if (on_) core::write_fmt(unit_, "()", {});
}

// ---- dimensions and cost ---------------------------------------------------------

bool Dims_CIM5(std::span<const double> VDIS, std::string_view caller) {
  // The count is checked before any field is written, so a short vector leaves the previous design
  // whole in PARAMETROS_CIM5. Extra values are accepted and ignored.
  if (VDIS.size() < static_cast<std::size_t>(kVariablesCim5)) {
    core::write_list(core::FICHSES.IFERR, {" ** ERROR ** CIM5 necesita 20 variables de diseño; hay"_l1,
                                           static_cast<int>(VDIS.size())});
    core::ErrorIrrecuperable(caller);
    return false;
  }
  ParametrosCim5& p = PARAMETROS_CIM5;
  // Numbers the variables from 1, as the header's table does; d(20) reads VDIS[19].
  const auto d = [&](int k) { return VDIS[static_cast<std::size_t>(k - 1)]; };
  // The variables are half sides and ledges added outwards from the axis, so non-negative values
  // give a1 >= a2 >= a3 without any constraint. With d1 = 0.4, d4 = 0.3 and d7 = 0.25: a3 = 0.5,
  // a2 = 1.1 and a1 = 1.9 m.
  p.a1 = 2.0 * (d(1) + d(4) + d(7));
  p.b1 = 2.0 * (d(2) + d(5) + d(8));
  p.t1 = d(3);
  p.a2 = 2.0 * (d(4) + d(7));
  p.b2 = 2.0 * (d(5) + d(8));
  p.t2 = d(6);
  p.a3 = 2.0 * d(7);
  p.b3 = 2.0 * d(8);
  p.t3 = d(9);
  p.ASF = d(10);
  p.ATF = d(11);
  p.AEA = d(12);
  p.AEB = d(13);
  p.APSA = d(14);
  p.APSB = d(15);
  p.APIA = d(16);
  p.APIB = d(17);
  // From here on the angles are in radians, as the trigonometric calls need. The cost listing
  // divides by the same constant to print degrees again.
  p.ALFA = d(18) * kGradoCim5;
  p.BXZ = d(19) * kGradoCim5;
  p.BYZ = d(20) * kGradoCim5;
  p.HT = p.t1 + p.t2 + p.t3;
  // The anchor follows the shaft.
  p.ANGAXZ = p.BXZ;
  p.ANGAYZ = p.BYZ;
  // Must stay last: it reads HT and both anchor angles, which would otherwise still be those of
  // the previous design.
  p.LANC = longitud_anclaje(p);
  return true;
}

// Only reads PARAMETROS_CIM5 and returns the parts by value; Coste_CIM5 is what stores the
// results. The dimensions must already be those of the design being priced.
CosteCim5 CosteCim5Actual() {
  const ParametrosCim5& p = PARAMETROS_CIM5;
  CosteCim5 c;
  // Volume of the buried blocks. The lean of the shaft does not enter, because a prism sheared
  // sideways keeps its horizontal section and its height, and so its volume.
  const double V123 = p.a1 * p.b1 * p.t1 + p.a2 * p.b2 * p.t2 + p.a3 * p.b3 * p.t3;
  const double inclinacion = 1.0 / std::cos(p.BXZ) / std::cos(p.BYZ);
  // Adds what stands above the ground: the prism of height HSOB and the pyramidal top, a third of
  // base times height.
  c.Vh = V123 + p.a3 * p.b3 * (p.HPIR / 3.0 + p.HSOB);
  // The pit is a vertical-sided prism on the plate's outline, and compaction refills what the
  // buried blocks leave. With a plate 2 x 2 x 0.5, a step 1.2 x 1.2 x 0.5 and a shaft 0.6 x 0.6 x
  // 2: V123 = 2 + 0.72 + 0.72 = 3.44, Vx = 4 x 3 = 12 and Vc = 8.56 m3. The part above ground is
  // left out of V123 for this reason.
  c.Vx = p.a1 * p.b1 * p.HT;
  c.Vc = c.Vx - V123;
  c.LANC = longitud_anclaje(p);
  // Side faces of the shaft, up to the foot of the pyramid, and of the step: perimeter times
  // height. The plate's thickness t1 does not enter.
  c.S = 2.0 * ((p.a3 + p.b3) * (p.HSOB + p.t3) + (p.a2 + p.b2) * p.t2);
  // Each term is a bar area times a bar length, and GS turns the volume into weight. Only the
  // shaft's bars are lengthened by the two inclinations; their extra 0.15 m is added after that.
  // The step's bars take their side plus t1, 2 t2 and 0.15 m, and the plate's top and bottom bars
  // their side plus t1.
  c.Wl = p.GS * (p.ASF * (p.HT + p.HSOB) * inclinacion + 0.15 * p.ASF + p.AEA * (p.a2 + p.t1 + 2.0 * p.t2 + 0.15) +
                 p.AEB * (p.b2 + p.t1 + 2.0 * p.t2 + 0.15) + (p.APSA + p.APIA) * (p.a1 + p.t1) +
                 (p.APSB + p.APIB) * (p.b1 + p.t1));
  // ATF is an area per metre of shaft, so it is first multiplied by the inclined length. The
  // bracket is the hoop length charged: with a3 = b3 = 0.6, an upright shaft and RMF = 0.05 it is
  // 1.2 - 0.2 = 1.0 m.
  c.Wt = p.GS * p.ATF * (p.HT + p.HSOB) * inclinacion *
         (p.a3 * std::cos(p.BXZ) + p.b3 * std::cos(p.BYZ) - 4.0 * p.RMF);
  c.hormigon = p.CHOR * c.Vh;
  c.excavacion = p.CEXC * c.Vx;
  c.compactacion = p.CCOMP * c.Vc;
  c.anclaje = p.CANC * c.LANC;
  c.encofrado = p.CENC * c.S;
  c.longitudinal = p.CAL * c.Wl;
  c.transversal = p.CAT * c.Wt;
  // The seven costs above are for one leg; NPATAS enters only here, so the parts in the listing do
  // not add up to the total unless there is a single leg.
  c.total = p.NPATAS *
            (c.hormigon + c.excavacion + c.compactacion + c.anclaje + c.encofrado + c.longitudinal + c.transversal);
  c.ponderado = p.FCOSTE * c.total;
  return c;
}

namespace {

// Takes the costs already computed, so the figures printed are the ones behind the objective; the
// dimensions come from PARAMETROS_CIM5 and must belong to the same design.
void lista_coste(const CosteCim5& c, int unit) {
  const ParametrosCim5& p = PARAMETROS_CIM5;
  int lines = 0;
  core::CABPAG(unit, lines, 0);
  const auto linea = [&](std::string_view label, double v, std::string_view form, std::string_view u) {
    // The label is padded to the same 42 columns as the A42 field, which keeps the values aligned;
    // a change of width must be made in both places.
    core::write_fmt(unit, "(2X,A42," + std::string(form) + ",A)", {core::padded(label, 42), v, u});
  };
  core::write_fmt(unit, "()", {});
  core::write_fmt(unit, "(2X,A)", {"RESULTADOS CIMENTACION FUSTE-PLACA (CIM5)"});
  core::write_fmt(unit, "(2X,A)", {std::string(41, '=')});
  const std::pair<std::string_view, double> dims[] = {
      {"Longitud placa base (a1)", p.a1}, {"Anchura placa base  (b1)", p.b1}, {"Altura placa base   (t1)", p.t1},
      {"Longitud escalón    (a2)"_l1, p.a2}, {"Anchura escalón     (b2)"_l1, p.b2},
      {"Altura escalón      (t2)"_l1, p.t2}, {"Longitud fuste      (a3)", p.a3}, {"Anchura fuste       (b3)", p.b3},
      {"Altura fuste        (t3)", p.t3}};
  for (const auto& [label, v] : dims) linea(label, v, "F10.3", " m.");
  linea("Area armadura longitudinal fuste", p.ASF, "F10.6", " m2");
  linea("Area armadura transversal del fuste", p.ATF, "F10.6", " m2/m");
  const std::pair<std::string_view, double> areas[] = {{"Area armadura escalón paralela lado a"_l1, p.AEA},
                                                       {"Area armadura escalón paralela lado b"_l1, p.AEB},
                                                       {"Area armadura sup. placa paralela lado a", p.APSA},
                                                       {"Area armadura sup. placa paralela lado b", p.APSB},
                                                       {"Area armadura inf. placa paralela lado a", p.APIA},
                                                       {"Area armadura inf. placa paralela lado b", p.APIB}};
  for (const auto& [label, v] : areas) linea(label, v, "F10.6", " m2");
  const std::pair<std::string_view, double> angles[] = {{"Angulo eje x local con eje X de la linea", p.ALFA},
                                                        {"Angulo fuste (con vertical) en plano xz", p.BXZ},
                                                        {"Angulo fuste (con vertical) en plano yz", p.BYZ}};
  for (const auto& [label, v] : angles) linea(label, v / kGradoCim5, "F10.6", " º sex"_l1);
  core::write_fmt(unit, "()", {});
  linea("Volumen de hormigón"_l1, c.Vh, "F12.3", " m3.");
  linea("Volumen de excavación"_l1, c.Vx, "F12.3", " m3.");
  linea("Volumen de compactación"_l1, c.Vc, "F12.3", " m3.");
  linea("Metros de anclaje", c.LANC, "F12.3", " m.");
  linea("Superficie de encofrado", c.S, "F12.3", " m2.");
  linea("Peso armaduras longitudinales", c.Wl, "F12.3", " kp.");
  linea("Peso armaduras transversales fuste", c.Wt, "F12.3", " kp.");
  core::write_fmt(unit, "()", {});
  linea("Coste del Hormigón"_l1, c.hormigon, "F12.0", " uc.");
  linea("Coste de la excavación"_l1, c.excavacion, "F12.0", " uc.");
  linea("Coste de la compactación"_l1, c.compactacion, "F12.0", " uc.");
  linea("Coste del anclaje", c.anclaje, "F12.0", " uc.");
  linea("Coste del encofrado", c.encofrado, "F12.0", " uc.");
  linea("Coste armaduras longitudinales", c.longitudinal, "F12.0", " uc.");
  linea("Coste armaduras transversales", c.transversal, "F12.0", " uc.");
  linea(core::fmt("('Coste total (',I1,' apoyos)')", {p.NPATAS}), c.total, "F12.0", " uc.");
  linea("Coste Total Ponderado", c.ponderado, "F12.0", " uc.");
}

}  // namespace

// The anchor length and the weighted cost are stored whatever the print code. The drawing relies
// on this, calling with 0, 0 to refresh them without a listing; a unit of 0 or less also silences
// it.
void Coste_CIM5(double& FOBJ, int impresion, int unidad) {
  const CosteCim5 c = CosteCim5Actual();
  PARAMETROS_CIM5.LANC = c.LANC;
  PARAMETROS_CIM5.coste = c.ponderado;
  FOBJ = c.ponderado;
  if ((impresion == 1 || impresion == 3 || impresion == 4) && unidad > 0) lista_coste(c, unidad);
}

// ---- constraints 1 to 39 ---------------------------------------------------------

namespace {

// The horizontal reach of the anchor from the shaft's axis at the level of
// a block, in one plane: the anchor's angle and the shaft's.
struct Plano {
  // Dims_CIM5 makes ang equal to incl in both planes, but the reaches below keep them apart, so
  // the two must not be merged if the anchor is ever given its own angle.
  double ang, incl, X0, ap;  // anchor and shaft angles, anchor offset, profile width
};

// Reach at the base plate.
double alcance_placa(const ParametrosCim5& p, const Plano& pl) {
  // H is the height from the base to the tip of the pyramid, and the anchor starts Z0 above that
  // tip. The reach is the anchor's sideways travel less that of the shaft's axis. For "TOTAL" with
  // Z0 = 0.3, H = 3.5, RBASE = 0.1 and both angles at 10 degrees: 3.7 x 0.1763 - 3.5 x 0.1763 =
  // 0.035 m.
  const double H = p.HT + p.HSOB + p.HPIR;
  if (p.total()) return (p.Z0 + p.HSOB + p.HPIR + p.HT - p.RBASE) * std::tan(pl.ang) - H * std::tan(pl.incl);
  return p.LANCMIN * std::sin(pl.ang) + p.Z0 * std::tan(pl.ang) - H * std::tan(pl.incl);
}

// Reach at the step (H = HSOB + HPIR + t2 + t3) or at the shaft (H = HSOB
// + HPIR + t3): by the minimum length x, down the anchor's line y; the
// smaller of the two unless the anchor runs to the base.
double alcance_bloque(const ParametrosCim5& p, const Plano& pl, double H, bool fuste) {
  // With equal angles y reduces to Z0 tan(ang), 0.053 m for Z0 = 0.3 at 10 degrees, and for the
  // shaft x gives the same. For the step x is the smaller when the vertical drop of the minimum
  // length, LANCMIN cos(ang), is less than H, that is, when the anchor ends above that level.
  const double t = std::tan(pl.ang);
  const double x = fuste ? p.Z0 * t + p.LANCMIN * std::sin(pl.ang) - p.LANCMIN * std::cos(pl.ang) * std::tan(pl.incl)
                         : p.LANCMIN * std::sin(pl.ang) + p.Z0 * t - H * t;
  const double y = (p.Z0 + H) * t - H * std::tan(pl.incl);
  if (p.total()) return y;
  return x <= y ? x : y;
}

// The rule of the least geometric ratios: 1 - minimum/wg when there is
// steel, -1 without steel when a minimum is asked, 1 otherwise.
double cuantia(double wg, double minimo) {
  // With a minimum of 0.0015, wg = 0.002 gives 0.25 and wg = 0.001 gives -0.5. The test on wg
  // comes first because it is the divisor; without steel the minimum becomes the divisor, and wg =
  // 0 gives exactly -1.
  if (wg > 0.0) return finita(1.0 - minimo / wg);
  if (minimo > 0.0) return wg / minimo - 1.0;
  return 1.0;
}

void lista_cuantia(const ListadoCim5& out, int i, std::string_view title, double wg, double minimo) {
  out.titulo(i, title);
  out.linea("A,F10.6,A,F10.6", {"   wg =", wg, "   wg(mín) ="_l1, minimo});
}

}  // namespace

// Everything is read from PARAMETROS_CIM5, so Dims_CIM5 must have run for this design. Each block
// follows one pattern: a table whose row order fixes the constraint number, a skip when the
// constraint is not asked for, then the value and its listing. Moving a row renumbers constraints.
void RS_CIM5(std::span<const std::int32_t> IRES, std::span<double> REST, int impresion, int unidad) {
  const ParametrosCim5& p = PARAMETROS_CIM5;
  // Works on the length common to both spans, so neither is read or written past its end.
  const std::size_t n = std::min(IRES.size(), REST.size());
  RegistroCim5 r(IRES.first(n), REST.first(n), p.agrupa());
  // Clearing bit 2 leaves 1 for codes 1 and 3 alone: 3 becomes 1, while 2 becomes 0 and 4 stays 4.
  const ListadoCim5 out(unidad, (impresion & ~2) == 1);
  if (out.on()) {
    int lines = 0;
    core::CABPAG(unidad, lines, 0);
    out.blanco();
    out.blanco();
    out.linea("A", {"ANALISIS CIMENTACION CIM5"});
    out.linea("A", {std::string(26, '=')});
  }
  const double a1 = p.a1, b1 = p.b1, t1 = p.t1, a2 = p.a2, b2 = p.b2, t2 = p.t2, a3 = p.a3, b3 = p.b3;
  // Design strengths: the characteristic ones divided by their partial safety factors.
  const double fcd = p.FCK / p.GAMC, fyd = p.FYK / p.GAMS;
  const double H0 = p.HT + p.HSOB + p.HPIR;
  const double ca = std::cos(p.ALFA), sa = std::sin(p.ALFA);

  // 1, 2: the foundations of neighbouring legs must not meet.
  const struct {
    // Smin is the width along the axis of the plate turned by ALFA: a 2 x 2 m plate at 45 degrees
    // takes 2.83 m. Sact is the distance between leg axes at the base, which the lean widens on
    // both sides: LADOA0 = 5, X0 = 0, H0 = 3.5, BXZ = 10 degrees and ALFA = 0 give 5 + 2 x 0.617 =
    // 6.23 m.
    std::string_view titulo;
    double Smin, Sact;
  } interferencias[] = {
      {". Condición de no interferencia eje x"_l1, a1 * ca + b1 * sa,
       p.LADOA0 + 2.0 * (p.X0 + H0 * std::tan(p.BXZ) * ca)},
      {". Condición de no interferencia eje y"_l1, a1 * sa + b1 * ca,
       p.LADOB0 + 2.0 * (p.Y0 + H0 * std::tan(p.BYZ) * ca)}};
  for (int k = 0; k < 2; ++k) {
    const int i = 1 + k;
    if (!r.pedida(i)) continue;
    const auto& c = interferencias[k];
    r.pon(i, uno_menos(c.Smin, c.Sact));
    out.titulo(i, c.titulo);
    out.linea("A,F7.3,A,F7.3,A", {"   Smín ="_l1, c.Smin, " m    Sact =", c.Sact, " m"});
  }

  // 3-10: the sizes within their limits.
  const struct {
    std::string_view titulo, dato;
    double x, lim;
    bool minimo;
  } limites[] = {{". Condición  a1 >= a1mín"_l1, "   a1-a1mín ="_l1, a1, p.A1MIN, true},
                 {". Condición  a1 <= a1máx"_l1, "   a1máx - a1 ="_l1, a1, p.A1MAX, false},
                 {". Condición  b1 >= b1mín"_l1, "   b1-b1mín ="_l1, b1, p.B1MIN, true},
                 {". Condición  b1 <= b1máx"_l1, "   b1máx - b1 ="_l1, b1, p.B1MAX, false},
                 {". Condición  a2 >= a2mín"_l1, "   a2-a2mín ="_l1, a2, p.A2MIN, true},
                 {". Condición  a2 <= a2máx"_l1, "   a2máx - a2 ="_l1, a2, p.A2MAX, false},
                 {". Condición  b2 >= b2mín"_l1, "   b2-b2mín ="_l1, b2, p.B2MIN, true},
                 {". Condición  b2 <= b2máx"_l1, "   b2máx - b2 ="_l1, b2, p.B2MAX, false}};
  for (int k = 0; k < 8; ++k) {
    const int i = 3 + k;
    if (!r.pedida(i)) continue;
    const auto& l = limites[k];
    // The quantity that must be the smaller goes first, so the arguments swap between a lower and
    // an upper limit.
    r.pon(i, l.minimo ? uno_menos(l.lim, l.x) : uno_menos(l.x, l.lim));
    out.titulo(i, l.titulo);
    // The listing shows the margin in metres, not the relative value stored in REST; both have the
    // same sign for positive sizes.
    out.linea("A,F7.3", {l.dato, l.minimo ? l.x - l.lim : l.lim - l.x});
  }

  // 11-16: the ratios of the sides.
  const struct {
    std::string_view titulo, dato;
    double a, b, lim;
    bool maxima;
  } relaciones[] = {{": Condición  a1/b1 <= "_l1, "   a1/b1 =", a1, b1, p.R1MAX, true},
                    {": Condición  a1/b1 >= "_l1, "   a1/b1 =", a1, b1, p.R1MIN, false},
                    {": Condición  a2/b2 <="_l1, "   a2/b2 =", a2, b2, p.R2MAX, true},
                    {": Condición  a2/b2 >="_l1, "   a2/b2 =", a2, b2, p.R2MIN, false},
                    {": Condición  a3/b3 <="_l1, "   a3/b3 =", a3, b3, p.R3MAX, true},
                    {": Condición  a3/b3 >="_l1, "   a3/b3 =", a3, b3, p.R3MIN, false}};
  for (int k = 0; k < 6; ++k) {
    const int i = 11 + k;
    if (!r.pedida(i)) continue;
    const auto& l = relaciones[k];
    // q is the limit over the actual ratio, written with a as the only divisor. With a1 = 3 and b1
    // = 2, a maximum of 2 gives q = 1.333 and the value 0.333; a minimum of 1.2 gives q = 0.8 and
    // the value 0.2. For a = 0 the next line discards q.
    const double q = l.b * l.lim / l.a;
    r.pon(i, l.a == 0.0 ? kIndefinidaCim5 : l.maxima ? q - 1.0 : 1.0 - q);
    out.linea("'R - ',I4,A,F7.3", {i, l.titulo, l.lim});
    out.linea("A,F7.3", {l.dato, cociente(l.a, l.b)});
  }

  // 17-22: the least block sizes that keep the anchor inside the concrete
  // with its cover.
  const Plano xz{p.ANGAXZ, p.BXZ, p.X0, p.APXZ}, yz{p.ANGAYZ, p.BYZ, p.Y0, p.APYZ};
  // Depths below the tip of the pyramid: H2 down to the underside of the step, H3 down to the foot
  // of the shaft.
  const double H2 = p.HSOB + p.HPIR + t2 + p.t3, H3 = p.HSOB + p.HPIR + p.t3;
  const struct {
    std::string_view titulo, dato;
    double alcance, recubrimiento, lado;
    const Plano* plano;
  } recubrimientos[] = {
      {": Condición a1min por recubrimiento"_l1, "   a1min = ", alcance_placa(p, xz), p.RPA, a1, &xz},
      {": Condición b1min por recubrimiento"_l1, "   b1min =", alcance_placa(p, yz), p.RPB, b1, &yz},
      {": Condición a2min por recubrimiento"_l1, "   a2min =", alcance_bloque(p, xz, H2, false), p.REA, a2, &xz},
      {": Condición b2min por recubrimiento"_l1, "   b2min =", alcance_bloque(p, yz, H2, false), p.REB, b2, &yz},
      {": Condición a3min por recubrimiento"_l1, "   a3min =", alcance_bloque(p, xz, H3, true), p.RFA, a3, &xz},
      {": Condición b3min por recubrimiento"_l1, "   b3min =", alcance_bloque(p, yz, H3, true), p.RFB, b3, &yz}};
  for (int k = 0; k < 6; ++k) {
    const int i = 17 + k;
    if (!r.pedida(i)) continue;
    const auto& l = recubrimientos[k];
    // The block is centred on the axis, so the side the anchor leans to fixes both halves. With ap
    // = 0.1, a reach of 0.035, X0 = 0 and a cover of 0.1, the least side is 0.1 + 2 x 0.135 = 0.37
    // m.
    const double minimo = l.plano->ap + 2.0 * (l.alcance - l.plano->X0 + l.recubrimiento);
    r.pon(i, uno_menos(minimo, l.lado));
    out.titulo(i, l.titulo);
    out.linea("A,F6.3,A", {l.dato, minimo, " m."});
  }

  // 23: the depth of the minimum anchorage; 24: the uplift theory of sands
  // holds down to 4 m.
  if (r.pedida(23)) {
    // The "TOTAL" formula of longitud_anclaje solved for HT with the length set to LANCMIN; the
    // two must change together. For an upright anchor with LANCMIN = 2, HSOB = 0.2 and RBASE =
    // 0.1, the least depth is 1.9 m.
    const double tmin = p.LANCMIN * std::cos(p.ANGAYZ) * std::cos(p.ANGAXZ) - p.HSOB + p.RBASE;
    r.pon(23, uno_menos(tmin, p.HT));
    out.titulo(23, ": Condición tmín por anclaje mínimo"_l1);
    out.linea("A,F6.3,A", {"   tmin lados a y b =", tmin, " m."});
  }
  if (r.pedida(24)) {
    // Only "ARENAS" is limited: HT = 3 gives 0.25 and HT = 5 gives -0.25. Other soils get 1,
    // though the depth is still listed.
    r.pon(24, core::same_text(p.TIPOT, "ARENAS") ? 1.0 - p.HT / 4.0 : 1.0);
    out.titulo(24, ": Condición validez teoría arrancamiento (t <= 4 m)"_l1);
    out.linea("A,F10.3,A", {"   t =", p.HT, " m."});
  }

  // 25-29: least geometric ratios of the reinforcement.
  const struct {
    // A section in one plane is crossed by the bars running perpendicular to it, hence the b bars
    // over a1 t1 in plane xz and the a bars over b1 t1 in plane yz.
    std::string_view titulo;
    double As, seccion, minimo;
  } cuantias[] = {
      {": Cuantía geométrica mínima placa base (sección plano xz)"_l1, p.APSB + p.APIB, a1 * t1, p.CGP},
      {": Cuantía geométrica mínima placa base (sección plano yz)"_l1, p.APSA + p.APIA, b1 * t1, p.CGP},
      {": Cuantía geométrica mínima escalón (sección plano xz)"_l1, p.AEB, a2 * t2, p.CGE},
      {": Cuantía geométrica mínima escalón (sección plano yz)"_l1, p.AEA, b2 * t2, p.CGE},
      {": Cuantía geométrica mínima fuste"_l1, p.ASF, a3 * b3, p.CGF}};
  for (int k = 0; k < 5; ++k) {
    const int i = 25 + k;
    if (!r.pedida(i)) continue;
    const auto& c = cuantias[k];
    // Divided before the section is tested: for a zero section the stored value ignores wg, and
    // the listing passes it through finita.
    const double wg = c.As / c.seccion;
    r.pon(i, c.seccion == 0.0 ? kIndefinidaCim5 : cuantia(wg, c.minimo));
    lista_cuantia(out, i, c.titulo, finita(wg), c.minimo);
  }

  // 30: the steel of the shaft carries no more than its concrete.
  if (r.pedida(30)) {
    const double Uc = a3 * b3 * fcd, Us = p.ASF * fyd;
    r.pon(30, uno_menos(Us, Uc));
    out.titulo(30, ": Aportación máxima acero en el fuste "_l1);
    out.linea("A,F10.3,A,F10.3", {"   Uc =", Uc, "   Us =", Us});
  }

  // 31-33: the larger of the two bar directions of a layer is at most five
  // times the smaller.
  const struct {
    std::string_view titulo, da, db;
    double A, B;
  } balances[] = {{": Relación armaduras longitudinales inferiores placa base"_l1, "   Aa1i/Ab1i =",
                   "   Ab1i/Aa1i =", p.APIA, p.APIB},
                  {": Relación armaduras longitudinales superiores placa base"_l1, "   Aa1s/Ab1s =",
                   "   Ab1s/Aa1s =", p.APSA, p.APSB},
                  {": Relación armaduras longitudinales superiores escalón"_l1, "   Aa2s/Ab2s =", "   Ab2s/Aa2s =",
                   p.AEA, p.AEB}};
  for (int k = 0; k < 3; ++k) {
    const int i = 31 + k;
    if (!r.pedida(i)) continue;
    const auto& b = balances[k];
    // Areas of 0.0010 and 0.0004 give 1 - 0.2 x 2.5 = 0.5, and a ratio of five gives 0. The floor
    // keeps the divisor above zero: one empty direction gives a huge negative value, while two
    // empty ones give 1.
    const double mx = b.A >= b.B ? b.A : b.B, mn = b.A >= b.B ? b.B : b.A;
    r.pon(i, 1.0 - 0.2 * mx / std::max(mn, kSueloArea));
    out.titulo(i, b.titulo);
    out.linea("A,F10.6,A,F10.6",
              {b.da, b.A / std::max(b.B, kSueloArea), b.db, b.B / std::max(b.A, kSueloArea)});
  }

  // 34-39: least tension reinforcement of the plate (bottom bars when some
  // entry compresses, top bars when some entry pulls) and of the step.
  bool comp = false, trac = false;
  for (int k = 0; k < CARGAS_CIM.NHIP; ++k) {
    const double Fz = CARGAS_CIM.CARGAS[static_cast<std::size_t>(k)][2];
    // A vertical load of exactly zero counts as compression. With no entries both flags stay false
    // and constraints 34 to 39 do not bind.
    comp = comp || !(Fz > 0.0);
    trac = trac || Fz > 0.0;
  }
  const struct {
    std::string_view titulo;
    // As is the steel parallel to one side, so w is the other side: the width of the section those
    // bars cross.
    double As, w, t;
    bool condicion;
  } minimas[] = {
      {": Cuantía mínima tracción armadura inferior placa base paralela lado a"_l1, p.APIA, b1, t1, comp},
      {": Cuantía mínima tracción armadura inferior placa base paralela lado b"_l1, p.APIB, a1, t1, comp},
      {": Cuantía mínima tracción armadura superior placa base paralela lado a"_l1, p.APSA, b1, t1, trac},
      {": Cuantía mínima tracción armadura superior placa base paralela lado b"_l1, p.APSB, a1, t1, trac},
      {": Cuantía mínima tracción armadura superior escalón paralela lado a"_l1, p.AEA, b2, t2, trac},
      {": Cuantía mínima tracción armadura superior escalón paralela lado b"_l1, p.AEB, a2, t2, trac}};
  for (int k = 0; k < 6; ++k) {
    const int i = 34 + k;
    if (!r.pedida(i)) continue;
    const auto& m = minimas[k];
    const double Uc = m.w * fcd * m.t;
    double alfa = 0.0, v = 1.0;
    // Below 4 % of the concrete's capacity the value runs from -0.5 without steel to just under 0
    // at the threshold; at half the threshold alfa = 1.5 - 0.25 = 1.25 and the value is -0.25.
    // From the threshold on, or when no load calls for these bars, it stays 1.
    if (m.condicion && m.As < 0.04 * Uc / fyd) {
      alfa = 1.5 - 12.5 * m.As * fyd / Uc;
      v = 1.0 - alfa;
    }
    // Both fyd and Uc act as divisors above, so when either is zero the computed v is replaced;
    // this matters only if the condition applies.
    r.pon(i, m.condicion && (fyd == 0.0 || Uc == 0.0) ? kIndefinidaCim5 : v);
    out.titulo(i, m.titulo);
    out.linea("A,F10.3,A,F10.3,A,F10.6", {"   Us =", m.As * fyd, "   0.04*Uc =", 0.04 * Uc, "   alfa =", alfa});
  }

  // The criteria receive the same register and listing, so their values go into the same REST and
  // their text follows constraint 39.
  CriteriosCim5(r, out);
}

void Efda_CIM5(int /*NVD*/, std::span<const double> VDIS, int NRES, int /*NREI*/, double& FOBJ, int /*IFOB*/,
               std::span<double> REST, std::span<const std::int32_t> IRES, std::span<double> /*DFOB*/,
               std::span<std::int32_t> /*IDFO*/, std::span<double> /*DRES*/, std::span<std::int32_t> /*IDRES*/,
               int pide_fobj, int pide_rest, int /*pide_dfob*/, int /*pide_dres*/, int /*ILLA*/, int impresion,
               int unidad) {
  // Runs first because the cost and the constraints read the stored dimensions, not VDIS. On
  // failure FOBJ and REST are left untouched.
  if (!Dims_CIM5(VDIS, "Efda_CIM5")) return;
  if (pide_fobj != 0) Coste_CIM5(FOBJ, impresion, unidad);
  if (pide_rest != 0) {
    // A negative NRES counts as zero. Spans shorter than NRES are reported before any constraint
    // is written, though FOBJ may already hold the new cost.
    const std::size_t n = static_cast<std::size_t>(std::max(0, NRES));
    if (REST.size() < n || IRES.size() < n) return core::ErrorIrrecuperable("Efda_CIM5");
    RS_CIM5(IRES.first(n), REST.first(n), impresion, unidad);
  }
  // Derivatives are not computed here: their flags stay as they are, so
  // that the optimiser takes finite differences.
}

}  // namespace problems
