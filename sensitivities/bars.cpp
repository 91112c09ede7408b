// Design sensitivities of a pinned-bar structure over plain arrays.
#include "sensitivities/bars.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "sensitivities/kernels.hpp"

namespace sensitivities {

// Evaluates the closed-form pieces of a bar structure's design sensitivities, working on plain
// arrays with no file or global state. A constraint derivative is split in two: the part through
// the displacements, from dgdu_restriccion and pseudo_carga, and the part at fixed displacements,
// from derivada_explicita. The caller joins them after solving with the stiffness matrix. Both
// constraint functions must agree on which bars count as compressed and which buckling plane
// governs, so they share comprimida and plano_omega. Node, direction, equation and load case
// numbers start at 1 and arrays are stored by columns.
double ModeloBarras::u(int n, int d, int k) const {
  const int q = ecuacion(n, d);
  if (q <= 0) return 0.0;
  return U[static_cast<std::size_t>((q - 1) + static_cast<std::ptrdiff_t>(k - 1) * NEQ)];
}

bool VariableDiseno::mueve(const ModeloBarras& mo, const Barra& e) const {
  // A property variable acts on the bars of the design properties whose
  // area it changes (any link, of one variable or of several).
  if (kind == "VPRO") return area(e.pd) != 0.0;
  // Kinds other than "VPRO" and "VGEO" move no bar, so a "VMAT" variable gives a zero pseudo-load
  // and a zero explicit term.
  if (kind != "VGEO") return false;
  // One non-zero coordinate derivative at either end is enough. A bar whose ends shift equally
  // still counts, although its length does not change.
  for (int d = 1; d <= mo.NDIM; ++d) {
    const auto at = [&](int n) { return DC[static_cast<std::size_t>((n - 1) + (d - 1) * mo.NU)]; };
    if (at(e.a) != 0.0 || at(e.b) != 0.0) return true;
  }
  return false;
}

// Differentiates the bar's share of the objective by the product rule: with "CPUP" the share is
// cost·rho·A·L, so dA = cost·rho·L and dL = cost·A·rho. On false, dA and dL keep the caller's
// values.
bool factor_objetivo(std::string_view objective, std::string_view cost_kind, double cost, const Barra& e,
                     double& dA, double& dL) {
  if (objective == "PESO") {
    dA = e.rho * e.L, dL = e.A * e.rho;
  } else if (objective == "VOLU") {
    dA = e.L, dL = e.A;
  } else if (objective == "COST" || objective == "COSC") {
    if (cost_kind == "CPUL") {
      dA = 0.0, dL = cost;
    } else if (cost_kind == "CPUS") {
      dA = cost, dL = 0.0;
    } else if (cost_kind == "CPUV") {
      dA = cost * e.L, dL = e.A * cost;
    } else if (cost_kind == "CPUP") {
      dA = cost * e.rho * e.L, dL = cost * e.A * e.rho;
    } else {
      return false;
    }
  } else {
    return false;
  }
  return true;
}

int plano_omega(const Pandeo& p) { return p.omega[0] >= p.omega[1] ? 0 : 1; }
// Equal slendernesses give plane 2, whereas equal omegas give plane 1 in plano_omega.
int plano_esbeltez(const Pandeo& p) { return p.lambda[0] > p.lambda[1] ? 0 : 1; }

double domega_dlambda(double lambda, double sy, double scr, double E) {
  if (lambda <= 0.0 || scr <= 0.0 || E <= 0.0) return 0.0;
  // With r = sy/scr, dr/dlambda = 2c. The radicand h² - r = 0.4225r² - 0.35r + 0.25 has no real
  // root, so the square root stays above zero. For r = 1, h = 1.15 and the slope is about 2.17c.
  const double r = sy / scr, c = sy * lambda / (kPi2 * E);
  const double h = 0.65 * r + 0.5;
  return 1.3 * c + (0.845 * r - 0.35) * c / std::sqrt(h * h - r);
}

double d_longitud_pandeo(const ModeloBarras& mo, const Restriccion& c, const VariableDiseno& v) {
  if (v.kind != "VGEO") return 0.0;
  const auto dl = [&](const Barra& e) { return D_LONG(e.a, e.b, mo.NU, mo.NDIM, e.L, mo.COOR, v.DC); };
  // The constraint's element counts from 1, but the macro-element's bars count from 0, hence the
  // -1 here and none in the loop.
  if (c.pandeo.macro.empty()) return dl(mo.barras[static_cast<std::size_t>(c.e - 1)]);
  double s = 0.0;
  for (int b : c.pandeo.macro) s += dl(mo.barras[static_cast<std::size_t>(b)]);
  return s;
}

namespace {

bool comprimida(const Restriccion& c) { return c.N < -kTolCompresion; }

// The omega factor of a stress or buckling constraint; false for a
// compressed buckling constraint of a method without a formula.
bool omega(const Restriccion& c, double& w) {
  // The factor stays 1 for tension, for "TENS" and for "PANO"; only compressed "PANW" takes the
  // larger omega of the two planes.
  w = 1.0;
  if (c.kind != "PAND" || !comprimida(c)) return true;
  if (c.method == "PANW") {
    w = c.pandeo.omega[static_cast<std::size_t>(plano_omega(c.pandeo))];
    return true;
  }
  return c.method == "PANO";
}

}  // namespace

int dgdu_restriccion(const ModeloBarras& mo, const Restriccion& c, std::span<double> dgdu) {
  // Clearing first matters because only the bar's free end equations, or one displacement
  // equation, are set below. Slenderness constraints and entries without an element leave the
  // vector at zero.
  std::fill(dgdu.begin(), dgdu.begin() + mo.NEQ, 0.0);
  if (c.kind == "DESP") {
    const int q = mo.ecuacion(c.node, c.dof);
    // The sign of the current displacement picks the limit: with u >= 0 and dmas = 0.02 the entry
    // is -50.
    if (q >= 1) dgdu[static_cast<std::size_t>(q - 1)] = mo.u(c.node, c.dof, c.k) >= 0.0 ? -1.0 / c.dmas : 1.0 / c.dmenos;
    return 0;
  }
  if ((c.kind != "TENS" && c.kind != "PAND") || c.e == 0) return 0;
  double w = 1.0;
  if (!omega(c, w)) return 1;
  const Barra& e = mo.barras[static_cast<std::size_t>(c.e - 1)];
  // sigma = E/L times the elongation, so this factor times the direction cosine gives dg/du at end
  // b, and its negative at end a. Omega is held constant here; its variation belongs to
  // derivada_explicita.
  const double f = comprimida(c) ? e.E * w / (c.sc * e.L) : -e.E / (c.st * e.L);
  for (int d = 1; d <= mo.NDIM; ++d) {
    const double ed = (mo.x(e.b, d) - mo.x(e.a, d)) / e.L;
    if (const int q = mo.ecuacion(e.b, d); q >= 1) dgdu[static_cast<std::size_t>(q - 1)] = f * ed;
    if (const int q = mo.ecuacion(e.a, d); q >= 1) dgdu[static_cast<std::size_t>(q - 1)] = -f * ed;
  }
  return 0;
}

void pseudo_carga(const ModeloBarras& mo, const VariableDiseno& v, int k, std::span<double> P) {
  std::fill(P.begin(), P.begin() + mo.NEQ, 0.0);
  const bool geo = v.kind == "VGEO";
  bool gravity = false;
  // The gravity part is skipped when the load case has no non-zero factor or the model carries no
  // gravity table.
  for (int d = 1; d <= mo.NDIM && !mo.VGRA.empty(); ++d)
    gravity = gravity || mo.VGRA[static_cast<std::size_t>((k - 1) + (d - 1) * mo.NHC)] != 0.0;
  std::array<double, kLadoDK * kLadoDK> dK{};
  for (const Barra& e : mo.barras) {
    if (!v.mueve(mo, e)) continue;
    const double dA = geo ? 0.0 : v.area(e.pd);
    const double dL = geo ? D_LONG(e.a, e.b, mo.NU, mo.NDIM, e.L, mo.COOR, v.DC) : 0.0;
    const int nodes[2] = {e.a, e.b};
    if (gravity) {
      // Half of the derivative of rho·A·L goes to each end node: through the length for a geometry
      // variable, through the area for a property variable.
      const double half = geo ? e.rho * e.A * dL * 0.5 : e.rho * dA * e.L * 0.5;
      for (int n : nodes)
        for (int d = 1; d <= mo.NDIM; ++d)
          if (const int q = mo.ecuacion(n, d); q > 0)
            P[static_cast<std::size_t>(q - 1)] += mo.VGRA[static_cast<std::size_t>((k - 1) + (d - 1) * mo.NHC)] * half;
    }
    DKEBNA(v.DC, e.a, e.b, mo.NU, mo.NDIM, e.L, e.E, e.A, dK, geo ? "VGEO" : "VPRO", mo.NGDL, dA, dL, mo.COOR);
    for (int ia = 0; ia < 2; ++ia)
      for (int d = 1; d <= mo.NDIM; ++d) {
        // Rows of restrained freedoms have no equation and are dropped. The second node's block
        // starts NGDL places further on, so with NGDL = 6 its direction 2 is row 7, counted from
        // 0.
        const int q = mo.ecuacion(nodes[ia], d);
        if (q <= 0) continue;
        double s = 0.0;
        for (int ib = 0; ib < 2; ++ib)
          for (int c = 1; c <= mo.NDIM; ++c)
            if (mo.ecuacion(nodes[ib], c) > 0)
              s += dK[static_cast<std::size_t>((ia * mo.NGDL + d - 1) + (ib * mo.NGDL + c - 1) * kLadoDK)] *
                   mo.u(nodes[ib], c, k);
        P[static_cast<std::size_t>(q - 1)] -= s;
      }
  }
}

int derivada_explicita(const ModeloBarras& mo, const Restriccion& c, const VariableDiseno& v, double& term) {
  term = 0.0;
  const bool geo = v.kind == "VGEO", pro = v.kind == "VPRO";
  const bool esbeltez = c.kind == "ESBE" && c.method == "NORM";
  if ((!geo && !pro) || c.e == 0 || (c.kind != "TENS" && c.kind != "PAND" && !esbeltez)) return 0;
  const Barra& e = mo.barras[static_cast<std::size_t>(c.e - 1)];
  if (!v.mueve(mo, e)) return 0;
  const Pandeo& b = c.pandeo;
  // d lambda of a plane: beta (rg dl - l drg) / rg^2.
  const auto dlambda = [&](int pl) {
    const std::size_t s = static_cast<std::size_t>(pl);
    const double dl = d_longitud_pandeo(mo, c, v);
    const double drg = pro ? b.drg_dA[s] * v.area(e.pd) : 0.0;
    // A zero radius of gyration gives zero instead of a division by zero.
    return b.rg[s] == 0.0 ? 0.0 : b.beta[s] * (b.rg[s] * dl - b.l * drg) / (b.rg[s] * b.rg[s]);
  };
  if (esbeltez) {
    const double lmax = comprimida(c) ? b.esbc : b.esbt;
    if (lmax != 0.0) term = -dlambda(plano_esbeltez(b)) / lmax;
    return 0;
  }
  double w = 1.0, dw = 0.0;
  if (c.kind == "PAND" && comprimida(c)) {
    // These methods have no derivative here when the bar is compressed; in tension they pass
    // through with the plain stress formula.
    if (c.method == "PANE" || c.method == "ASCE") return 1;
    if (c.method == "PANW") {
      const int pl = plano_omega(b);
      const std::size_t s = static_cast<std::size_t>(pl);
      w = b.omega[s];
      if (b.lambda[s] > 0.0) dw = domega_dlambda(b.lambda[s], c.sy, b.scr[s], e.E) * dlambda(pl);
    }
  }
  if (pro) {
    // At fixed displacements the stress does not depend on the area, so a property variable acts
    // only through omega. The minus sign comes from the compressive stress being negative.
    if (comprimida(c)) term = -dw * std::abs(c.N / e.A) / c.sc;
    return 0;
  }
  const double dL = D_LONG(e.a, e.b, mo.NU, mo.NDIM, e.L, mo.COOR, v.DC);
  double S1 = 0.0, S2 = 0.0;
  for (int d = 1; d <= mo.NDIM; ++d) {
    const double du = mo.u(e.b, d, c.k) - mo.u(e.a, d, c.k);
    const auto dc = [&](int n) { return v.DC[static_cast<std::size_t>((n - 1) + (d - 1) * mo.NU)]; };
    S1 += du * (mo.x(e.b, d) - mo.x(e.a, d));
    S2 += du * (dc(e.b) - dc(e.a));
  }
  const double L = e.L;
  // With S1 the product of relative displacement and bar vector, sigma = E·S1/L², differentiated
  // as a quotient. For a bar along x with L = 2, relative displacement 0.01 and end b moving by 1,
  // S1 = 0.02, S2 = 0.01, dL = 1 and ds = -0.0025E.
  const double ds = e.E * (S2 * L * L - 2.0 * L * dL * S1) / (L * L * L * L);
  term = comprimida(c) ? (w * ds + (c.N / e.A) * dw) / c.sc : -ds / c.st;
  return 0;
}

}  // namespace sensitivities
