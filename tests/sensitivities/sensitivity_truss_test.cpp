// Objective and constraint derivatives of a small indeterminate plane truss
// against central differences of its own analysis: two property variables
// (one through a square link), one coordinate variable, self weight in one
// of two load cases; every constraint kind by the direct and the adjoint
// method; the work files' record checks and the refusals.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/format.hpp"
#include "core/units.hpp"
#include "solvers/solver_fixture.hpp"
#include "sensitivities/constraint_derivatives.hpp"
#include "sensitivities/kernels.hpp"

namespace {

using namespace sensitivities;

// Builds a small plane truss at a three-value design, solves it densely and uses it as its own
// reference: derivatives from EDERAR and EDERAF are compared with differences between trusses
// rebuilt at shifted designs. Celosia holds geometry, stiffness and displacements; restricciones
// derives the constraint list and activity flags from it, and valor evaluates those constraints
// separately. The fixture opens four unformatted work units, through which EDERAR exchanges
// right-hand sides and solutions with a callback that solves on the truss's own stiffness.
// Matrices are stored by columns, while nodes, bars, load cases and equations count from one.
constexpr int NU = 5, ND = 2, NEQ = 4, NHC = 2;
constexpr double kE = 200.0, kRho = 0.5, kSt = 10.0, kSc = 8.0, kSy = 200.0;
// Each row gives the two end nodes and the property. Property 3 belongs to bar 6 alone and stays
// out of the design, so its area remains 0.7.
const std::array<std::array<int, 3>, 6> kBarras{{{2, 1, 1}, {3, 1, 2}, {4, 1, 1}, {1, 5, 2}, {4, 5, 1}, {3, 5, 3}}};
const std::array<double, 3> kC1{0.6, 0.5, 0.4}, kC2{0.3, 0.35, 0.2};  // I = c A^2 per plane and set
const std::array<double, 2> kBeta{1.0, 0.7};
// Entry 0 is node 1 in x and entry 0 + NU = 5 is node 1 in y. Raising x3 from 0.2 to 0.3 therefore
// moves the node by (0.1, 0.05).
const std::vector<double> kDC{1.0, 0, 0, 0, 0, 0.5, 0, 0, 0, 0};  // x3 moves node 1 along (1, 0.5)

// The truss at a design x (x1: A1 = 0.5 x1^2, x2: A2 = x2, x3: node 1).
struct Celosia {
  std::vector<double> coor = std::vector<double>(NU * ND);
  std::vector<std::int32_t> necu = std::vector<std::int32_t>(NU * ND, 0);
  std::vector<double> U = std::vector<double>(NEQ * NHC, 0.0), vgra{0.0, 0.0, -1.0, 0.0};
  ModeloBarras mo;
  std::array<double, 3> area{};

  explicit Celosia(const std::array<double, 3>& x) {
    const double base[NU][ND] = {{0, 0}, {-1, 1.2}, {0.3, 1.0}, {1.1, 0.9}, {1.2, -0.8}};
    // The base coordinates hold at x3 = 0.2, the value in kX, so the shift vanishes at the
    // reference design.
    for (int n = 0; n < NU; ++n)
      for (int d = 0; d < ND; ++d) coor[n + d * NU] = base[n][d] + (x[2] - 0.2) * kDC[n + d * NU];
    // Node 1 takes equations 1 and 2, node 5 takes 3 and 4. The zeros left for nodes 2, 3 and 4
    // mark held displacements, which the assembly skips.
    necu[0] = 1, necu[0 + NU] = 2, necu[4] = 3, necu[4 + NU] = 4;
    area = {0.5 * x[0] * x[0], x[1], 0.7};
    mo.NU = NU, mo.NDIM = ND, mo.NGDL = ND, mo.NEQ = NEQ, mo.NHC = NHC;
    mo.COOR = coor, mo.NECU = necu, mo.VGRA = vgra, mo.U = U;
    for (const auto& b : kBarras) {
      Barra e;
      // A pd of 0 marks a bar whose property is not designed; p still selects its area.
      e.a = b[0], e.b = b[1], e.p = b[2], e.pd = b[2] <= 2 ? b[2] : 0, e.m = 1;
      e.E = kE, e.rho = kRho, e.A = area[b[2] - 1];
      e.L = std::hypot(mo.x(e.b, 1) - mo.x(e.a, 1), mo.x(e.b, 2) - mo.x(e.a, 2));
      mo.barras.push_back(e);
    }
    // Assemble, load and solve the two load cases.
    std::vector<double> K(NEQ * NEQ, 0.0);
    // Four nodal loads per case: the first four values are case 1, the last four case 2. Self
    // weight is added to them below.
    std::vector<double> F{0.5, -2.0, 0.0, 0.0, -3.0, 1.0, 1.5, 0.5};
    for (const Barra& e : mo.barras) {
      const double ed[2] = {(mo.x(e.b, 1) - mo.x(e.a, 1)) / e.L, (mo.x(e.b, 2) - mo.x(e.a, 2)) / e.L};
      const int n[2] = {e.a, e.b};
      for (int i = 0; i < 2; ++i)
        for (int d = 1; d <= 2; ++d) {
          const int q = mo.ecuacion(n[i], d);
          if (q <= 0) continue;
          // Half the bar's weight goes to each end. The one nonzero vgra entry, index 2, is case 1
          // in direction 2, so weight acts downwards there and case 2 gets none. It depends on A
          // and L, so the loads change with the design too.
          for (int k = 1; k <= NHC; ++k) F[(q - 1) + (k - 1) * NEQ] += vgra[(k - 1) + (d - 1) * NHC] * kRho * e.A * e.L / 2;
          for (int j = 0; j < 2; ++j)
            for (int c = 1; c <= 2; ++c)
              if (const int r = mo.ecuacion(n[j], c); r > 0)
                K[(q - 1) + (r - 1) * NEQ] += (i == j ? 1 : -1) * e.E * e.A / e.L * ed[d - 1] * ed[c - 1];
        }
    }
    // Kmat must be set before the first resuelve, which reads it; the solver callback uses it
    // again later.
    Kmat = K;
    for (int k = 0; k < NHC; ++k) {
      std::vector<double> f(F.begin() + k * NEQ, F.begin() + (k + 1) * NEQ);
      resuelve(f);
      std::copy(f.begin(), f.end(), U.begin() + k * NEQ);
    }
    mo.U = U;
  }
  std::vector<double> Kmat;
  // Gaussian elimination on a copy of K.
  void resuelve(std::vector<double>& b) const {
    // The elimination destroys its matrix, so it works on a copy and Kmat serves many right-hand
    // sides. The solution overwrites b.
    std::vector<double> A = Kmat;
    for (int c = 0; c < NEQ; ++c)
      for (int r = c + 1; r < NEQ; ++r) {
        // There is no row exchange: the stiffness of this well-supported truss is symmetric
        // positive definite, which keeps the pivots positive.
        const double f = A[r + c * NEQ] / A[c + c * NEQ];
        for (int j = c; j < NEQ; ++j) A[r + j * NEQ] -= f * A[c + j * NEQ];
        b[r] -= f * b[c];
      }
    for (int r = NEQ - 1; r >= 0; --r) {
      for (int j = r + 1; j < NEQ; ++j) b[r] -= A[r + j * NEQ] * b[j];
      b[r] /= A[r + r * NEQ];
    }
  }
  // Projects the relative end displacement on the bar axis to get the elongation, then multiplies
  // by E A / L. Tension is positive.
  double N(int e, int k) const {
    const Barra& b = mo.barras[e - 1];
    double s = 0;
    for (int d = 1; d <= 2; ++d) s += (mo.u(b.b, d, k) - mo.u(b.a, d, k)) * (mo.x(b.b, d) - mo.x(b.a, d)) / b.L;
    return b.E * b.A / b.L * s;
  }
  Pandeo pandeo(int e) const {
    const Barra& b = mo.barras[e - 1];
    Pandeo p;
    p.l = b.L, p.beta = kBeta, p.esbt = 300.0, p.esbc = 200.0;
    for (int s = 0; s < 2; ++s) {
      const double c = (s == 0 ? kC1 : kC2)[b.p - 1];
      // With I = c A^2, the radius sqrt(I / A) reduces to sqrt(c A); its derivative by area is
      // stored below because the buckling terms depend on A through it.
      p.rg[s] = std::sqrt(c * b.A);
      p.lambda[s] = p.beta[s] * p.l / p.rg[s];
      p.scr[s] = kPi2 * kE / (p.lambda[s] * p.lambda[s]);
      // The root stays real for any r, since h^2 - r = 0.25 - 0.35 r + 0.4225 r^2 has no real
      // zero. At r = 0 it gives 0.5 + 0.5 = 1, no amplification.
      const double r = kSy / p.scr[s], h = 0.5 + 0.65 * r;
      p.omega[s] = h + std::sqrt(h * h - r);
      p.drg_dA[s] = d_rgiro(c, 2.0, b.A, p.rg[s], 1.0);
    }
    return p;
  }
};

struct Def {
  const char* kind;
  const char* method;
  int e, k;
};
// Every kind on every bar and load case, two displacements, a kind outside
// the four, and constraints that are not retained or not active.
std::vector<Restriccion> restricciones(const Celosia& t, std::vector<std::int32_t>& acti) {
  std::vector<Def> defs;
  for (int k = 1; k <= NHC; ++k)
    for (int e = 1; e <= 6; ++e) {
      defs.push_back({"TENS", "PANO", e, k});
      defs.push_back({"PAND", "PANW", e, k});
      defs.push_back({"ESBE", "NORM", e, k});
    }
  defs.push_back({"DESP", "", 0, 1});
  defs.push_back({"DESP", "", 0, 2});
  defs.push_back({"TEVM", "", 2, 1});
  defs.push_back({"TENS", "PANO", 3, 2});  // retained, not active
  defs.push_back({"TENS", "PANO", 4, 1});  // not retained
  std::vector<Restriccion> out;
  acti.clear();
  for (std::size_t j = 0; j < defs.size(); ++j) {
    Restriccion c;
    c.kind = defs[j].kind, c.method = defs[j].method, c.e = defs[j].e, c.k = defs[j].k;
    c.j = static_cast<int>(j + 1);
    c.st = kSt, c.sc = kSc, c.sy = kSy;
    // Displacement entries carry e = 0 and must skip this, since N and pandeo index the bars with
    // e - 1.
    if (c.e > 0) c.N = t.N(c.e, c.k), c.pandeo = t.pandeo(c.e);
    if (c.kind == "DESP") c.node = c.k == 1 ? 5 : 1, c.dof = c.k == 1 ? 2 : 1, c.dmas = 0.05, c.dmenos = 0.04;
    const bool last = j + 1 == defs.size();
    // r is the row, from 1, in acti and in the derivative matrix, and 0 means no row. Of the 41
    // definitions, 1 to 39 are active, 40 has a row with flag 0 and 41 has none, so the last two
    // must stay at the end.
    c.r = last ? 0 : static_cast<int>(acti.size() + 1);
    if (!last) acti.push_back(j + 2 == defs.size() ? 0 : 1);
    out.push_back(c);
  }
  return out;
}

// The value of a constraint at the truss's design, by its form.
double valor(const Celosia& t, const Restriccion& c) {
  if (c.kind == "DESP") {
    const double u = t.mo.u(c.node, c.dof, c.k);
    // Each sign has its own limit: u = 0.01 against 0.05 gives 0.8, and u = -0.02 against 0.04
    // gives 0.5.
    return u >= 0 ? 1 - u / c.dmas : 1 + u / c.dmenos;
  }
  const Barra& b = t.mo.barras[c.e - 1];
  const double N = t.N(c.e, c.k), s = N / b.A;
  const Pandeo p = t.pandeo(c.e);
  if (c.kind == "ESBE") {
    const int pl = plano_esbeltez(p);
    // The slenderness limit depends on the sign of the force, so this value jumps when a bar
    // passes from tension to compression.
    return 1 - p.lambda[pl] / (N < -kTolCompresion ? p.esbc : p.esbt);
  }
  // A bar in tension has the same form for TENS and PAND; omega enters in compression alone. There
  // s is negative: s = -4 with w = 1 and sc = 8 gives 0.5.
  if (N >= -kTolCompresion) return 1 - s / c.st;
  const double w = c.kind == "PAND" ? p.omega[plano_omega(p)] : 1.0;
  return 1 + w * s / c.sc;
}

class TrussSensitivities : public solvers_test::SolverTest {
 protected:
  static constexpr std::array<double, 3> kX{1.0, 0.6, 0.2};
  std::vector<std::string> paths;
  UnidadesTrabajo units{91, 92, 93, 94};
  void SetUp() override {
    SolverTest::SetUp();
    for (int u : {91, 92, 93, 94}) {
      // The process id in the name keeps concurrent runs from sharing work files.
      paths.push_back((std::filesystem::temp_directory_path() /
                       ("vortane_sens_" + std::to_string(getpid()) + "_" + std::to_string(u)))
                          .string());
      ASSERT_EQ(core::open_unit(u, paths.back(), core::OpenStatus::Replace, core::Form::Unformatted), 0);
    }
  }
  bool has_line(int unit, std::string_view line) {
    for (const std::string& r : records(unit))
      if (r == line) return true;
    return false;
  }
  void TearDown() override {
    for (int u : {91, 92, 93, 94}) core::close_unit(u, true);
    SolverTest::TearDown();
  }

  // Column DA of the area derivatives of the two design properties.
  struct Vars {
    std::vector<double> dA1{1.0, 0.0}, dA2{0.0, 1.0}, none{0.0, 0.0};
    std::vector<VariableDiseno> v;
    explicit Vars(double x1) {
      // Set before v is built, so that the first variable carries the slope of A1 = 0.5 x1^2,
      // which is x1.
      dA1[0] = x1;
      v = {{"VPRO", 1, {}, dA1}, {"VPRO", 2, {}, dA2}, {"VGEO", 1, kDC, none}};
    }
  };

  // The solves of a truss: reads and writes the records as the analysis does.
  static Resolvedor resolvedor(const Celosia& t) {
    // The truss is captured by reference and must outlive the callback.
    return [&t](int in, int out, int count) {
      core::rewind_unit(in);
      core::rewind_unit(out);
      std::vector<double> v(NEQ);
      std::array<std::int32_t, 3> tags{};
      for (int n = 0; n < count; ++n) {
        // The three header values are passed on unchanged, since EDERAR checks them when it reads
        // the solutions back. A failed read or write ends the solves with 1.
        if (lee_registro(in, tags, v) != 0) return 1;
        t.resuelve(v);
        if (escribe_registro(out, tags[0], tags[1], tags[2], v) != 0) return 1;
      }
      return 0;
    };
  }
};

TEST_F(TrussSensitivities, ConstraintDerivativesMatchCentralDifferencesByBothMethods) {
  const Celosia t(kX);
  std::vector<std::int32_t> acti;
  const std::vector<Restriccion> cs = restricciones(t, acti);
  const int nrc = static_cast<int>(acti.size());
  const Vars vars(kX[0]);
  std::array<std::vector<double>, 3> dres;
  int k = 0;
  for (const char* m : {"NORM", "ADJU", "AUTO"}) {
    // The fill of -7 exposes entries that EDERAR leaves unwritten.
    dres[k].assign(nrc * 3, -7.0);
    Recuento n;
    ASSERT_EQ(EDERAR(m, t.mo, vars.v, cs, acti, dres[k], units, resolvedor(t), &n), 0) << m;
    EXPECT_EQ(n.metodo, k == 1 ? 2 : 1) << m;  // 39 active constraints against 3 x 2 solves: direct
    ++k;
  }
  const std::vector<std::string> sal = records(kSal);
  ASSERT_GE(sal.size(), 4u);
  EXPECT_EQ(sal[1], " Datos para derivadas analiticas");
  EXPECT_EQ(sal[3], core::list_directed({"nvdisa= ", 3, "   nhca=", 2, "   nra= ", 39}));
  // Both methods differentiate the same linear system exactly, so they should differ by rounding
  // alone, hence the tight relative tolerance.
  for (std::size_t i = 0; i < dres[0].size(); ++i) EXPECT_NEAR(dres[0][i], dres[1][i], 1e-12 * (1 + std::abs(dres[0][i])));

  constexpr double h = 1e-6;
  for (int i = 0; i < 3; ++i) {
    std::array<double, 3> up = kX, down = kX;
    up[i] += h, down[i] -= h;
    // Each shifted design is assembled and solved anew, so the difference includes the change in
    // displacements, not just the explicit change in area or length.
    const Celosia tp(up), tm(down);
    for (const Restriccion& c : cs) {
      if (c.r == 0 || acti[c.r - 1] == 0) continue;
      const double a = dres[0][(c.r - 1) + i * nrc];
      // The TEVM entry is active and counts among the 39, yet its row must be zero; valor has no
      // form for it, so it is not differenced.
      if (!c.seleccionable()) {
        EXPECT_EQ(a, 0.0);
        continue;
      }
      // The difference across a change of form (tension, compression) has no meaning.
      if (c.e > 0 && (tp.N(c.e, c.k) < -kTolCompresion) != (tm.N(c.e, c.k) < -kTolCompresion)) continue;
      const double fd = (valor(tp, c) - valor(tm, c)) / (2 * h);
      EXPECT_NEAR(a, fd, 1e-5 * std::max(1.0, std::abs(fd))) << c.kind << " e" << c.e << " k" << c.k << " x" << i + 1;
    }
  }
  // Nothing of the not-active constraint.
  EXPECT_EQ(dres[0][(nrc - 1) + 0 * nrc], 0.0);
}

TEST_F(TrussSensitivities, AutomaticChoiceWeighsTheSolves) {
  EXPECT_EQ(metodo_derivadas("AUTO", 3, 2, 6, kSal), 1);  // 6 = 3 x 2: direct
  EXPECT_EQ(metodo_derivadas("AUTO", 3, 2, 5, kSal), 2);
  EXPECT_EQ(metodo_derivadas("NORM", 1, 1, 50, kSal), 1);
  EXPECT_EQ(metodo_derivadas("ADJU", 50, 5, 1, kSal), 2);
  // Two automatic choices at four records each; the forced methods write none.
  EXPECT_EQ(records(kSal).size(), 8u);  // the block of each automatic choice only
}

TEST_F(TrussSensitivities, ObjectiveDerivativesMatchCentralDifferences) {
  const std::vector<std::string> kinds{"CPUV", "CPUL", "CPUP"};
  const std::vector<double> costs{3.0, 2.0, 5.0};
  const auto valor_objetivo = [&](const Celosia& t, std::string_view f) {
    double s = 0;
    for (const Barra& e : t.mo.barras) {
      const double c = costs[e.p - 1];
      if (f == "PESO") s += e.rho * e.A * e.L;
      if (f == "VOLU") s += e.A * e.L;
      // A CPUL cost has no area in it, so bars of property 2 add nothing to the cost derivative by
      // x2.
      if (f == "COST") s += kinds[e.p - 1] == "CPUV" ? c * e.A * e.L : kinds[e.p - 1] == "CPUL" ? c * e.L : c * e.rho * e.A * e.L;
    }
    return s;
  };
  const Celosia t(kX);
  const Vars vars(kX[0]);
  for (std::string_view f : {"PESO", "VOLU", "COST"}) {
    std::vector<double> dfob(3);
    ASSERT_EQ(EDERAF(f, t.mo, vars.v, kinds, costs, dfob, kErr), 0);
    for (int i = 0; i < 3; ++i) {
      std::array<double, 3> up = kX, down = kX;
      up[i] += 1e-6, down[i] -= 1e-6;
      const double fd = (valor_objetivo(Celosia(up), f) - valor_objetivo(Celosia(down), f)) / 2e-6;
      EXPECT_NEAR(dfob[i], fd, 1e-6 * std::max(1.0, std::abs(fd))) << f << i;
    }
  }
  // Kinds without a formula are refused, naming the kind.
  std::vector<double> dfob(3);
  EXPECT_EQ(EDERAF("SUPE", t.mo, vars.v, kinds, costs, dfob, kErr), 1);
  EXPECT_TRUE(fatal_report("EDERAF"));
  EXPECT_TRUE(has_line(kErr, " Derivadas analiticas de Funcion Objetivo *SUPE* no implementadas"));
}

TEST_F(TrussSensitivities, RefusalsNoticesAndRecordChecks) {
  const Celosia t(kX);
  std::vector<std::int32_t> acti;
  const std::vector<Restriccion> cs = restricciones(t, acti);
  const Vars vars(kX[0]);
  std::vector<double> dres(acti.size() * 3, -7.0);
  // A method word of no method.
  EXPECT_EQ(EDERAR("DIRE", t.mo, vars.v, cs, acti, dres, units, resolvedor(t)), 1);
  EXPECT_TRUE(fatal_report("EDERAR"));
  EXPECT_TRUE(has_line(kErr, " Forma de calculo de derivadas erronea"));
  restart();
  // No active constraint: the notice, DRES untouched.
  std::vector<std::int32_t> none(acti.size(), 0);
  EXPECT_EQ(EDERAR("NORM", t.mo, vars.v, cs, none, dres, units, resolvedor(t)), 0);
  EXPECT_TRUE(has_line(kEvd, " * ATENCION * No hay restricciones activas"));
  // The starting fill also survived the refused method word above.
  EXPECT_EQ(dres[0], -7.0);
  // Solves that could not run leave no records to read.
  EXPECT_EQ(EDERAR("NORM", t.mo, vars.v, cs, acti, dres, units, [](int, int, int) { return 1; }), 1);
  EXPECT_TRUE(fatal_report("EDERAR"));
  restart();
  // A solution record whose header is not the one written.
  const Resolvedor bad = [&](int in, int out, int count) {
    // The real solves run first and their success code is returned, so the altered first header is
    // what EDERAR has to notice.
    const int r = resolvedor(t)(in, out, count);
    core::rewind_unit(out);
    escribe_registro(out, 1, 2, 2, std::vector<double>(NEQ, 0.0));
    return r;
  };
  EXPECT_EQ(EDERAR("NORM", t.mo, vars.v, cs, acti, dres, units, bad), 1);
  EXPECT_TRUE(has_line(kErr, " Inf. de lectura de DUDX o DFDX:"));
  restart();
  // The same damaged file gives another message here, because the adjoint method reads its records
  // at a different place.
  EXPECT_EQ(EDERAR("ADJU", t.mo, vars.v, cs, acti, dres, units, bad), 1);
  EXPECT_TRUE(has_line(kErr, " Inf. lect. de DGDU o KIDGDU:"));
  restart();
  // A stress entry without an element: the notice and a zero record.
  std::vector<Restriccion> sin_elemento = cs;
  sin_elemento[0].e = 0, sin_elemento[0].irl = 7;
  ASSERT_EQ(EDERAR("NORM", t.mo, vars.v, sin_elemento, acti, dres, units, resolvedor(t)), 0);
  EXPECT_TRUE(has_line(kEvd, " \xA1\xA1 AVISO  !!"));
  EXPECT_EQ(dres[0], 0.0);
  // A compressed Euler buckling constraint has no formula.
  std::vector<Restriccion> euler = cs;
  for (Restriccion& c : euler)
    if (c.kind == "PAND") c.method = "PANE";
  EXPECT_EQ(EDERAR("NORM", t.mo, vars.v, euler, acti, dres, units, resolvedor(t)), 1);
  EXPECT_TRUE(fatal_report("EDPGDU"));
}

TEST_F(TrussSensitivities, ASecondCallOnAnotherDesignRewritesTheFiles) {
  const std::array<double, 3> other{1.3, 0.5, 0.35};
  const Celosia t(kX), t2(other);
  std::vector<std::int32_t> acti;
  // The second call clears and refills acti. The flags depend on the order of the definitions and
  // not on the design, so one vector serves both lists.
  const std::vector<Restriccion> cs = restricciones(t, acti), cs2 = restricciones(t2, acti);
  const Vars vars(kX[0]), vars2(other[0]);
  std::vector<double> first(acti.size() * 3), again(acti.size() * 3);
  for (const char* m : {"NORM", "ADJU"}) {
    ASSERT_EQ(EDERAR(m, t.mo, vars.v, cs, acti, first, units, resolvedor(t)), 0);
    ASSERT_EQ(EDERAR(m, t2.mo, vars2.v, cs2, acti, again, units, resolvedor(t2)), 0);
    std::vector<double> fresh(acti.size() * 3);
    // Reopening with Replace empties the files, giving a reference free of earlier records. The
    // comparison with the reused files is exact, as both runs do the same arithmetic.
    for (int u : {91, 92, 93, 94})
      core::open_unit(u, paths[u - 91], core::OpenStatus::Replace, core::Form::Unformatted);
    ASSERT_EQ(EDERAR(m, t2.mo, vars2.v, cs2, acti, fresh, units, resolvedor(t2)), 0);
    EXPECT_EQ(again, fresh) << m;
    EXPECT_NE(again, first) << m;
  }
}

}  // namespace
