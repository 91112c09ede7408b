// The evaluation of the plate girder "VA10": beam, cost, constraints and
// their listing.
#include "problems/girder_evaluation.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "problems/girder_data.hpp"
#include "problems/problem_frame.hpp"

namespace problems {

using namespace core::literals;

namespace {

// The girder's rules keep pi^2 (9.8696), 0.564, 0.728 and 1/12 at the
// values their single-precision working gave, which the results of the
// problem depend on to the last digits.
constexpr double kPi2 = 9.869600294464002;
constexpr double k0564 = 0.564000129699707;
constexpr double k0728 = 0.7279996871948242;
constexpr double kDoceavo = 0.0833333358168602;

// Every method is silent for a unit of 0 or less, so the checks can list their values without
// testing the unit and compute the same either way.
class Listado {
 public:
  explicit Listado(int unit) : unit_(unit) {}
  void titulo(std::string_view t) {
    if (unit_ > 0) core::write_fmt(unit_, "(/4X,A)", {t});
  }
  void dato(std::string_view label, double v) {
    if (unit_ > 0) core::write_fmt(unit_, "(4X,A,1PE14.6)", {label, v});
  }
  void magnitud(std::string_view label, double v, std::string_view unit = "") {
    if (unit_ > 0) core::write_fmt(unit_, "(4X,A45,1PE14.6,A)", {core::padded(label, 45), v, unit});
  }
  void texto(std::string_view t) {
    if (unit_ > 0) core::write_fmt(unit_, "(4X,A)", {t});
  }
  void valor(int i, double v) {
    if (unit_ > 0) core::write_fmt(unit_, "(4X,'rest(',I3,') = ',1PE14.6)", {i, v});
  }

 private:
  int unit_;
};

// Prints the stored girder, so both DerivaVA10 and CosteVA10 must have run; the four partial
// weights add up to p.peso.
void lista_girder(const ParametrosVA10& p, Listado& out, int unidad) {
  if (unidad > 0) {
    int lines = 0;
    core::CABPAG(unidad, lines, 0);
  }
  out.titulo("Propiedades viga VA10");
  out.magnitud("Altura del alma (h)", p.h, " cm");
  out.magnitud("Espesor del alma (e)", p.e, " cm");
  out.magnitud("Ancho del ala inferior (bi)", p.bi, " cm");
  out.magnitud("Ancho del ala superior (bs)", p.bs, " cm");
  out.magnitud("Espesor del ala inferior (e1i)", p.e1i, " cm");
  out.magnitud("Espesor del ala superior (e1s)", p.e1s, " cm");
  out.magnitud("Distancia cdg desde ala inferior (ycg)", p.ycg, " cm");
  out.magnitud("Distancia del cdg a la fibra superior (ys)", p.ys, " cm");
  out.magnitud("Distancia del cdg a la fibra inferior (yi)", p.yi, " cm");
  out.magnitud("Area de la sección transversal (Ax)"_l1, p.Ax, " cm2");
  out.magnitud("Momento de torsión (It)"_l1, p.It, " cm4");
  out.magnitud("Momento de inercia (Iy)", p.Iy, " cm4");
  out.magnitud("Momento de inercia (Iz)", p.Iz, " cm4");
  out.magnitud("Módulo de alabeo (Ia)"_l1, p.Ia, " cm6");
  out.magnitud("Módulo resistente superior (Wzs)"_l1, p.Wzs, " cm3");
  out.magnitud("Módulo resistente inferior (Wzi)"_l1, p.Wzi, " cm3");
  out.magnitud("Momento estático respecto cdg (Qz)"_l1, p.Qz, " cm3");
  out.magnitud("Momento estático ala superior (Qze1s)"_l1, p.Qze1s, " cm3");
  out.magnitud("Momento estático ala inferior (Qze1i)"_l1, p.Qze1i, " cm3");
  out.titulo("Datos rigidizadores Viga armada VA10");
  out.magnitud("Separación rigidizadores transversales (srt)"_l1, p.srt, " cm");
  out.magnitud("Ancho rigidizador transversal", p.bt, " cm");
  out.magnitud("Espesor rigidizador transversal", p.tt, " cm");
  out.magnitud("Area de una pareja de rigidizadores", p.At, " cm2");
  out.magnitud("Longitud rigidizador longitudinal", p.Ll, " cm");
  out.magnitud("Ancho rigidizador longitudinal", p.bl, " cm");
  out.magnitud("Espesor rigidizador longitudinal", p.tl, " cm");
  out.magnitud("Area rigidizador longitudinal", p.Al, " cm2");
  out.magnitud("Altura rigidizador longitudinal (hl)", p.hl, " cm");
  out.titulo("Pesos Viga armada");
  out.magnitud("Peso del alma", p.gs * p.L * p.h * p.e, " kg");
  out.magnitud("Peso de las alas", p.gs * p.L * (p.bs * p.e1s + p.bi * p.e1i), " kg");
  out.magnitud("Peso rigidizadores transversales", p.gs * p.n * p.h * p.At, " kg");
  out.magnitud("Peso rigidizador longitudinal", p.gs * p.Ll * p.Al, " kg");
  out.magnitud("Peso total viga armada", p.peso, " kg");
  // These maxima serve the listing only; the strength constraint samples its own sections.
  const EsfuerzosVA10 m = MaximosViga();
  out.titulo("Esfuerzos y tensiones máximas"_l1);
  out.magnitud("Momento flector máximo"_l1, m.M, " kg*cm");
  out.magnitud("Esfuerzo cortante máximo"_l1, m.V, " kg");
  out.magnitud("Tensión normal máxima"_l1, cociente(std::abs(m.M), p.Iz) * std::max(p.ys, p.yi), " kg/cm2");
  out.magnitud("Tensión tangencial máxima"_l1, cociente(std::abs(m.V) * p.Qz, p.e * p.Iz), " kg/cm2");
}

// The kinds of (sub-)panel of the web.
enum class Recuadro { FSIM, FSPT, COMP };

// The default branch covers FSIM, so each path returns a name.
std::string_view nombre(Recuadro r) {
  switch (r) {
    case Recuadro::FSPT:
      return "FSPT";
    case Recuadro::COMP:
      return "COMP";
    default:
      return "FSIM";
  }
}

// The stability of one (sub-)panel of height H between xi and xf.
double recuadro(const ParametrosVA10& p, Recuadro kind, double H, double xi, double xf, int k,
                std::string_view label, Listado& out) {
  const double h = p.h, hl = p.hl, fy = p.fy;
  // Uses the height of the sub-panel, not of the web: srt = 150 with h = 100 and hl = 20 gives 1.5
  // for the whole panel, 1.875 for the lower part and 7.5 for the upper one.
  const double alfa = cociente(p.srt, H);
  const double a2 = alfa * alfa;
  // Ratio of the stresses at the two edges, taken linear about mid-height of the web. The whole
  // panel has -1; with h = 100 and hl = 20 the upper part has 30/50 = 0.6 and the lower one
  // -100/60 = -1.67.
  double psi = -1.0;
  if (kind == Recuadro::COMP) psi = cociente(h / 2.0 - hl, h / 2.0);
  if (kind == Recuadro::FSPT) psi = -cociente(h, h - 2.0 * hl);
  // The bending coefficient has two forms per kind, chosen by alfa. For COMP they agree at alfa =
  // 1, where 2.625 x 2 x 2 = 10.5; for the other kinds they nearly meet at 2/3, with 29.90 against
  // 29.86.
  double ks = 0.0;
  if (kind == Recuadro::COMP)
    ks = alfa >= 1.0 ? cociente(10.5, psi + 1.1)
                     : cociente(2.625, psi + 1.1) * (alfa + cociente(1.0, alfa)) * (alfa + cociente(1.0, alfa));
  else
    ks = alfa >= 0.666667 ? 29.9225 - cociente(0.01, a2) : 10.75 * a2 + cociente(2.34, a2) + 19.82;
  // Both forms give 11.68 at alfa = 1, so the shear coefficient has no jump there.
  const double kt = alfa >= 1.0 ? 6.68 + cociente(5.0, a2) : 5.0 + cociente(6.68, a2);
  const double eH = cociente(p.e, H);
  // Reference buckling stress of a plate, proportional to (e/H)^2: halving the height makes it
  // four times as large. E = 2.1e6, nu = 0.3 and e/H = 0.01 give about 189.8.
  const double sE = kPi2 * p.E / (12.0 * (1.0 - p.nu * p.nu)) * eH * eH;
  const double scr = ks * sE, tcr = kt * sE;
  // The lower sub-panel begins hl further down, so its bending stress is taken at ys - hl; the
  // other kinds use the outer fibre.
  const double y = kind == Recuadro::FSPT ? p.ys - hl : p.ys;

  const double mid = (xi + xf) / 2.0;
  // The middle, the two ends, and the points H/2 inside each end, held at the middle when the
  // panel is short. For 0 to 150 and H = 100 these are 75, 0, 150, 50, 100. The order matters:
  // indices 1 and 2 are treated as the ends below.
  const double x[5] = {mid, xi, xf, std::min(xi + H / 2.0, mid), std::max(xf - H / 2.0, mid)};
  double sci[5] = {}, sigma = 0.0, tau = 0.0, sc = 0.0;
  for (int j = 0; j < 5; ++j) {
    const EsfuerzosVA10 f = SeccionViga(x[j]);
    sigma = cociente(std::abs(f.M) * y, p.Iz);
    // Mean shear over the web area, unlike the strength constraint, which uses the first moments
    // of the section.
    tau = cociente(std::abs(f.V), h * p.e);
    sc = std::sqrt(sigma * sigma + 3.0 * tau * tau);
    const double b = (3.0 - psi) * cociente(sigma, 4.0 * scr);
    // Critical combined stress from the interaction of bending and shear. Without shear the two
    // bending terms add up to sigma/scr, since (3 - psi) + (1 + psi) = 4, and the result is scr
    // itself; without bending it is sqrt(3) tcr.
    sci[j] = cociente(sc, std::sqrt(cociente(tau, tcr) * cociente(tau, tcr) + b * b) +
                              (1.0 + psi) * cociente(sigma, 4.0 * scr));
  }
  int best = 0;
  for (int j = 1; j < 5; ++j)
    if (sci[j] >= sci[best]) best = j;
  double scoi = sci[best];
  // A value found at a panel end is replaced by the largest of the three inner sections.
  if (best == 1 || best == 2) scoi = std::max({sci[0], sci[3], sci[4]});
  double scoir = scoi;
  // Above 0.8 fy the elastic value is reduced and stays below fy: for scoi = 2 fy the root is that
  // of 1 - 0.046/1.43 = 0.968, giving 0.984 fy. The divisor is at least 0.23 fy in this branch.
  if (scoi > 0.8 * fy) scoir = fy * std::sqrt(std::max(0.0, 1.0 - cociente(0.046 * fy, scoi - 0.57 * fy)));
  const double v = cociente(scoir - sc, fy);

  {
    out.texto(core::fmt("('Recuadro ',I3,1X,A)", {k, label}));
    out.texto("Tipo = " + std::string(nombre(kind)));
    out.dato("xit =   ", xi);
    out.dato("xft =   ", xf);
    out.dato("Drec =  ", p.srt);
    out.dato("Hrec =  ", H);
    out.dato("tenn =  ", sigma);
    out.dato("tent =  ", tau);
    out.dato("scomb = ", sc);
    out.dato("vk1 =   ", ks);
    out.dato("tenni = ", scr);
    out.dato("vk2 =   ", kt);
    out.dato("tenti = ", tcr);
    out.dato("scoir = ", scoir);
    out.dato("scoi =  ", scoi);
    out.dato("rest = ", v);
  }
  return v;
}

}  // namespace

// Statics from the left support with factored loads, gQ on P and gG on q. The reaction R holds for
// two equal point loads placed symmetrically on the span. With L = 1000, qd = 10, Pd = 2000, a1 =
// 300 and d = 400, R = 7000, and at x = 500 M = 1850000 and V = 0.
EsfuerzosVA10 SeccionViga(double x) {
  const ParametrosVA10& p = PARAMETROS_VA10;
  const double Pd = p.P * p.gQ, qd = p.q * p.gG;
  const double R = qd * p.L / 2.0 + Pd;
  EsfuerzosVA10 f{R * x - qd * x * x / 2.0, R - qd * x};
  // The strict comparison gives, exactly at a load, the shear just to its left.
  if (x > p.a1) {
    f.M -= Pd * (x - p.a1);
    f.V -= Pd;
  }
  if (x > p.a1 + p.d) {
    f.M -= Pd * (x - p.a1 - p.d);
    f.V -= Pd;
  }
  return f;
}

// Samples the supports and the eighths of the span. Magnitudes are compared but the signed values
// are kept, and on a tie the first section wins.
EsfuerzosVA10 MaximosViga() {
  const double L = PARAMETROS_VA10.L;
  EsfuerzosVA10 m;
  for (int j = 0; j <= 8; ++j) {
    const EsfuerzosVA10 f = SeccionViga(j * L / 8.0);
    if (j == 0 || std::abs(f.M) > std::abs(m.M)) m.M = f.M;
    if (j == 0 || std::abs(f.V) > std::abs(m.V)) m.V = f.V;
  }
  return m;
}

// Moment-gradient factor for lateral buckling: psi = 1 gives 1, 0.75 gives 1.141, 0.6 gives about
// 1.032, and 0.5 or less gives 1.
double factor_zeta(double psi) {
  if (psi >= 0.75) return 1.0 + k0564 * (1.0 - psi);
  if (psi > 0.5) return 1.141 - k0728 * (0.75 - psi);
  return 1.0;
}

void RestriccionesVA10(std::span<const std::int32_t> IRES, std::span<double> REST, int unidad) {
  const ParametrosVA10& p = PARAMETROS_VA10;
  // The shorter span sets the limit; constraints beyond it are neither computed nor stored.
  const int n = static_cast<int>(std::min(IRES.size(), REST.size()));
  // Constraint numbers count from 1, the spans from 0.
  const auto pedida = [&](int i) { return i <= n && IRES[static_cast<std::size_t>(i - 1)] > 0; };
  const auto pon = [&](int i, double v) {
    if (i <= n) REST[static_cast<std::size_t>(i - 1)] = v;
  };
  Listado out(unidad);
  lista_girder(p, out, unidad);
  const double fy = p.fy, L = p.L;

  // 1: strength along the span.
  pon(1, 1.0);
  // The value 1 set above stands when this constraint is not requested; constraints 2 to 5 leave
  // REST untouched in that case.
  if (pedida(1)) {
    double r = 1.0, largest = 0.0;
    // Sixty sections, both supports included.
    for (int j = 0; j <= 59; ++j) {
      const EsfuerzosVA10 f = SeccionViga(j * L / 59.0);
      const double M = std::abs(f.M), V = std::abs(f.V);
      // Four stresses per section: bending at the outer fibre, shear at the centroid, and both
      // combined at the junctions of the web with the top and bottom flanges. The factor 3 under
      // the root turns shear into an equivalent normal stress.
      const double s1 = cociente(M, p.Iz) * std::max(p.ys, p.yi);
      const double s2 = std::sqrt(3.0) * cociente(p.Qz * V, p.e * p.Iz);
      const double t3 = cociente(p.Qze1s * V, p.e * p.Iz), n3 = cociente((p.ys - p.e1s) * M, p.Iz);
      const double t4 = cociente(p.Qze1i * V, p.e * p.Iz), n4 = cociente((p.yi - p.e1i) * M, p.Iz);
      const double s3 = std::sqrt(3.0 * t3 * t3 + n3 * n3), s4 = std::sqrt(3.0 * t4 * t4 + n4 * n4);
      const double s = std::max({s1, s2, s3, s4});
      largest = std::max(largest, s);
      r = std::min(r, 1.0 - cociente(s, fy));
    }
    pon(1, r);
    out.titulo("Restricción de resistencia"_l1);
    out.dato("ScombMax = ", largest);
    out.dato("Sigu = ", fy);
    out.valor(1, r);
  }

  // 2: deflection under the point loads.
  if (pedida(2)) {
    // Mid-span deflection under the two symmetric point loads, with P unfactored and the uniform
    // load left out. P = 2000, a1 = 300, L = 1000, E = 2.1e6 and Iz = 291440 give about 0.108 cm.
    const double delta = cociente(p.P * p.a1 * (3.0 * L * L - 4.0 * p.a1 * p.a1), 24.0 * p.E * p.Iz);
    const double fmax = p.flecha * L;
    const double v = 1.0 - cociente(delta, fmax);
    pon(2, v);
    out.titulo("Restricción de flecha"_l1);
    out.dato("F= ", delta);
    out.dato("Fmax=  ", fmax);
    out.valor(2, v);
  }

  // 3: lateral-torsional buckling of the braced length at mid-span.
  if (pedida(3)) {
    // The braced length runs from mid-span towards the left support, so lb must not exceed L/2 for
    // the second section to lie on the beam.
    const double M1 = std::abs(SeccionViga(L / 2.0).M), M2 = std::abs(SeccionViga(L / 2.0 - p.lb).M);
    const double top = std::max(M1, M2);
    // Smaller over larger moment, so between 0 and 1; with no moment at either end it is 1, which
    // makes zeta 1 as well.
    const double psi = top > 0.0 ? std::min(M1, M2) / top : 1.0;
    const double zeta = factor_zeta(psi);
    const double zc = 0.5 * p.h * 5.0 / kPi2;
    // The first bracket is a length, multiplied by the Euler load of the braced length about the
    // weak axis. For h = 100 zc is about 25.3; a T of 62.5 then gives a bracket of about 42.1.
    const double Mcr = (std::sqrt(p.T * p.T + zc * zc) - zc) * cociente(p.E * kPi2 * p.Iy, p.lb * p.lb) * zeta;
    const double scr = cociente(Mcr, p.Wzs);
    const double Kr = scr > 0.8 * fy ? 1.0 - cociente(0.046 * fy, scr - 0.57 * fy) : 1.0;
    const double v = 1.0 - cociente(M1, Kr * Mcr);
    pon(3, v);
    out.titulo("Restricción de pandeo lateral"_l1);
    out.dato("Mzm = ", M1);
    out.dato("zeta = ", zeta);
    out.dato("Mcrpl = ", Mcr);
    out.dato("Scoi = ", scr);
    out.dato("Kr =   ", Kr);
    out.dato("Mcrr = ", Kr * Mcr);
    out.valor(3, v);
  }

  // 4: local buckling of the compressed flange.
  if (pedida(4)) {
    // The allowed ratio bs/e1s is 30 at fy = 2400 and falls as the strength rises. A 20 x 2 flange
    // at that strength gives 1 - 20/60 = 0.667.
    const double v = 1.0 - cociente(p.bs, 30.0 * p.e1s * std::sqrt(cociente(2400.0, fy)));
    pon(4, v);
    out.titulo("Restricción de pandeo local del ala comprimida (superior)"_l1);
    out.valor(4, v);
  }

  // 5: the bottom flange as a very stiff stiffener.
  if (pedida(5)) {
    // Compares the stiffness required of a stiffener, the expression that also sizes bl in
    // DerivaVA10, with the flange's own inertia. For a = 1.5, h = 100, e = 1 and a 20 x 2 flange,
    // 1 - 527/1333 = 0.605. Below a of about 0.233 the requirement is negative and the value
    // exceeds 1.
    const double a = cociente(p.srt, p.h);
    const double v =
        1.0 - cociente((2.4 * a * a - 0.13) * p.h * p.e * p.e * p.e, p.bi * p.bi * p.bi * p.e1i * kDoceavo);
    pon(5, v);
    out.titulo("Restricción de rigidizador ultrarrígido (ala inferior)"_l1);
    out.valor(5, v);
  }
  out.titulo("Condiciones de estabilidad del alma");

  // 6..: two per web panel.  The zone of the longitudinal stiffener holds
  // only where there is one.
  const double stiffeners = std::isfinite(p.n) ? std::clamp(p.n, 0.0, 1.0e6) : 0.0;
  // Only whole panels count: L = 1000 and srt = 150 give n = 7.67, cut to 7, hence 6 panels. The
  // cap matches the room reserved in REST.
  const int panels = std::clamp(static_cast<int>(stiffeners) - 1, 0, p.recuadros);
  // The stiffener is centred on the span; the margin of h/100 keeps rounding from excluding a
  // panel that ends exactly where it does. L = 1000, Ll = 600 and h = 100 give 199 to 801.
  const double lo = (L - p.Ll) / 2.0 - p.h / 100.0, hi = L - (L - p.Ll) / 2.0 + p.h / 100.0;
  for (int k = 1; k <= panels; ++k) {
    const double xi = (k - 1) * p.srt, xf = k * p.srt;
    const bool zona = p.Al > 0.0 && xi >= lo && xf <= hi;
    // Panel 1 owns constraints 6 and 7, panel 15 owns 34 and 35.
    const int i1 = 6 + 2 * (k - 1), i2 = i1 + 1;
    // Inside the zone the pair holds the lower and the upper sub-panel; outside it both hold the
    // same check of the full height.
    if (pedida(i1))
      pon(i1, zona ? recuadro(p, Recuadro::FSPT, p.h - p.hl, xi, xf, k, "Inf.", out)
                   : recuadro(p, Recuadro::FSIM, p.h, xi, xf, k, "Tot.", out));
    if (pedida(i2))
      pon(i2, zona ? recuadro(p, Recuadro::COMP, p.hl, xi, xf, k, "Sup.", out)
                   : recuadro(p, Recuadro::FSIM, p.h, xi, xf, k, "Tot.", out));
  }
  // Constraints of panels that do not exist are set to satisfied, whether requested or not, so no
  // value of an earlier design remains.
  for (int i = 6 + 2 * panels; i <= std::min(n, kRestriccionesVA10); ++i) pon(i, 1.0);
}

// Derives the girder, then its cost, then the constraints; the cost is needed even when only
// constraints are requested, because their listing prints the weight. No derivatives are
// delivered. If the derivation fails, FOBJ and REST keep their old contents.
void Efda_VA10(int /*NVD*/, std::span<const double> VDIS, int NRES, int /*NREI*/, double& FOBJ, int /*IFOB*/,
               std::span<double> REST, std::span<const std::int32_t> IRES, std::span<double> /*DFOB*/,
               std::span<std::int32_t> /*IDFO*/, std::span<double> /*DRES*/, std::span<std::int32_t> /*IDRES*/,
               int pide_fobj, int pide_rest, int /*pide_dfob*/, int /*pide_dres*/, int /*ILLA*/, int /*impresion*/,
               int unidad) {
  if (!DerivaVA10(VDIS, "Efda_VA10")) return;
  CosteVA10();
  if (pide_fobj != 0) FOBJ = PARAMETROS_VA10.coste;
  if (pide_rest != 0) {
    const std::size_t n = static_cast<std::size_t>(std::max(0, NRES));
    // Checked before first(n), which is undefined on a shorter span.
    if (REST.size() < n || IRES.size() < n) return core::ErrorIrrecuperable("Efda_VA10");
    RestriccionesVA10(IRES.first(n), REST.first(n), unidad);
  }
}

// Exchanges fy and the deflection limit, in that order. Fewer than two values end in the same
// report as an unknown operation. Setting them recomputes nothing: the constraints change at the
// next evaluation, and a new DATOS_VA10 overwrites both.
void SOVA10(std::span<double> values, std::string_view operation, int unidad) {
  ParametrosVA10& p = PARAMETROS_VA10;
  const std::string_view op = core::trimmed(operation);
  if (values.size() >= 2 && op == "VP=P") {
    values[0] = p.fy;
    values[1] = p.flecha;
    return;
  }
  if (values.size() >= 2 && op == "P=VP") {
    p.fy = values[0];
    p.flecha = values[1];
    return;
  }
  if (unidad > 0) core::write_list(unidad, {" SOVA10: operación no válida "_l1, std::string(op)});
  core::ErrorIrrecuperable("SOVA10");
}

}  // namespace problems
