// Buckling coefficients from the structural type; slenderness and omega.
#include "checks/buckling_coefficients.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "checks/steel_queries.hpp"
#include "checks/tower_bars.hpp"
#include "core/digit_codes.hpp"
#include "core/fatal.hpp"
#include "core/notices.hpp"
#include "core/text.hpp"

namespace checks {

using namespace core::literals;

namespace {

struct Digitos {
  std::int32_t d1 = 0, d2 = 0, d3 = 0, d4 = 0, d5 = 0;
};

Digitos digitos(int tipe) {
  Digitos d;
  std::int32_t code = tipe;
  core::codi5e(d.d1, d.d2, d.d3, d.d4, d.d5, code, "DECO");
  return d;
}

bool entre(int v, int lo, int hi) { return v >= lo && v <= hi; }

// The first bar aligned with e at end 1, else at end 2 (0 when none).
bool barra_alineada(Consultas& q, int e, int& aligned) {
  // The return value tells only whether the queries worked; true with aligned 0 means that no
  // aligned bar was found. End 2 is searched only if end 1 gave none, and an end without a
  // direction is skipped.
  aligned = 0;
  std::vector<BarraEnNudo> bars;
  for (int end = 1; end <= 2 && aligned == 0; ++end) {
    int n = 0;
    bool has = false;
    Punto3 D{};
    if (!DireccionSaliente(q, e, end, n, has, D) || !BarrasEnNudo(q, e, n, {}, bars)) return false;
    if (!has) continue;
    for (const BarraEnNudo& b : bars)
      if (b.con_direccion && Alineadas(b.direccion, D)) {
        aligned = b.barra;
        break;
      }
  }
  return true;
}

// The bar that crosses e: at end 1, else at end 2, the first of two bars
// that are not aligned with e and lie on one straight line through the node
// (0 when none).
bool barra_cruzada(Consultas& q, int e, int& crossing) {
  crossing = 0;
  std::vector<BarraEnNudo> bars;
  for (int end = 1; end <= 2 && crossing == 0; ++end) {
    int n = 0;
    bool has = false;
    Punto3 D{};
    if (!DireccionSaliente(q, e, end, n, has, D) || !BarrasEnNudo(q, e, n, {}, bars)) return false;
    // Holds pointers into bars, which the next BarrasEnNudo call refills, so the list must not
    // outlive this pass of the loop. When e has no direction at this end, no bar can be excluded
    // as aligned with it.
    std::vector<const BarraEnNudo*> bracing;
    for (const BarraEnNudo& b : bars)
      if (b.con_direccion && !(has && Alineadas(b.direccion, D))) bracing.push_back(&b);
    for (std::size_t i = 0; i < bracing.size() && crossing == 0; ++i)
      for (std::size_t j = i + 1; j < bracing.size(); ++j) {
        const Punto3& a = bracing[i]->direccion;
        // Two bars that run straight through the node leave it in opposite directions, so the
        // second is compared with the first reversed: (1, 0, 0) is looked for as (-1, 0, 0).
        if (Alineadas(bracing[j]->direccion, {-a[0], -a[1], -a[2]})) {
          crossing = bracing[i]->barra;
          break;
        }
      }
  }
  return true;
}

// Returns 1 so that callers can report and leave in one statement; their beta outputs are not set
// here.
int tipo_no_valido(std::string_view routine, std::string_view line) {
  linea_errores(line);
  core::ErrorIrrecuperable(routine);
  return 1;
}

}  // namespace

void Esbeltez(double L, double A, double I, double beta, double& i, double& Lp, double& lambda) {
  if (A > 0.0) {
    i = std::sqrt(I / A);
  } else {
    core::AVISOS_T("ATENCION_NoA", "Area <= cero en sub. Esbeltez");
    // A tiny radius avoids a division by zero and turns a missing area into an enormous
    // slenderness: a buckling length of 3 gives lambda 3e30, whose square still fits a double.
    i = 1.0e-30;
  }
  Lp = L * beta;
  lambda = L * beta / i;
}

double CoefPandeoOmega(double lambda, double sigma, double E) {
  // Slenderness 0 needs no branch of its own: an infinite scr makes x 0, k 0.5 and omega 0.5 + 0.5
  // = 1. The negated test below also catches a NaN.
  const double scr = lambda != 0.0 ? E * kPi2Pandeo / (lambda * lambda) : std::numeric_limits<double>::infinity();
  if (!(scr > 0.0)) {
    core::AVISOS_T("ATENCION_NoA", "SigmaCri <= 0.0 en CoefPandeoOmega");
    return kSinValor;
  }
  const double x = sigma / scr;
  const double k = 0.65 * x + 0.5;
  // The root is real for every finite x, since k * k - x = 0.4225 x^2 - 0.35 x + 0.25 has a
  // negative discriminant. For x = 1, k is 1.15 and omega about 1.718.
  return k + std::sqrt(k * k - x);
}

int ChequeoTipoEstructural(int d1, int d2, int d3, int d4, int d5) {
  // d4 and d5 have the same limits in every family; d1 then decides what d2 and d3 may be. For d1
  // = 5 nothing more is asked. For d1 = 4, d3 is not tested here but in beta_pil, where it selects
  // the end conditions.
  bool ok = entre(d4, 1, 4) && entre(d5, 1, 2);
  switch (d1) {
    case 1:
      ok = ok && ((d2 == 1 && entre(d3, 1, 5)) || (d2 == 2 && entre(d3, 0, 9)) || (d2 == 3 && entre(d3, 1, 4)));
      break;
    case 2:
      ok = ok && entre(d2, 1, 5) && entre(d3, 1, 6);
      break;
    case 3:
      ok = ok && ((d2 == 1 && entre(d3, 1, 7)) || (d2 == 2 && entre(d3, 0, 9)) || (d2 == 3 && entre(d3, 1, 3)));
      break;
    case 4:
      // Columns: unbraced (1, 4), braced (2) and sway (3) with rigid nodes.
      ok = ok && entre(d2, 1, 4);
      break;
    case 5:
      break;
    default:
      ok = false;
  }
  if (ok) return 0;
  core::AVISOS_T("ERROR_NoA", "** ERROR ** en el chequeo del Tipo estructural");
  if (const int u = unidad_errores(); u > 0) {
    core::write_list(u, {"Tipo estructural NO VALIDO "});
    core::write_list(u, {"Tipo introducido: "});
    core::write_fmt(u, "(' int1= ',I3,' int2= ',I3,' int3= ',I3,' int4= ',I3,' int5= ',I3)", {d1, d2, d3, d4, d5});
  }
  core::STATUS = 1;
  return 1;
}

int beta_psc_ccu(int tipe, double& beta) {
  const Digitos d = digitos(tipe);
  if (d.d1 != 1 || d.d2 != 1) return tipo_no_valido("beta_psc_ccu", "Tipo estructuralno valido ");
  // Indexed by d3 - 1, so d3 = 3 gives 0.7. The range test must come before the lookup.
  constexpr std::array<double, 5> kBeta{1.0, 0.5, 0.7, 1.0, 2.0};
  if (!entre(d.d3, 1, 5)) return tipo_no_valido("beta_psc_ccu", "Tipo estructural no valido ");
  beta = kBeta[static_cast<std::size_t>(d.d3 - 1)];
  return 0;
}

int beta_bet(int e, int s, int tipe, double& beta1, double& beta2) {
  constexpr std::string_view kRutina = "beta_bet";
  constexpr std::string_view kNoValido = "Llega a la sub beta_bet un tipoes no valido";
  Consultas q(kRutina);
  const Digitos d = digitos(tipe);
  if (d.d1 != 2) return tipo_no_valido(kRutina, kNoValido);
  // d2 alone settles beta1 and d3 alone beta2. beta1 is therefore already written when a bad d3 or
  // a failed query makes the routine return 1.
  if (d.d2 == 1 || d.d2 == 2)
    beta1 = 1.0;
  else if (d.d2 == 3 || d.d2 == 4)
    beta1 = 0.8;
  else if (d.d2 == 5)
    beta1 = 1.6;
  else
    return tipo_no_valido(kRutina, kNoValido);

  switch (d.d3) {
    case 1:
    case 3:
      beta2 = 1.0;
      return 0;
    case 6:
      beta2 = 2.0;
      return 0;
    case 2:
    case 5: {
      // A member that goes on in an aligned bar carrying another axial force.
      int aligned = 0;
      if (!barra_alineada(q, e, aligned)) return 1;
      // A missing aligned bar is a failure, not a coefficient of 1, because the type says that the
      // member continues.
      if (aligned == 0) {
        linea_errores("*ERROR*");
        linea_errores("No hay barra alineada con la barra ", e);
        q.fallo();
        return 1;
      }
      double c1 = 0.0, c2 = 0.0;  // compressions: FX1 is positive in compression
      if (!q.fuerza(e, s, "FX1 ", c1) || !q.fuerza(aligned, s, "FX1 ", c2)) return 1;
      const double top = std::max(c1, c2);
      // Besides covering two uncompressed bars, this keeps the division by top below from meeting
      // zero.
      if (!(top > 0.0)) {
        // Neither bar is compressed: nothing to share, the member's own length holds.
        core::AVISOS_T("SEGUIR", "Barra " + std::to_string(e) +
                                     std::string(" y su alineada sin compresión: coeficiente de pandeo 1 (beta_bet)"_l1));
        beta2 = 1.0;
        return 0;
      }
      // With compressions 100 and 40 the result is 0.75 + 0.25 * 0.4 = 0.85; equal compressions
      // give 1. For d3 = 5 the result does not go below 0.5.
      beta2 = 0.75 + 0.25 * std::min(c1, c2) / top;
      if (d.d3 == 5) beta2 = std::max(beta2, 0.5);
      return 0;
    }
    case 4: {
      // A member crossed by a bracing bar.
      int crossing = 0;
      if (!barra_cruzada(q, e, crossing)) return 1;
      if (crossing == 0) {
        linea_errores("**ERROR**");
        linea_errores("  No hay barras arriostrantes de la", e);
        q.fallo();
        return 1;
      }
      double N1 = 0.0, N2 = 0.0, L1 = 0.0, L2 = 0.0;
      if (!q.fuerza(e, s, "FX1 ", N1) || !q.fuerza(crossing, s, "FX1 ", N2) || !q.real(e, "LONG", L1) ||
          !q.real(crossing, "LONG", L2))
        return 1;
      // N1 and L2 are divisors in the formula below, so these cases must leave first.
      if (N1 == 0.0 || !(L2 > 0.0)) {
        core::AVISOS_T("SEGUIR",
                       "Barra " + std::to_string(e) + " sin esfuerzo axil: coeficiente de pandeo 1 (beta_bet)");
        beta2 = 1.0;
        return 0;
      }
      const double r = 1.0 - 0.75 * (N2 * L1) / (N1 * L2);
      if (r < 1.0e-8) {
        linea_errores("Raiz negativa: ", r);
        q.fallo();
        return 1;
      }
      // The lower limit of 0.5 takes over once r falls under 0.25.
      beta2 = std::max(std::sqrt(r), 0.5);
      return 0;
    }
    default:
      return tipo_no_valido(kRutina, kNoValido);
  }
}

int GradoEmpotramiento(int e, int end, double& k1, double& k2) {
  Consultas q("GradoEmpotramiento");
  k1 = k2 = 0.0;
  int n = 0;
  bool has = false;
  Punto3 D{};
  std::vector<BarraEnNudo> bars;
  if (!DireccionSaliente(q, e, end, n, has, D) || !BarrasEnNudo(q, e, n, {}, bars)) return 1;
  int A = 0, B = 0, C = 0;
  for (const BarraEnNudo& b : bars) {
    // Skips a bar that already has a role. The first aligned bar becomes A, and the next two
    // distinct bars become B and C; a second aligned bar is treated like the others, and bars
    // beyond these are ignored.
    if (b.barra == A || b.barra == B || b.barra == C) continue;
    if (A == 0 && has && b.con_direccion && Alineadas(b.direccion, D))
      A = b.barra;
    else if (B == 0)
      B = b.barra;
    else if (C == 0)
      C = b.barra;
  }
  // K = I / L about z (plane 1) and about y (plane 2); 0 for an absent member.
  const auto rigideces = [&](int k, double& Kz, double& Ky) {
    Kz = Ky = 0.0;
    if (k == 0) return true;
    double L = 0.0, Iz = 0.0, Iy = 0.0;
    if (!q.real(k, "LONG", L) || !q.real(k, "Iz  ", Iz) || !q.real(k, "Iy  ", Iy)) return false;
    // A member without a positive length adds no stiffness, just like an absent one.
    if (L > 0.0) {
      Kz = Iz / L;
      Ky = Iy / L;
    }
    return true;
  };
  double Kz[4], Ky[4];
  const int members[4] = {e, A, B, C};
  for (int i = 0; i < 4; ++i)
    if (!rigideces(members[i], Kz[i], Ky[i])) return 1;
  const auto fixity = [](const double* K) {
    // The share of B and C in the total stiffness, between 0 (pinned) and 1 (fixed) for
    // non-negative inertias. Stiffnesses 2, 2, 4 and 0 give 4 / 8 = 0.5; no stiffness at all
    // counts as pinned.
    const double total = K[0] + K[1] + K[2] + K[3];
    return total > 0.0 ? (K[2] + K[3]) / total : 0.0;
  };
  k1 = fixity(Kz);
  k2 = fixity(Ky);
  return 0;
}

double beta_pil_nudrig(int bracing, double eta1, double eta2) {
  const double s = eta1 + eta2, p = eta1 * eta2;
  // Fixed at both ends (s 2, p 1) gives 0.64 / 1.28 = 0.5, one fixed and one pinned end 1.4 / 2 =
  // 0.7, and both pinned 1.
  if (bracing == 2) return (3.0 - 1.6 * s + 0.84 * p) / (3.0 - s + 0.28 * p);
  if (bracing == 3) {
    // Two fixed ends give sqrt(7.5 / 7.5) = 1 and one fixed with one pinned sqrt(4 / 1) = 2. An
    // elastic end whose fixity came out as 0 can make den 0 when the other end is pinned.
    const double den = s + 5.5 * p;
    if (!(den > 0.0)) {
      // Pinned at both ends and free to sway: the column is a mechanism.
      core::AVISOS_T("SEGUIR", "Pilar traslacional articulado en sus dos extremos: mecanismo (beta_pil_nudrig)");
      return kSinValor;
    }
    return std::sqrt((1.6 + 2.4 * s + 1.1 * p) / den);
  }
  core::AVISOS_T("ATENCION_NoA", "Tipo de arriostramiento no válido en beta_pil_nudrig"_l1);
  return kSinValor;
}

int beta_pil(int e, int tipe, double& beta1, double& beta2) {
  const Digitos d = digitos(tipe);
  const auto invalid = [] {
    linea_errores("Llega a la sub beta_pil un tipoes no valido");
    core::ErrorIrrecuperable("beta_pil");
    core::STATUS = 1;
    core::AVISOS_T("SEGUIR", "** ERROR ** en cálculo de pandeo"_l1);
    return 1;
  };
  if (d.d1 != 4) return invalid();
  if (d.d2 == 1 || d.d2 == 4) {
    beta1 = beta2 = 1.0;
    return 0;
  }
  // Guards the table index d3 - 1 and lets only the two bracing kinds known to beta_pil_nudrig
  // through.
  if ((d.d2 != 2 && d.d2 != 3) || !entre(d.d3, 1, 8)) return invalid();

  // The fixity of each end for plane 1 and plane 2: fixed, pinned or elastic.
  enum Extremo { Empotrado, Articulado, Elastico };
  // Rows follow d3 and columns the end: d3 = 3 is elastic at end 1 and pinned at end 2. Only
  // elastic ends need the model's bars.
  constexpr std::array<std::array<Extremo, 2>, 8> kExtremos{{{Empotrado, Articulado},
                                                             {Articulado, Empotrado},
                                                             {Elastico, Articulado},
                                                             {Articulado, Elastico},
                                                             {Elastico, Empotrado},
                                                             {Empotrado, Elastico},
                                                             {Elastico, Elastico},
                                                             {Empotrado, Empotrado}}};
  std::array<std::array<double, 2>, 2> eta{};  // [end][plane]
  for (int end = 0; end < 2; ++end) {
    switch (kExtremos[static_cast<std::size_t>(d.d3 - 1)][static_cast<std::size_t>(end)]) {
      case Empotrado:
        eta[static_cast<std::size_t>(end)] = {1.0, 1.0};
        break;
      case Articulado:
        eta[static_cast<std::size_t>(end)] = {0.0, 0.0};
        break;
      case Elastico: {
        double k1 = 0.0, k2 = 0.0;
        // Ends are numbered from 1 there and from 0 here.
        if (GradoEmpotramiento(e, end + 1, k1, k2) != 0) return 1;
        eta[static_cast<std::size_t>(end)] = {k1, k2};
        break;
      }
    }
  }
  beta1 = beta_pil_nudrig(d.d2, eta[0][0], eta[1][0]);
  beta2 = beta_pil_nudrig(d.d2, eta[0][1], eta[1][1]);
  return 0;
}

int CoeficientesTipoEstructural(int e, int s, int tipe, double& beta1, double& beta2) {
  beta1 = beta2 = 1.0;
  // Type 0 is accepted without any check and keeps both coefficients at 1.
  if (tipe == 0) return 0;
  const Digitos d = digitos(tipe);
  // An invalid digit is reported, and the coefficients are still worked out.
  const bool valid = ChequeoTipoEstructural(d.d1, d.d2, d.d3, d.d4, d.d5) == 0;
  int rc = 0;
  switch (d.d1) {
    case 1:
      if (d.d2 == 1) {
        rc = beta_psc_ccu(tipe, beta1);
        beta2 = beta1;
      } else {
        // The coefficients stay at their initial 1, but the return of 1 tells the caller not to
        // use them; Inf_PandeoElem then fails for any order.
        avisos("SEGUIR", {"Beta piezas seccion constante sometidas", "a  compresion variable no implementado"});
        rc = 1;
      }
      break;
    case 2:
      rc = beta_bet(e, s, tipe, beta1, beta2);
      break;
    case 3:
      avisos("SEGUIR", {"Beta estructuras de soportes porticados", "de una altura no implementado"});
      rc = 1;
      break;
    case 4:
      rc = beta_pil(e, tipe, beta1, beta2);
      break;
    case 5:
      break;
    default:
      avisos("SEGUIR", {"Tipo estructural: " + core::fmt("(I3)", {d.d1}) + std::string(" no válido"_l1)});
      rc = 1;
  }
  // An invalid d4 or d5 makes the call fail even when a coefficient was worked out. For d1 = 5
  // success means both coefficients are 1.
  return rc == 0 && valid ? 0 : 1;
}

}  // namespace checks
