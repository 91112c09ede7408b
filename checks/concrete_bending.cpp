// Reinforced-concrete sections in simple bending: UNI_H, CMFSSR with
// EQFSSR, CMFSST, CMFSTI with TACERO.
#include "checks/concrete_bending.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "checks/concrete_blocks.hpp"
#include "checks/concrete_reports.hpp"
#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "input/problem_control.hpp"

namespace checks {

using namespace core::literals;

namespace {

// Applies to the dimensionless residual R of EQFSSR, so it does not depend on the section size;
// kTolCMFSTI below is a block depth in metres.
constexpr double kTolCMFSSR = 1e-8;
constexpr int kEvaluacionesCMFSSR = 35;
// At this depth the tension steel strains 0.0035·(1 − 0.628)/0.628 = 0.00207, about 4.35e7 kp/m²
// with kModuloAcero. Up to there EQFSSR may count a steel with fyd below that stress as yielding.
constexpr double kXiInicial = 0.628;
constexpr double kTolCMFSTI = 1e-8;
constexpr int kPasosCMFSTI = 49;
// Times a negative web depth divides the start again before CMFSTI gives up.
constexpr int kDivisionesCMFSTI = 20;
constexpr double kFactorBloque = 0.8;  // depth of the rectangular block over x

int ierr() { return core::FICHSES.IFERR; }

}  // namespace

int UNI_H(double& f1, double& f2, double& f3, double& f4, double& f5) {
  const std::string sistema = core::padded(input::ParamsCP.SISUNI, 4);
  if (sistema == "mt  ") {
    f1 = 1, f2 = 1000, f3 = 1, f4 = 1000, f5 = 1000;
    return 0;
  }
  if (sistema == "mkp ") {
    f1 = f2 = f3 = f4 = f5 = 1;
    return 0;
  }
  core::write_list(ierr(), {" ** ERROR **"});
  core::write_list(ierr(), {"    unidades *", sistema, " * no validas"});
  core::ErrorIrrecuperable("UNI_H");
  return 1;
}

// The tension steel is taken at fyd without looking at its strain, so xi must stay where it
// yields. R > 0 means too much compression: for xi = 0.3, w1 = 0.2 and w2 = 0, psi·xi = 0.2064 and
// R = 0.0064, slightly too deep.
void EQFSSR(double xi, double w1, double w2, double r, double d, double fyd, double& mu, double& R) {
  const Bloque k = bloque_parabola_rectangulo(xi, kLimite2aFlexionSimple, false);
  // Strain by similar triangles from the top fibre; 1e-4 undoes the scale of f. When xi < r/d the
  // value is negative and this steel pulls, which is why the clamp works on both signs.
  const double s2 = std::clamp((xi - r / d) * k.f_sobre_xi * kModuloAcero * 1e-4, -fyd, fyd);
  R = k.psi * xi - w1 + s2 * w2 / fyd;
  mu = ((d - r) / d) * s2 * w2 / fyd + (1.0 - k.lambda * xi) * k.psi * xi;
}

int CMFSSR(double b, double h, double r, double fyk, double cma, double fck, double cmh, double Ast, double Asc,
           double& Mult) {
  const auto datos = [&](std::initializer_list<DatoInforme> extra) {
    informe(ierr(), {},
            {{" b= ", b}, {" h= ", h}, {" h-r= ", h - r}, {" fyk= ", fyk}, {" cma= ", cma}, {" fck= ", fck},
             {" cmh= ", cmh}, {" Ast= ", Ast}, {" Asc= ", Asc}});
    informe(ierr(), {}, extra);
  };
  // The negated comparisons also reject NaN. Asc may be 0, Ast may not.
  if (!(b > 0) || !(h > 0) || !(h - r > 0) || !(r >= 0) || !(cmh > 0) || !(cma > 0) || !(fyk > 0) || !(fck > 0) ||
      !(Ast > 0) || !(Asc >= 0)) {
    core::write_list(ierr(), {" ** ERROR ** en comprobación flexión simple"_l1});
    datos({});
    core::ErrorIrrecuperable("CMFSSR");
    return 1;
  }
  FactoresHormigon f;
  if (factores_hormigon(f) != 0) return 1;

  const double bi = b * f.longitud, ri = r * f.longitud, d = (h - r) * f.longitud;
  // fcd stays without the 0.85 because psi already carries it; the T sections put that factor in
  // fcdp instead.
  const double fcd = fck * f.tension / cmh, fyd = fyk * f.tension / cma;
  const double w1 = Ast * f.area * fyd / (fcd * bi * d), w2 = Asc * f.area * fyd / (fcd * bi * d);
  const double escala = fcd * bi * d * d;

  double xi0 = kXiInicial, mu0 = 0, R0 = 0;
  EQFSSR(xi0, w1, w2, ri, d, fyd, mu0, R0);
  if (R0 <= 0) {
    // Concrete and compression steel at 0.628 do not balance the yielding
    // tension steel: the section is taken at that depth.
    Mult = mu0 * escala / f.momento;
    return 0;
  }
  double xi1 = 0.1, mu1 = 0, R1 = 0;
  const auto falla = [&](std::string_view motivo, bool cuenta) {
    core::write_list(ierr(), {" ** ERROR ** en CMFSSR"});
    if (cuenta)
      core::write_list(ierr(), {"    realizadas ", kEvaluacionesCMFSSR, " iteraciones"});
    else
      core::write_list(ierr(), {motivo});
    core::write_list(ierr(), {" gi1= ", xi0, " gi2= ", xi1});
    core::write_list(ierr(), {" |R|= ", std::abs(R1), " tol= ", kTolCMFSSR});
    datos({{" Mult= ", Mult}, {" Gi= ", xi1}});
    core::ErrorIrrecuperable("CMFSSR");
    return 1;
  };
  for (int it = 1; it <= kEvaluacionesCMFSSR; ++it) {
    EQFSSR(xi1, w1, w2, ri, d, fyd, mu1, R1);
    if (std::abs(R1) <= kTolCMFSSR) {
      Mult = mu1 * escala / f.momento;
      return 0;
    }
    // Secant step towards R = 0. With w1 = 0.2 and w2 = 0 the first step is 0.528·(−0.1615)/0.3936
    // = −0.217, cut to −0.2, so xi goes from 0.1 to 0.3; the next trial is 0.2923, near the root
    // 0.2907.
    double s = (xi0 - xi1) * R1 / (R0 - R1);
    // 0/0 arises when the last two depths coincide. A zero step then keeps the depth until the
    // evaluation count runs out and the failure is reported.
    if (std::isnan(s)) s = 0;
    s = std::clamp(s, -0.2, 0.2);
    if (s > xi1) s = xi1 - 0.01;
    xi0 = xi1;
    R0 = R1;
    xi1 -= s;
    if (xi1 < 0) return falla("    Valor de gi2 negativo", false);
  }
  return falla("", true);
}

int CMFSST(double b, double h, double bw, double hf, double r, double fyk, double cma, double fck, double cmh,
           double Ast, double Asc, double& Mult) {
  // A web of no width leaves the depth of the block undefined: refused
  // with the other impossible sections.
  if (!(b > 0) || !(h > 0) || !(bw > 0) || !(hf >= 0) || bw > b || hf > h || !(h - r > 0) || !(r >= 0) ||
      !(cmh > 0) || !(cma > 0) || !(fyk > 0) || !(fck > 0) || !(Ast > 0) || !(Asc >= 0)) {
    informe(ierr(), {" ** ERROR ** en comp. flexion simple", "             seccion en T normal"},
            {{" b= ", b}, {" h= ", h}, {" bw= ", bw}, {" hf= ", hf}, {" h-r= ", h - r}, {" fyk= ", fyk},
             {" cma= ", cma}, {" fck= ", fck}, {" cmh= ", cmh}, {" Ast= ", Ast}, {" Asc= ", Asc}});
    core::ErrorIrrecuperable("CMFSST");
    return 1;
  }
  FactoresHormigon f;
  if (factores_hormigon(f) != 0) return 1;

  const double L = f.longitud;
  const double bi = b * L, bwi = bw * L, hfi = hf * L, ri = r * L, d = (h - r) * L;
  const double fcdp = 0.85 * fck * f.tension / cmh, fyd = fyk * f.tension / cma;
  const double As1 = Ast * f.area, As2 = Asc * f.area;

  // Depth of the block with the overhangs fully compressed and no
  // compression steel; the compression steel counts only while the block
  // stays at least 0.1333·d deep.
  const double y0 = (As1 * fyd / fcdp - (bi - bwi) * hfi) / bwi;
  const double ylim = 0.1333 * d;
  double y = y0, Us2 = 0;
  if (y0 > ylim) {
    Us2 = As2 * fyd;
    const double y1 = y0 - Us2 / (bwi * fcdp);
    if (y1 >= ylim) {
      y = y1;
    } else {
      // All the compression steel would leave the block shallower than ylim, so only the force
      // that brings it exactly there is counted. With d = 0.5, bw = 0.3, y0 = 0.2 and steel worth
      // 0.045·fcdp, y1 would be 0.05; y becomes 0.0667 and Us2 = 0.1333·0.3·fcdp = 0.04·fcdp.
      y = ylim;
      Us2 = (y0 - ylim) * bwi * fcdp;
    }
  }
  const double hfe = std::min(hfi, d / 2);
  // CMFSSR gets the caller's own values because it converts the units and applies the safety
  // factors itself. A negative y0, where the overhangs alone outweigh the tension steel, also ends
  // here.
  if (y <= hfe) return CMFSSR(b, h, r, fyk, cma, fck, cmh, Ast, Asc, Mult);  // the block in the flange
  const double yc = std::min(y, d / 2);
  // Moments are taken about the tension steel, so its force does not appear and the d/2 caps lower
  // M directly.
  const double M = Us2 * (d - ri) + fcdp * ((bi - bwi) * hfe * (d - hfe / 2) + bwi * yc * (d - yc / 2));
  Mult = M / f.momento;
  return 0;
}

void TACERO(double x, double d, double r, double fyd, double Es, double es, double ecu, double& s1, double& s2) {
  // Depth at which both strain limits are met together, 0.0035/0.0135 = 0.2593 of d. For positive
  // limits 0 < xlim < d, so neither division below meets a zero denominator.
  const double xlim = ecu / (ecu + es) * d;
  double e1 = 0, e2 = 0;
  if (x <= xlim) {  // the tension steel at its limit strain
    e1 = es;
    e2 = es * (x - r) / (d - x);
  } else {  // the concrete at its ultimate strain
    e1 = ecu * (d - x) / x;
    e2 = ecu * (x - r) / x;
  }
  s2 = std::clamp(Es * e2, -fyd, fyd);
  s1 = std::min(Es * e1, fyd);
}

int CMFSTI(double b, double h, double bw, double hf, double r, double fyk, double cma, double fck, double cmh,
           double Ast, double Asc, double& Mult) {
  const auto datos = [&](int unit, std::initializer_list<DatoInforme> extra) {
    informe(unit, {},
            {{" b= ", b}, {" h= ", h}, {" bw= ", bw}, {" hf= ", hf}, {" h-r= ", h - r}, {" fyk= ", fyk},
             {" cma= ", cma}, {" fck= ", fck}, {" cmh= ", cmh}, {" Ast= ", Ast}, {" Asc= ", Asc}});
    informe(unit, {}, extra);
  };
  if (!(b > 0) || !(h > 0) || !(bw > 0) || !(hf >= 0) || bw > b || hf > h || !(h - r > 0) || !(r >= 0) ||
      !(cmh > 0) || !(cma > 0) || !(fyk > 0) || !(fck > 0) || !(Ast > 0) || !(Asc >= 0)) {
    informe(ierr(), {" ** ERROR ** en comp. flexion simple", "             de seccion T invertida"}, {});
    datos(ierr(), {});
    core::ErrorIrrecuperable("CMFSTI");
    return 1;
  }
  FactoresHormigon f;
  if (factores_hormigon(f) != 0) return 1;

  const double L = f.longitud;
  const double bi = b * L, hi = h * L, bwi = bw * L, hfi = hf * L, ri = r * L, d = (h - r) * L;
  const double fcdp = 0.85 * fck * f.tension / cmh, fyd = fyk * f.tension / cma;
  const double As1 = Ast * f.area, As2 = Asc * f.area;
  double s1 = 0, s2 = 0;
  // Overwrites the shared s1 and s2. They belong to the depth last passed here, and the final
  // moment reads s2 from them.
  const auto tensiones = [&](double yy) {
    TACERO(yy / kFactorBloque, d, ri, fyd, kModuloAcero, kDeformacionAcero, kDeformacionHormigon, s1, s2);
  };

  // Depth of the block in the web.
  double y = As1 * fyd / (bwi * fcdp), yprev = y, ynew = 0;
  int k = 0, divisiones = 0;
  for (;;) {
    tensiones(y);
    ynew = (As1 * s1 - As2 * s2) / (bwi * fcdp);
    // At this trial the compression steel pushes harder than the tension steel pulls; a shallower
    // axis lowers s2. These restarts do not advance k.
    if (ynew < 0) {
      // Start again shallower, each time a twentieth of the last start.
      if (++divisiones > kDivisionesCMFSTI) break;
      y = (divisiones == 1 ? yprev : y) / 20;
      continue;
    }
    divisiones = 0;
    if (std::abs(ynew - yprev) <= kTolCMFSTI) break;
    if (k >= kPasosCMFSTI) break;
    // The next trial goes a quarter of the way back to the previous result, by at most 0.02 m:
    // results 0.10 and then 0.06 give a trial of 0.07.
    double s = std::clamp((yprev - ynew) / 4, -0.02, 0.02);
    ++k;
    if (ynew + s <= 0) s = -ynew;
    y = ynew + s;
    yprev = ynew;
  }
  if (divisiones > kDivisionesCMFSTI || std::abs(ynew - yprev) > kTolCMFSTI) {
    core::write_list(ierr(), {" ** ERROR ** en CMFSTI"});
    core::write_list(ierr(), {"    realizadas ", k, " iteraciones"});
    core::write_list(ierr(), {" y1= ", yprev, " y2= ", ynew, " dif= ", ynew - yprev});
    datos(core::FICHSES.IFSAL, {{" Mult= ", Mult}});
    core::ErrorIrrecuperable("CMFSTI");
    return 1;
  }

  const double hT = hi - hfi;  // depth of the web
  bool rectangular = true;
  if (ynew <= hT) {
    if (ynew > d / 2) {
      y = d / 2;
      tensiones(y);
    } else {
      y = ynew;
    }
  } else {
    // The block reaches the flange.
    rectangular = false;
    // Balance of web hT·bw plus flange b·(y − hT). With hT = 0.3, b = 1, bw = 0.3 and As1·fyd/fcdp
    // = 0.12, yT = 0.21 + 0.12 = 0.33: areas of 0.09 in the web and 0.03 in the flange.
    const double yT = (hT * (bi - bwi) + As1 * fyd / fcdp) / bi;
    tensiones(yT);
    const double y2 = (hT * (bi - bwi) + (As1 * s1 - As2 * s2) / fcdp) / bi;
    if (std::abs(y2 - yT) <= kTolCMFSTI) {
      y = y2;
      if (y2 > d / 2) {
        y = d / 2;
        // The capped block can end inside the web. The flange term would then have a negative
        // thickness, so the web formula is used.
        if (d / 2 < hT) rectangular = true;
        tensiones(y);
      }
    } else {
      y = (yT + y2) / 2;
    }
  }
  double M = (d - ri) * s2 * As2;
  if (rectangular)
    M += (d - y / 2) * fcdp * bwi * y;
  else
    M += fcdp * ((d - hT - (y - hT) / 2) * bi * (y - hT) + (d - hT / 2) * bwi * hT);
  Mult = M / f.momento;
  return 0;
}

}  // namespace checks
