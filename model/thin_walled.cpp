// Thin-walled section properties: flexure (PROPIF, MODRES), shear centre and
// warping (PROPIC), pure torsion (PROPIT), and the change of plane axes
// TRANSCOOR that all of them use.
#include "model/thin_walled.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/state.hpp"
#include "core/text.hpp"

namespace model {

using namespace core::literals;

namespace {

// Points, segments and steps are numbered from 1 throughout, while spans and vectors count from 0.
// Nothing is checked here: 0 would wrap to a huge index, so a point number has to be validated
// before it comes this way.
std::size_t at(int i) { return static_cast<std::size_t>(i - 1); }

// Report lines of the results file.
void texto(int unit, std::string_view s) { core::write_fmt(unit, "(A)", {s}); }
// The flexure report uses this 16-wide field, the shear and torsion reports the 15-wide one below.
// A signed value with eight decimals and exponent, such as -0.12345678E+00, fills 15 characters
// exactly, so here one blank remains after the label.
void valor16(int unit, std::string_view label, double v) { core::write_fmt(unit, "(A,E16.8)", {label, v}); }
void valor15(int unit, std::string_view label, double v) { core::write_fmt(unit, "(A,E15.8)", {label, v}); }

// Solves the small dense system a x = b (n x n, row-major) in place by
// elimination with partial pivoting; b becomes x.
void resolver(std::vector<double>& a, std::vector<double>& b, int n) {
  // Indices here run from 0, unlike the rest of the section code.
  auto A = [&](int i, int j) -> double& { return a[static_cast<std::size_t>(i) * n + j]; };
  for (int c = 0; c < n; ++c) {
    int piv = c;
    for (int r = c + 1; r < n; ++r)
      if (std::abs(A(r, c)) > std::abs(A(piv, c))) piv = r;
    // The right-hand side moves with its row, otherwise the equations and their constants would no
    // longer match.
    if (piv != c) {
      for (int j = 0; j < n; ++j) std::swap(A(c, j), A(piv, j));
      std::swap(b[static_cast<std::size_t>(c)], b[static_cast<std::size_t>(piv)]);
    }
    if (A(c, c) == 0.0) continue;  // cannot happen: the matrix is positive definite
    for (int r = c + 1; r < n; ++r) {
      // Example: rows (4, -1) and (-1, 4) with b = (2, 2) give m = -0.25, so the second row
      // becomes (0, 3.75) with 2.5 on the right. Back substitution then yields 0.6667 for both
      // unknowns.
      const double m = A(r, c) / A(c, c);
      for (int j = c; j < n; ++j) A(r, j) -= m * A(c, j);
      b[static_cast<std::size_t>(r)] -= m * b[static_cast<std::size_t>(c)];
    }
  }
  // Runs upwards from the last row, because b[j] for j > c must already hold the solved unknown
  // and no longer a right-hand side.
  for (int c = n - 1; c >= 0; --c) {
    double s = b[static_cast<std::size_t>(c)];
    for (int j = c + 1; j < n; ++j) s -= A(c, j) * b[static_cast<std::size_t>(j)];
    // An unknown whose pivot is zero is set to 0 instead of dividing.
    b[static_cast<std::size_t>(c)] = A(c, c) == 0.0 ? 0.0 : s / A(c, c);
  }
}

}  // namespace

// The direction decides which pair of references is input and which is output: "I" reads (y, z)
// and writes (u, v), "D" does the reverse. Example with a = 90 degrees about the origin: (y, z) =
// (1, 0) gives (u, v) = (0, -1), and "D" takes that back to (1, 0).
int TRANSCOOR(double& y, double& z, double a, double y0, double z0, double& u, double& v,
              std::string_view direction) {
  const std::string_view d = core::trimmed(direction);
  const double c = std::cos(a), s = std::sin(a);
  if (d == "I") {
    u = c * (y - y0) + s * (z - z0);
    v = c * (z - z0) - s * (y - y0);
    return 0;
  }
  if (d == "D") {
    y = y0 + c * u - s * v;
    z = z0 + s * u + c * v;
    return 0;
  }
  // There is no unit parameter, so the report goes to the errors unit held in the shared state.
  const int ierr = core::FICHSES.IFERR;
  core::write_list(ierr, {" ** ERROR ** Transformación de coordenadas."_l1});
  core::write_list(ierr, {"    Dirección de transformación incorrecta."_l1});
  core::write_list(ierr, {"    Valores posibles:    \"D\"  (directa)"});
  core::write_list(ierr, {"                         \"I\"  (inversa)"});
  return 1;
}

// Two flat buffers, one of doubles and one of integers, are sized once and cut into consecutive
// slices. They must not be resized afterwards, because the views in w_ point into their storage.
// Counts below 1 are raised to 1, so an empty section still gets valid slices.
TrabajoPropio::TrabajoPropio(int np, int ns) {
  const auto P = static_cast<std::size_t>(std::max(np, 1)), S = static_cast<std::size_t>(std::max(ns, 1));
  // The terms follow the dbl() requests below: 21 S + 7 P doubles, and 7 S + 3 P integers in the
  // other buffer. For 4 points and 3 segments that is 91 and 33. A new work array needs its size
  // added here, since the slices are cut without a bounds check.
  d_.assign(3 * S + 2 * P + 2 * S + 4 * P + P + 16 * S, 0.0);
  i_.assign(4 * S + 3 * P + 3 * S, 0);
  std::size_t od = 0, oi = 0;
  auto dbl = [&](std::size_t n) {
    std::span<double> s(d_.data() + od, n);
    od += n;
    return s;
  };
  auto ent = [&](std::size_t n) {
    std::span<std::int32_t> s(i_.data() + oi, n);
    oi += n;
    return s;
  };
  const int s1 = static_cast<int>(S), p1 = static_cast<int>(P);
  w_.LONE = dbl(S);
  w_.AREE = dbl(S);
  w_.ALFE = dbl(S);
  w_.ASPE = dbl(P);
  w_.ASNP = dbl(P);
  w_.MESP = {dbl(2 * S), s1, 2};
  w_.ORDE = {ent(2 * S), s1, 2};
  w_.INCO = {ent(2 * S), s1, 2};
  w_.COPR = {dbl(2 * P), p1, 2};
  w_.COCE = {dbl(2 * P), p1, 2};
  w_.ESTN = ent(P);
  w_.GRAD = ent(P);
  w_.KNUD = ent(P);
  w_.SOMN = dbl(P);
  w_.KELE = ent(S);
  w_.PUNT = ent(S);
  w_.TOCA = ent(S);
  // The view stores just the first two extents; the third, the wall side, follows from the length
  // 4 S. With S = 3, element (2, 1, 2) lies at offset 1 + 3 * (0 + 2 * 1) = 7.
  w_.CYOE = {dbl(4 * S), s1, 2};
  w_.CZOE = {dbl(4 * S), s1, 2};
  w_.CYES = {dbl(4 * S), s1, 2};
  w_.CZES = {dbl(4 * S), s1, 2};
}

// ---- flexure ------------------------------------------------------------------

void MODRES(const SeccionPared& sec, TrabajoSeccion& w, PropFlexion& f) {
  // BETA is measured from Yg, which is parallel to the calculation axes, so the turn from the
  // reference axes to the principal ones is the sum of both angles.
  const double ang = sec.phir + f.BETA;
  for (int p = 1; p <= sec.np; ++p) {
    double y = sec.pts[at(p)][0], z = sec.pts[at(p)][1];
    TRANSCOOR(y, z, ang, f.YGO, f.ZGO, w.COPR(p, 1), w.COPR(p, 2), "I");
  }
  // The two wall faces at +-t/2 across each segment, at both of its ends.
  for (int k = 1; k <= sec.ns; ++k) {
    const auto [a, b] = sec.inc[at(k)];
    const double dy = sec.pts[at(b)][0] - sec.pts[at(a)][0], dz = sec.pts[at(b)][1] - sec.pts[at(a)][1];
    // A nearly vertical wall would divide by almost zero, so its angle is set directly.
    double psi = std::abs(dy) < kTolSeccion ? (dz >= 0.0 ? kPiMedios : -kPiMedios) : std::atan(dz / dy);
    // Brings psi into the range from 0 to pi, so that a wall has the same angle, and the same face
    // as side 1, whichever end is listed first. A wall from (0, 0) to (-1, 1) gets -45 + 180 = 135
    // degrees.
    if (psi < 0.0) psi += kPi;
    const double half = 0.5 * sec.t[at(k)];
    for (int e = 1; e <= 2; ++e) {
      const int p = sec.inc[at(k)][static_cast<std::size_t>(e - 1)];
      double yp = sec.pts[at(p)][0], zp = sec.pts[at(p)][1], u = 0, v = 0;
      // After turning by psi, u runs along the wall and v across it, so half a thickness added to
      // v moves the point squarely onto a face. Example: a vertical wall at y = 10 with t = 2 has
      // v = -10; the shifted values -9 and -11 turn back into y = 9 and y = 11.
      TRANSCOOR(yp, zp, psi, 0.0, 0.0, u, v, "I");
      for (int side = 1; side <= 2; ++side) {
        double vv = side == 1 ? v + half : v - half;
        TRANSCOOR(w.CYOE(k, e, side), w.CZOE(k, e, side), psi, 0.0, 0.0, u, vv, "D");
      }
    }
  }
  // Starting from zero is sound because these axes have their origin at the centroid, so the
  // section reaches to both sides of it. Walls are straight, hence the extremes occur at corners.
  double ymax = 0, ymin = 0, zmax = 0, zmin = 0;
  for (int k = 1; k <= sec.ns; ++k)
    for (int e = 1; e <= 2; ++e)
      for (int side = 1; side <= 2; ++side) {
        TRANSCOOR(w.CYOE(k, e, side), w.CZOE(k, e, side), ang, f.YGO, f.ZGO, w.CYES(k, e, side),
                  w.CZES(k, e, side), "I");
        ymax = std::max(ymax, w.CYES(k, e, side));
        ymin = std::min(ymin, w.CYES(k, e, side));
        zmax = std::max(zmax, w.CZES(k, e, side));
        zmin = std::min(zmin, w.CZES(k, e, side));
      }
  // Bending about Y pairs with distances in z, and bending about Z with distances in y. The minima
  // are negative, so the NEG moduli carry a minus sign: IY = 1000 with zmax = 40 and zmin = -25
  // gives 25 and -40.
  f.WYPOS = f.IY / zmax;
  f.WYNEG = f.IY / zmin;
  f.WZPOS = f.IZ / ymax;
  f.WZNEG = f.IZ / ymin;
}

namespace {

// A heading line, then one labelled value a line.
void apartado(int u, std::string_view heading,
              std::initializer_list<std::pair<std::string_view, double>> values) {
  texto(u, heading);
  for (const auto& [label, v] : values) valor16(u, label, v);
}

// Prints the results in the order PROPIF derives them, from reference axes to principal axes and
// moduli. The first moments and the radii of gyration stay in f without being printed.
void informe_flexion(int u, const PropFlexion& f) {
  constexpr std::string_view kCdg = "Posición del centro de gravedad"_l1;
  constexpr std::string_view kInercias = "Momentos de inercia y producto de inercia";
  texto(u, "==============================");
  texto(u, "= Características de flexión ="_l1);
  texto(u, "==============================");
  valor16(u, "AREA DE LA SECCION:", f.A);
  texto(u, "CARACTERISTICAS RESPECTO A LOS EJES (Yo,Zo) DE REF.:");
  apartado(u, kCdg, {{"YGO=", f.YGO}, {"ZGO=", f.ZGO}});
  apartado(u, kInercias, {{"IYO=", f.IYO}, {"IZO=", f.IZO}, {"IYOZO=", f.IYOZO}});
  texto(u, "CARACTERISTICAS RESPECTO A LOS EJES (Yc,Zc) DE CALCULO:");
  apartado(u, kCdg, {{"YGC=", f.YGC}, {"ZGC=", f.ZGC}});
  apartado(u, kInercias, {{"IYC=", f.IYC}, {"IZC=", f.IZC}, {"IYZC=", f.IYZC}});
  texto(u, "CARACTERISTICAS RESPECTO A UNOS EJES (Yg,Zg) CON ORIGEN");
  texto(u, "EN EL C.D.G. Y PARALELOS A LOS EJES DE CALCULO:");
  apartado(u, kInercias, {{"IYG=", f.IYG}, {"IZG=", f.IZG}, {"IYZG=", f.IYZG}});
  texto(u, "CARACTERISTICAS DE LOS EJES PRINCIPALES CENTRALES (Y,Z):");
  texto(u, "Posición. Angulo antihorario del eje Y respecto al Yg"_l1);
  core::write_fmt(u, "(A,E16.8,A,F12.6,A)", {"BETA=", f.BETA, " (", f.BETA * 180.0 / kPi, " º)"_l1});
  apartado(u, "Momentos principales de inercia", {{"IY=", f.IY}, {"IZ=", f.IZ}});
  texto(u, "MODULOS RESISTENTES A FLEXION:");
  apartado(u, "En el eje principal Y", {{"   WYPOS=", f.WYPOS}, {"   WYNEG=", f.WYNEG}});
  apartado(u, "En el eje principal Z", {{"   WZPOS=", f.WZPOS}, {"   WZNEG=", f.WZNEG}});
}

}  // namespace

// Sums the segments in the reference axes, then carries the moments to the calculation, centroidal
// and principal axes in turn, each stage using the one before. Since f is cleared first and filled
// after the last check, a return of 1 leaves it all zero. PROPIC later relies on both f and the
// segment areas left in w.AREE.
int PROPIF(const SeccionPared& sec, TrabajoSeccion& w, bool imprimir, int ires, int ierr, PropFlexion& f) {
  f = PropFlexion{};
  auto fatal = [] {
    core::ErrorIrrecuperable("PROPIF");
    return 1;
  };

  // Checks: sound incidences, some thickness, some extent in y and in z.
  double tmax = 0.0;
  // Incidences are checked before any of them is used to look up a point. The first bad one ends
  // the routine.
  for (int k = 1; k <= sec.ns; ++k) {
    tmax = std::max(tmax, sec.t[at(k)]);
    const auto [a, b] = sec.inc[at(k)];
    if (a < 1 || b < 1 || a == b || a > sec.np || b > sec.np) {
      core::write_list(ierr, {" ** ERROR ** Incidencias cero o iguales"});
      return fatal();
    }
  }
  // These are the largest absolute coordinates, so the refusals below concern a section lying
  // entirely on one of the reference axes.
  double ymax = 0.0, zmax = 0.0;
  for (int p = 1; p <= sec.np; ++p) {
    ymax = std::max(ymax, std::abs(sec.pts[at(p)][0]));
    zmax = std::max(zmax, std::abs(sec.pts[at(p)][1]));
  }
  // The three tests are collected before giving up, so one run reports all that apply.
  bool refused = false;
  if (tmax == 0.0) {
    core::write_list(ierr, {" ** ERROR **   Todos los espesores son cero"});
    refused = true;
  }
  if (ymax == 0.0) {
    core::write_list(ierr, {" ** ERROR **   Todos las coordenadas y cero"});
    refused = true;
  }
  if (zmax == 0.0) {
    core::write_list(ierr, {" ** ERROR **   Todos las coordenadas z cero"});
    refused = true;
  }
  if (refused) return fatal();

  // Segments: own moments about their mid-points plus the parallel-axis terms.
  double A = 0, SY = 0, SZ = 0, IYO = 0, IZO = 0, IYOZO = 0;
  for (int k = 1; k <= sec.ns; ++k) {
    const auto [a, b] = sec.inc[at(k)];
    const double y1 = sec.pts[at(a)][0], z1 = sec.pts[at(a)][1];
    const double y2 = sec.pts[at(b)][0], z2 = sec.pts[at(b)][1];
    const double t = sec.t[at(k)];
    const double L = std::sqrt((y2 - y1) * (y2 - y1) + (z2 - z1) * (z2 - z1));
    const double Ai = L * t;
    w.LONE[at(k)] = L;
    w.AREE[at(k)] = Ai;
    // The angle may differ by half a turn when the ends are swapped. That does no harm here, as
    // the moments depend on squares of sine and cosine and on the sine of the double angle.
    const double alfa = std::abs(y2 - y1) < kTolSeccion ? (z2 > z1 ? kPiMedios : -kPiMedios)
                                                        : std::atan((z2 - z1) / (y2 - y1));
    w.ALFE[at(k)] = alfa;
    const double ym = 0.5 * (y1 + y2), zm = 0.5 * (z1 + z2);
    // K is the wall's own moment about its mid-line, M the one about the line across its middle.
    // The factor 1/12 is held in single precision; using 1.0 / 12.0 instead would alter results at
    // about the eighth significant digit.
    const double K = kDozavo * L * t * t * t, M = kDozavo * t * L * L * L;
    const double c = std::cos(alfa), s = std::sin(alfa);
    A += Ai;
    SY += Ai * zm;
    SZ += Ai * ym;
    // Example: a vertical wall from (0, 0) to (0, 6) with t = 1 has K = 0.5 and M = 18. With alfa
    // = 90 degrees, M goes to IYO, and the shift term 6 * 3 * 3 = 54 brings it to 72.
    IYO += K * c * c + M * s * s + Ai * zm * zm;
    IZO += K * s * s + M * c * c + Ai * ym * ym;
    IYOZO += 0.5 * (K - M) * std::sin(-2.0 * alfa) + Ai * ym * zm;
  }
  // Written as a negated comparison so that a NaN area, from a NaN coordinate for instance, is
  // refused as well.
  if (!(A >= kTolSeccion)) {
    core::write_list(ierr, {"Error  **** Area nula *****"});
    return fatal();
  }
  f.A = A;
  f.SY = SY;
  f.SZ = SZ;
  f.IYO = IYO;
  f.IZO = IZO;
  f.IYOZO = IYOZO;
  f.YGO = SZ / A;
  f.ZGO = SY / A;

  // Calculation axes: moments about their origin, then turned by phi_r.
  const double yr = sec.yr, zr = sec.zr, phi = sec.phir;
  // Moves the moments to axes through (yr, zr). The first-moment terms are needed because the
  // starting origin is generally not the centroid; the plain parallel-axis rule would not hold.
  const double I1 = IYO - 2.0 * zr * SY + A * zr * zr;
  const double I2 = IZO - 2.0 * yr * SZ + A * yr * yr;
  const double I12 = IYOZO - yr * SY - zr * SZ + A * yr * zr;
  const double c = std::cos(phi), s = std::sin(phi), s2 = std::sin(2.0 * phi), c2 = std::cos(2.0 * phi);
  f.IYC = I1 * c * c + I2 * s * s - I12 * s2;
  f.IZC = I1 * s * s + I2 * c * c + I12 * s2;
  f.IYZC = 0.5 * (I1 - I2) * s2 + I12 * c2;
  double ygo = f.YGO, zgo = f.ZGO;
  TRANSCOOR(ygo, zgo, phi, yr, zr, f.YGC, f.ZGC, "I");
  // Here the parallel-axis term is subtracted, since the move goes towards the centroid.
  f.IYG = f.IYC - A * f.ZGC * f.ZGC;
  f.IZG = f.IZC - A * f.YGC * f.YGC;
  f.IYZG = f.IYZC - A * f.YGC * f.ZGC;

  // Principal axes.  With no product of inertia the centroidal axes are
  // already principal: BETA = 0 keeps Y on Yg, and the labelling below then
  // gives IY = IYG, IZ = IZG.
  f.BETA = std::abs(f.IYZG) > kTolSeccion ? 0.5 * std::atan(2.0 * f.IYZG / (f.IZG - f.IYG)) : 0.0;
  const double centro = 0.5 * (f.IYG + f.IZG);
  const double radio = std::sqrt(0.25 * (f.IZG - f.IYG) * (f.IZG - f.IYG) + f.IYZG * f.IYZG);
  const double Imax = centro + radio, Imin = centro - radio;
  // Decides which extreme belongs to Y. Example: IYG = 4, IZG = 10 and IYZG = 4 give BETA = 26.57
  // degrees, centre 7 and radius 5; IYG is the smaller, so IY = 2 and IZ = 12.
  const bool menor = (std::abs(f.BETA) <= kPiCuartos && f.IYG <= f.IZG) ||
                     (std::abs(f.BETA) > kPiCuartos && f.IYG > f.IZG);
  f.IY = menor ? Imin : Imax;
  f.IZ = menor ? Imax : Imin;

  // Has to come after BETA, IY and IZ are set, since the corner distances and the moduli are built
  // from them.
  MODRES(sec, w, f);

  f.RY = std::sqrt(f.IY / A);
  f.RZ = std::sqrt(f.IZ / A);
  f.RYO = std::sqrt(f.IYO / A);
  f.RZO = std::sqrt(f.IZO / A);
  f.RYC = std::sqrt(f.IYC / A);
  f.RZC = std::sqrt(f.IZC / A);
  f.RYG = std::sqrt(f.IYG / A);
  f.RZG = std::sqrt(f.IZG / A);

  if (imprimir) informe_flexion(ires, f);
  return 0;
}

// ---- shear centre and warping ------------------------------------------------------

int PROPIC(const SeccionPared& sec, const PropFlexion& f, TrabajoSeccion& w, bool imprimir, int ires,
           int ierr, PropCortante& c) {
  // Cleared first, so a refused section leaves all results at zero. PROPIF must have run on the
  // same section and work arrays: f supplies area, centroid, BETA and principal moments, and
  // w.AREE the segment areas.
  c = PropCortante{};
  const int np = sec.np, ns = sec.ns;
  const double ang = sec.phir + f.BETA;
  auto valid = [&](int p) { return p >= 1 && p <= np; };

  // Points in the principal axes.
  for (int p = 1; p <= np; ++p) {
    double y = sec.pts[at(p)][0], z = sec.pts[at(p)][1];
    TRANSCOOR(y, z, ang, f.YGO, f.ZGO, w.COPR(p, 1), w.COPR(p, 2), "I");
  }

  // Traversal from point 1: each segment is taken from an end already reached.
  std::fill(w.ESTN.begin(), w.ESTN.begin() + np, 0);
  std::fill(w.TOCA.begin(), w.TOCA.begin() + ns, 0);
  int steps = 0;
  bool closed = false;
  if (np >= 1) w.ESTN[0] = 1;
  // Repeated passes allow for segments listed before either of their ends is reached. With the
  // list 3-4, 2-3, 1-2, the points are tried in order 1, 2, 3 and PUNT becomes 3, 2, 1. The
  // recorded order guarantees that a step starts at a point already reached, which the sectorial
  // sums below depend on.
  for (int pass = 1; pass <= np && steps < ns && !closed; ++pass)
    for (int j = 1; j <= np && !closed; ++j)
      for (int k = 1; k <= ns; ++k) {
        const auto [a, b] = sec.inc[at(k)];
        // A segment with an invalid point number is passed over, so steps stays below ns and the
        // section is refused afterwards.
        if (w.TOCA[at(k)] != 0 || (a != j && b != j) || !valid(a) || !valid(b)) continue;
        const bool ra = w.ESTN[at(a)] != 0, rb = w.ESTN[at(b)] != 0;
        if (!ra && !rb) continue;
        if (ra && rb) {  // both ends reached: the segment closes a cell
          closed = true;
          break;
        }
        const int start = ra ? a : b, end = ra ? b : a;
        w.TOCA[at(k)] = 1;
        w.ESTN[at(end)] = 1;
        ++steps;
        // INCO holds the direction away from point 1 by segment number, ORDE the same direction by
        // step number; PUNT links a step to its segment.
        w.INCO(k, 1) = start;
        w.INCO(k, 2) = end;
        w.PUNT[at(steps)] = k;
        w.ORDE(steps, 1) = start;
        w.ORDE(steps, 2) = end;
      }
  if (closed || steps < ns) {
    core::write_list(ierr, {" ** ERROR ** Sección cerrada o con segmentos no unidos al nudo 1:"_l1});
    core::write_list(ierr, {"   el centro de esfuerzos cortantes y el alabeo son los de secciones abiertas"});
    core::ErrorIrrecuperable("PROPIC");
    return 1;
  }

  // Sectorial areas, pole G, origin point 1.
  std::fill(w.ASPE.begin(), w.ASPE.begin() + np, 0.0);
  for (int i = 1; i <= steps; ++i) {
    const int s = w.ORDE(i, 1), e = w.ORDE(i, 2);
    const double ys = w.COPR(s, 1), zs = w.COPR(s, 2), ye = w.COPR(e, 1), ze = w.COPR(e, 2);
    // The increment is twice the area of the triangle formed by the pole and the wall, negative
    // when the wall runs counter-clockwise about G. From (2, 0) to (2, 3) it is 0 * 0 - 2 * 3 =
    // -6.
    w.ASPE[at(e)] = w.ASPE[at(s)] + zs * (ye - ys) - ys * (ze - zs);
  }
  for (int i = 1; i <= steps; ++i) {
    const int k = w.PUNT[at(i)], s = w.ORDE(i, 1), e = w.ORDE(i, 2);
    const double Ak = w.AREE[at(k)], os = w.ASPE[at(s)], oe = w.ASPE[at(e)];
    const double ys = w.COPR(s, 1), ye = w.COPR(e, 1), zs = w.COPR(s, 2), ze = w.COPR(e, 2);
    // Exact integral over the wall of two quantities that vary linearly along it. With omega going
    // from 0 to 6 and y equal to 1 at both ends, it gives Ak / 6 * (12 + 6) = 3 Ak.
    c.ISECY += Ak / 6.0 * (2.0 * os * ys + 2.0 * oe * ye + os * ye + oe * ys);
    c.ISECZ += Ak / 6.0 * (2.0 * os * zs + 2.0 * oe * ze + os * ze + oe * zs);
  }

  // Shear centre in the principal axes, then in the other three systems.
  c.YCEC = -c.ISECZ / f.IY;
  c.ZCEC = c.ISECY / f.IZ;
  // The reference coordinates come first because both following changes of axes start from them.
  TRANSCOOR(c.YCECO, c.ZCECO, ang, f.YGO, f.ZGO, c.YCEC, c.ZCEC, "D");
  TRANSCOOR(c.YCECO, c.ZCECO, sec.phir, sec.yr, sec.zr, c.YCECC, c.ZCECC, "I");
  TRANSCOOR(c.YCECO, c.ZCECO, sec.phir, f.YGO, f.ZGO, c.YCECG, c.ZCECG, "I");

  // Normalised sectorial areas, pole C.
  for (int p = 1; p <= np; ++p) {
    w.COCE(p, 1) = w.COPR(p, 1) - c.YCEC;
    w.COCE(p, 2) = w.COPR(p, 2) - c.ZCEC;
  }
  std::fill(w.ASNP.begin(), w.ASNP.begin() + np, 0.0);
  double media = 0.0;
  for (int i = 1; i <= steps; ++i) {
    const int k = w.PUNT[at(i)], s = w.ORDE(i, 1), e = w.ORDE(i, 2);
    const double ys = w.COCE(s, 1), zs = w.COCE(s, 2), ye = w.COCE(e, 1), ze = w.COCE(e, 2);
    w.ASNP[at(e)] = w.ASNP[at(s)] + zs * (ye - ys) - ys * (ze - zs);
    // Omega is linear along a wall, so the average of its ends times the area is its integral.
    // Both ends are known at this point thanks to the step order.
    media += w.AREE[at(k)] * 0.5 * (w.ASNP[at(s)] + w.ASNP[at(e)]);
  }
  media /= f.A;
  // Removing the area-weighted mean makes the integral of omega over the section zero. The static
  // moments below need this to balance at the last point.
  for (int p = 1; p <= np; ++p) w.ASNP[at(p)] -= media;

  // Sectorial static moments, gathered inwards from the free ends.
  std::fill(w.GRAD.begin(), w.GRAD.begin() + np, 0);
  std::fill(w.KNUD.begin(), w.KNUD.begin() + np, 0);
  std::fill(w.SOMN.begin(), w.SOMN.begin() + np, 0.0);
  std::fill(w.KELE.begin(), w.KELE.begin() + ns, 0);
  for (int k = 1; k <= ns; ++k) {
    w.MESP(k, 1) = 0.0;
    w.MESP(k, 2) = 0.0;
    // GRAD counts the segments meeting at a point and KNUD those already processed; a difference
    // of 1 marks a point with a single segment left.
    ++w.GRAD[at(sec.inc[at(k)][0])];
    ++w.GRAD[at(sec.inc[at(k)][1])];
  }
  for (int done = 0; done < ns;) {
    const int before = done;
    for (int i = 1; i <= np; ++i) {
      if (w.GRAD[at(i)] - w.KNUD[at(i)] != 1) continue;
      int k = 0;
      for (int m = 1; m <= ns && k == 0; ++m)
        if (w.KELE[at(m)] == 0 && (sec.inc[at(m)][0] == i || sec.inc[at(m)][1] == i)) k = m;
      if (k == 0) continue;
      const bool first = sec.inc[at(k)][0] == i;
      const int q = first ? sec.inc[at(k)][1] : sec.inc[at(k)][0];
      // F is what the point has gathered from earlier segments plus the integral of omega along
      // this one. Example: a first wall of area 2 with omega from 3 to 1 gives F = 4, stored as 0
      // at the free end and -4 at the other, while the next wall starts with 4.
      const double F = w.SOMN[at(i)] + w.AREE[at(k)] * 0.5 * (w.ASNP[at(i)] + w.ASNP[at(q)]);
      w.SOMN[at(q)] += F;
      const double vi = w.SOMN[at(i)];
      // The column follows the order of ends in sec.inc, not the direction of this pass. The near
      // end keeps the gathered value and the far end gets -F, so the entries meeting at a point
      // add up to zero, apart from rounding.
      w.MESP(k, first ? 1 : 2) = vi;
      w.MESP(k, first ? 2 : 1) = -F;
      w.SOMN[at(i)] -= vi;
      ++w.KNUD[at(i)];
      ++w.KNUD[at(q)];
      w.KELE[at(k)] = 1;
      ++done;
    }
    if (done == before) break;  // a tree always empties; kept as a guard
  }

  // Warping constant.
  for (int i = 1; i <= steps; ++i) {
    const int k = w.PUNT[at(i)];
    const double os = w.ASNP[at(w.ORDE(i, 1))], oe = w.ASNP[at(w.ORDE(i, 2))];
    // Exact integral of the square of a linear omega. For ends -3 and 3 it gives 3 times the area,
    // where squaring the average would give 0.
    c.ISEC += w.AREE[at(k)] * (os * os + os * oe + oe * oe) / 3.0;
  }

  if (imprimir) {
    const int u = ires;
    texto(u, "===============================");
    texto(u, "= Características de cortante ="_l1);
    texto(u, "===============================");
    texto(u, "AREAS SECTORIALES (\"OM\"). (Polo en G, origen en nudo 1):");
    texto(u, "Nudo         OM(nudo)");
    texto(u, "----     ---------------");
    for (int p = 1; p <= np; ++p) core::write_fmt(u, "(I4,5X,E15.8)", {p, w.ASPE[at(p)]});
    texto(u, "MOMENTOS LINEALES SECTORIALES:");
    valor15(u, "ISECY= ", c.ISECY);
    valor15(u, "ISECZ= ", c.ISECZ);
    texto(u, "POSICION DEL CENTRO DE ESFUERZOS CORTANTES:");
    texto(u, "respecto al s.e.p.");
    valor15(u, "YCEC= ", c.YCEC);
    valor15(u, "ZCEC= ", c.ZCEC);
    texto(u, "respecto al s.e.r.");
    valor15(u, "YCECO= ", c.YCECO);
    valor15(u, "ZCECO= ", c.ZCECO);
    texto(u, "respecto al s.e.c.");
    valor15(u, "YCECC= ", c.YCECC);
    valor15(u, "ZCECC= ", c.ZCECC);
    texto(u, "AREAS SECTORIALES NORMALIZADAS (\"OMnorm\")");
    texto(u, "(Polo en G, origen en nudo 1):");
    texto(u, "Nudo       OMnorm(nudo)");
    texto(u, "----     ---------------");
    for (int p = 1; p <= np; ++p) core::write_fmt(u, "(I4,5X,E15.8)", {p, w.ASNP[at(p)]});
    texto(u, "MOMENTO DE INERCIA SECTORIAL (\"ISEC\"):");
    valor15(u, "ISEC=", c.ISEC);
    texto(u, "MOMENTOS ESTATICOS SECTORIALES (\"SOMELE\"):");
    texto(u, "Elem        Som(nudoi)          Som(nudof)");
    texto(u, "----     ---------------     ---------------");
    for (int k = 1; k <= ns; ++k) core::write_fmt(u, "(I4,5X,E15.8,5X,E15.8)", {k, w.MESP(k, 1), w.MESP(k, 2)});
    texto(u, "");
    texto(u, "");
  }
  return 0;
}

// ---- pure torsion -------------------------------------------------------------------

int PROPIT(const SeccionPared& sec, bool imprimir, int ires, double& IX) {
  // Needs neither PROPIF nor the work arrays, as it computes its own wall lengths.
  const int np = sec.np, ns = sec.ns;
  auto valid = [&](int k) {
    const auto [a, b] = sec.inc[at(k)];
    return a >= 1 && b >= 1 && a <= np && b <= np && a != b;
  };
  // Segments with invalid or equal ends keep length 0 and so add nothing to the sums below.
  std::vector<double> L(static_cast<std::size_t>(ns), 0.0);
  for (int k = 1; k <= ns; ++k) {
    if (!valid(k)) continue;
    const auto [a, b] = sec.inc[at(k)];
    const double dy = sec.pts[at(b)][0] - sec.pts[at(a)][0], dz = sec.pts[at(b)][1] - sec.pts[at(a)][1];
    L[at(k)] = std::sqrt(dy * dy + dz * dz);
  }

  // Cells: every wall that closes a loop of the spanning forest defines one.
  std::vector<int> root(static_cast<std::size_t>(np + 1));
  // Each point starts as its own group; joining two groups by a wall makes one root point to the
  // other. Entry 0 is unused.
  for (int p = 0; p <= np; ++p) root[static_cast<std::size_t>(p)] = p;
  auto find = [&](int p) {
    while (root[static_cast<std::size_t>(p)] != p) p = root[static_cast<std::size_t>(p)];
    return p;
  };
  std::vector<std::vector<std::pair<int, int>>> tree(static_cast<std::size_t>(np + 1));  // (neighbour, segment)
  std::vector<int> closing;
  for (int k = 1; k <= ns; ++k) {
    // Walls without thickness or length stay out of the cells, since the flexibility terms below
    // divide by the thickness.
    if (!valid(k) || !(sec.t[at(k)] > 0.0) || !(L[at(k)] > 0.0)) continue;
    const auto [a, b] = sec.inc[at(k)];
    const int ra = find(a), rb = find(b);
    // Both ends already connected means this wall closes a loop. In a square listed 1-2, 2-3, 3-4,
    // 4-1 it is the fourth. Another listing order can pick other loops, but they are equally
    // independent and lead to the same IX.
    if (ra == rb) {
      closing.push_back(k);
    } else {
      root[static_cast<std::size_t>(ra)] = rb;
      tree[static_cast<std::size_t>(a)].push_back({b, k});
      tree[static_cast<std::size_t>(b)].push_back({a, k});
    }
  }

  IX = 0.0;
  if (closing.empty()) {
    for (int k = 1; k <= ns; ++k) IX += sec.t[at(k)] * sec.t[at(k)] * sec.t[at(k)] * L[at(k)] / 3.0;
  } else {
    // Each cell: its walls with their senses and its signed mid-line area.
    const int nc = static_cast<int>(closing.size());
    // For each cell, +1 marks a wall followed from its first listed point to its second, -1 the
    // opposite way, and 0 a wall outside the cell.
    std::vector<std::vector<int>> sense(static_cast<std::size_t>(nc), std::vector<int>(static_cast<std::size_t>(ns), 0));
    std::vector<double> area2(static_cast<std::size_t>(nc), 0.0);
    for (int c = 0; c < nc; ++c) {
      const int k = closing[static_cast<std::size_t>(c)];
      const auto [a, b] = sec.inc[at(k)];
      // Tree path from b back to a.
      std::vector<int> from(static_cast<std::size_t>(np + 1), 0), via(static_cast<std::size_t>(np + 1), 0);
      std::vector<int> queue{b};
      // Zero in from means not visited, which works because point numbers start at 1. The search
      // does reach a, since both ends share a root and are therefore joined through the tree.
      from[static_cast<std::size_t>(b)] = b;
      for (std::size_t h = 0; h < queue.size() && from[static_cast<std::size_t>(a)] == 0; ++h)
        for (const auto& [q, seg] : tree[static_cast<std::size_t>(queue[h])])
          if (from[static_cast<std::size_t>(q)] == 0) {
            from[static_cast<std::size_t>(q)] = queue[h];
            via[static_cast<std::size_t>(q)] = seg;
            queue.push_back(q);
          }
      // The loop a -> b (closing wall), then b -> ... -> a along the tree.
      std::vector<int> path{a};
      for (int p = a; p != b; p = from[static_cast<std::size_t>(p)]) path.push_back(from[static_cast<std::size_t>(p)]);
      std::reverse(path.begin(), path.end());  // b ... a
      std::vector<int> loop{a};
      loop.insert(loop.end(), path.begin(), path.end());  // a, b, ..., a
      auto& sg = sense[static_cast<std::size_t>(c)];
      sg[at(k)] = 1;
      // Starts at 1 because the step from loop[0] to loop[1] is the closing wall, whose sense is
      // already set.
      for (std::size_t i = 1; i + 1 < loop.size(); ++i) {
        const int p = loop[i], q = loop[i + 1];
        // The tree wall between p and q, whichever of the two recorded it.
        const int seg = from[static_cast<std::size_t>(p)] == q ? via[static_cast<std::size_t>(p)] : via[static_cast<std::size_t>(q)];
        sg[at(seg)] = sec.inc[at(seg)][0] == p ? 1 : -1;
      }
      double twice = 0.0;
      for (std::size_t i = 0; i + 1 < loop.size(); ++i) {
        const auto& P = sec.pts[at(loop[i])];
        const auto& Q = sec.pts[at(loop[i + 1])];
        // Cross products around the loop add up to twice its area, with the sign of the sense of
        // travel. The senses in sg follow the same travel, so both must be reversed together.
        twice += P[0] * Q[1] - Q[0] * P[1];
      }
      area2[static_cast<std::size_t>(c)] = twice;  // twice the signed area
    }
    // Compatibility of the cells for a unit rate of twist: F q = 2 A.
    std::vector<double> F(static_cast<std::size_t>(nc) * nc, 0.0), q(area2);
    for (int i = 0; i < nc; ++i)
      for (int j = 0; j < nc; ++j)
        for (int k = 1; k <= ns; ++k) {
          const int si = sense[static_cast<std::size_t>(i)][at(k)], sj = sense[static_cast<std::size_t>(j)][at(k)];
          // A wall shared by two cells couples them, negatively when they run along it in opposite
          // senses. The diagonal sums L / t around one cell.
          if (si != 0 && sj != 0) F[static_cast<std::size_t>(i) * nc + j] += si * sj * L[at(k)] / sec.t[at(k)];
        }
    resolver(F, q, nc);
    // For a single square tube of side 10 and t = 1, F = 40 and the doubled area is 200 in size,
    // so q = 5 and IX = 5 * 200 = 1000, which is Bredt's 4 A^2 / sum(L / t).
    for (int c = 0; c < nc; ++c) IX += q[static_cast<std::size_t>(c)] * area2[static_cast<std::size_t>(c)];
    // The open branches.
    for (int k = 1; k <= ns; ++k) {
      bool in_cell = false;
      for (int c = 0; c < nc && !in_cell; ++c) in_cell = sense[static_cast<std::size_t>(c)][at(k)] != 0;
      // Walls belonging to a cell are left out here, as their share is already in the shear flows.
      if (!in_cell) IX += sec.t[at(k)] * sec.t[at(k)] * sec.t[at(k)] * L[at(k)] / 3.0;
    }
  }

  if (imprimir) {
    texto(ires, "==============================");
    texto(ires, "= Características de torsión ="_l1);
    texto(ires, "==============================");
    texto(ires, "MOMENTO DE INERCIA DE TORSION PURA (\"IX\"):");
    valor15(ires, "IX=", IX);
  }
  return 0;
}

}  // namespace model
