// VF13's quadratic programs: QPVF judged by the optimality conditions on the
// active set it returns, and SUBQVF by its relaxation variable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "solvers/vf13/quadratic.hpp"

namespace {

using solvers::vf13::QPVF;

// minimise ½ x'G x + g'x subject to a_k'x ≥ b_k (the first meq as
// equalities) and xl ≤ x ≤ xu; a by columns (one per constraint).
struct PC {
  int n = 0, m = 0, meq = 0;
  std::vector<double> G, g, a, b, xl, xu;
  double& gij(int i, int j) { return G[(i - 1) + (j - 1) * n]; }
};

struct Solucion {
  std::vector<double> x, w;
  std::vector<std::int32_t> iact;
  int nact = 0, info = 0;
  double diag = 0.0;
};

Solucion resuelve(PC& p) {
  Solucion s;
  s.x.assign(p.n, 0.0);
  s.iact.assign(p.n + 1, 0);
  s.w.assign(solvers::vf13::longitud_trabajo_qpvf(p.n, p.m), 0.0);
  const std::vector<double> vacio(1, 0.0);
  QPVF(p.n, p.m, p.meq, p.xl, p.xu, p.m ? std::span<const double>(p.a) : vacio,
       p.n, p.m ? std::span<const double>(p.b) : vacio, p.g, p.G, p.n, s.x, s.nact, s.iact, s.info, s.diag, s.w);
  return s;
}

// The optimality conditions on the returned active set, for G + diag·I.
void comprueba(const PC& p, const Solucion& s, double tol, const std::string& caso) {
  const int n = p.n, m = p.m;
  std::vector<double> res(n);
  for (int i = 0; i < n; ++i) {
    res[i] = p.g[i] + s.diag * s.x[i];
    for (int j = 0; j < n; ++j) res[i] += p.G[i + j * n] * s.x[j];
  }
  std::vector<bool> activa(m + 2 * n + 1, false);
  for (int k = 0; k < s.nact; ++k) {
    const int c = s.iact[k];
    activa[c] = true;
    const double u = s.w[k];
    if (c <= m) {
      for (int i = 0; i < n; ++i) res[i] -= u * p.a[i + (c - 1) * n];
      if (c > p.meq) {
        EXPECT_GE(u, -tol) << caso << ": multiplier of " << c;
      }
    } else {
      EXPECT_GE(u, -tol) << caso << ": multiplier of bound " << c;
      if (c <= m + n)
        res[c - m - 1] -= u;
      else
        res[c - m - n - 1] += u;
    }
  }
  for (int i = 0; i < n; ++i) EXPECT_NEAR(res[i], 0.0, tol) << caso << ": stationarity " << i + 1;
  for (int k = 1; k <= m; ++k) {
    double r = -p.b[k - 1];
    for (int i = 0; i < n; ++i) r += p.a[i + (k - 1) * n] * s.x[i];
    if (k <= p.meq || activa[k])
      EXPECT_NEAR(r, 0.0, tol) << caso << ": active or equality " << k;
    else
      EXPECT_GE(r, -tol) << caso << ": inequality " << k;
  }
  for (int i = 0; i < n; ++i) {
    EXPECT_GE(s.x[i], p.xl[i] - tol) << caso;
    EXPECT_LE(s.x[i], p.xu[i] + tol) << caso;
    // An active bound holds exactly.
    if (activa[m + i + 1]) {
      EXPECT_EQ(s.x[i], p.xl[i]) << caso;
    }
    if (activa[m + n + i + 1]) {
      EXPECT_EQ(s.x[i], p.xu[i]) << caso;
    }
  }
}

PC base(int n, int m, int meq) {
  PC p;
  p.n = n, p.m = m, p.meq = meq;
  p.G.assign(n * n, 0.0);
  for (int i = 1; i <= n; ++i) {
    p.gij(i, i) = 2.0 + i;
    if (i > 1) p.gij(i, i - 1) = p.gij(i - 1, i) = 0.5;
  }
  p.g.assign(n, 0.0);
  p.a.assign(n * m, 0.0);
  p.b.assign(m, 0.0);
  p.xl.assign(n, -100.0);
  p.xu.assign(n, 100.0);
  return p;
}

TEST(QPVF, TablaDeProgramasPequenos) {
  struct Caso {
    std::string nombre;
    PC p;
    int activas;
  };
  std::vector<Caso> casos;
  {
    PC p = base(3, 1, 0);
    p.g = {1, -2, 0.5};
    p.a = {1, 1, 1};
    p.b = {-50};
    casos.push_back({"sin fila activa", p, 0});
  }
  {
    PC p = base(2, 1, 0);
    p.g = {-6, -6};
    p.a = {-1, -1};
    p.b = {-1};  // x1 + x2 ≤ 1
    casos.push_back({"desigualdad activa", p, 1});
  }
  {
    PC p = base(2, 0, 0);
    p.g = {-30, 20};
    p.xl = {-1, -0.5};
    p.xu = {0.75, 1};
    casos.push_back({"cotas activas", p, 2});
  }
  {
    PC p = base(3, 2, 1);
    p.g = {-4, 1, -6};
    p.a = {1, 1, 1, 0, -1, 1};  // x1 + x2 + x3 = 0.5; −x2 + x3 ≥ 2
    p.b = {0.5, 2.0};
    p.xu = {0.2, 100, 100};
    casos.push_back({"igualdad, desigualdad y cota", p, 3});
  }
  for (Caso& c : casos) {
    const Solucion s = resuelve(c.p);
    comprueba(c.p, s, 1e-9, c.nombre);
    EXPECT_EQ(s.nact, c.activas) << c.nombre;
    EXPECT_EQ(s.diag, 0.0) << c.nombre;
  }
}

TEST(QPVF, NormalNula) {
  // With a zero right-hand side the constraint is ignored...
  PC p = base(2, 2, 0);
  p.g = {-6, -6};
  p.a = {0, 0, -1, -1};
  p.b = {0, -1};
  Solucion s = resuelve(p);
  comprueba(p, s, 1e-9, "normal nula ignorada");
  EXPECT_GE(s.info, 0);
  // ... with a positive one it cannot hold: info −k at once.
  p.b = {0.5, -1};
  s = resuelve(p);
  EXPECT_EQ(s.info, -1);
  EXPECT_EQ(s.nact, 0);
}

// A zero row and column (the relaxation variable of VF13's sub-problem) is
// shifted by 2e-30, and the diagonal comes back as it was.
TEST(QPVF, FilaYColumnaNulasSeDesplazanYSeRestauran) {
  PC p = base(3, 1, 0);
  for (int i = 1; i <= 3; ++i) p.gij(3, i) = p.gij(i, 3) = 0.0;
  p.g = {-1, 2, -1e10};
  p.a = {1, 1, -1};
  p.b = {-1};
  p.xl = {-1e6, -1e6, 0};
  p.xu = {1e6, 1e6, 1};
  const std::vector<double> antes = p.G;
  const Solucion s = resuelve(p);
  EXPECT_EQ(s.diag, 2e-30);
  EXPECT_EQ(p.G, antes);
  EXPECT_EQ(s.x[2], 1.0);  // ξ at its upper bound, exactly
  comprueba(p, s, 1e-6, "fila nula");
}

TEST(QPVF, ProgramasAleatoriosConvexos) {
  std::mt19937 gen(99);
  std::uniform_real_distribution<double> u11(-1.0, 1.0);
  for (int caso = 0; caso < 300; ++caso) {
    const int n = 1 + caso % 7, m = caso % 6, meq = std::min(m, (caso / 7) % 3 == 0 ? 0 : std::min(n - 1, 1 + caso % 2));
    PC p = base(n, m, meq);
    // G = V V' (+ a little when definite): rank n, or n − 1 for a semi-definite one.
    const bool semi = caso % 4 == 3 && n > 1;
    const int r = semi ? n - 1 : n;
    std::vector<double> V(n * r);
    for (double& v : V) v = u11(gen);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        double s = (i == j && !semi) ? 0.1 : 0.0;
        for (int k = 0; k < r; ++k) s += V[i + k * n] * V[j + k * n];
        p.G[i + j * n] = s;
      }
    for (double& v : p.g) v = 5 * u11(gen);
    for (double& v : p.a) v = u11(gen);
    // Rows through a point inside the bounds, some tight there.
    std::vector<double> z(n);
    for (double& v : z) v = 0.5 * u11(gen);
    for (int k = 0; k < m; ++k) {
      double s = 0.0;
      for (int i = 0; i < n; ++i) s += p.a[i + k * n] * z[i];
      p.b[k] = k < meq ? s : s - 0.3 * std::abs(u11(gen));
    }
    p.xl.assign(n, -1.0 - std::abs(u11(gen)));
    p.xu.assign(n, 1.0 + std::abs(u11(gen)));
    const Solucion s = resuelve(p);
    comprueba(p, s, 1e-7, "aleatorio " + std::to_string(caso) + (semi ? " semidefinido" : ""));
  }
}

}  // namespace
