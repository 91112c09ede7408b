// Shear (RCORT_H, RCORTC_H), torsion (RTORS_H_*) and punching (CMPUNZ)
// strengths of reinforced-concrete sections.
#include "checks/concrete_shear_torsion.hpp"

#include <algorithm>
#include <cmath>

#include "checks/concrete_reports.hpp"
#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "model/concrete_sections.hpp"

namespace checks {

using namespace core::literals;

namespace {

// Each strength takes its unit factors from factores_hormigon, applies a closed formula and hands
// the result back through reference arguments. Shear and punching convert their data to kp and m
// and divide by the force factor at the end, while torsion stays in the caller's units and needs
// the factors only for the cap on the strut stress. The torsion entries reduce their section to a
// wall area, a mid-line length and a wall thickness for one shared helper. Results are assigned
// after the checks that can fail.
constexpr double kTauMaxima = 90e4;  // kp/m², 90 kp/cm²

int ierr() { return core::FICHSES.IFERR; }

// √ of a design strength given in kp/m², taken in kp/cm².
double raiz_kpcm2(double f) { return std::sqrt(f / 10000); }

// The strut stress of the torsion strengths, 0.36·fck/cmh, at most
// 90 kp/cm² expressed in the caller's stress unit.  0, or 1 when the units
// system is none of the concrete checks'.
int tension_bielas(double fck, double cmh, double& tau) {
  FactoresHormigon f;
  if (factores_hormigon(f) != 0) return 1;
  // The cap is held in kp/m², so the stress factor brings it to the caller's unit before the
  // comparison. With cmh = 1.5, fck = 250 kp/cm² gives 60 and stands, while fck = 400 gives 96 and
  // is cut to 90.
  tau = std::min(0.36 * fck / cmh, kTauMaxima / f.tension);
  return 0;
}

// T1, T2, T3 of a hollow section of wall area A, mid-line ue and strut
// wall he.
int torsion(double A, double ue, double he, double Al, double at, double st, double fyk, double cma, double fck,
            double cmh, double fykt, double& T1, double& T2, double& T3) {
  double tau = 0;
  if (tension_bielas(fck, cmh, tau) != 0) return 1;
  T1 = tau * A * he;
  T2 = 2 * A * at * (fykt / cma) / st;
  T3 = Al * 2 * A * (fyk / cma) / ue;
  return 0;
}

}  // namespace

int RCORT_H(double b, double h, double r, double fyk, double cma, double fck, double cmh, double At, double& Vcu,
            double& Vsu) {
  FactoresHormigon f;
  if (factores_hormigon(f) != 0) return 1;
  const double d = (h - r) * f.longitud, fcd = fck * f.tension / cmh, fyd = fyk * f.tension / cma;
  // The root is taken in kp/cm² and 5500 brings the stress to kp/m²: an fcd of 100 kp/cm² gives
  // 55000 kp/m², that is 5.5 kp/cm².
  Vcu = 5500 * raiz_kpcm2(fcd) * b * f.longitud * d / f.fuerza;
  Vsu = fyd * At * f.area * d / f.fuerza;
  return 0;
}

int RCORTC_H(double Diam, double Cr, double fck, double cmh, double fyk, double cma, double At, double& Vcu,
             double& Vsu) {
  // The negated comparisons also reject NaN, which a plain Diam < 0 would let through.
  if (!(Diam >= 0) || !(Cr >= 0) || !(cmh > 0) || !(cma > 0) || !(fyk >= 0) || !(fck > 0) || !(At >= 0)) {
    informe(ierr(), {" ** ERROR ** en comprobación cortante"_cp850, "             sección circular (ACI)"_cp850},
            {{" Diam= ", Diam}, {" Cr= ", Cr}, {" fyk= ", fyk}, {" cma= ", cma}, {" fck= ", fck}, {" cmh= ", cmh},
             {" At= ", At}});
    core::ErrorIrrecuperable("RCORTC_H");
    return 1;
  }
  FactoresHormigon f;
  if (factores_hormigon(f) != 0) return 1;
  const double D = Diam * f.longitud, C = Cr * f.longitud;
  const double dv = 0.5 * D + 0.3 * D * (1 - 2 * C);
  Vcu = 0.85 * 5000 * raiz_kpcm2(fck * f.tension / cmh) * D * dv / f.fuerza;
  Vsu = 0.85 * dv * (fyk * f.tension / cma) * At * f.area / f.fuerza;
  return 0;
}

int RTORS_H_VHSR(double h, double b, double as, double ai, double at, double& he, double st, double fyk, double cma,
                 double fck, double cmh, double fykt, double& T1, double& T2, double& T3) {
  // T3 depends only on the total longitudinal steel, so the beam is a column with Al = as + ai.
  return RTORS_H_PHSR(h, b, as + ai, at, he, st, fyk, cma, fck, cmh, fykt, T1, T2, T3);
}

int RTORS_H_PHSR(double h, double b, double Al, double at, double& he, double st, double fyk, double cma, double fck,
                 double cmh, double fykt, double& T1, double& T2, double& T3) {
  double t = 0;
  model::ESPEF_R(t, h, b);
  // The outer rectangle less its hollow. For h = 0.5, b = 0.3 and t = 0.05 this is 0.15 - 0.08 =
  // 0.07, equal to ue·t = 1.4·0.05.
  const double A = h * b - (b - 2 * t) * (h - 2 * t);
  const double ue = 2 * (b - t) + 2 * (h - t);
  if (torsion(A, ue, t, Al, at, st, fyk, cma, fck, cmh, fykt, T1, T2, T3) != 0) return 1;
  he = t;
  return 0;
}

int RTORS_H_PHSC(double Diam, double Al, double at, double& he, double st, double fyk, double cma, double fck,
                 double cmh, double fykt, double& T1, double& T2, double& T3) {
  double t = 0;
  model::ESPEF_C(t, Diam);
  const double A = 3.141592 / 4 * (Diam * Diam - (Diam - t) * (Diam - t));
  const double ue = 6.283184 * 0.5 * (Diam - t);
  if (torsion(A, ue, t, Al, at, st, fyk, cma, fck, cmh, fykt, T1, T2, T3) != 0) return 1;
  he = t;
  return 0;
}

int RTORS_H_VHST(double h, double hf, double b, double bw, double as, double ai, double at, double& hew, double& hef,
                 double st, double fyk, double cma, double fck, double cmh, double fykt, double& T1, double& T2,
                 double& T3) {
  double tf = 0, tw = 0;
  model::ESPEF_T(tf, tw, h, hf, b, bw);
  const double A = tf * (2 * tw + b - bw - 2 * tf) + 2 * tf * (hf - tf) + b * tf + 2 * (h - hf - tw) * tw + bw * tw;
  const double ue = 2 * (b - tf - bw + tw) + 2 * (tf / 2 + h - tw / 2 - hf) + (b - tf) + (bw - tw) + 2 * (hf - tf);
  // The flange wall tf is the strut wall of T1; the web wall tw enters only through A and ue.
  if (torsion(A, ue, tf, as + ai, at, st, fyk, cma, fck, cmh, fykt, T1, T2, T3) != 0) return 1;
  hew = tw;
  hef = tf;
  return 0;
}

int CMPUNZ(double a2, double b2, double a1, double b1, double h, double r, double ha, double hb, double fck,
           double cmh, double& Vu) {
  // Tested before the signs, so a zero here gives Vu = 0 without a report even if another datum is
  // negative. It also keeps zero column sides out of the division for beta.
  if (a2 == 0 || b2 == 0 || a1 == 0 || b1 == 0 || h == 0 || fck == 0 || (ha == 0 && hb == 0)) {
    Vu = 0;
    return 0;
  }
  if (!(a2 >= 0) || !(b2 >= 0) || !(a1 >= 0) || !(b1 >= 0) || !(h >= 0) || !(r >= 0) || !(ha >= 0) || !(hb >= 0) ||
      !(fck >= 0) || !(h - r >= 0)) {
    informe(ierr(), {" ** ERROR ** en comprobación punzonadura"_cp850},
            {{" a2= ", a2}, {" b2= ", b2}, {" a1= ", a1}, {" b1= ", b1}, {" ha= ", ha}, {" hb= ", hb}, {" h= ", h},
             {" r= ", r}, {" h-r= ", h - r}, {" fck= ", fck}});
    core::ErrorIrrecuperable("CMPUNZ");
    return 1;
  }
  FactoresHormigon f;
  if (factores_hormigon(f) != 0) return 1;
  const double L = f.longitud;
  const double A1 = a1 * L, B1 = b1 * L, d = (h - r) * L;
  // Beta is at least 1 and lowers the strength only above 2: a 0.9 × 0.3 column has beta = 3 and
  // the factor 0.5·(1 + 2/3) = 0.83, while below 2 the plain v·S is the smaller.
  const double beta = std::max(A1, B1) / std::min(A1, B1);
  // The critical perimeter at d/2 from the column faces, cut by the edges
  // of the footing.
  const double A = std::min(A1 + d, a2 * L), B = std::min(B1 + d, b2 * L);
  const double v = raiz_kpcm2(fck * f.tension / cmh) * 10000;
  // Two faces of length A and depth ha plus two of length B and depth hb.
  const double S = 2 * (A * ha * L + B * hb * L);
  Vu = std::min(0.5 * (1 + 2 / beta) * v * S, v * S) / f.fuerza;
  return 0;
}

}  // namespace checks
