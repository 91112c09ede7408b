// Rigid-jointed bars: local axes, local stiffness with shear deformation,
// stability functions or geometric stiffness, end releases, and the
// transformation to global axes.
#include "analysis/frame_bar.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/pool.hpp"
#include "core/text.hpp"

namespace analysis {

using namespace core::literals;

namespace {

// Computes the stiffness matrices of rigid-jointed bars, one element group at a time. MRBNRE
// fetches the group's auxiliary points and releases, then for each element finds the axial force,
// the equation numbers (ECBNRE), the local axes and length (EJBNRE) and the stiffness (RLBNRE),
// writing into a slot of a BloqueElementos. RLBNRE depends on the axes and length from EJBNRE: it
// builds the 12 x 12 local matrix, condenses released freedoms and lets TRBNRE rotate and pack it.
// Freedoms count from 1, with 1 to 6 at end 1 and 7 to 12 at end 2.
constexpr double kPivoteLiberacion = 1.0e-12;  // a released pivot at or below this is a mechanism
// The ratio has the unit of 1/length², so the axial force at which the functions switch on depends
// on the length unit of the model.
constexpr double kUmbralAxil = 1.0e-6;         // |P|/max(EI) above this switches the functions on
constexpr double kCasiCero2 = 1.0e-20;         // squared lengths at or below this are degenerate

// Takes 1-based indices into row-major storage: K(2,6) is entry 1 * 12 + 5 = 17.
inline double& at(std::array<double, 144>& K, int i, int k) { return K[(i - 1) * 12 + (k - 1)]; }
inline double at(const std::array<double, 144>& K, int i, int k) { return K[(i - 1) * 12 + (k - 1)]; }

// Sets K(i,k) and K(k,i).
inline void pon(std::array<double, 144>& K, int i, int k, double v) {
  at(K, i, k) = v;
  at(K, k, i) = v;
}

// Coefficients of one plane for the axial force P (compression positive),
// flexural rigidity EI and length L, with the stability functions on.
CoeficientesFlexion coeficientes_plano(double P, double EI, double L) {
  // Returns the default coefficients, the same ones used when the functions are off, and avoids
  // dividing by zero below. Written as a negation so that NaN also ends here.
  if (!(EI > 0.0)) return {};  // no bending stiffness in this plane: nothing to modify
  // With P = 400, EI = 10000 and L = 5, λ = 5 * sqrt(0.04) = 1. The sign of P is lost here and
  // passed on as the compression flag.
  const double lambda = L * std::sqrt(std::fabs(P) / EI);
  return funciones_estabilidad(lambda, P > 0.0);
}

// f2 and f3 are the formats of l2 and l3, so each needs one descriptor per argument of its list.
void error_rigidez(int unit, std::initializer_list<core::FmtArg> l2, std::initializer_list<core::FmtArg> l3,
                   std::string_view f2, std::string_view f3) {
  core::write_fmt(unit, "(A)", {" ** ERROR ** en cálculo de matrices de rigidez."_l1});
  core::write_fmt(unit, f2, l2);
  core::write_fmt(unit, f3, l3);
}

}  // namespace

// ---- stability functions ---------------------------------------------------------

CoeficientesFlexion funciones_estabilidad_cerradas(double lambda, bool compresion) {
  // D shrinks like λ⁴/12 near zero, where the numerators vanish too, so small λ loses digits and λ
  // = 0 gives 0/0. In compression D is also zero at λ = 2π, the buckling load of a bar clamped at
  // both ends, and the coefficients grow without bound as λ approaches it.
  const double l = lambda, l2 = l * l, l3 = l2 * l;
  CoeficientesFlexion c;
  if (compresion) {
    const double s = std::sin(l), co = std::cos(l);
    const double D = 2.0 * (1.0 - co) - l * s;
    c.c12 = l3 * s / D;
    c.c6 = l2 * (1.0 - co) / D;
    c.c4 = (l * s - l2 * co) / D;
    c.c2 = (l2 - l * s) / D;
  } else {
    const double s = std::sinh(l), co = std::cosh(l);
    const double D = 2.0 * (1.0 - co) + l * s;
    c.c12 = l3 * s / D;
    c.c6 = l2 * (co - 1.0) / D;
    c.c4 = (l2 * co - l * s) / D;
    c.c2 = (l * s - l2) / D;
  }
  return c;
}

// The series in μ = -λ² (compression) or +λ² (tension), to μ⁵: below
// kLambdaSerie the first omitted term is below 1e-13 of the value.
CoeficientesFlexion funciones_estabilidad_serie(double lambda, bool compresion) {
  // Carrying the sign in μ lets one set of series serve tension and compression. At μ = 0 they
  // give the familiar 12, 6, 4 and 2.
  const double mu = compresion ? -lambda * lambda : lambda * lambda;
  auto poly = [mu](double a0, double a1, double a2, double a3, double a4, double a5) {
    return a0 + mu * (a1 + mu * (a2 + mu * (a3 + mu * (a4 + mu * a5))));
  };
  CoeficientesFlexion c;
  // The four series are tied by equilibrium: c4 + c2 = c6 and c12 = 2·c6 + μ, term by term. For μ
  // = -1, c6 is about 5.89928 and c12 about 10.79855. A change to one coefficient has to keep both
  // relations.
  c.c12 = poly(12.0, 6.0 / 5.0, -1.0 / 700.0, 1.0 / 63000.0, -37.0 / 194040000.0, 59.0 / 25225200000.0);
  c.c6 = poly(6.0, 1.0 / 10.0, -1.0 / 1400.0, 1.0 / 126000.0, -37.0 / 388080000.0, 59.0 / 50450400000.0);
  c.c4 = poly(4.0, 2.0 / 15.0, -11.0 / 6300.0, 1.0 / 27000.0, -509.0 / 582120000.0,
              14617.0 / 681080400000.0);
  c.c2 = poly(2.0, -1.0 / 30.0, 13.0 / 12600.0, -11.0 / 378000.0, 907.0 / 1164240000.0,
              -27641.0 / 1362160800000.0);
  return c;
}

// Uses the series where the closed forms would suffer from cancellation, and the closed forms
// where the truncated series would no longer be accurate.
CoeficientesFlexion funciones_estabilidad(double lambda, bool compresion) {
  return lambda < kLambdaSerie ? funciones_estabilidad_serie(lambda, compresion)
                               : funciones_estabilidad_cerradas(lambda, compresion);
}

// ---- releases ---------------------------------------------------------------------

std::array<bool, 6> gdl_liberados(int code) {
  // Reads the code as six decimal digits, the leftmost for freedom 1. Code 101 first meets weight
  // 100, setting r[3] and leaving 1, which sets r[5]: the rotations about x and z are released.
  // Digits are taken to be 0 or 1, since the remainder of a larger one would spill into the
  // following places.
  std::array<bool, 6> r{};
  int rest = code;
  int weight = 100000;
  for (int k = 0; k < 6; ++k, weight /= 10) {
    if (rest >= weight) {
      r[k] = true;
      rest -= weight;
    }
  }
  return r;
}

// Static condensation: the force at freedom d is set to zero and d is eliminated, leaving K(r,s) -
// K(r,d)·K(d,s)/K(d,d). Releasing one end of a bar with rotation terms 4 and 2 leaves 4 - 2·2/4 =
// 3 at the other. K must be symmetric, because row d also stands for column d.
bool condensa_gdl(std::array<double, 144>& K, int d) {
  const double p = at(K, d, d);
  // The negated test catches NaN as well. Row and column are cleared even on failure, so the
  // matrix stays usable for the releases that follow.
  if (!(p > kPivoteLiberacion)) {
    for (int k = 1; k <= 12; ++k) {
      at(K, d, k) = 0.0;
      at(K, k, d) = 0.0;
    }
    return false;
  }
  // The elimination also changes row d itself, to zero when r = d, so later rows need this copy of
  // the original values.
  std::array<double, 12> row{};
  for (int k = 1; k <= 12; ++k) row[k - 1] = at(K, d, k);
  for (int r = 1; r <= 12; ++r) {
    const double f = row[r - 1] / p;
    if (f == 0.0) continue;
    for (int s = 1; s <= 12; ++s) at(K, r, s) -= f * row[s - 1];
  }
  for (int k = 1; k <= 12; ++k) {  // exactly zero, not rounding
    at(K, d, k) = 0.0;
    at(K, k, d) = 0.0;
  }
  return true;
}

// ---- local stiffness ----------------------------------------------------------------

void rigidez_local_barra(const PropiedadesBarra& s, double L, double P, RigidezAxil axil,
                         std::array<double, 144>& K) {
  K.fill(0.0);
  CoeficientesFlexion cz, cy;  // plane of v, θz (E·Iz) and of w, θy (E·Iy)
  const double EIz = s.E * s.Iz, EIy = s.E * s.Iy;
  // The larger EI decides for both planes together. If both are zero and P is not, the quotient is
  // infinite and coeficientes_plano falls back to its defaults in each plane.
  if (axil == RigidezAxil::FuncionesEstabilidad && std::fabs(P) / std::max(EIy, EIz) > kUmbralAxil) {
    cz = coeficientes_plano(P, EIz, L);
    cy = coeficientes_plano(P, EIy, L);
  }
  const double GAy = s.G * s.Ay, GAz = s.G * s.Az;
  // Ratio of bending to shear flexibility; a zero shear stiffness means that shear deformation is
  // ignored. With c12 = 12, EIz = 100, GAy = 1200 and L = 1, phiy is 1: the near rotation term
  // drops from 4 to (4 + 1)/2 = 2.5 EI/L and the far one from 2 to (2 - 1)/2 = 0.5.
  const double phiy = GAy != 0.0 ? cz.c12 * EIz / (GAy * L * L) : 0.0;
  const double phiz = GAz != 0.0 ? cy.c12 * EIy / (GAz * L * L) : 0.0;
  const double Bz = EIz / (L * L * (1.0 + phiy));
  const double By = EIy / (L * L * (1.0 + phiz));

  const double ea = s.E * s.A / L;
  pon(K, 1, 1, ea);
  pon(K, 7, 7, ea);
  pon(K, 1, 7, -ea);
  pon(K, 2, 2, cz.c12 * Bz / L);
  pon(K, 8, 8, cz.c12 * Bz / L);
  pon(K, 2, 8, -cz.c12 * Bz / L);
  pon(K, 2, 6, cz.c6 * Bz);
  pon(K, 2, 12, cz.c6 * Bz);
  pon(K, 6, 8, -cz.c6 * Bz);
  pon(K, 8, 12, -cz.c6 * Bz);
  pon(K, 3, 3, cy.c12 * By / L);
  pon(K, 9, 9, cy.c12 * By / L);
  pon(K, 3, 9, -cy.c12 * By / L);
  // The c6 terms change sign against the v plane because a positive θy turns the x axis towards
  // -z, so the slope of w is -θy.
  pon(K, 3, 5, -cy.c6 * By);
  pon(K, 3, 11, -cy.c6 * By);
  pon(K, 5, 9, cy.c6 * By);
  pon(K, 9, 11, cy.c6 * By);
  const double gj = s.G * s.It / L;
  pon(K, 4, 4, gj);
  pon(K, 10, 10, gj);
  pon(K, 4, 10, -gj);
  pon(K, 5, 5, (cy.c4 + phiz) * By * L);
  pon(K, 11, 11, (cy.c4 + phiz) * By * L);
  pon(K, 5, 11, (cy.c2 - phiz) * By * L);
  pon(K, 6, 6, (cz.c4 + phiy) * Bz * L);
  pon(K, 12, 12, (cz.c4 + phiy) * Bz * L);
  pon(K, 6, 12, (cz.c2 - phiy) * Bz * L);

  // The axial effect enters either here or through the stability functions, as axil selects, so it
  // is not counted twice.
  if (axil == RigidezAxil::MatrizGeometrica && P != 0.0) {
    // Consistent geometric stiffness of the axial force N = -P (tension
    // positive) with cubic transverse shapes, in both bending planes.
    const double f = -P / L;
    // Tension stiffens the bar: P = -10 and L = 2 give f = 5, a = 6, b = 1, c = 2.667 and e =
    // -0.667.
    const double a = f * 6.0 / 5.0, b = f * L / 10.0, c = f * 2.0 * L * L / 15.0, e = -f * L * L / 30.0;
    auto add = [&K](int i, int k, double v) {
      at(K, i, k) += v;
      // Without this test a diagonal term would be added twice; pon needs none, because it
      // assigns.
      if (i != k) at(K, k, i) += v;
    };
    // v, θz: dofs 2, 6, 8, 12
    add(2, 2, a), add(8, 8, a), add(2, 8, -a);
    add(2, 6, b), add(2, 12, b), add(6, 8, -b), add(8, 12, -b);
    add(6, 6, c), add(12, 12, c), add(6, 12, e);
    // w, θy: dofs 3, 5, 9, 11 (the rotation couples with the opposite sign)
    add(3, 3, a), add(9, 9, a), add(3, 9, -a);
    add(3, 5, -b), add(3, 11, -b), add(5, 9, b), add(9, 11, b);
    add(5, 5, c), add(11, 11, c), add(5, 11, e);
  }
}

// ---- local axes and transformation ------------------------------------------------------

int ejes_locales_barra(std::span<const double, 3> X1, std::span<const double, 3> X2,
                       std::span<const double, 3> Q, std::array<double, 9>& R, double& Lc) {
  R.fill(0.0);
  const double a[3] = {X2[0] - X1[0], X2[1] - X1[1], X2[2] - X1[2]};
  const double a2 = a[0] * a[0] + a[1] * a[1] + a[2] * a[2];
  // Set before the checks, so that the caller can print the length of a rejected bar.
  Lc = std::sqrt(a2);
  // The limit applies to the squared length, so bars of about 1e-10 or shorter are refused.
  if (std::isnan(a2) || a2 <= kCasiCero2) return 1;
  const double b[3] = {Q[0] - X2[0], Q[1] - X2[1], Q[2] - X2[2]};
  const double ab = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  // w is the part of b perpendicular to the bar, scaled by a2 to avoid a division, and it points
  // to the side of Q. For a = (2, 0, 0) and b = (3, 3, 0), a2 = 4 and ab = 6 give w = (0, 12, 0),
  // so local y is global Y.
  const double w[3] = {a2 * b[0] - ab * a[0], a2 * b[1] - ab * a[1], a2 * b[2] - ab * a[2]};
  const double w2 = w[0] * w[0] + w[1] * w[1] + w[2] * w[2];
  // w vanishes when Q lies on the line of the bar, which leaves local y undefined.
  if (std::isnan(w2) || w2 <= kCasiCero2) return 2;
  const double wn = std::sqrt(w2);
  // Rows x, y, z stored row-major in R here.
  for (int k = 0; k < 3; ++k) {
    R[k] = a[k] / Lc;
    R[3 + k] = w[k] / wn;
  }
  // z = x × y completes a right-handed set; x and y are already unit and perpendicular, so it
  // needs no scaling.
  R[6] = R[1] * R[5] - R[2] * R[4];
  R[7] = R[2] * R[3] - R[0] * R[5];
  R[8] = R[0] * R[4] - R[1] * R[3];
  return 0;
}

// Forms RIG = Tᵀ·K·T, where T repeats R in four 3 x 3 diagonal blocks. The product K·T is
// completed in STRI first, because the second step reads it; STRI turns global displacements into
// local end forces. RIL and RIG keep only the upper triangle, 12 · 13 / 2 = 78 values.
void TRBNRE(const std::array<double, 144>& K, std::span<const double, 9> R, std::span<double, 78> RIL,
            std::span<double, 78> RIG, std::span<double, 144> STRI) {
  // R column-major: R(k,col) = R[(col-1)*3 + (k-1)].
  auto r = [&R](int k, int col) { return R[(col - 1) * 3 + (k - 1)]; };
  // STRI(i, 3(b-1)+col) = Σk K(i, 3(b-1)+k)·R(k,col), column-major 12 x 12.
  for (int i = 1; i <= 12; ++i)
    for (int b = 0; b < 4; ++b)
      for (int col = 1; col <= 3; ++col) {
        double sum = 0.0;
        for (int k = 1; k <= 3; ++k) sum += at(K, i, 3 * b + k) * r(k, col);
        STRI[(3 * b + col - 1) * 12 + (i - 1)] = sum;
      }
  // RIG(p,q) = Σi T(i,p)·STRI(i,q): T(i,p) nonzero only inside the block of p.
  for (int p = 1; p <= 12; ++p) {
    // For p = 5, bp is 1 and colp is 2, so the sum runs over rows 4 to 6 of STRI with the second
    // column of R.
    const int bp = (p - 1) / 3, colp = (p - 1) % 3 + 1;
    for (int q = p; q <= 12; ++q) {
      double sum = 0.0;
      for (int k = 1; k <= 3; ++k) sum += r(k, colp) * STRI[(q - 1) * 12 + (3 * bp + k - 1)];
      RIG[posicion_empaquetada(p, q, 12) - 1] = sum;
    }
  }
  for (int i = 1; i <= 12; ++i)
    for (int k = i; k <= 12; ++k) RIL[posicion_empaquetada(i, k, 12) - 1] = at(K, i, k);
}

// ---- one bar -------------------------------------------------------------------------

bool ECBNRE(const DatosElementos& d, const GrupoElementos& grp, int j, std::span<std::int32_t> ML) {
  // Row 0 stands for a node that was not found. ML is then left untouched and the caller writes
  // the message.
  const int r1 = d.fila(grp.ie(j, 1)), r2 = d.fila(grp.ie(j, 2));
  if (r1 == 0 || r2 == 0) return false;
  for (int k = 1; k <= 6; ++k) {
    ML[k - 1] = d.necu(r1, k);
    ML[5 + k] = d.necu(r2, k);
  }
  return true;
}

int EJBNRE(const DatosElementos& d, const GrupoElementos& grp, std::span<const double> CA, int e, int j,
           std::span<double> ST, double& Lc) {
  const int r1 = d.fila(grp.ie(j, 1)), r2 = d.fila(grp.ie(j, 2));
  std::array<double, 3> X1{}, X2{}, Q{};
  for (int k = 1; k <= 3; ++k) {
    X1[k - 1] = d.coor(r1, k);
    X2[k - 1] = d.coor(r2, k);
  }
  // A nonzero fifth entry names a reference node; zero selects the group's auxiliary point from
  // CA.
  const int kref = grp.ie(j, 5);
  const int rq = kref != 0 ? d.fila(kref) : 0;
  if (kref != 0 && rq == 0) {
    core::write_fmt(d.errors_unit, "(A)", {" ** ERROR ** en datos para el analisis"});
    core::write_fmt(d.errors_unit, "(A,I11,A)", {"    Existe un elemento (", e, ")"});
    core::write_fmt(d.errors_unit, "(A,I11)", {"    con un nudo de referencia inexistente", kref});
    Lc = 0.0;
    return 1;
  }
  // CA is stored by columns with one row per element: element 2 in a group of 10 uses entries 1,
  // 11 and 21.
  for (int k = 1; k <= 3; ++k)
    Q[k - 1] = kref != 0 ? d.coor(rq, k) : CA[static_cast<std::size_t>((k - 1) * grp.size + (j - 1))];
  // Rr is filled by rows, while TRBNRE reads ST by columns, hence the reordering copy at the end.
  std::array<double, 9> Rr{};
  const int rc = ejes_locales_barra(X1, X2, Q, Rr, Lc);
  if (rc != 0) {
    core::write_fmt(d.errors_unit, "(A)", {" ** ERROR ** en datos para el analisis"});
    core::write_fmt(d.errors_unit, "(A,I11,A)", {"    Existe un elemento (", e, ")"});
    core::write_fmt(d.errors_unit, "(A,I4,A,I4)",
                    {"    conectado a los nudos ", grp.ie(j, 1), " y ", grp.ie(j, 2)});
    core::write_fmt(d.errors_unit, "(A)",
                    {rc == 1 ? "    que son coincidentes o muy proximos" : "    con problemas con el punto auxiliar"});
    core::write_fmt(d.errors_unit, "(A,1PE15.7,A)", {"    (Longitud del elemento= ", Lc, ")"});
    return 1;
  }
  // ST column-major: ST(i,k) = R(i,k).
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) ST[k * 3 + i] = Rr[i * 3 + k];
  return 0;
}

// Needs the axes in b.ST(c) and the length Lc, so EJBNRE has to succeed first. Invalid properties
// return 1 before any matrix is written. A release that forms a mechanism also returns 1, but the
// matrices are still stored.
int RLBNRE(const DatosElementos& d, const GrupoElementos& grp, std::span<const std::int32_t> LN, int e,
           int j, BloqueElementos& b, int c, double Lc, double P) {
  const int unit = d.errors_unit;
  const int m = grp.ie(j, 3), p = grp.ie(j, 4);
  if (m < 1 || m > d.NPM) {
    error_rigidez(unit, {"    Hay un número de grupo de material fuera de rango ("_l1, m, "), "},
                  {"    para el elemento ", j, "."}, "(A,I6,A)", "(A,I6,A)");
    return 1;
  }
  if (p < 1 || p > d.NPG) {
    error_rigidez(unit, {"    Hay un número de grupo de propiedades fuera de rango ("_l1, p, "), "},
                  {"    para el elemento ", j, "."}, "(A,I6,A)", "(A,I6,A)");
    return 1;
  }
  PropiedadesBarra s;
  s.E = d.prom(m, 1);
  s.G = d.prom(m, 2);
  s.A = d.proe(p, 1);
  s.Ay = d.proe(p, 2);
  s.Az = d.proe(p, 3);
  s.It = d.proe(p, 4);
  s.Iy = d.proe(p, 5);
  s.Iz = d.proe(p, 6);

  auto modulo = [&](std::string_view which, double v) {
    error_rigidez(unit,
                  {"    Hay un módulo de elasticidad "_l1, which, " no positivo (", v, "), "},
                  {"    para el elemento ", e, "."}, "(A,A,A,1PE15.7,A)", "(A,I6,A)");
    return 1;
  };
  // NaN values fail like non-positive ones.
  if (!(s.E > 0.0)) return modulo("logitudinal E", s.E);
  // Zero is accepted for G and the section values other than A: it switches off shear deformation,
  // or removes torsional or bending stiffness in that direction.
  if (!(s.G >= 0.0)) return modulo("transversal G", s.G);
  auto seccion = [&](std::string_view name, double v) {
    error_rigidez(unit, {"    Hay una ", core::padded(name, 17), "  no positiva (", v, ")"},
                  {"    para el elemento ", e, "."}, "(A,A,A,1PE15.7,A)", "(A,I6,A)");
    return 1;
  };
  if (!(s.A > 0.0)) return seccion("Area", s.A);
  if (!(s.Ay >= 0.0)) return seccion("Area a cortante Y", s.Ay);
  if (!(s.Az >= 0.0)) return seccion("Area a cortante Z", s.Az);
  if (!(s.It >= 0.0)) return seccion("Inercia X", s.It);
  if (!(s.Iy >= 0.0)) return seccion("Inercia Y", s.Iy);
  if (!(s.Iz >= 0.0)) return seccion("Inercia Z", s.Iz);

  std::array<double, 144> K{};
  rigidez_local_barra(s, Lc, P, d.axil, K);

  int result = 0;
  // LN has one column per end, so the code of end 2 lies grp.size entries after that of end 1.
  const std::int32_t code1 = LN[static_cast<std::size_t>(j - 1)];
  const std::int32_t code2 = LN[static_cast<std::size_t>(grp.size + j - 1)];
  if (code1 != 0 || code2 != 0) {
    // Releases are condensed one after another, each on the matrix already reduced, so a mechanism
    // shows at the release that completes it. With torsion free at both ends, freedom 4 condenses
    // normally, and then the pivot of freedom 10 is GJ/L - GJ/L = 0.
    for (int end = 1; end <= 2; ++end) {
      const auto rel = gdl_liberados(end == 1 ? code1 : code2);
      for (int digit = 1; digit <= 6; ++digit) {
        if (!rel[digit - 1]) continue;
        const int dof = 6 * (end - 1) + digit;
        if (!condensa_gdl(K, dof)) {
          error_rigidez(unit, {"    Movimiento de sólido rígido para el elemento "_l1, e, ", "},
                        {"    posiblemente la liberación "_l1, digit, " del nudo extremo ", grp.ie(j, end), "."},
                        "(A,I6,A)", "(A,I2,A,I6,A)");
          // The loop carries on so that every failing release of the bar gets its message.
          result = 1;
        }
      }
    }
  }
  TRBNRE(K, std::span<const double, 9>(b.ST(c).data(), 9), std::span<double, 78>(b.RIL(c).data(), 78),
         std::span<double, 78>(b.RIG(c).data(), 78), std::span<double, 144>(b.STRI(c).data(), 144));
  return result;
}

// ---- the group ---------------------------------------------------------------------------

int MRBNRE(const DatosElementos& d, const GrupoElementos& grp) {
  // A result of 1 means bad input data. Paths that have called ErrorIrrecuperable return 0, so 0
  // alone does not prove that the matrices were produced.
  if (grp.last < grp.first) {  // a group read without elements has no tables to check
    BloqueElementos b;
    if (!b.crea(2, 2, d.NBLOX, "MRBNRE")) return 0;
    b.termina(d);
    return 0;
  }
  std::string ca_name(4, ' '), ln_name(4, ' ');
  if (core::NOMBRE("CA", grp.g, ca_name) != 0 || core::NOMBRE("LN", grp.g, ln_name) != 0) {
    core::ErrorIrrecuperable("MRBNRE");
    return 0;
  }
  int flag = 0;
  for (int pass = 0; pass < 2; ++pass) {
    const std::string& name = pass == 0 ? ca_name : ln_name;
    if (core::EXISTE(name, flag) != 0) {
      core::ErrorIrrecuperable("MRBNRE");
      return 0;
    }
    if (flag == 0) {
      core::write_fmt(d.errors_unit, "(A)", {" ** ERROR ** en datos para análisis"_l1});
      core::write_fmt(d.errors_unit, "(A,I4)",
                      {pass == 0 ? "    Falta información de coordenadas auxiliares del grupo"_l1
                                 : "    Falta información de liberación de nudos del grupo"_l1,
                       grp.g});
      return 1;
    }
  }
  BloqueElementos b;
  if (!b.crea(2, 2, d.NBLOX, "MRBNRE")) return 0;
  // The auxiliary points and releases, checked against the group's size.
  std::span<const double> CA;
  std::span<const std::int32_t> LN;
  {
    int nf = 0, nc = 0, np = 0, words = 0, pos = 0;
    std::string type;
    if (core::TAMANO(ca_name, nf, nc, np, type, words) != 0 || core::BUSCA(ca_name, pos) != 0) {
      core::ErrorIrrecuperable("MRBNRE");
      return 0;
    }
    // Elements are addressed with grp.size as the column stride, so another row count would pick
    // values of the wrong element.
    const bool ca_ok = nf == grp.size && nc >= 3;
    CA = std::span<const double>(core::DA(pos), static_cast<std::size_t>(nf) * nc * np);
    if (core::TAMANO(ln_name, nf, nc, np, type, words) != 0 || core::BUSCA(ln_name, pos) != 0) {
      core::ErrorIrrecuperable("MRBNRE");
      return 0;
    }
    const bool ln_ok = nf == grp.size && nc >= 2;
    LN = std::span<const std::int32_t>(core::IA(pos), static_cast<std::size_t>(nf) * nc * np);
    if (!ca_ok || !ln_ok) {
      core::write_fmt(d.errors_unit, "(A)", {" ** ERROR ** en datos para análisis"_l1});
      core::write_fmt(d.errors_unit, "(A,I4)",
                      {!ca_ok ? "    Falta información de coordenadas auxiliares del grupo"_l1
                              : "    Falta información de liberación de nudos del grupo"_l1,
                       grp.g});
      return 1;
    }
  }

  int failed = 0;
  for (int e = grp.first; e <= grp.last; ++e) {
    const int c = b.siguiente();
    // Position within the group, which indexes ie, CA and LN: in a group starting at 11, element
    // 13 has j = 3.
    const int j = e - grp.first + 1;
    double P = 0.0;
    if (d.geometrica) {
      // Accumulated forces of one value per element hold the axial force of end 1 only.
      const double F1 = d.esfuerzo_acumulado(e, 1);
      const double F7 = d.esf_d1 * d.esf_d2 >= 7 ? d.esfuerzo_acumulado(e, 7) : -F1;
      // Mean axial force, compression positive: end forces of 100 and -80 give P = 90, and a
      // single value F1 gives P = F1. Without d.geometrica P stays 0, which disables both axial
      // corrections.
      P = (F1 - F7) / 2.0;
    }
    if (!ECBNRE(d, grp, j, b.ML(c))) {
      core::write_fmt(d.errors_unit, "(A)", {" ** ERROR ** en datos para el analisis"});
      core::write_fmt(d.errors_unit, "(A,I11,A)", {"    Existe un elemento (", e, ")"});
      core::write_fmt(d.errors_unit, "(A,I11,A,I11)",
                      {"    conectado a nudos inexistentes", grp.ie(j, 1), " y", grp.ie(j, 2)});
      return 1;
    }
    double Lc = 0.0;
    if (EJBNRE(d, grp, CA, e, j, b.ST(c), Lc) != 0) return 1;
    // A stiffness error is only noted, so the remaining elements are still checked; missing nodes
    // or undefined axes stop the group at once.
    if (RLBNRE(d, grp, LN, e, j, b, c, Lc, P) != 0) failed = 1;
    const int w = b.cierra_elemento(d, e, grp.last);
    if (w == 1) return 1;
    if (w == 2) return 0;
  }
  // The block is finished even if an element failed, and only then is that failure returned.
  if (b.termina(d) != 0) return 0;
  return failed;
}

}  // namespace analysis
