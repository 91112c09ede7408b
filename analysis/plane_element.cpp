// Plane elements: shape functions, jacobian, constitutive matrix, 2 x 2
// Gauss stiffness and the stress matrices.
#include "analysis/plane_element.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"

namespace analysis {

using namespace core::literals;

namespace {

constexpr double kQ = 0.577350269189626;           // Gauss abscissa 1/sqrt(3)
constexpr double kDetMin = 1.0e-8;                  // floor of a small positive jacobian
constexpr int kCadenciaProgreso = 5000;             // elements between progress reports
// The points go round in the order of the corners. Point g also picks the factor f[g] and the
// slice of DBST in RGEPTD, so the order must agree with whatever reads those. Each point has
// weight 1.
constexpr double kGauss[4][2] = {{-kQ, -kQ}, {kQ, -kQ}, {kQ, kQ}, {-kQ, kQ}};

void cabecera(int unit) { core::write_fmt(unit, "(A)", {" ** ERROR ** en datos para analisis"}); }
void elemento(int unit, int j) { core::write_fmt(unit, "(A,I11)", {"    para el elemento", j}); }

}  // namespace

double EstadoIsolineas::factor(int e, int k) const {
  if (e < 1 || e > NumFactores || k < 1 || k > 4) return 1.0;
  // F holds all elements for the first point, then all for the second: with NumFactores = 100,
  // element 5 and point 2 are at index 104. Anything outside the table counts as factor 1, which
  // leaves the stiffness unchanged.
  const std::size_t at = static_cast<std::size_t>(k - 1) * NumFactores + static_cast<std::size_t>(e - 1);
  return at < F.size() ? F[at] : 1.0;
}

// Points 1 to 4 are the corners, 5 to 8 the mid-side nodes and 9 the centre. The number is not
// checked, so p must be within 1..9.
std::array<double, 2> coordenadas_naturales(int p) {
  static constexpr double xi[9] = {-1, 1, 1, -1, 0, 1, 0, -1, 0};
  static constexpr double eta[9] = {-1, -1, 1, 1, -1, 0, 1, 0, 0};
  return {xi[p - 1], eta[p - 1]};
}

void FFEPTD(double xi, double eta, int n, std::span<double> N, std::span<double> dN) {
  // dN(1,a) = ∂Na/∂ξ at dN[2(a-1)], dN(2,a) = ∂Na/∂η at dN[2(a-1)+1].
  auto dx = [&dN](int a) -> double& { return dN[static_cast<std::size_t>(2 * (a - 1))]; };
  auto dy = [&dN](int a) -> double& { return dN[static_cast<std::size_t>(2 * (a - 1) + 1)]; };
  auto Nn = [&N](int a) -> double& { return N[static_cast<std::size_t>(a - 1)]; };
  const double xm = 1 - xi, xp = 1 + xi, ym = 1 - eta, yp = 1 + eta;
  // The four corners start with the bilinear functions of a four-node element. The mid-side nodes
  // present are added afterwards and correct them, which lets n be anything from 4 to 8.
  Nn(1) = xm * ym / 4, Nn(2) = xp * ym / 4, Nn(3) = xp * yp / 4, Nn(4) = xm * yp / 4;
  dx(1) = -ym / 4, dx(2) = ym / 4, dx(3) = yp / 4, dx(4) = -yp / 4;
  dy(1) = -xm / 4, dy(2) = -xp / 4, dy(3) = xp / 4, dy(4) = xm / 4;
  // A mid-side node takes half of its function from each corner of its side.
  auto lado = [&](int mid, int c1, int c2, double v, double vx, double vy) {
    Nn(mid) = v, dx(mid) = vx, dy(mid) = vy;
    for (int c : {c1, c2}) {
      // Taking v / 2 from both corners keeps the sum of all functions at 1 and makes the corner
      // functions vanish at the mid-side node. At node 5 (xi = 0, eta = -1), N5 is 1 and N1 goes
      // from 0.5 to 0.
      Nn(c) -= v / 2;
      dx(c) -= vx / 2;
      dy(c) -= vy / 2;
    }
  };
  if (n >= 5) lado(5, 1, 2, (1 - xi * xi) * ym / 2, -xi * ym, -(1 - xi * xi) / 2);
  if (n >= 6) lado(6, 2, 3, xp * (1 - eta * eta) / 2, (1 - eta * eta) / 2, -xp * eta);
  if (n >= 7) lado(7, 3, 4, (1 - xi * xi) * yp / 2, -xi * yp, (1 - xi * xi) / 2);
  if (n >= 8) lado(8, 4, 1, xm * (1 - eta * eta) / 2, -(1 - eta * eta) / 2, -xm * eta);
}

int JBEPTD(std::span<const double> x, std::span<const double> y, double xi, double eta,
           std::span<const double, 9> R, double& detJ, std::span<double> B, int n, int j, int errors_unit) {
  std::array<double, 8> N{};
  std::array<double, 16> dN{};
  FFEPTD(xi, eta, n, N, dN);
  double J11 = 0, J12 = 0, J21 = 0, J22 = 0;
  for (int a = 0; a < n; ++a) {
    // Rows of the jacobian are the natural directions and columns are x and y. A 4 x 2 rectangle
    // along the axes gives J11 = 2, J22 = 1 and a determinant of 2, which is a quarter of its
    // area.
    J11 += dN[2 * a] * x[a];
    J12 += dN[2 * a] * y[a];
    J21 += dN[2 * a + 1] * x[a];
    J22 += dN[2 * a + 1] * y[a];
  }
  detJ = J11 * J22 - J21 * J12;
  const std::size_t m = static_cast<std::size_t>(3 * n);
  // Cleared before the determinant is tested, so after an error B holds zeros and not the values
  // of the previous point.
  std::fill_n(B.begin(), 3 * m, 0.0);
  // NaN is asked for by name because the comparison with 0 is false for it. A negative value
  // arises, for instance, when the corners are numbered clockwise.
  if (detJ < 0.0 || std::isnan(detJ)) {
    core::write_fmt(errors_unit, "(A)", {" ** ERROR ** en datos para análisis"_l1});
    core::write_fmt(errors_unit, "(A,I11,A)", {"    Elemento", j, " muy distorsionado"});
    core::write_fmt(errors_unit, "(A,E12.3)", {"    Determinante del Jacobiano =", detJ});
    const int nc = std::min(n, 4);
    std::vector<core::FmtArg> coor{"coor = "}, dh{"dh   = "};
    for (int a = 0; a < nc; ++a) coor.emplace_back(x[a]), coor.emplace_back(y[a]);
    for (int a = 0; a < nc; ++a) dh.emplace_back(dN[2 * a]);
    for (int a = 0; a < nc; ++a) dh.emplace_back(dN[2 * a + 1]);
    core::write_record(errors_unit, core::list_directed(coor));
    core::write_record(errors_unit, core::list_directed(dh));
    core::write_list(errors_unit, {"jaco =", J11, J12, J21, J22});
    return 1;
  }
  // The raised value is also what the caller receives, so the integration weight and the division
  // below use the same determinant, and a zero one does not divide by zero.
  detJ = std::max(detJ, kDetMin);
  const double det = detJ;
  // R column-major: R(i,k) = R[(k-1)*3 + (i-1)].
  auto r = [&R](int i, int k) { return R[(k - 1) * 3 + (i - 1)]; };
  for (int a = 1; a <= n; ++a) {
    const double dxi = dN[2 * (a - 1)], deta = dN[2 * (a - 1) + 1];
    // The derivatives with respect to x and y come from the inverse of the 2 x 2 jacobian, written
    // out.
    const double bx = (J22 * dxi - J12 * deta) / det;
    const double by = (J11 * deta - J21 * dxi) / det;
    // b column 2a-1 = (bx, 0, by), column 2a = (0, by, bx).
    for (int k = 1; k <= 3; ++k) {
      const std::size_t col = static_cast<std::size_t>(3 * (a - 1) + k - 1);
      const double r1 = r(1, k), r2 = r(2, k);
      // The two in-plane columns of a node are combined through the first two rows of R, giving
      // three columns for the global X, Y and Z displacements. With R the identity, the Z column
      // is all zeros.
      B[3 * col + 0] = r1 * bx;
      B[3 * col + 1] = r2 * by;
      B[3 * col + 2] = r1 * by + r2 * bx;
    }
  }
  return 0;
}

int DCEPTD(int j, int plane_kind, double E, double nu, std::array<double, 9>& D, int errors_unit) {
  D.fill(0.0);
  // Written as a negated comparison so that NaN is refused too.
  if (!(E > 0.0)) {
    cabecera(errors_unit);
    core::write_fmt(errors_unit, "(A,1PE15.7,A)", {"    Modulo de elasticidad no válido ("_l1, E, ")"});
    elemento(errors_unit, j);
    return 1;
  }
  // ν = 0.5 makes plane strain incompressible: its D is infinite.
  const bool nu_ok = nu > 0.0 && nu <= 0.5 && !(plane_kind == 2 && nu >= 0.5);
  if (!nu_ok) {
    cabecera(errors_unit);
    core::write_fmt(errors_unit, "(A,1PE15.7,A)", {"    Módulo de Poisson no válido ("_l1, nu, ")"});
    elemento(errors_unit, j);
    return 1;
  }
  double d11 = 0, d12 = 0, d33 = 0;
  // Plane stress. With E = 200 and nu = 0.25, d11 = 213.33, d12 = 53.33 and d33 = 80, which is the
  // shear modulus E / (2 (1 + nu)).
  if (plane_kind == 1) {
    d11 = E / (1 - nu * nu);
    d12 = nu * d11;
    d33 = (1 - nu) * d11 / 2;
  } else if (plane_kind == 2) {
    // Plane strain. The same E and nu give d11 = 240 and d12 = 80, while d33 is again 80, since
    // the shear modulus does not depend on the plane kind.
    d11 = E * (1 - nu) / ((1 + nu) * (1 - 2 * nu));
    d12 = nu * d11 / (1 - nu);
    d33 = d11 * (1 - 2 * nu) / (2 * (1 - nu));
  } else {
    cabecera(errors_unit);
    core::write_fmt(errors_unit, "(A,I11,A)", {"    Tipo de elemento plano no válido ("_l1, plane_kind, ")"});
    elemento(errors_unit, j);
    return 1;
  }
  D[0] = D[4] = d11;
  D[1] = D[3] = d12;
  D[8] = d33;
  return 0;
}

// Here e is the element's number in the model, j its row within the group and c its place in the
// block. ST of that place must already hold R in its first nine entries, since the nodes are
// turned with it below.
int RGEPTD(const DatosElementos& d, const GrupoElementos& grp, int e, int j, BloqueElementos& b, int c) {
  const int unit = d.errors_unit;
  const int n = grp.nodes;
  if (n < 4 || n > 8) return 1;  // outside the formulation (the group loop reports it)
  const int m = 3 * n;
  // The columns of IE after the n nodes hold the material group and then the property group.
  const int mat = grp.ie(j, n + 1);
  if (mat < 1 || mat > d.NPM) {
    cabecera(unit);
    core::write_fmt(unit, "(A,I11,A)", {"    Hay un numero de grupo de material fuera de rango (", mat, ")"});
    elemento(unit, j);
    return 1;
  }
  double E = d.prom(mat, 1);
  const double nu = d.prom(mat, 3);
  std::array<double, 4> f{1.0, 1.0, 1.0, 1.0};
  if (ISOLINEAS.EnCurso != 0) {
    if (!ISOLINEAS.EGAUSS) {
      // Without factors per Gauss point, the mean of the four scales E itself: 1, 1, 0.5 and 0.5
      // give 0.75 E. This reaches the nodal stress matrices too, whereas the factors kept in f act
      // only at the Gauss points.
      E *= (ISOLINEAS.factor(e, 1) + ISOLINEAS.factor(e, 2) + ISOLINEAS.factor(e, 3) + ISOLINEAS.factor(e, 4)) *
           0.25;
    } else {
      for (int g = 1; g <= 4; ++g) f[g - 1] = ISOLINEAS.factor(e, g);
    }
  }
  const int prop = grp.ie(j, n + 2);
  if (prop < 1 || prop > d.NPG) {
    cabecera(unit);
    core::write_fmt(unit, "(A,I11,A)", {"    Hay un numero de grupo de propiedades fuera de rango (", prop, ")"});
    elemento(unit, j);
    return 1;
  }
  // Plane strain is worked per unit of thickness, so its property table is not asked for one.
  double t = 1.0;
  if (grp.plane_kind != 2) {
    t = d.proe(prop, 1);
    if (!(t > 0.0)) {
      cabecera(unit);
      core::write_fmt(unit, "(A,1PE15.7,A)", {"    Hay un espesor no positivo (", t, ")"});
      core::write_fmt(unit, "(A,I11)", {"    para el elemento", e});
      return 1;
    }
  }
  std::array<double, 9> D{};
  if (DCEPTD(j, grp.plane_kind, E, nu, D, unit) != 0) return 1;

  const auto ST = b.ST(c);
  const std::span<const double, 9> R(ST.data(), 9);
  std::array<double, 8> x{}, y{};
  for (int a = 1; a <= n; ++a) {
    const int r = d.fila(grp.ie(j, a));
    if (r == 0) {
      cabecera(unit);
      core::write_fmt(unit, "(A,I11,A)", {"    Nudo", a, " no definido"});
      elemento(unit, j);
      return 1;
    }
    const double X = d.coor(r, 1), Y = d.coor(r, 2), Z = d.coor(r, 3);
    // The test is exact: the slightest Z coordinate refuses the element, as the formulation is
    // flat in XOY.
    if (Z != 0.0) {
      cabecera(unit);
      core::write_fmt(unit, "(A,I11,A,1PE15.7,A)", {"    Nudo", a, " fuera del plano XOY (Z=", Z, ")"});
      elemento(unit, j);
      return 1;
    }
    x[a - 1] = R[0] * X + R[3] * Y + R[6] * Z;
    y[a - 1] = R[1] * X + R[4] * Y + R[7] * Z;
  }

  const auto RIG = b.RIG(c);
  const auto DBST = b.DBST(c);
  const auto DBNE = b.DBNE(c);
  // The Gauss loop adds into RIG, so whatever the block's place held before must go first.
  std::fill(RIG.begin(), RIG.end(), 0.0);
  const std::size_t sm = static_cast<std::size_t>(m);
  std::array<double, 3 * 24> B{};  // 3 x 3n, n <= 8
  // DB(l,k) = D(l,:)·B(:,k), 3 x m.
  auto producto_DB = [&](double factor, std::span<double> out) {
    for (std::size_t k = 0; k < sm; ++k)
      for (int l = 0; l < 3; ++l) {
        double s = 0.0;
        for (int q = 0; q < 3; ++q) s += D[static_cast<std::size_t>(q * 3 + l)] * B[3 * k + q];
        out[3 * k + l] = factor * s;
      }
  };
  for (int g = 0; g < 4; ++g) {
    double detJ = 0.0;
    if (JBEPTD(x, y, kGauss[g][0], kGauss[g][1], R, detJ, B, n, j, unit) != 0) return 1;
    const double w = detJ * 1.0 * 1.0 * t;
    // Each Gauss point has its own slice of 3 x m values, 36 for a four-node element. The product
    // is stored for the stresses and used at once for the stiffness.
    const std::span<double> dbg = DBST.subspan(static_cast<std::size_t>(g) * 3 * sm, 3 * sm);
    producto_DB(f[g], dbg);
    for (int i = 1; i <= m; ++i) {
      const double* bi = &B[3 * static_cast<std::size_t>(i - 1)];
      if (bi[0] == 0.0 && bi[1] == 0.0 && bi[2] == 0.0) continue;  // a Z column
      // Only the upper triangle is kept, packed row by row. The row pointer starts at the diagonal
      // of row i, so entry (i, k) is at row[k - i].
      double* row = &RIG[static_cast<std::size_t>(posicion_empaquetada(i, i, m) - 1)];
      for (int k = i; k <= m; ++k) {
        const double* dk = &dbg[3 * static_cast<std::size_t>(k - 1)];
        row[k - i] += w * (bi[0] * dk[0] + bi[1] * dk[1] + bi[2] * dk[2]);
      }
    }
  }
  for (int i = 1; i <= m; ++i) {
    const double v = RIG[static_cast<std::size_t>(posicion_empaquetada(i, i, m) - 1)];
    // Zero is allowed on the diagonal because the rows of the Z displacements stay empty.
    if (v < 0.0) {
      cabecera(unit);
      core::write_fmt(unit, "(A,1PE15.7,A)", {"    Diagonal principal negativa (", v, ")"});
      core::write_fmt(unit, "(A,I11,A,I11,A)", {"    para el elemento", j, " (Componente ", i, ")"});
      return 1;
    }
  }
  const auto db_nodo = [&](int p) { return DBNE.subspan(static_cast<std::size_t>(p - 1) * 3 * sm, 3 * sm); };
  // The centre first: a four-node element with two corners in one place (a
  // triangle, its first node repeated) has a singular jacobian there, but its
  // strain is constant, so those corners take the centre's.
  const auto juntos = [&](int a, int b) { return x[a - 1] == x[b - 1] && y[a - 1] == y[b - 1]; };
  // Runs downwards so that the centre, stored in slice n + 1, is ready before any corner copies
  // it.
  for (int p = n + 1; p >= 1; --p) {
    // The two index formulas give the next and the previous corner around the element: for p = 1
    // they are 2 and 4, for p = 4 they are 1 and 3. Places are compared exactly, so corners that
    // are merely close go through JBEPTD.
    if (n == 4 && p <= n && (juntos(p, p % n + 1) || juntos(p, (p + n - 2) % n + 1))) {
      const auto centre = db_nodo(n + 1);
      std::copy(centre.begin(), centre.end(), db_nodo(p).begin());
      continue;
    }
    // The slice number is not the point number for the last one: with four nodes, slice 5 belongs
    // to the centre, point 9, and not to the mid-side point 5.
    const auto nat = p <= n ? coordenadas_naturales(p) : coordenadas_naturales(9);
    double detJ = 0.0;
    if (JBEPTD(x, y, nat[0], nat[1], R, detJ, B, n, j, unit) != 0) return 1;
    producto_DB(1.0, db_nodo(p));
  }
  return 0;
}

int MREPTD(const DatosElementos& d, const GrupoElementos& grp) {
  BloqueElementos b;
  if (!b.crea(3, grp.nodes, d.NBLOX, "MREPTD")) return 0;
  const int n = grp.nodes;
  for (int e = grp.first; e <= grp.last; ++e) {
    if ((e - grp.first + 1) % kCadenciaProgreso == 0) {
      core::call_hook(core::HOOKS.EscBarraEstado, 6, "TEXTO",
                      core::fmt("(A,I3,A,I6,A,I6)", {"MatRigE. kG:", grp.g, " kE:", e, "/", d.NE}), 0);
      core::call_hook(core::HOOKS.ProcesarMensaje);
      // Handling messages gives the program a chance to change STATUS, and the loop stops here
      // when it has.
      if (core::STATUS != 0) return 0;
    }
    const int c = b.siguiente();
    const int j = e - grp.first + 1;
    auto ml = b.ML(c);
    for (int a = 1; a <= n; ++a) {
      const int r = d.fila(grp.ie(j, a));
      // An undefined node puts zeros in the location list for the moment; RGEPTD then finds the
      // same node and stops with an error.
      for (int k = 1; k <= 3; ++k) ml[static_cast<std::size_t>(3 * (a - 1) + k - 1)] = r != 0 ? d.necu(r, k) : 0;
    }
    auto st = b.ST(c);
    std::fill(st.begin(), st.end(), 0.0);
    // R is the identity, since local and global axes coincide for elements in XOY. It must be set
    // before RGEPTD, which reads it from this place.
    st[0] = st[4] = st[8] = 1.0;
    if (RGEPTD(d, grp, e, j, b, c) != 0) return 1;
    // Closing the element may end the step: 1 is passed on as a failure, while 2 leaves with
    // result 0.
    const int w = b.cierra_elemento(d, e, grp.last);
    if (w == 1) return 1;
    if (w == 2) return 0;
  }
  if (b.termina(d) != 0) return 0;
  return 0;
}

}  // namespace analysis
