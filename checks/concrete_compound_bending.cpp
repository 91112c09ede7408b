// Rectangular reinforced-concrete sections in compound and biaxial
// bending: CMFRSR with INTSRE, CMFESR.
#include "checks/concrete_compound_bending.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "checks/concrete_bending.hpp"
#include "checks/concrete_blocks.hpp"
#include "checks/concrete_reports.hpp"
#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/state.hpp"
#include "core/text.hpp"

namespace checks {

using namespace core::literals;

namespace {

// Finds the axial force a rectangular column carries at the eccentricity of its design forces.
// CMFRSR converts its input to internal units, lays out the bar layers and moves the neutral axis
// by a secant search, with INTSRE turning each trial depth into N and M. CMFESR folds two moments
// into one equivalent eccentricity and calls CMFRSR under "mkp ", so that converted values are not
// scaled again. A result of 1 means that no force was obtained.
constexpr double kTolCMFRSR = 1e-8;
constexpr int kEvaluacionesCMFRSR = 100;
constexpr double kProfundidadMinima = 1e-14;

int ierr() { return core::FICHSES.IFERR; }

// The reduction coefficient beta of the biaxial check by the axial ratio
// nu (linear between the rows; 0.4 from 1.2 on), corrected by the
// mechanical ratio w of the reinforcement.
double beta_esviada(double nu, double w) {
  // Rows lie 0.1 apart from nu = 0. For nu = 0.45 the first row above is i = 5, so beta = 0.9 +
  // (0.8 − 0.9)·0.05/0.1 = 0.85, before the correction by w.
  constexpr std::array<double, 13> kBeta{0.6, 0.7, 0.8, 0.9, 0.9, 0.8, 0.7, 0.6, 0.6, 0.6, 0.5, 0.5, 0.4};
  double beta = kBeta.back();
  for (std::size_t i = 1; i < kBeta.size(); ++i) {
    const double nu_i = 0.1 * static_cast<double>(i);
    if (nu_i > nu) {
      const double nu_a = 0.1 * static_cast<double>(i - 1);
      beta = kBeta[i - 1] + (kBeta[i] - kBeta[i - 1]) * (nu - nu_a) / (nu_i - nu_a);
      break;
    }
  }
  if (w > 0.6) beta += 0.1;
  if (w < 0.2) beta -= 0.1;
  return beta;
}

}  // namespace

void INTSRE(double& x, double b, double h, double d, double fyd, double fcd, int nrb, int nrh, double Aat,
            std::span<const CapaBarras> capas, double& N, double& M) {
  // A secant step in CMFRSR can carry x to zero or below; the raised value returns through the
  // reference, so the search continues from the depth really evaluated.
  if (x < kProfundidadMinima) x = kProfundidadMinima;
  double Nc = 0, Mc = 0, f_sobre_x = 0;
  if (x <= h) {
    const Bloque k = bloque_parabola_rectangulo(x / d, kLimite2aFlexionCompuesta, true);
    // psi scales the full block x·b·fcd, and lambda·x is the depth of its resultant, hence the arm
    // h/2 − lambda·x.
    Nc = k.psi * x * b * fcd;
    Mc = (h / 2 - k.lambda * x) * Nc;
    f_sobre_x = k.f_sobre_xi / d;
  } else {
    // The whole section compressed: the pivot at 3h/7 from the compressed
    // face with strain 0.002.
    const double k = x / h;
    Nc = (1 - 64 / (21 * (7 * k - 3) * (7 * k - 3))) * 0.85 * h * b * fcd;
    // Strain slope in units of 1e-4 per length. It reduces to 20/(h·(k − 3/7)), which gives 0.002
    // at 3h/7; at k = 1 it is 35/h, a strain of 0.0035 at the compressed face.
    f_sobre_x = 20 * k / (k - 3.0 / 7.0) / x;
    Mc = (0.5 - 3 * (2401 * k * k - 2058 * k + 185) / (14 * (1029 * k * k - 882 * k + 125))) * Nc * h;
  }
  const double barra = Aat / (2.0 * (nrb + nrh - 2));
  N = Nc;
  M = Mc;
  for (const CapaBarras& c : capas) {
    // c.y + x − h/2 is the bar's distance from the neutral axis, positive in compression. The
    // clamp makes the steel yield at fyd in both directions, and 1e-4 undoes the scale of
    // f_sobre_x.
    const double s = std::clamp((c.y + x - h / 2) * f_sobre_x * kModuloAcero * 1e-4, -fyd, fyd);
    const double F = c.n * s * barra;
    N += F;
    M += c.y * F;
  }
}

int CMFRSR(double b, double h, double r, double fyk, double cma, double fck, double cmh, int nrb, int nrh,
           double Aat, double Nd, double Md, double& Nult) {
  const auto datos = [&](int unit) {
    informe(unit, {},
            {{" b=  ", b}, {" h=  ", h}, {" h-r= ", h - r}, {" fyk= ", fyk}, {" cma= ", cma}, {" fck= ", fck},
             {" cmh= ", cmh}, {" nrb= ", nrb}, {" nrh= ", nrh}, {" Aat= ", Aat}, {"  Nd= ", Nd}});
  };
  // Negated comparisons also reject a NaN. nrh must exceed 1 because the layer spacing divides by
  // nrh − 1.
  if (!(b > 0) || !(h > 0) || !(h - r > 0) || !(r >= 0) || !(cmh > 0) || !(cma > 0) || !(fyk > 0) || !(fck > 0) ||
      nrb <= 0 || nrh <= 1 || !(Aat > 0) || !(Nd > 0)) {
    informe(ierr(), {" ** ERROR ** en comprobacion flexion recta", "             sección rectangular"_l1}, {});
    datos(ierr());
    core::ErrorIrrecuperable("CMFRSR");
    return 1;
  }
  FactoresHormigon f;
  if (factores_hormigon(f) != 0) return 1;

  const double bi = b * f.longitud, hi = h * f.longitud, ri = r * f.longitud, d = hi - ri;
  const double fyd = fyk * f.tension / cma, fcd = fck * f.tension / cmh, A = Aat * f.area;
  const double N_d = Nd * f.fuerza, M_d = Md * f.momento;

  // Layers from the compressed face: the two faces with nrb bars each, the
  // inner layers evenly spaced with two.
  std::vector<CapaBarras> capas(static_cast<std::size_t>(nrh));
  const double y1 = hi / 2 - ri;
  for (int i = 1; i <= nrh; ++i)
    capas[static_cast<std::size_t>(i - 1)] = {y1 - (i - 1) * (hi - 2 * ri) / (nrh - 1), i == 1 || i == nrh ? nrb : 2};

  // The minimum keeps e above zero even when Md is zero. With h = 0.6 and b = 0.3 the limits are
  // 0.03, 0.04 and 0.02, so 0.04 governs.
  const double emin = std::max({hi / 20, 0.02 * hi / bi, 0.02});
  const double e = std::max(std::abs(M_d) / N_d, emin);
  // At large eccentricities N can approach zero, where M/N grows without bound while N/M stays
  // finite.
  const bool grande = e > hi;  // match N/M with 1/e
  const double objetivo = grande ? 1 / e : e;
  const auto error = [&](double& x, double& N) {
    double M = 0;
    INTSRE(x, bi, hi, d, fyd, fcd, nrb, nrh, A, capas, N, M);
    return (grande ? N / M : M / N) - objetivo;
  };

  double x0 = 0.6 * hi, N0 = 0;
  double E0 = error(x0, N0);
  double x1 = 0.9 * hi, N1 = 0, E1 = 0;
  for (int it = 1; it <= kEvaluacionesCMFRSR; ++it) {
    E1 = error(x1, N1);
    if (std::abs(E1) <= kTolCMFRSR) {
      Nult = N1 / f.fuerza;
      return 0;
    }
    double D = E0 - E1;
    if (std::abs(D) <= 1e-14) D = std::copysign(1e-14, D);
    double s = (x0 - x1) * E1 / D;
    // Each move is limited to 5% of the depth, 0.03 for h = 0.6, because a nearly flat error would
    // throw x far away.
    if (std::abs(s) > 0.05 * hi) s = std::copysign(0.05 * hi, s);
    x0 = x1;
    E0 = E1;
    x1 -= s;
  }
  core::write_list(ierr(), {" ** ERROR ** en CMFRSR"});
  core::write_list(ierr(), {"    realizadas ", kEvaluacionesCMFRSR, " iteraciones"});
  core::write_list(ierr(), {" E0= ", E0, " E1= ", E1, " tol= ", kTolCMFRSR});
  const int ievd = core::FICHSES.IFEVD;
  datos(ievd);
  informe(ievd, {}, {{"  Md= ", Md}, {" Nult= ", Nult}});
  core::ErrorIrrecuperable("CMFRSR");
  return 1;
}

int CMFESR(double b, double h, double r, double fyk, double cma, double fck, double cmh, int nrb, int nrh,
           double Aat, double Nd, double Mx, double My, double& Nult) {
  if (!(b > 0) || !(h > 0) || !(h - 2 * r > 0) || !(r >= 0) || !(Nd >= 0) || !(cmh > 0) || !(cma > 0) || nrb <= 0 ||
      nrh <= 1 || !(fyk > 0) || !(fck > 0) || !(Aat > 0)) {
    informe(ierr(), {" ** ERROR ** en comprobación flexión esviada"_cp850},
            {{" b= ", b}, {" h= ", h}, {" r= ", r}, {" h-r= ", h - r}, {" fyk= ", fyk}, {" Cma= ", cma},
             {" fck= ", fck}, {" Cmh= ", cmh}, {" Aat= ", Aat}, {" Nrb= ", nrb}, {" Nrh= ", nrh}, {" Nd = ", Nd},
             {" Mx = ", Mx}, {" My = ", My}});
    core::ErrorIrrecuperable("CMFESR");
    return 1;
  }
  // The factors must be read while the caller's units system is in force, before the guard below
  // switches it.
  FactoresHormigon f;
  if (factores_hormigon(f) != 0) return 1;
  // The nested check receives internal values: it must convert nothing.
  const GuardaSistemaUnidades mkp("mkp ");

  const double L = f.longitud;
  const double bi = b * L, hi = h * L, ri = r * L;
  // The strengths passed on stay characteristic because CMFRSR divides by cma and cmh itself; fcd
  // and fyd serve only the formulas here.
  const double fyki = fyk * f.tension, fcki = fck * f.tension, A = Aat * f.area;
  const double N_d = Nd * f.fuerza, M_x = Mx * f.momento, M_y = My * f.momento;
  const double fcd = fcki / cmh, fyd = fyki / cma;
  const double ex = N_d > 0 ? std::abs(M_y) / N_d : std::abs(M_y);
  const double ey = N_d > 0 ? std::abs(M_x) / N_d : std::abs(M_x);

  double N = 0;
  if (ex == 0 && ey == 0) {
    N = 0.8 * fcd * bi * hi + fyd * A;
  } else if (ex == 0) {
    if (CMFRSR(bi, hi, ri, fyki, cma, fcki, cmh, nrb, nrh, A, N_d, M_x, N) != 0) return 1;
  } else if (ey == 0) {
    if (CMFRSR(hi, bi, ri, fyki, cma, fcki, cmh, nrb, nrh, A, N_d, M_y, N) != 0) return 1;  // turned section
  } else {
    const double beta = beta_esviada(N_d / (fcd * bi * hi), fyd * A / (fcd * bi * hi));
    int rc = 0;
    // Equivalent to ey/h ≥ ex/b: the axis with the larger relative eccentricity is checked, and
    // the other enters through beta. With h = 0.6, b = 0.3, ey = 0.2, ex = 0.05 and beta = 0.85, e
    // = 0.2 + 0.85·0.05·2 = 0.285.
    if (std::abs(M_x) / std::abs(M_y) >= hi / bi) {
      const double e = ey + beta * ex * hi / bi;
      rc = CMFRSR(bi, hi, ri, fyki, cma, fcki, cmh, nrb, nrh, A, N_d, e * N_d, N);
    } else {
      const double e = ex + beta * ey * bi / hi;
      rc = CMFRSR(hi, bi, ri, fyki, cma, fcki, cmh, nrb, nrh, A, N_d, e * N_d, N);
    }
    if (rc != 0) return 1;
  }
  Nult = N / f.momento;
  return 0;
}

}  // namespace checks
