// The sub-problems of the approximation loop on a textbook problem with
// closed-form functions: the five-segment cantilever of the moving-asymptote
// literature, minimise 0.0624 (x1 + ... + x5) subject to 61/x1³ + 37/x2³ +
// 19/x3³ + 7/x4³ + 1/x5³ <= 1, 1 <= x <= 10, from x = 5: its optimum is
// 1.33996 at (6.016, 5.309, 4.494, 3.502, 2.153).  The loop is driven here
// as the program drives it, with the exact functions in place of the
// analyses.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "optimisation/functions.hpp"
#include "optimisation/subproblem.hpp"
#include "ten_bar_fixture.hpp"

namespace {

constexpr std::array<double, 5> kC{61.0, 37.0, 19.0, 7.0, 1.0};
constexpr double kOptimo = 1.33996;

// The options, the design variables and their kinds of a loaded problem
// (the ten-bar truss); the sizes of the cantilever.
class Voladizo : public ten_bar_test::TenBar {
 protected:
  static std::span<double> d(std::string_view name) {
    int pos = 0, nf = 0, nc = 0, np = 0, len = 0;
    std::string type;
    core::BUSCA(name, pos);
    core::TAMANO(name, nf, nc, np, type, len);
    return {core::DA(pos), static_cast<std::size_t>(nf) * nc * np};
  }
  // The functions at VOPT into F, G, DF, DG.
  static void evalua() {
    const std::span<double> x = d("VOPT");
    double f = 0.0, s = 0.0;
    for (int i = 0; i < 5; ++i) {
      f += 0.0624 * x[i];
      s += kC[i] / (x[i] * x[i] * x[i]);
      d("DF")[i] = 0.0624;
      d("DG")[static_cast<std::size_t>(i)] = 3.0 * kC[i] / std::pow(x[i], 4);  // one row (ld 1)
    }
    d("F")[0] = f;
    d("G")[0] = 1.0 - s;
  }
  // Runs the loop; the sub-problems it took.
  int corre(std::string_view meto, std::string_view algo, std::string_view apro) {
    opcion("METO", meto), opcion("ALGO", algo), opcion("APRO", apro);
    // The program's default move limits and oscillation control, not the
    // options the ten-bar example ships.
    opcion("TLIMS", "VMIN"), opcion("ESCALV", "NO"), opcion("COOS", "SI");
    core::ESCMDE_1("MAXS", 40);
    core::ESCMDD_1("ACC", 1e-8);
    // The hybrid and power forms swing between two designs inside fixed move
    // limits; shrinking limits settle them.  The asymptotes do that by
    // themselves.
    core::ESCMDD_1("FACLV", apro == "MMA" ? 1.0 : 0.93);
    std::vector<std::int32_t> icon{1, 0, 5, 0, -5, 40};
    core::ESCMDE("ICON", icon);
    optimisation::ASMEAP(1);
    EXPECT_EQ(core::STATUS, 0);
    for (int i = 0; i < 5; ++i) d("VOPT")[i] = 5.0, d("XLV")[i] = 1.0, d("XUV")[i] = 10.0;
    for (int k = 1; k <= 80; ++k) {
      evalua();
      core::ESTADO_OPTIM.ITERSUB = k;
      core::ESTADO_OPTIM.Iteracion = 0;
      optimisation::DatosCiclo c;
      if (!optimisation::REMESU(c)) return -1;
      optimisation::SUBPRO(c);
      if (core::STATUS != 0) return -1;
      double f0 = d("FO")[0];
      evalua();
      int by_x = 0, by_f = 0;
      optimisation::CONVER(by_x, by_f, d("VOPT").first(5), d("XO").first(5), d("F")[0], f0, d("XUV").first(5),
                           d("XLV").first(5), 1e-4, 1e-6, k, false, -1, -1);
      if (by_x != 0 || by_f != 0) return k;
    }
    return 81;
  }
};

TEST_F(Voladizo, EachFormReachesTheOptimum) {
  bool first = true;
  struct Case {
    std::string_view meto, algo, apro;
  };
  for (const Case c : {Case{"DIAP", "NLPQ", "SHA"}, Case{"DIAP", "VF13", "SHA"}, Case{"DIAP", "NLPQ", "MMA"},
                       Case{"DIAP", "VF13", "GHA"}, Case{"DUAP", "VF13", "SHA"}, Case{"DUAP", "VF13", "MMA"}}) {
    const std::string name = std::string(c.meto) + "-" + std::string(c.algo) + "-" + std::string(c.apro);
    // Each form starts from a fresh model in a fresh folder; the last one
    // is removed by the fixture.
    if (!first) TearDown();
    first = false;
    SetUp();
    const int k = corre(c.meto, c.algo, c.apro);
    ASSERT_EQ(core::STATUS, 0) << name << testing::PrintToString(errors());
    EXPECT_LE(k, 80) << name;
    EXPECT_NEAR(d("F")[0], kOptimo, 2e-3 * kOptimo) << name;
    EXPECT_GE(d("G")[0], -1e-3) << name;
    EXPECT_NEAR(d("VOPT")[0], 6.016, 0.05) << name;
    EXPECT_NEAR(d("VOPT")[4], 2.153, 0.05) << name;
  }
}

}  // namespace
