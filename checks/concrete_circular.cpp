// Circular reinforced-concrete sections in compound bending: CMFRSC,
// INTSCI and the segment integrals ICIRC0 .. ICIRC3.
#include "checks/concrete_circular.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "checks/concrete_bending.hpp"
#include "checks/concrete_reports.hpp"
#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/state.hpp"
#include "core/text.hpp"

namespace checks {

using namespace core::literals;

namespace {

constexpr double kTolCMFRSC = 1e-7;
constexpr int kEvaluacionesHorquilla = 99;
constexpr int kPasosRefinamiento = 50;
constexpr double kDosPi = 6.28318530718;
constexpr double kMedioPi = 1.570796326795;

int ierr() { return core::FICHSES.IFERR; }

// Primitive of s^j·√(R² − s²), s within [−R, R].
double primitiva(int j, double s, double R) {
  // The limits can sit on ±R, where rounding could put a negative value under the root or push
  // asin out of its domain and give NaN. From −R to R, j = 0 gives π·R²/2, half the circle, since
  // the integrand is half the chord.
  const double w = std::max(R * R - s * s, 0.0), rw = std::sqrt(w);
  const double as = std::asin(std::clamp(s / R, -1.0, 1.0));
  switch (j) {
    case 0:
      return (s * rw + R * R * as) / 2;
    case 1:
      return -w * rw / 3;
    case 2:
      return s * (2 * s * s - R * R) * rw / 8 + R * R * R * R * as / 8;
    default:
      return -R * R * w * rw / 3 + w * w * rw / 5;
  }
}

// Ik(a, b) through u = s − t, t = R − x: the binomial sum of the primitives
// in s, the limits held in the circle (c vanishes outside).
double segmento(int k, double Diam, double x, double a, double b) {
  const double R = Diam / 2, t = R - x;
  const double sa = std::clamp(a + t, -R, R), sb = std::clamp(b + t, -R, R);
  constexpr std::array<std::array<double, 4>, 4> kBinomio{{{1, 0, 0, 0}, {1, 1, 0, 0}, {1, 2, 1, 0}, {1, 3, 3, 1}}};
  double I = 0, potencia = 1;  // (−t)^(k − j), from j = k down
  for (int j = k; j >= 0; --j) {
    I += kBinomio[static_cast<std::size_t>(k)][static_cast<std::size_t>(j)] * potencia *
         (primitiva(j, sb, R) - primitiva(j, sa, R));
    potencia *= -t;
  }
  return I;
}

}  // namespace

double ICIRC0(double Diam, double x, double a, double b) { return segmento(0, Diam, x, a, b); }
double ICIRC1(double Diam, double x, double a, double b) { return segmento(1, Diam, x, a, b); }
double ICIRC2(double Diam, double x, double a, double b) { return segmento(2, Diam, x, a, b); }
double ICIRC3(double Diam, double x, double a, double b) { return segmento(3, Diam, x, a, b); }

// x is measured from the most compressed fibre, y from the centre and positive towards that fibre;
// compression is positive in N. The peak concrete stress is fcd itself, without 0.85, and the
// concrete displaced by the bars is not deducted.
void INTSCI(double x, double Diam, double r, double fyk, double cma, double fck, double cmh, int nrs, double Aat,
            std::span<const double> y, double& N, double& M) {
  const double fyd = fyk / cma, fcd = fck / cmh, d = Diam - r, R = Diam / 2;
  const auto I = [&](int k, double a, double b) { return segmento(k, Diam, x, a, b); };
  // Nc and the part of Mc beyond (R − x)·Nc: the same sums with every Ik
  // taken one order higher.
  double Nc = 0, Mc = 0, k = 0;
  for (int m = 0; m <= 1; ++m) {
    double v = 0;
    // The bounds come from the top strain 10·x/(d − x) in per mille: x = d/6 gives 2 and x =
    // 7·d/27 gives 3.5, so neighbouring branches meet without a jump.
    if (x <= d / 6) {  // the tension steel at 0.01, the parabola to the top
      // The strain over 0.002 is 5u/(d − x), so the stress is fcd·(10u/(d − x) − 25u²/(d − x)²);
      // the factors are doubled because Ik covers half the chord.
      v = (20 * fcd / (d - x)) * (I(1 + m, 0, x) - (2.5 / (d - x)) * I(2 + m, 0, x));
      k = 10 / (d - x);
    } else if (x <= 7 * d / 27) {  // the parabola up to 0.002, the rectangle above
      const double p = (d - x) / 5;
      v = 2 * fcd * I(m, p, x) + (20 * fcd / (d - x)) * (I(1 + m, 0, p) - (2.5 / (d - x)) * I(2 + m, 0, p));
      k = 10 / (d - x);
    } else if (x <= Diam) {  // the top fibre at 0.0035
      const double p = 2 * x / 3.5;
      v = 2 * fcd * I(m, p, x) + (7 * fcd / x) * (I(1 + m, 0, p) - (0.875 / x) * I(2 + m, 0, p));
      k = 3.5 / x;
    } else {  // the whole circle compressed, 0.002 at 3·Diam/7 from the top
      // The strain plane turns about the point 3·Diam/7 below the top, held at 0.002. At x = Diam,
      // k = 2/(4·Diam/7) = 3.5/Diam, the same as in the branch above. q is the distance from the
      // axis to the bottom fibre.
      const double c = x - 3 * Diam / 7, q = x - Diam;
      v = 2 * fcd * I(m, c, x) + (4 * fcd / c) * (I(1 + m, q, c) - (0.5 / c) * I(2 + m, q, c));
      k = 2 / c;
    }
    (m == 0 ? Nc : Mc) = v;
  }
  // The arm of a fibre about the centre is u + (R − x), so the moment about the neutral axis gains
  // this term.
  Mc += (R - x) * Nc;
  N = Nc;
  M = Mc;
  for (int i = 0; i < nrs && static_cast<std::size_t>(i) < y.size(); ++i) {
    const double yi = y[static_cast<std::size_t>(i)];
    const double s = std::clamp((yi - (R - x)) * k * kModuloAcero * 1e-3, -fyd, fyd);
    const double F = s * Aat / nrs;
    N += F;
    M += yi * F;
  }
}

// Finds the depth at which M/N equals |Md|/Nd. The loads enter only through that eccentricity, so
// Nult is the strength along it and is not compared with Nd. A positive x on entry is the starting
// depth in the caller's units, otherwise D/2 is used; x and Nult are written only on success.
int CMFRSC(double Diam, double r, double fyk, double cma, double fck, double cmh, int nrs, double Aat, double Nd,
           double Md, double& Nult, double& x, int* evaluations) {
  const auto datos = [&] {
    informe(ierr(), {},
            {{" Diam= ", Diam}, {" diam-r= ", Diam - r}, {" fyk= ", fyk}, {" cma= ", cma}, {" fck= ", fck},
             {" cmh= ", cmh}, {" Nrs= ", nrs}, {" Nd= ", Nd}, {" Aat= ", Aat}});
  };
  if (!(Diam > 0) || !(Diam - r > 0) || !(r >= 0) || !(cmh > 0) || !(cma > 0) || !(fyk > 0) || !(fck > 0) ||
      nrs < 2 || !(Nd > 0) || !(Aat > 0)) {
    informe(ierr(), {" ** ERROR ** en comprobación flexión recta"_cp850, "             sección circular"_cp850}, {});
    datos();
    core::ErrorIrrecuperable("CMFRSC");
    return 1;
  }
  FactoresHormigon f;
  if (factores_hormigon(f) != 0) return 1;

  const double L = f.longitud;
  const double D = Diam * L, ri = r * L, fyki = fyk * f.tension, fcki = fck * f.tension, A = Aat * f.area;
  const double N_d = std::max(Nd * f.fuerza, 1e-14), M_d = Md * f.momento;
  std::vector<double> y(static_cast<std::size_t>(nrs));
  // The first bar sits at the most compressed point and the rest follow evenly: four bars give
  // heights ρ, 0, −ρ, 0 with ρ = D/2 − ri.
  for (int i = 0; i < nrs; ++i) y[static_cast<std::size_t>(i)] = (D / 2 - ri) * std::sin(i * kDosPi / nrs + kMedioPi);

  const double e = std::abs(M_d) / N_d;
  // M/N grows without bound as N nears 0, so a large eccentricity is matched through its inverse:
  // D = 0.5 and e = 4 give the target 0.25.
  const bool grande = e > D;  // match N/M with 1/e
  const double objetivo = grande ? 1 / e : e;
  int cuenta = 0;
  double N = 0;
  // Leaves the axial force of this depth in the outer N, which exito reads; exito must therefore
  // follow directly after error for the same depth.
  const auto error = [&](double xx) {
    double M = 0;
    INTSCI(xx, D, ri, fyki, cma, fcki, cmh, nrs, A, y, N, M);
    ++cuenta;
    return (grande ? N / M : M / N) - objetivo;
  };
  const auto exito = [&](double xx) {
    x = xx / L;
    Nult = N / f.fuerza;
    if (evaluations) *evaluations = cuenta;
    return 0;
  };
  const auto fallo = [&](int pasos, std::initializer_list<DatoInforme> estado) {
    if (evaluations) *evaluations = cuenta;
    core::write_list(ierr(), {" ** ERROR ** en CMFRSC"});
    core::write_list(ierr(), {"    realizadas ", pasos, " iteraciones"});
    informe(ierr(), {}, estado);
    datos();
    informe(ierr(), {}, {{" Nult= ", Nult}, {" x= ", x}});
    core::ErrorIrrecuperable("CMFRSC");
    return 1;
  };

  // Bracketing: xP the first depth of positive error, xQ the first of
  // negative error.
  double xc = x > 0 ? x * L : D / 2;
  bool hayP = false, hayQ = false;
  double xP = 0, eP = 0, xQ = 0, eQ = 0, err = 0;
  double con_compresion = xc, sin_compresion = 0;  // last depths with N > 0 and N ≤ 0
  int k = 0;
  bool horquilla = false;
  for (int it = 1; it <= kEvaluacionesHorquilla && !horquilla; ++it) {
    err = error(xc);
    (N > 0 ? con_compresion : sin_compresion) = xc;
    if (std::abs(err) <= kTolCMFRSC) return exito(xc);
    if (err > 0) {
      if (!hayP) hayP = true, xP = xc, eP = err;
      if (hayQ) {
        horquilla = true;
      } else {
        // The steps grow with k, so repeated positive errors shift the depth by 0.1, 0.3, then 0.6
        // of D in total.
        ++k;
        xc += (grande ? -1 : 1) * k * 0.1 * D;  // deeper for M/N, shallower for N/M
        xc = std::max(xc, 0.0);
      }
    } else if (!hayQ && !grande && N <= 0) {
      // A negative M/N looks like an overshoot although the axis is too shallow, so this depth
      // must not be stored as xQ.
      xc += 0.1 * D;  // tension governs: not yet a depth beyond the solution
    } else {
      if (!hayQ) hayQ = true, xQ = xc, eQ = err;
      // Without a positive error yet, the M/N search halves between the last depths with and
      // without compression, closing on N = 0, where M/N becomes large. With D = 0.5 and a start
      // at 0.25 the next depth is 0.125; if N ≤ 0 there, 0.1875 follows.
      if (hayP)
        horquilla = true;
      else if (grande)
        xc += 0.2 * D;
      else
        xc = (con_compresion + sin_compresion) / 2;
    }
  }
  if (!horquilla)
    return fallo(kEvaluacionesHorquilla + 1, {{" X1= ", xP},
                                              {" ERREX1= ", eP},
                                              {" X2= ", xQ},
                                              {" ERREX2= ", eQ},
                                              {" IP= ", hayP ? 1 : 0},
                                              {" IQ= ", hayQ ? 1 : 0},
                                              {" ERR= ", err},
                                              {" TOL= ", kTolCMFRSC}});

  // Refinement inside [lo, hi]: secant steps, the midpoint after a reset.
  double lo = std::min(xP, xQ), hi = std::max(xP, xQ);
  double elo = lo == xP ? eP : eQ, ehi = hi == xP ? eP : eQ;
  double xa = xQ, ea = eQ, xb = xP, eb = eP;
  bool tras_reinicio = false;
  const auto signo = [](double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; };
  for (int pasada = 1; pasada <= kPasosRefinamiento; ++pasada) {
    double cand = 0;
    if (tras_reinicio) {
      cand = (xa + xb) / 2;
      tras_reinicio = false;
    } else {
      double den = ea - eb;
      if (std::abs(den) < 1e-14) den = std::copysign(1e-14, den);
      cand = xb - (xa - xb) * eb / den;
    }
    // A secant point on or outside the bracket is not evaluated: xa and xb return to its ends and
    // the next pass takes the midpoint. The rejected pass still counts among the 50.
    if (lo < cand && cand < hi) {
      const double ec = error(cand);
      xa = xb, ea = eb;
      xb = cand, eb = ec;
      if (std::abs(ec) <= kTolCMFRSC) return exito(cand);
      // If the last two points differ in sign they become the new bracket, lo keeping the sign of
      // elo. Otherwise the one nearer the root replaces the end of its sign: with elo > 0,
      // positive errors at 0.14 and 0.18 move lo to 0.18.
      if (signo(ea) != signo(eb)) {
        if (signo(ea) == signo(elo)) {
          lo = xa, elo = ea, hi = xb, ehi = eb;
        } else {
          lo = xb, elo = eb, hi = xa, ehi = ea;
        }
      } else if (signo(eb) == signo(elo)) {
        if (xa > xb)
          lo = xa, elo = ea;
        else
          lo = xb, elo = eb;
      } else {
        if (xa < xb)
          hi = xa, ehi = ea;
        else
          hi = xb, ehi = eb;
      }
    } else {
      xa = lo, ea = elo, xb = hi, eb = ehi;
      tras_reinicio = true;
    }
  }
  return fallo(kPasosRefinamiento, {{" ERREXA= ", ea}, {" ERREXB= ", eb}, {" X= ", xb}});
}

}  // namespace checks
