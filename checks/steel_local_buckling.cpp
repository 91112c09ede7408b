// Local buckling constraints of the plates of steel profiles.
#include "checks/steel_local_buckling.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "checks/steel_queries.hpp"
#include "checks/steel_stresses.hpp"
#include "core/fatal.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/text.hpp"
#include "input/problem_control.hpp"
#include "input/units_systems.hpp"
#include "model/profile_geometry.hpp"

namespace checks {

using namespace core::literals;

namespace {

// Gives each requested pair of macro-element and load state the smallest margin found among the
// plates of its profile. mrestpl_v loads the shared data and calls ERESPL per load state, which
// sends a macro-element in mean compression to PLCOMP and the others to PLFLEXP. Both rebuild
// every plate's width, thickness and edge restraint from the section, and stop at a plate with
// neither edge restrained. ERESPL must load the profile with DATPER first, because PLFLEXP also
// reads the global GEOMSEC. The margins go to REST through the same append routine as global
// buckling.
constexpr double kPi2Placas = 9.869604401090658;
constexpr double kEps = 1.0e-4;
constexpr double kValorInicial = 1.0e10;
// The single-precision quotient lies slightly above 2/3, so an alpha equal to 2/3 in double
// precision falls below this limit.
constexpr double kDosTercios = static_cast<double>(2.0f / 3.0f);  // in single precision
constexpr double kUnoUno = static_cast<double>(1.1f);              // in single precision
constexpr double kK0 = 9.545454025268555;                          // 10.5 / 1.1 in single precision

const std::array<double, 2>& nudo(const model::SeccionPared& sec, int n) { return sec.pts[static_cast<std::size_t>(n - 1)]; }

// The edge of plate i at node X (its other node Y): restrained when another
// plate that does not join the same two nodes has X; K its restraint.
struct Borde {
  bool rigidizado = false;
  double K = 0.0;
};
// Each neighbouring plate adds its length perpendicular to plate i over its thickness. A plate 100
// long and 5 thick at a right angle adds 20; one in line with plate i adds 0 but still marks the
// edge as restrained.
Borde borde(const model::SeccionPared& sec, int i, int X, int Y) {
  Borde b;
  const auto& PX = nudo(sec, X);
  const auto& PY = nudo(sec, Y);
  const double dx = PY[0] - PX[0], dy = PY[1] - PX[1];
  const double li = std::hypot(dx, dy);
  for (int j = 1; j <= sec.ns; ++j) {
    if (j == i) continue;
    const auto& inc = sec.inc[static_cast<std::size_t>(j - 1)];
    if (inc[0] != X && inc[1] != X) continue;
    // A plate joining the same two nodes runs alongside plate i and gives it no support.
    if ((inc[0] == X && inc[1] == Y) || (inc[0] == Y && inc[1] == X)) continue;
    b.rigidizado = true;
    const auto& PO = nudo(sec, inc[0] == X ? inc[1] : inc[0]);
    const double ex = PO[0] - PX[0], ey = PO[1] - PX[1];
    const double lj = std::hypot(ex, ey);
    // A plate of zero length gets cosine 1, so its sine is 0 and it adds nothing to K.
    double c = li > 0.0 && lj > 0.0 ? (dx * ex + dy * ey) / (li * lj) : 1.0;
    if (std::fabs(c) > 1.0 + 1.0e-10) {
      linea_errores(" Se tiene un COS(ALFA)= ", c);
      linea_errores("   No se puede sacar su ACOS");
    }
    // Rounding can put the cosine of two unit directions just outside [-1, 1].
    c = std::clamp(c, -1.0, 1.0);
    const double tj = sec.t[static_cast<std::size_t>(j - 1)];
    if (tj > 0.0) b.K += std::fabs(lj * std::sqrt(1.0 - c * c)) / tj;
  }
  return b;
}

// The width, thickness and edges of plate i; false after the report of a
// plate with both edges free (routine's fatal report).
struct Placa {
  int I = 0, J = 0;
  double b = 0.0, t = 0.0;
  Borde eI, eJ;
};
Placa placa(const model::SeccionPared& sec, int i) {
  Placa p;
  const auto& inc = sec.inc[static_cast<std::size_t>(i - 1)];
  p.I = inc[0];
  p.J = inc[1];
  p.b = std::hypot(nudo(sec, p.J)[0] - nudo(sec, p.I)[0], nudo(sec, p.J)[1] - nudo(sec, p.I)[1]);
  p.t = sec.t[static_cast<std::size_t>(i - 1)];
  // The argument order selects the edge: borde looks at the node given first and takes the
  // direction of the plate from the second.
  p.eI = borde(sec, i, p.I, p.J);
  p.eJ = borde(sec, i, p.J, p.I);
  return p;
}
// True means that the fatal report has been made and the caller has to return at once.
bool bordes_libres(const Placa& p, int i, std::string_view routine) {
  if (p.eI.rigidizado || p.eJ.rigidizado) return false;
  linea_errores(" **ERROR** Ambos nudos del elemento plano");
  linea_errores("           ", i, " no rigidizados");
  core::ErrorIrrecuperable(routine);
  return true;
}

}  // namespace

bool CoeficientesAbolladura(double psi, double alpha, double& ks, double& kt) {
  // k0 is the value of ks at psi = 0 and k1 the one at psi = -1; between these the second branch
  // joins them.
  const double k0 = alpha >= 1.0 ? kK0 : 2.63 * (alpha + 1.0 / alpha) * (alpha + 1.0 / alpha) / kUnoUno;
  const double k1 = alpha >= kDosTercios ? 29.9 : 10.75 * alpha * alpha + 2.34 / (alpha * alpha) + 19.82;
  kt = alpha >= 1.0 ? 5.0 / (alpha * alpha) + 6.66 : 6.66 / (alpha * alpha) + 5.0;
  if (psi >= -kEps && psi <= 1.0 + kEps) {
    ks = alpha >= 1.0 ? 10.5 / (psi + 1.1) : 2.63 * (alpha + 1.0 / alpha) * (alpha + 1.0 / alpha) / (psi + 1.1);
  } else if (psi > kEps - 1.0 && psi < -kEps) {
    // The last term vanishes at both ends, so the curve meets k0 and k1. For alpha >= 1 and psi =
    // -0.5 it is 4.77 + 14.95 - 3.75 = 15.97.
    ks = (1.0 + psi) * k0 - psi * k1 + 15.0 * psi * (1.0 + psi);
  } else if (psi <= kEps - 1.0) {
    ks = k1;
  } else {
    // Reached for psi above 1 or NaN; ks is then left as it was, though kt has been set.
    return false;
  }
  return true;
}

bool TensionReferenciaPlacas(double& sigma_ref) {
  const std::string& sys = input::ParamsCP.SISUNI;
  // Only the beginning of the units name is compared, so trailing characters do not matter.
  const auto begins = [&](std::string_view w) { return sys.compare(0, w.size(), w) == 0; };
  if (begins("cmkp")) {
    sigma_ref = 2400.0;
  } else if (begins("mt")) {
    sigma_ref = 24000.0;
  } else if (begins("SI")) {
    // The SI, mkN and mmkN values take 1 kp as 10 N: 2400 kp/cm² is 2.4e7 kp/m², hence 2.4e8 N/m².
    sigma_ref = 2.4e8;
  } else if (begins("mkN")) {
    sigma_ref = 2.4e5;
  } else if (begins("mmkN")) {
    sigma_ref = 0.24;
  } else {
    // 2400 kp/cm2 in the system's force and length units.
    double fkp = 1.0, fcm = 1.0;
    if (input::FACSIS("kp      ", sys, fkp) != 0 || input::FACSIS("cm      ", sys, fcm) != 0) return false;
    // Area goes with the square of the length factor: fkp = 1 and fcm = 0.01 give 2.4e7.
    sigma_ref = 2400.0 * fkp / (fcm * fcm);
  }
  return true;
}

int PLCOMP(const model::SeccionPared& sec, double L, double S1, double lambda, double& value, int& plate) {
  const auto fatal = [] {
    core::ErrorIrrecuperable("PLCOMP");
    return 1;
  };
  double sref = 0.0;
  if (!TensionReferenciaPlacas(sref)) return fatal();
  if (!(S1 > 0.0)) {
    linea_errores(" **ERROR** Tension no valida en PLCOMP: ", S1);
    return fatal();
  }
  // Scales the permitted width-to-thickness ratio to the stress S1; it is 1 when S1 equals the
  // reference of 2400 kp/cm².
  const double factor = std::sqrt(sref / S1);
  // The starting value exceeds any real margin, so the first plate replaces it; a section without
  // plates would return it unchanged with plate 0.
  value = kValorInicial;
  plate = 0;
  for (int i = 1; i <= sec.ns; ++i) {
    const Placa p = placa(sec, i);
    // Refused before the width divides L below.
    if (p.b < 1.0e-8) {
      if (const int u = unidad_errores(); u > 0) {
        core::write_list(u, {" **ERROR** Elemento ", i, " con"});
        core::write_list(u, {"   ancho= ", p.b, " demasiado pequeño"_cp850});
      }
      return fatal();
    }
    if (bordes_libres(p, i, "PLCOMP")) return 1;
    const double alpha = L / p.b, bt = p.b / p.t;
    double k = 0.0;
    if (p.eI.rigidizado && p.eJ.rigidizado) {
      const double r = bt / (p.eI.K + p.eJ.K);
      // The two expressions meet at lambda = 75, where 0.7 and 0.1 become 52.5 and 7.5. With bt =
      // 30 and restraints of 20 on each edge, r is 0.75 and k is 48.28, which for factor = 1 gives
      // a margin of 1 - 30/48.28 = 0.38.
      k = lambda <= 75.0 ? 52.5 - 7.5 * r * r : (0.7 - 0.1 * r * r) * lambda;
    } else {
      const double r = bt / std::max(p.eI.K, p.eJ.K);
      k = lambda <= 75.0 ? 25.5 - (10.5 - 15.0 / (alpha * alpha)) * r * r
                         : (0.34 - (0.14 - 0.21 / (alpha * alpha)) * r * r) * lambda;
    }
    const double g = 1.0 - bt / (factor * k);
    // The strict comparison keeps the first of several plates with equal margins.
    if (g < value) {
      value = g;
      plate = i;
    }
  }
  return 0;
}

int PLFLEXP(int s, int p, int m, const DatosMacroelementos& d, const model::SeccionPared& sec, double L, double S1,
            double S2, double E, double S3, double& value, int& plate) {
  const auto fatal = [] {
    core::ErrorIrrecuperable("PLFLEXP");
    return 1;
  };
  Consultas q("PLFLEXP");
  int first = 0, end_a = 0, end_b = 0;
  // Only the two end bars are needed here, since the stresses are evaluated at the ends of the
  // chain and not along it.
  if (ExtremosMacroelemento(m, d, "PLFLEXP", first, end_a, end_b) != 0) return 1;
  double sref = 0.0;
  if (!TensionReferenciaPlacas(sref)) return fatal();
  if (!(S1 > 0.0) || !(S2 > 0.0)) {
    linea_errores(" **ERROR** Tensiones no validas en PLFLEXP: ", S1, S2);
    return fatal();
  }
  // Elastic plate buckling stress without its (t/b)² term; 0.91 is 1 - 0.3², for a Poisson's ratio
  // of 0.3.
  const double sE0 = E * kPi2Placas / (12.0 * 0.91);
  const double threshold = 0.8 * S3;

  // The section forces at the two ends of the chain: at end 1 they are the
  // negatives of the end-1 force components.
  std::array<std::array<double, 6>, 2> F{};
  if (!q.fuerzas(end_a, s, "ESF1", F[0]) || !q.fuerzas(end_b, s, "ESF2", F[1])) return 1;
  for (double& f : F[0]) f = -f;

  value = kValorInicial;
  plate = 0;
  for (int i = 1; i <= sec.ns; ++i) {
    const Placa pl = placa(sec, i);
    if (pl.b < kEps) {
      if (const int u = unidad_errores(); u > 0) {
        core::write_list(u, {" **ERROR** Ancho ", pl.b, " demasiado"});
        core::write_list(u, {"           pequeño"_cp850});
      }
      return fatal();
    }
    if (bordes_libres(pl, i, "PLFLEXP")) return 1;
    const double alpha = L / pl.b, t = pl.t, bt = pl.b / t;

    // sigma and tau at nodes I and J of each end section.
    std::array<std::array<double, 2>, 2> sg{}, ta{};  // [section][node]
    for (int sct = 0; sct < 2; ++sct)
      for (int k = 0; k < 2; ++k) {
        // The node numbers come from sec but the coordinates from the global GEOMSEC, so GEOMSEC
        // must still hold property p as loaded by ERESPL.
        const auto& P = model::GEOMSEC.puntos[static_cast<std::size_t>((k == 0 ? pl.I : pl.J) - 1)];
        const double y = P[0], z = P[1];
        std::array<double, 4> r{};
        if (MPTENS(p, 6, F[static_cast<std::size_t>(sct)], "SEJPRI", r, 4, "PUNT", y, z, "SEJREF") != 0) return 1;
        sg[static_cast<std::size_t>(sct)][static_cast<std::size_t>(k)] = r[0];
        ta[static_cast<std::size_t>(sct)][static_cast<std::size_t>(k)] = r[1];
      }
    // The governing section: the more compressed one, else the more stressed.
    const double mu1 = (sg[0][0] + sg[0][1]) / 2.0, mu2 = (sg[1][0] + sg[1][1]) / 2.0;
    // Compression is negative, so the lower mean governs: -50 against -20 selects the first
    // section. Means closer than kEps count as equal and are decided by the sum of the magnitudes.
    int gov = 0;
    if (mu1 + kEps <= mu2)
      gov = 0;
    else if (mu2 + kEps <= mu1)
      gov = 1;
    else
      gov = std::fabs(sg[0][0]) + std::fabs(sg[0][1]) >= std::fabs(sg[1][0]) + std::fabs(sg[1][1]) ? 0 : 1;
    const double sa = sg[static_cast<std::size_t>(gov)][0], sb = sg[static_cast<std::size_t>(gov)][1];
    const double tau_a = ta[static_cast<std::size_t>(gov)][0], tau_b = ta[static_cast<std::size_t>(gov)][1];

    double g = 1.0;
    if (sa >= -kEps && sb >= -kEps) {
      // A margin of 1 is the same as that of an unstressed plate, so such a plate governs only
      // when no other has less.
      g = 1.0;  // no compression on the plate
    } else if (!(pl.eI.rigidizado && pl.eJ.rigidizado)) {
      const double r = bt / std::max(pl.eI.K, pl.eJ.K);
      double a2 = alpha;
      // When only one edge is compressed, the sum of both magnitudes over the compressed stress
      // replaces the aspect ratio: sa = -100 and sb = 50 give 1.5. The divisor cannot be zero,
      // because at least one stress is below -kEps here.
      if (!(sa < -kEps && sb < -kEps)) {
        const double sc = std::min(sa, sb);
        a2 = (std::fabs(sa) + std::fabs(sb)) / std::fabs(sc);
      }
      g = 1.0 - bt / (std::sqrt(sref / S2) * (25.5 - r * r * (10.5 - 15.0 / (a2 * a2))));
    } else {
      // Dividing by the stress of larger magnitude keeps psi between -1 and 1, and that stress is
      // nonzero in this branch. With sa = -100 and sb = 40, psi is -0.4; on equal magnitudes sa is
      // s1.
      const double s1 = std::fabs(sb) > std::fabs(sa) ? sb : sa;
      const double s2 = std::fabs(sb) > std::fabs(sa) ? sa : sb;
      const double psi = s2 / s1;
      const double tau = std::max(std::fabs(tau_a), std::fabs(tau_b));
      double ks = 0.0, kt = 0.0;
      if (!CoeficientesAbolladura(psi, alpha, ks, kt)) {
        linea_errores(" **ERROR** Valor incorrecto de PHI");
        linea_errores("           PHI= ", psi);
        return fatal();
      }
      const double sE = sE0 * (t / pl.b) * (t / pl.b);
      const double scr = ks * sE, tcr = kt * sE;
      const double sv = std::sqrt(s1 * s1 + 3.0 * tau * tau);
      double svcr = sv / (std::sqrt((tau / tcr) * (tau / tcr) + (3.0 - psi) * std::fabs(s1) / (4.0 * scr)) +
                          (1.0 + psi) * std::fabs(s1) / (4.0 * scr));
      // Above 0.8·S3 the elastic value is replaced by one that approaches S1 from below. With S1 =
      // S3 = 2400 the limit is 1920, and 3000 becomes (1 - 110.4/1632)·2400 = 2238.
      if (svcr > threshold) svcr = (1.0 - 0.046 * S1 / (svcr - 0.57 * S1)) * S1;
      // Margin as a fraction of S1: a critical stress of 2238 against an acting 1500 gives
      // 738/2400 = 0.31.
      g = (svcr - sv) / S1;
    }
    if (g < value) {
      value = g;
      plate = i;
    }
  }
  return 0;
}

int ERESPL(int s, std::span<double> REST, std::span<std::int32_t> I_REST, int NREST, int NRPL, int& nc,
           const DatosMacroelementos& d, const model::Tabla<const std::int32_t>& I_RPL) {
  const auto fatal = [] {
    core::ErrorIrrecuperable("ERESPL");
    return 1;
  };
  // Having no rows is a valid case that appends nothing, whereas ERESPG treats it as fatal.
  if (NRPL <= 0) return 0;
  if (NRPL > I_RPL.n1 || I_RPL.n2 < 2) {
    linea_errores(" **ERROR** El número de restricciones de"_cp850);
    linea_errores("           pandeo local es  <=  cero");
    return fatal();
  }
  // The rows of this load state, each naming its macro-element.
  for (int row = 1; row <= NRPL; ++row) {
    if (I_RPL(row, 2) != s) continue;
    const int m = I_RPL(row, 1);
    // The first bar stands for the whole macro-element: its material and property row are used
    // without averaging. An m outside 1..NMEP has no bars either, so k = 0 covers both cases.
    const int k = d.de(m).empty() ? 0 : d.de(m).front();
    if (k == 0 || m > d.BETA.n1 || static_cast<std::size_t>(m) > d.LMEP.size()) {
      linea_errores(" **ERROR** Macroelemento de pandeo no valido: ", m);
      linea_errores("   restriccion de pandeo local ", row, ", estado de carga ", s);
      return fatal();
    }
    const int km = d.infe(k, 3), p = d.infe(k, 4);
    if (p < 1 || p > d.NPD || p > d.PROPEP.n1 || p > d.SIGM.n1 || km < 1 || km > d.PROM.n1) {
      linea_errores(" **ERROR** Datos no validos del elemento ", k, ": material ", km, ", propiedad ", p);
      return fatal();
    }
    // Loads the profile of property p into GEOMSEC; it must run before the section is taken from
    // there and before PLFLEXP evaluates its stresses.
    if (model::DATPER(p) != 0) return 1;
    const model::SeccionPared sec = model::GEOMSEC.seccion();
    const double L = d.LMEP[static_cast<std::size_t>(m - 1)];
    const double i1 = d.PROPEP(p, 15), i2 = d.PROPEP(p, 14);
    if (!(i1 > 0.0) || !(i2 > 0.0)) {
      linea_errores(" **ERROR** Radio de giro no valido de la propiedad ", p, ": ", i1, i2);
      return fatal();
    }
    const double l1 = d.BETA(m, 1) * L / i1, l2 = d.BETA(m, 2) * L / i2;
    // The plane with the larger slenderness governs, and only PLCOMP uses it.
    const double lambda = l1 >= l2 ? l1 : l2;
    const double S1 = d.SIGM(p, 1), S2 = d.SIGM(p, 2), S3 = d.SIGM(p, 3);
    const double E = d.PROM(km, 1);
    double N = 0.0, zero = 0.0, Mz = 0.0, My = 0.0;
    // Only the sign of N is used below; PLFLEXP reads the forces at the chain ends by itself.
    if (ESFMEP(s, m, d, N, zero, Mz, My) != 0) return 1;
    double value = 0.0;
    int plate = 0;
    // A mean force of exactly zero goes to the bending check.
    if (N < 0.0) {
      if (PLCOMP(sec, L, S1, lambda, value, plate) != 0) return 1;
    } else if (PLFLEXP(s, p, m, d, sec, L, S1, S2, E, S3, value, plate) != 0) {
      return 1;
    }
    // The item recorded is the row of I_RPL, not the macro-element that ERESPG records, so a
    // reader of I_REST has to go through I_RPL to find m.
    if (AnadeRestriccionPandeo(REST, I_REST, NREST, nc, value, row, s, "ERESPL") != 0) return 1;
  }
  return 0;
}

void mrestpl_v(std::span<double> REST, std::span<std::int32_t> I_REST, int NREST, int NRPL, int& nc) {
  const auto fatal = [] { core::ErrorIrrecuperable("mrestpl_v"); };
  if (!core::EXISTE_L("NMEP")) {
    linea_errores(" **ERROR** No existe NMEP.");
    return fatal();
  }
  DatosMacroelementos d;
  model::Tabla<const std::int32_t> I_RPL;
  if (DatosPandeoMacro("mrestpl_v", "I_RPL", d, I_RPL) != 0) return;
  Consultas q("mrestpl_v");
  int nhc = 0;
  if (!q.cuenta("NHC ", nhc)) return;
  // Without load states the routine ends quietly, before the number of macro-elements is examined.
  if (nhc < 1) return;
  if (d.NMEP <= 0) {
    core::AVISOS_CT("ERROR", "Núm. macroelementos pandeo cero"_l1);
    return fatal();
  }
  // Constraints are therefore grouped by load state, and by row order within each; the first
  // failure stops the loop and leaves those already appended in place.
  for (int s = 1; s <= nhc; ++s)
    if (ERESPL(s, REST, I_REST, NREST, NRPL, nc, d, I_RPL) != 0) return;
}

}  // namespace checks
