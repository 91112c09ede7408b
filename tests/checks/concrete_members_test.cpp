// The reinforced-concrete member checks on fixture beams and columns, each
// value against the section checks and the smooth minimum worked by hand;
// the concrete element information service; the cost objective.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "checks/concrete_bending.hpp"
#include "checks/concrete_circular.hpp"
#include "checks/concrete_compound_bending.hpp"
#include "checks/concrete_cost.hpp"
#include "checks/concrete_info.hpp"
#include "checks/concrete_members.hpp"
#include "checks/concrete_shear_torsion.hpp"
#include "concrete_model.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "input/problem_control.hpp"
#include "model/files_fixture.hpp"
#include "model/info_services.hpp"

namespace {

using namespace checks;
using concrete_model::Barra;
using concrete_model::Modelo;
using concrete_model::Perfil;

constexpr int kErr = 71, kAvs = 72, kEvd = 73, kRst = 74;
constexpr float kFck = 2.5e6f, kFyk = 4.1e7f;  // kp/m²
constexpr double kCma = 1.15, kCmh = 1.5;

// The smooth minimum of the checks, ρ = 10.
double ks(const std::vector<double>& g) {
  double s = 0;
  for (double v : g) s += std::exp(std::min(-10 * v, 200.0));
  return -std::log(s) / 10;
}

// End forces: end 1 then end 2, each N, Vy, Vz, T, My, Mz.
std::array<double, 12> fuerzas(std::array<double, 6> e1, std::array<double, 6> e2) {
  std::array<double, 12> f{};
  std::copy(e1.begin(), e1.end(), f.begin());
  std::copy(e2.begin(), e2.end(), f.begin() + 6);
  return f;
}

class ConcreteMembers : public model_test::FilesTest {
 protected:
  ConcreteMembers()
      : FilesTest("vortane_rcm", {.err = kErr, .avs = kAvs, .evd = kEvd, .sal = kRst}, model_test::Start::ModelAndPool) {}
  void SetUp() override {
    FilesTest::SetUp();
    input::ParamsCP = {};
    input::ParamsCP.SISUNI = "mkp ";
    core::HOOKS = {};
    IniComprobacionesHormigon();
  }
  void TearDown() override {
    input::ParamsCP = {};
    core::TAMMODELO = {};
    FilesTest::TearDown();
  }

  // The profiles of the fixture: 1 beam, 2 T beam, 3 column, 4 circular column.
  static std::vector<Perfil> perfiles() {
    return {
        {"VHSR", {0.5, 0.3, 0.0006, 0.0012, 0.0005}, kFck, kFyk, kFyk, {1, 0, 10, 0, 0}},
        {"VHST", {0.8, 0.15, 1.2, 0.3, 0.0008, 0.002, 0.0005}, kFck, kFyk, kFyk, {}},
        {"PHSR", {0.4, 0.4, 0.0032, 0.0004}, kFck, kFyk, kFyk, {}},
        {"PHSC", {0.6, 0.0048, 0.0004}, kFck, kFyk, kFyk, {1, 100, 0, 0, 0}},
    };
  }
  // The model in a fresh pool (the services look their arrays up anew);
  // with relleno, a block below it that a test can delete.
  static void escribe(const Modelo& m, bool relleno = false) {
    ASSERT_EQ(core::INIMD(), 0);
    core::UNIMD();
    core::PONPREF("Vort", "ane ");
    core::ESTADO.RegMem = {};
    int pos = 0;
    if (relleno) {
      ASSERT_EQ(core::CREA("RELLENO", "D", 5000, 1, 1, pos), 0);
    }
    ASSERT_TRUE(concrete_model::escribe(m));
  }
  // One bar of each profile (elements 1..4) with these forces, state 1;
  // pinned bars after them.
  static void modelo(const std::array<std::array<double, 12>, 4>& f, int articuladas = 0, bool relleno = false) {
    Modelo m;
    m.perfiles = perfiles();
    for (int p = 0; p < 4; ++p) m.barras.push_back({p + 2, 4.0, 0.15, {f[static_cast<std::size_t>(p)]}});
    for (int k = 0; k < articuladas; ++k) m.articuladas.push_back({2, 3.0, 0.15, {std::array<double, 12>{}}});
    escribe(m, relleno);
  }
  // One bar (element 1) of profile p with the forces of each state.
  static void barra(int p, std::vector<std::array<double, 12>> estados) {
    Modelo m;
    m.perfiles = perfiles();
    m.estados = static_cast<int>(estados.size());
    m.barras.push_back({p + 1, 4.0, 0.15, std::move(estados)});
    escribe(m);
  }

  std::string errors() { return text(kErr); }
  void expect_fatal(std::string_view routine) {
    EXPECT_EQ(core::STATUS, 1);
    EXPECT_TRUE(has(errors(), std::string(routine) + " nError")) << errors();
    core::STATUS = 0;
  }
  static double ask(int NE, std::string_view order, int expected_rc = 0) {
    int ires = -5;
    double dres = -7.5;
    std::string cres = "    ";
    EXPECT_EQ(INF_E_H(NE, order, ires, dres, cres), expected_rc) << NE << " " << order;
    EXPECT_EQ(ires, 0);
    return dres;
  }
};

// ---- normal stresses ------------------------------------------------------------------

TEST_F(ConcreteMembers, RectangularBeamBentAboutOneAxis) {
  // In "mkp" a moment about y of 1500 is negligible (up to 2000): the beam
  // is checked about z only.  State 1 hogs end 1 and sags end 2 (the bottom
  // bars in tension at both); state 2 the other way round.
  barra(1, {fuerzas({0, 0, 0, 0, 1500, -8000}, {0, 0, 0, 0, 1500, 6000}),
            fuerzas({0, 0, 0, 0, -1500, 5000}, {0, 0, 0, 0, 0, -7000})});
  const double b = 0.3, h = 0.5, as = 0.0006, ai = 0.0012, rec = b / 12;
  const double fcd = kFck / kCmh, fyd = kFyk / kCma;
  const auto value = [&](double M1, double M2, double t1, double c1, double t2, double c2) {
    double Mu1 = 0, Mu2 = 0;
    EXPECT_EQ(CMFSSR(b, h, rec, kFyk, kCma, kFck, kCmh, t1, c1, Mu1), 0);
    EXPECT_EQ(CMFSSR(b, h, rec, kFyk, kCma, kFck, kCmh, t2, c2, Mu2), 0);
    return ks({1 - std::abs(M1) / Mu1, 1 - std::abs(M2) / Mu2, AMIN_FLEX(M1, t1, fcd, h, rec, b * h, fyd),
               AMIN_FLEX(M2, t2, fcd, h, rec, b * h, fyd)});
  };
  double v = 0;
  ASSERT_EQ(DTENN_H(1, 1, v), 0);
  EXPECT_NEAR(v, value(-8000, 6000, ai, as, ai, as), 1e-12);
  ASSERT_EQ(DTENN_H(1, 2, v), 0);
  EXPECT_NEAR(v, value(5000, -7000, as, ai, as, ai), 1e-12);
  EXPECT_EQ(core::STATUS, 0) << errors();

  // Above the threshold about y as well: biaxial bending has no check.
  barra(1, {fuerzas({0, 0, 0, 0, 3000, -8000}, {0, 0, 0, 0, 0, 6000})});
  v = 0.25;
  EXPECT_EQ(DTENN_H(1, 1, v), 1);
  EXPECT_EQ(v, 0.25);
  EXPECT_TRUE(has(errors(), " Flexion esviada simple no implementada\n ke,mz1,mz2,my1,my2")) << errors();
  expect_fatal("TENN_H_VHSR");
}

TEST_F(ConcreteMembers, MembersWithoutMomentsDoNotWork) {
  modelo({fuerzas({0, 0, 0, 0, 1000, 0.5}, {0, 0, 0, 0, -1000, 0}), fuerzas({}, {})});
  double v = 0;
  ASSERT_EQ(DTENN_H(1, 1, v), 0);
  EXPECT_NEAR(v, 1 - std::log(4.0) / 10, 1e-12);
  ASSERT_EQ(DTENN_H(2, 1, v), 0);
  EXPECT_NEAR(v, 1 - std::log(2.0) / 10, 1e-12);
  const std::string rst = text(kRst);
  EXPECT_TRUE(has(rst, " El elemento            1  no trabaja\n")) << rst;
  EXPECT_TRUE(has(rst, " El elemento            2  no trabaja\n")) << rst;
}

TEST_F(ConcreteMembers, TBeamByTheSideOfTheCompressedFlange) {
  // Hogging end 1 compresses the web's foot (inverted T, AS in tension);
  // sagging end 2 compresses the flange (T, AI in tension).
  modelo({fuerzas({}, {}), fuerzas({0, 0, 0, 0, 0, 30000}, {0, 0, 0, 0, 0, 60000}), fuerzas({}, {}), fuerzas({}, {})});
  const double h = 0.8, hf = 0.15, b = 1.2, bw = 0.3, as = 0.0008, ai = 0.002, rec = bw / 12;
  double Mi = 0, Mt = 0, v = 0;
  ASSERT_EQ(CMFSTI(b, h, bw, hf, rec, kFyk, kCma, kFck, kCmh, as, ai, Mi), 0);
  ASSERT_EQ(CMFSST(b, h, bw, hf, rec, kFyk, kCma, kFck, kCmh, ai, as, Mt), 0);
  ASSERT_EQ(DTENN_H(2, 1, v), 0);
  EXPECT_NEAR(v, ks({1 - 30000 / Mi, 1 - 60000 / Mt}), 1e-12);

  // Bending about y has no check for T sections: its line, then the report.
  modelo({fuerzas({}, {}), fuerzas({0, 0, 0, 0, 500, 0}, {0, 0, 0, 0, 0, 0}), fuerzas({}, {}), fuerzas({}, {})});
  v = 0.25;
  EXPECT_EQ(DTENN_H(2, 1, v), 1);
  EXPECT_EQ(v, 0.25);
  EXPECT_TRUE(has(text(kRst), " Flexion simple alrededor del eje y local no implementada para secciones en T\n"));
  expect_fatal("TENN_H_VHST");
  modelo({fuerzas({}, {}), fuerzas({0, 0, 0, 0, 500, 1000}, {0, 0, 0, 0, 0, 0}), fuerzas({}, {}), fuerzas({}, {})});
  EXPECT_EQ(DTENN_H(2, 1, v), 1);
  EXPECT_TRUE(has(text(kRst), " Flexion esviada simple no implementada para secciones en T\n"));
  expect_fatal("TENN_H_VHST");
}

TEST_F(ConcreteMembers, RectangularColumns) {
  const double hb = 0.4, al = 0.0032, rec = hb / 12;
  const auto recta = [&](double N, double M) {
    double Nu = 0;
    EXPECT_EQ(CMFRSR(hb, hb, rec, kFyk, kCma, kFck, kCmh, 2, 2, al, N, M, Nu), 0);
    return 1 - N / Nu;
  };
  const auto esviada = [&](double N, double My, double Mz) {
    double Nu = 0;
    EXPECT_EQ(CMFESR(hb, hb, rec, kFyk, kCma, kFck, kCmh, 3, 3, al, N, My, Mz, Nu), 0);
    return 1 - N / Nu;
  };
  struct Case {
    const char* what;
    std::array<double, 12> f;
    double want;
  };
  const std::vector<Case> cases{
      {"about z", fuerzas({2e5, 0, 0, 0, 0, 9000}, {-1.9e5, 0, 0, 0, 0, -4000}), ks({recta(2e5, 9000), recta(1.9e5, -4000)})},
      {"about y", fuerzas({2e5, 0, 0, 0, 9000, 0}, {-1.9e5, 0, 0, 0, 4000, 0}), ks({recta(2e5, 9000), recta(1.9e5, 4000)})},
      {"biaxial", fuerzas({2e5, 0, 0, 0, 9000, 3000}, {-1.9e5, 0, 0, 0, 4000, -2000}),
       ks({esviada(2e5, 9000, 3000), esviada(1.9e5, 4000, -2000)})},
      // Pure compression keeps its line and takes the minimum eccentricity.
      {"compression", fuerzas({2e5, 0, 0, 0, 0, 0}, {-1.9e5, 0, 0, 0, 0, 0}), ks({recta(2e5, 0), recta(1.9e5, 0)})},
  };
  for (const Case& c : cases) {
    modelo({fuerzas({}, {}), fuerzas({}, {}), c.f, fuerzas({}, {})});
    double v = 0;
    ASSERT_EQ(DTENN_H(3, 1, v), 0) << c.what << errors();
    EXPECT_NEAR(v, c.want, 1e-12) << c.what;
  }
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_TRUE(has(errors(), " Compresion, caso no implementado\n")) << errors();
}

TEST_F(ConcreteMembers, CircularColumnCarriesTheDepthFromEndToEnd) {
  modelo({fuerzas({}, {}), fuerzas({}, {}), fuerzas({}, {}),
          fuerzas({3e5, 0, 0, 0, 0, 4e4}, {-2.8e5, 0, 0, 0, 0, -2.5e4})});
  const double D = 0.6, al = 0.0048, rec = D / 12;
  double Nu1 = 0, Nu2 = 0, x = 0, x1 = 0;
  int alone = 0, carried = 0;
  ASSERT_EQ(CMFRSC(D, rec, kFyk, kCma, kFck, kCmh, 8, al, 3e5, 4e4, Nu1, x), 0);
  x1 = x;
  ASSERT_EQ(CMFRSC(D, rec, kFyk, kCma, kFck, kCmh, 8, al, 2.8e5, -2.5e4, Nu2, x, &carried), 0);
  double v = 0;
  ASSERT_EQ(DTENN_H(4, 1, v), 0);
  EXPECT_NEAR(v, ks({1 - 3e5 / Nu1, 1 - 2.8e5 / Nu2}), 1e-12);
  // Started from end 1's depth, end 2 needs fewer evaluations.
  double Nalone = 0, xalone = 0;
  ASSERT_EQ(CMFRSC(D, rec, kFyk, kCma, kFck, kCmh, 8, al, 2.8e5, -2.5e4, Nalone, xalone, &alone), 0);
  EXPECT_LT(carried, alone);
  EXPECT_NEAR(Nalone, Nu2, 1e-5 * Nu2);
  EXPECT_GT(x1, 0);

  // Biaxial: the resultant moment; an end without moment, and a column in
  // pure compression, are checked at no eccentricity (the depth deep in
  // the fully compressed circle).
  modelo({fuerzas({}, {}), fuerzas({}, {}), fuerzas({}, {}), fuerzas({3e5, 0, 0, 0, 3e4, 4e4}, {-3e5, 0, 0, 0, 0, 0})});
  x = 0;
  ASSERT_EQ(CMFRSC(D, rec, kFyk, kCma, kFck, kCmh, 8, al, 3e5, 5e4, Nu1, x), 0);
  ASSERT_EQ(CMFRSC(D, rec, kFyk, kCma, kFck, kCmh, 8, al, 3e5, 0, Nu2, x), 0);
  ASSERT_EQ(DTENN_H(4, 1, v), 0) << errors();
  EXPECT_NEAR(v, ks({1 - 3e5 / Nu1, 1 - 3e5 / Nu2}), 1e-12);
  modelo({fuerzas({}, {}), fuerzas({}, {}), fuerzas({}, {}), fuerzas({3e5, 0, 0, 0, 0, 0}, {-2e5, 0, 0, 0, 0, 0})});
  x = 0;
  ASSERT_EQ(CMFRSC(D, rec, kFyk, kCma, kFck, kCmh, 8, al, 3e5, 0, Nu1, x), 0);
  ASSERT_EQ(CMFRSC(D, rec, kFyk, kCma, kFck, kCmh, 8, al, 2e5, 0, Nu2, x), 0);
  EXPECT_NEAR(Nu1, kFck / kCmh * 3.14159265358979 * D * D / 4 + kFyk / kCma * al, 1e-3 * Nu1);
  ASSERT_EQ(DTENN_H(4, 1, v), 0) << errors();
  EXPECT_NEAR(v, ks({1 - 3e5 / Nu1, 1 - 2e5 / Nu2}), 1e-12);
  EXPECT_TRUE(has(errors(), " Compresion, caso no implementado\n"));
}

TEST_F(ConcreteMembers, ColumnInTensionStops) {
  modelo({fuerzas({}, {}), fuerzas({}, {}), fuerzas({-1, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}),
          fuerzas({5, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0})});
  double v = 0.25;
  EXPECT_EQ(DTENN_H(3, 1, v), 1);
  EXPECT_TRUE(has(errors(), " El pilar            3  trabaja a traccion\n fx1=")) << errors();
  expect_fatal("TENN_H_PHSR");
  EXPECT_EQ(DTENN_H(4, 1, v), 1);  // tension at end 2
  expect_fatal("TENN_H_PHSC");
  EXPECT_EQ(v, 0.25);
}

TEST_F(ConcreteMembers, PinnedBarsHaveNoNormalStressCheck) {
  modelo({fuerzas({}, {}), fuerzas({}, {}), fuerzas({}, {}), fuerzas({}, {})}, 2);
  const auto notices = [&] {
    const std::string avs = text(kAvs);
    int n = 0;
    for (std::size_t at = avs.find("BNAE"); at != std::string::npos; at = avs.find("BNAE", at + 1)) ++n;
    return n;
  };
  double v = 0;
  ASSERT_EQ(DTENN_H(5, 1, v), 0);
  EXPECT_EQ(v, 1);
  v = 0;
  ASSERT_EQ(DTENN_H(6, 1, v), 0);
  EXPECT_EQ(v, 1);
  EXPECT_EQ(notices(), 1);
  IniComprobacionesHormigon();  // a new model: told again
  ASSERT_EQ(DTENN_H(5, 1, v), 0);
  EXPECT_EQ(notices(), 2);
  // Shear and torsion report them as not implemented.
  EXPECT_EQ(DTENT_H(5, 1, v), 1);
  EXPECT_TRUE(has(errors(), " Tipo de Elemento BNAE no implementado\n")) << errors();
  expect_fatal("DTENT_H");
  EXPECT_EQ(core::STATUS, 0);
}

// ---- shear and torsion ----------------------------------------------------------------

TEST_F(ConcreteMembers, ShearAndTorsion) {
  modelo({fuerzas({0, 3000, 4000, 2000, 0, 0}, {0, 0, -6000, -2000, 0, 0}), fuerzas({}, {}), fuerzas({}, {}),
          fuerzas({0, 8000, 0, 0, 0, 0}, {0, 6000, 8000, 0, 0, 0})});
  // The beam: 5000 and 6000 against Vcu + Vsu, the minimum stirrups twice.
  const double b = 0.3, h = 0.5, at = 0.0005, rec = b / 12;
  double Vcu = 0, Vsu = 0, v = 0;
  ASSERT_EQ(RCORT_H(b, h, rec, kFyk, kCma, kFck, kCmh, at, Vcu, Vsu), 0);
  const double m = 1 - 0.02 * b * ((kFck / kCmh) / (kFyk / kCma)) / at;
  ASSERT_EQ(DTENT_H(1, 1, v), 0);
  EXPECT_NEAR(v, ks({1 - 5000 / (Vcu + Vsu), m, 1 - 6000 / (Vcu + Vsu), m}), 1e-12);
  // The circular column: the smaller end value, nothing else.
  ASSERT_EQ(RCORTC_H(0.6, 0.05, kFck, kCmh, kFyk, kCma, 0.0004, Vcu, Vsu), 0);
  ASSERT_EQ(DTENT_H(4, 1, v), 0);
  EXPECT_NEAR(v, 1 - 10000 / (Vcu + Vsu), 1e-12);
  // Torsion of the beam, ends of equal torque: the smallest 1 − |T|/Tk,
  // the stirrups as an area per metre.
  double he = 0, T1 = 0, T2 = 0, T3 = 0;
  ASSERT_EQ(RTORS_H_VHSR(h, b, 0.0006, 0.0012, at, he, 1, kFyk, kCma, kFck, kCmh, kFyk, T1, T2, T3), 0);
  ASSERT_EQ(DTENTO_H(1, 1, v), 0);
  EXPECT_NEAR(v, 1 - 2000 / std::min({T1, T2, T3}), 1e-12);
  ASSERT_EQ(DTENTO_H(4, 1, v), 0);  // no torque
  EXPECT_EQ(v, 1);
  EXPECT_EQ(core::STATUS, 0) << errors();
}

TEST_F(ConcreteMembers, SmoothMinimumAndMinimumReinforcement) {
  struct Case {
    std::vector<double> g;
    double want;
  };
  for (const Case& c : std::vector<Case>{{{1, 1, 1, 1}, 0.86137},
                                         {{0.5, 0.5}, 0.43069},
                                         {{-30, 1}, -20},
                                         {{0.2, 0.9, 0.95}, 0.2 - std::log(1 + std::exp(-7) + std::exp(-7.5)) / 10}}) {
    double rho = 10, v = 0;
    ASSERT_EQ(C_REST("KRST", rho, c.g, v), 0);
    EXPECT_NEAR(v, c.want, 5e-6) << c.g.size();
  }
  double rho = 0, v = 0;
  const std::vector<double> g{0.3, 0.7};
  ASSERT_EQ(C_REST("KRST", rho, g, v), 0);
  EXPECT_EQ(rho, 10);
  ASSERT_EQ(C_REST("CRES", rho, g, v), 0);
  EXPECT_EQ(v, 0.3);
  EXPECT_EQ(C_REST("SUMA", rho, g, v), 1);
  EXPECT_TRUE(has(errors(), "  ** ERROR ** en combinacion de restricciones\n     Modo * SUMA * no valido\n")) << errors();
  expect_fatal("C_REST");

  // Minimum bending reinforcement of 0.3 × 0.5 (Asmin0 = 2.805 cm²).
  const double fcd = kFck / kCmh, fyd = kFyk / kCma, Ac = 0.15, U0 = fcd * Ac, a0 = 0.04 * U0 / fyd;
  EXPECT_NEAR(AMIN_FLEX(5000, 0.0012, fcd, 0.5, 0.025, Ac, fyd), 1 - a0 / 0.0012, 1e-12);
  // Below it, a small moment asks for less; its sign does not count.
  const double w = 1 - std::sqrt(1 - 2 * 1000 / (U0 * 0.475)), reduced = (1.5 - 12.5 * w) * w * U0 / fyd;
  EXPECT_LT(reduced, a0);
  EXPECT_NEAR(AMIN_FLEX(1000, 0.0002, fcd, 0.5, 0.025, Ac, fyd), 1 - reduced / 0.0002, 1e-12);
  EXPECT_EQ(AMIN_FLEX(-1000, 0.0002, fcd, 0.5, 0.025, Ac, fyd), AMIN_FLEX(1000, 0.0002, fcd, 0.5, 0.025, Ac, fyd));
  // A moment beyond what the concrete can balance asks for the whole Asmin0.
  EXPECT_NEAR(AMIN_FLEX(1e6, 0.0002, fcd, 0.5, 0.025, Ac, fyd), 1 - a0 / 0.0002, 1e-12);
}

// ---- element information --------------------------------------------------------------

TEST_F(ConcreteMembers, ElementInformation) {
  modelo({fuerzas({}, {}), fuerzas({}, {}), fuerzas({}, {}), fuerzas({}, {})});
  EXPECT_EQ(ask(0, "CMH"), 1.5);
  EXPECT_EQ(ask(0, "CMAx"), 1.15);  // three characters compared
  EXPECT_EQ(ask(7, "CMC "), 1.6);
  EXPECT_EQ(ask(0, "H"), -7.5);  // element 0: nothing more is answered
  EXPECT_NEAR(ask(-4, "REC"), 0.05, 1e-15);  // design profile 4, a circle of 0.6
  EXPECT_NEAR(ask(2, "REC"), 0.3 / 12, 1e-15);  // a T beam: its web
  EXPECT_NEAR(ask(1, "REC"), 0.3 / 12, 1e-15);
  EXPECT_EQ(ask(1, "fyk "), kFyk);
  EXPECT_EQ(ask(2, "fykt"), kFyk);
  EXPECT_EQ(ask(3, "FCK"), kFck);
  EXPECT_EQ(ask(2, "BW"), 0.3);
  EXPECT_EQ(ask(3, "AL"), 0.0032);
  EXPECT_EQ(ask(4, "D"), 0.6);
  int ires = 0;
  double dres = 0;
  std::string cres = "    ";
  ASSERT_EQ(INF_E_H(2, "TIPP", ires, dres, cres), 0);
  EXPECT_EQ(cres, "VHST");
  // Densities of the units system.
  for (const auto& [sys, roh, roa] : std::vector<std::tuple<std::string, double, double>>{
           {"mkp ", 2350, 7820}, {"mt  ", 2.35, 7.82}, {"SI  ", 23500, 78200}, {"mkN ", 23.5, 78.2}}) {
    input::ParamsCP.SISUNI = sys;
    EXPECT_EQ(ask(0, "ROH"), roh) << sys;
    EXPECT_EQ(ask(0, "ROA"), roa) << sys;
  }
  EXPECT_EQ(core::STATUS, 0);
  // Refusals: an order the kind has not, an unknown order, an element past
  // the model, a system without densities.
  ask(1, "HF", 1);
  ask(1, "XYZ", 1);
  EXPECT_TRUE(has(errors(), "  **ERROR**\n    Orden *XYZ * no valida\n  Fallo en peticion de informacion (INF_E_H)\n"))
      << errors();
  ask(9, "H", 1);
  EXPECT_TRUE(has(errors(), " **ERROR**\n   Identificadores del elemento            9  no validos\n")) << errors();
  input::ParamsCP.SISUNI = "US-B";
  ask(0, "ROA", 1);
  EXPECT_EQ(core::STATUS, 0);  // the callers decide
}

TEST_F(ConcreteMembers, ElementInformationFollowsThePool) {
  // A block below the model, deleted and compacted away between calls.
  modelo({fuerzas({}, {}), fuerzas({}, {}), fuerzas({}, {}), fuerzas({}, {})}, 0, true);
  int& word = model::palabra_registro(model::RegMem::ElemsHormigon);
  EXPECT_EQ(ask(3, "H"), 0.4);
  EXPECT_NE(word, 0);
  ASSERT_EQ(core::BORRA("RELLENO"), 0);
  ASSERT_EQ(core::COMPAD(), 0);
  EXPECT_EQ(ask(3, "H"), 0.4);
  EXPECT_EQ(ask(4, "FYK"), kFyk);
  // The memory orders: "C_IM" releases the registration, "A_IM" takes it.
  ask(0, "C_IM");
  EXPECT_EQ(word, 0);
  ask(0, "A_IM");
  EXPECT_NE(word, 0);
  ask(0, "C_IM");
  EXPECT_EQ(word, 0);
  // Design profile 3 a circle of 0.6 asked for directly; a property that is
  // no design profile has none for the section service.
  Modelo m;
  m.perfiles = perfiles();
  std::swap(m.perfiles[2], m.perfiles[3]);
  m.barras.push_back({1, 4.0, 0.15, {std::array<double, 12>{}}});
  escribe(m);
  EXPECT_NEAR(ask(-3, "REC"), 0.05, 1e-15);
  ask(1, "H", 1);
  expect_fatal("EDATSEC_H");
}

// ---- cost ---------------------------------------------------------------------------------

TEST_F(ConcreteMembers, CostOfTheConcreteMembers) {
  // The beam: formwork 10·(0.3 + 2·0.5) per metre over 4 m; the circular
  // column: concrete 100·π·0.6²/4 per metre, not its element's area; the
  // others cost nothing, nor does a bar without a design profile.
  Modelo m;
  m.perfiles = perfiles();
  for (int p = 0; p < 4; ++p) m.barras.push_back({p + 2, 4.0, 0.15, {std::array<double, 12>{}}});
  m.barras.push_back({1, 4.0, 0.15, {std::array<double, 12>{}}});
  escribe(m);
  ASSERT_EQ(FOBJ_H(), 0);
  double fobj = 0;
  ASSERT_EQ(core::LECMDD_1("FOBJ", fobj), 0);
  EXPECT_NEAR(fobj, 52 + 100 * 3.14159265359 * 0.36 / 4 * 4, 1e-9);
  // A square beam: three sides of formwork.
  m.perfiles[0].datos = {0.4, 0.4, 0, 0, 0};
  m.barras.resize(1);
  escribe(m);
  ASSERT_EQ(FOBJ_H(), 0);
  ASSERT_EQ(core::LECMDD_1("FOBJ", fobj), 0);
  EXPECT_NEAR(fobj, 10 * 3 * 0.4 * 4, 1e-9);
  // No elements: no cost.
  core::TAMMODELO.NumElementos = 0;
  ASSERT_EQ(FOBJ_H(), 0);
  ASSERT_EQ(core::LECMDD_1("FOBJ", fobj), 0);
  EXPECT_EQ(fobj, 0);
  EXPECT_EQ(core::STATUS, 0) << errors();
}

}  // namespace
