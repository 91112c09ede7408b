// Tower members by the ASCE rules.
#include "checks/tower_members.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "checks/steel_queries.hpp"
#include "checks/tower_bars.hpp"
#include "core/digit_codes.hpp"
#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/pool.hpp"
#include "core/text.hpp"

namespace checks {

namespace {

// Rates tower members under axial force and bending, mostly as one minus demand over capacity, so
// a negative value means the limit is exceeded. RESTT_ASCE picks the stress check from the
// element's type and the sign of its force; TENCR_ASCE and RESTE_ASCE take the effective
// slenderness from EsbeltezASCE, and TENSIO_F_ASCE adds bending to the axial checks. REST_PM
// stands apart and returns a stress. FX1 is positive in compression throughout, and after a
// failure valor keeps its earlier value.
constexpr double kPiASCE = 3.1415926536;
// This is the square of kPiASCE, not of a fuller pi, so both branches of TensionCriticaASCE give
// SIGC / 2 where they meet. kPi2Pandeo serves the buckling loads in TENSIO_F_ASCE.
constexpr double kPi2ASCE = 9.86960440115349;
constexpr double kPi2Pandeo = 9.869604401090658;
constexpr double kRaizMedio = 0.7071067811865476;
constexpr double kPiMedios = 1.5707963267948966;
constexpr double kTresPiMedios = 4.7123889803850005;
// Forces up to this size count as tension in RESTE_ASCE, which keeps rounding noise around zero
// away from the compression curves.
constexpr double kTraccionASCE = 1.0e-8;

struct Digitos {
  std::int32_t ind1 = 0, ind2 = 0, ind3 = 0, ind4 = 0;
};
bool digitos(Consultas& q, int tipe, Digitos& d) {
  std::int32_t code = tipe;
  if (core::CODI4E(d.ind1, d.ind2, d.ind3, d.ind4, code, "DEC_1") != 0) return q.fallo();
  return true;
}

bool positivo(Consultas& q, int e, std::string_view name, double v) {
  if (v > 0.0) return true;
  linea_errores(" **ERROR** Valor no valido de ", name, ": ", v);
  linea_errores("   elemento: ", e);
  return q.fallo();
}

// The ASCE class and case of a member, after its type check.
bool tipo(Consultas& q, int e, int& tipe, Digitos& d) {
  if (!q.entero(e, "TIPE", tipe)) return false;
  if (tipe == 0) return true;
  if (CHECKTIPO(tipe) != 0) return false;
  return digitos(q, tipe, d);
}

}  // namespace

// Zero is refused, since its first digit matches no class; callers that accept elements without a
// type test for 0 beforehand. 2511 passes, while 3311 fails because classes 3 and 4 have no case
// 3.
int CHECKTIPO(int tipe) {
  std::int32_t i1 = 0, i2 = 0, i3 = 0, i4 = 0, code = tipe;
  bool ok = tipe >= 0 && tipe <= 9999 && core::CODI4E(i1, i2, i3, i4, code, "DEC_1") == 0;
  if (ok) {
    switch (i1) {
      case 1:
        ok = i2 >= 1 && i2 <= 4;
        break;
      case 2:
        ok = i2 >= 1 && i2 <= 5;
        break;
      case 3:
      case 4:
        ok = i2 == 1 || i2 == 2 || i2 == 4;
        break;
      default:
        ok = false;
    }
    ok = ok && i3 >= 1 && i3 <= 4 && (i4 == 1 || i4 == 2);
  }
  if (ok) return 0;
  if (const int u = unidad_errores(); u > 0) {
    core::write_fmt(u, "('Tipo estructural ASCE no valido')", {});
    core::write_fmt(u, "('Tipo introducido: ',I4)", {tipe});
    core::write_fmt(u, "('Tipos decodificados:')", {});
    core::write_fmt(u, "(' ind1= ',I1,' ind2= ',I1,' ind3=',I1,' ind4= ',I1)", {i1, i2, i3, i4});
  }
  core::ErrorIrrecuperable("CHECKTIPO");
  return 1;
}

// Takes the larger of L / rn and, by case, a longer length over ry, then turns that lambda into
// klr by class and bolt count. lambda1 is the floor for lambda. The outputs may be partly written
// when 1 is returned.
int EsbeltezASCE(int ne, int ihc, int ind1, int ind2, std::string_view routine, double& lambda1, double& lambda,
                 double& klr) {
  Consultas q(routine);
  double L = 0.0, rn = 0.0, ry = 0.0;
  int ntor = 0;
  if (!q.real(ne, "LONG", L) || !q.real(ne, "rn  ", rn) || !q.real(ne, "ry  ", ry) || !q.entero(ne, "NTOR", ntor) ||
      !positivo(q, ne, "rn", rn) || !positivo(q, ne, "ry", ry))
    return 1;
  lambda1 = L / rn;
  const auto invalid = [&] {
    if (const int u = unidad_errores(); u > 0) {
      core::write_list(u, {"**ERROR** en ind1= " + std::to_string(ind1)});
      core::write_list(u, {"  Indice ind2= ", ind2, " no valido"});
    }
    q.fallo();
    return 1;
  };
  bool one_end = false;  // restrained at one end only
  switch (ind2) {
    case 1:
      lambda = lambda1;
      break;
    case 2:
      if (ind1 == 2) {
        double Lc = 0.0;
        int jb = 0;
        // This search can return 1 with only its own message, so the fatal report is made here;
        // BARRAS_ALI_OLD in case 4 makes it itself.
        if (BARRAS_CR_OLD(ne, Lc, jb) != 0) {
          q.fallo();
          return 1;
        }
        double FX1 = 0.0, FXj = 0.0;
        if (!q.fuerza(ne, ihc, "FX1 ", FX1) || !q.fuerza(jb, ihc, "FX1 ", FXj)) return 1;
        // The bracing bar's tension: its FX1 is positive in compression.
        const double Nj = -FXj;
        // With a tension in the crossing bar of at least 60% of the member's force, only half of
        // Lc counts. For L 100, Lc 80, ry 2 and FX1 1000, a tension of 700 gives 140 / 2 = 70 and
        // one of 500 gives 180 / 2 = 90. Nj > 0 excludes two unloaded bars, for which 0 >= 0 would
        // hold.
        lambda = Nj > 0.0 && Nj >= 0.6 * std::fabs(FX1) ? std::max(lambda1, (L + 0.5 * Lc) / ry)
                                                         : std::max(lambda1, (L + Lc) / ry);
        one_end = std::fabs(lambda - lambda1) < 0.001;
      } else if (ind1 >= 1 && ind1 <= 4) {
        lambda = std::max(lambda1, 2.0 * L / ry);
      } else {
        return invalid();
      }
      break;
    case 3:
      if (ind1 == 2)
        lambda = std::max(lambda1, 2.0 * L / ry);
      else if (ind1 == 1)
        lambda = std::max(lambda1, 2.4 * L / ry);
      else
        return invalid();
      break;
    case 4: {
      double La = 0.0;
      if (BARRAS_ALI_OLD(ne, La) != 0) return 1;
      lambda = std::max(lambda1, (L + La) / ry);
      break;
    }
    case 5:
      if (ind1 != 2) return invalid();
      {
        double Lc = 0.0;
        int jb = 0;
        if (BARRAS_CR_OLD(ne, Lc, jb) != 0) {
          q.fallo();
          return 1;
        }
        lambda = std::max(lambda1, (L + 0.5 * Lc) / ry);
        one_end = std::fabs(lambda - lambda1) < 0.001;
      }
      break;
    default:
      return invalid();
  }
  if (ind1 < 1 || ind1 > 4) return invalid();

  // The curves meet at 120 (to within 0.04 for the one_end line), so klr has no real jump there.
  // At lambda 150 with two bolts, class 2 gets 142.9 when one_end holds and 138.45 otherwise; a
  // single bolt leaves 150.
  if (lambda < 120.0) {
    klr = ind1 == 2 || ind1 == 3 ? 60.0 + 0.5 * lambda : lambda;
  } else if (ntor == 1 || ind1 == 1) {
    klr = lambda;
  } else if (one_end && ind1 == 2) {
    klr = 28.6 + 0.762 * lambda;
  } else {
    klr = 46.2 + 0.615 * lambda;
  }
  return 0;
}

// A parabola up to Cc and Euler's hyperbola beyond. With E 2.1e6 and SIGC 2600, Cc is about 126.3:
// klr 100 gives about 1785 and klr 150 about 921. Both E and SIGC must be positive, which
// TENCR_ASCE checks before calling.
double TensionCriticaASCE(double klr, double E, double SIGC) {
  const double Cc = kPiASCE * std::sqrt(2.0 * E / SIGC);
  return klr <= Cc ? SIGC * (1.0 - klr * klr / (2.0 * Cc * Cc)) : kPi2ASCE * E / (klr * klr);
}

void RESTT_ASCE(int ne, int ihc, double& valor) {
  Consultas q("RESTT_ASCE");
  std::string type;
  if (!q.texto(ne, "TIPA", type)) return;
  if (type.compare(0, 4, "BNAE") == 0) {
    double FX1 = 0.0;
    if (!q.fuerza(ne, ihc, "FX1 ", FX1)) return;
    if (FX1 > 0.0)
      TENCR_ASCE(ne, ihc, valor);
    else
      TENSIO_ASCE(ne, ihc, valor);
  } else if (type.compare(0, 4, "BNRE") == 0) {
    TENSIO_F_ASCE(ne, ihc, valor);
  } else {
    linea_errores("**ERROR**");
    linea_errores(" Tipo de Elemento ", core::trimmed(type), " no implementado");
    q.fallo();
  }
}

void TENSIO_ASCE(int ne, int ihc, double& valor) {
  Consultas q("TENSIO_ASCE");
  double FX1 = 0.0, A = 0.0, D = 0.0, t = 0.0, SIGT = 0.0;
  if (!q.fuerza(ne, ihc, "FX1 ", FX1) || !q.real(ne, "A   ", A) || !q.real(ne, "DTOR", D) ||
      !q.real(ne, "EPER", t) || !q.real(ne, "SIGT", SIGT))
    return;
  const double net = A - D * t;  // one bolt hole
  if (!positivo(q, ne, "area neta", net) || !positivo(q, ne, "SIGT", SIGT)) return;
  valor = 1.0 - (std::fabs(FX1) / net) / SIGT;
}

void TENCR_ASCE(int ne, int ihc, double& valor) {
  Consultas q("TENCR_ASCE");
  int tipe = 0;
  Digitos d;
  if (!tipo(q, ne, tipe, d)) return;
  if (tipe == 0) {
    valor = 1.0;
    return;
  }
  double l1 = 0.0, lambda = 0.0, klr = 0.0;
  if (EsbeltezASCE(ne, ihc, d.ind1, d.ind2, "TENCR_ASCE", l1, lambda, klr) != 0) return;
  double E = 0.0, SIGC = 0.0, A = 0.0, FX1 = 0.0;
  if (!q.real(ne, "E   ", E) || !q.real(ne, "SIGC", SIGC) || !q.real(ne, "A   ", A) ||
      !q.fuerza(ne, ihc, "FX1 ", FX1) || !positivo(q, ne, "E", E) || !positivo(q, ne, "SIGC", SIGC) ||
      !positivo(q, ne, "A", A))
    return;
  valor = 1.0 - FX1 / (A * TensionCriticaASCE(klr, E, SIGC));
}

void RESTE_ASCE(int ne, int ihc, float ESBT, float ESBC, double& valor) {
  Consultas q("RESTE_ASCE");
  int tipe = 0;
  if (!q.entero(ne, "TIPE", tipe)) return;
  if (tipe == 0) {
    valor = 1.0;
    return;
  }
  Digitos d;
  double FX1 = 0.0;
  if (!digitos(q, tipe, d) || !q.fuerza(ne, ihc, "FX1 ", FX1)) return;
  if (!(ESBT > 0.0f) || !(ESBC > 0.0f)) {
    linea_errores(" **ERROR** Esbelteces maximas no validas: ", ESBT, ESBC);
    linea_errores("   elemento: ", ne);
    q.fallo();
    return;
  }
  // Tension (FX1 is positive in compression): the plain slenderness L / rn.
  if (FX1 <= kTraccionASCE) {
    double L = 0.0, rn = 0.0;
    if (!q.real(ne, "LONG", L) || !q.real(ne, "rn  ", rn) || !positivo(q, ne, "rn", rn)) return;
    valor = 1.0 - (L / rn) / ESBT;
    return;
  }
  // A class the slenderness curves do not know is no ASCE member type.
  if ((d.ind1 < 1 || d.ind1 > 4) && CHECKTIPO(tipe) != 0) return;
  double l1 = 0.0, lambda = 0.0, klr = 0.0;
  if (EsbeltezASCE(ne, ihc, d.ind1, d.ind2, "RESTE_ASCE", l1, lambda, klr) != 0) return;
  valor = 1.0 - klr / ESBC;
}

void TENSIO_F_ASCE(int ne, int ihc, double& valor) {
  Consultas q("TENSIO_F_ASCE");
  double FX1 = 0.0;
  if (!q.fuerza(ne, ihc, "FX1 ", FX1)) return;
  double axial = 1.0;
  if (FX1 > 0.0)
    TENCR_ASCE(ne, ihc, axial);
  else
    TENSIO_ASCE(ne, ihc, axial);
  // The axial checks return nothing, so a failure shows only in core::STATUS; without this test
  // axial would stay at 1.0 and count as no axial demand.
  if (core::STATUS != 0) return;
  const double fa = 1.0 - axial;

  double L = 0.0, E = 0.0, b = 0.0, t = 0.0, SIGT = 0.0;
  if (!q.real(ne, "LONG", L) || !q.real(ne, "E   ", E) || !q.real(ne, "BPER", b) || !q.real(ne, "EPER", t) ||
      !q.real(ne, "SIGT", SIGT) || !positivo(q, ne, "LONG", L))
    return;
  const double Lb = L / 2.0;
  double Pw = 0.0, Pv = 0.0;
  if (FX1 > 0.0) {
    double Iy = 0.0, Iz = 0.0;
    if (!q.real(ne, "Iy  ", Iy) || !q.real(ne, "Iz  ", Iz)) return;
    // Euler loads over half the length, needed only to amplify bending in compression; in tension
    // Pw and Pv stay 0 and are not used as divisors.
    Pw = kPi2Pandeo * E * Iy / (Lb * Lb);
    Pv = kPi2Pandeo * E * Iz / (Lb * Lb);
    if (!positivo(q, ne, "Pw", Pw) || !positivo(q, ne, "Pv", Pv)) return;
  }
  const double bp = b - t / 2.0;
  if (!positivo(q, ne, "b - e/2", bp) || !positivo(q, ne, "EPER", t)) return;
  // Dividing by 2.1213 is multiplying by sqrt(2) / 3. For b 10 and t 1, bp is 9.5, S about 42.5
  // and S2 about 21.3.
  const double S = bp * bp * t / 2.121320343559643, S2 = S / 2.0;
  const double K = 2.33 * E * bp * bp * bp * bp * t;
  const double My0 = SIGT * S2;

  std::array<double, 4> M{};  // MY1, MZ1, MY2, MZ2
  for (auto [order, i] : {std::pair{"MY1 ", 0}, {"MZ1 ", 1}, {"MY2 ", 2}, {"MZ2 ", 3}})
    if (!q.fuerza(ne, ihc, order, M[static_cast<std::size_t>(i)])) return;

  valor = 1.0e20;
  for (int end = 0; end < 2; ++end) {
    const double Myi = M[static_cast<std::size_t>(2 * end)], Mzi = M[static_cast<std::size_t>(2 * end + 1)];
    // atan loses the quadrant, and phi brings back the sign of Mzi: moments (1, 1) and (-1, -1)
    // share theta pi / 4 but get phi 3 pi / 4 and 7 pi / 4. Mzi = 0 is set apart to avoid dividing
    // by it.
    const double theta = Mzi == 0.0 ? kPiMedios : std::atan(Myi / Mzi);
    const double phi = Mzi > 0.0 ? theta + kPiMedios : theta + kTresPiMedios;
    const double c = std::cos(phi), s = std::sin(phi), k = 1.0 + 3.0 * c * c;
    const double Mob =
        std::fabs((std::sqrt(s * s + 0.162 * k * Lb * Lb * t * t / (bp * bp * bp * bp)) + s) * K / (Lb * Lb * k));
    // The yield moment about the direction of the moment: the smaller of
    // the two limits that can be had.
    double My = 1.0e300;
    if (s != 0.0) My = std::min(My, std::fabs(My0 / s));
    if (const double den = c / S + s / S2; den != 0.0) My = std::min(My, std::fabs(SIGT / den));
    // Both forms give My / 2 at Mob = My / 2, and the second approaches My as Mob grows: with My
    // 100, Mob 50 gives 50 and Mob 100 gives 75.
    double Mn = Mob <= My / 2.0 ? Mob : (1.0 - My / (4.0 * Mob)) * My;
    Mn = std::min(Mn, My);
    // The capacities take the signs of the moments, so that after the turn by 45 degrees into w
    // and v each demand and its capacity have matching signs.
    const double Cz = std::copysign(std::fabs(std::cos(theta) * Mn), Mzi < 0.0 ? -1.0 : 1.0);
    const double Cy = std::copysign(std::fabs(std::sin(theta) * Mn), Myi < 0.0 ? -1.0 : 1.0);
    const double Cw = (Cy - Cz) * kRaizMedio, Cv = (Cy + Cz) * kRaizMedio;
    const double Dw = (Myi - Mzi) * kRaizMedio, Dv = (Mzi + Myi) * kRaizMedio;
    // A capacity about an axis is zero only where the demand about it is
    // zero too: that term adds nothing.
    const auto term = [](double D, double C) { return D == 0.0 ? 0.0 : D / C; };
    // In compression each bending capacity is scaled by 1 - |FX1| / P of its axis, so a force at
    // half of Pw doubles the w term.
    double r = fa;
    if (FX1 <= 0.0)
      r += term(Dw, Cw) + term(Dv, Cv);
    else
      r += term(Dw, (1.0 - std::fabs(FX1) / Pw) * Cw) + term(Dv, (1.0 - std::fabs(FX1) / Pv) * Cv);
    valor = std::min(valor, 1.0 - r);
  }
}

void REST_PM(int ne, double& SIGPM) {
  Consultas q("REST_PM");
  double P = 0.0;
  std::array<double, 3> dir{};
  if (core::LECMDD_1("PESOM", P) != 0 || core::LECMDD("DIRPM", dir) != 0) {
    q.fallo();
    return;
  }
  double L = 0.0, A = 0.0, Wy = 0.0;
  int n1 = 0, n2 = 0, ndim = 3;
  Punto3 X1{}, X2{};
  if (!q.real(ne, "LONG", L) || !q.real(ne, "A   ", A) || !q.real(ne, "Wy  ", Wy) || !q.nudos(ne, n1, n2) ||
      !q.cuenta("NDIM", ndim) || !q.coordenadas(n1, X1) || !q.coordenadas(n2, X2) || !positivo(q, ne, "LONG", L) ||
      !positivo(q, ne, "A", A) || !positivo(q, ne, "Wy", Wy))
    return;
  // DIRPM is used as a unit vector without being normalised here; its components beyond NDIM are
  // ignored.
  double cp = 0.0;
  for (int k = 0; k < std::clamp(ndim, 0, 3); ++k)
    cp += dir[static_cast<std::size_t>(k)] * (X2[static_cast<std::size_t>(k)] - X1[static_cast<std::size_t>(k)]) / L;
  // A member along the load gives a cosine just outside [-1, 1] by rounding.
  const double theta = std::acos(std::clamp(cp, -1.0, 1.0));
  // The axial part takes half of P along the member; the bending part is the P L / 4 of a simple
  // beam loaded at midspan, for the component across it. With L 200, P 100 and Wy 10, a load
  // square to the member gives 500.
  SIGPM = std::fabs(std::cos(theta) * P * 0.5 / A) + std::fabs(L * std::cos(1.570796327 - theta) * P * 0.25 / Wy);
}

}  // namespace checks
