// Response surfaces on the ten-bar truss with a geometric variable, the
// height of node 1 (variable 11, 300 <= H <= 420, from 360), and a
// stand-in for the resizing whose response is a known function of H: the
// fits, the clipping to the bounds, the stops and the best design kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/text.hpp"
#include "evaluation_fixture.hpp"
#include "optimisation/methods.hpp"
#include "optimisation/response_surface.hpp"

namespace {

using evaluation_test::EvaluationTest;
using namespace core::literals;

class ResponseSurface : public EvaluationTest {
 protected:
  void TearDown() override {
    optimisation::REDIMENSIONADO_SR = {};
    EvaluationTest::TearDown();
  }

  // The ten-bar truss with the height of node 1 as variable 11.
  void carga_problema(const std::string& start = "360.0") {
    std::vector<std::string> lines = example("diez_barras.dvt");
    auto at = std::find(lines.begin(), lines.end(), "1 A 10 A 0.1 10.0 40.0");
    ASSERT_NE(at, lines.end());
    at = lines.insert(at + 1, "11 H 300.0 " + start + " 420.0");
    at = std::find(lines.begin(), lines.end(), ">FUNCION OBJETIVO");
    lines.insert(at, {">COORDENADAS DE DISEÑO", "1 0.0 1", "1.0 1 11 1.0", "COORDENADAS DIRECTAS", "1 Y 1"});
    prepara(lines);
  }

  // The stand-in resizing: the sections of the response are not touched;
  // FOBJ is the response at H.  Each call's report switch is kept.
  void responde(std::function<double(double)> f) {
    optimisation::REDIMENSIONADO_SR.MREDIM = [this, f](int evaluate_first, int redraw, int report) {
      EXPECT_EQ(evaluate_first, 0);
      EXPECT_EQ(redraw, 0);
      reports.push_back(report);
      const double h = D("VDIS", 11);
      heights.push_back(h);
      core::ESCMDD_1("FOBJ", f(h));
    };
  }

  // The value after `key` in the records of the fits, from record `from`
  // of the results file on.
  std::vector<double> records(std::string_view key, std::size_t from = 0) {
    std::vector<double> out;
    const std::vector<std::string> r = results();
    for (std::size_t i = from; i < r.size(); ++i) {
      const std::string& l = r[i];
      const std::size_t k = l.find(key);
      if (l.starts_with("Iter=") && k != std::string::npos) out.push_back(std::strtod(l.c_str() + k + key.size(), nullptr));
    }
    return out;
  }

  std::vector<int> reports;
  std::vector<double> heights;
};

TEST_F(ResponseSurface, FitsClipsStopsAndKeepsTheBestDesign) {
  struct Case {
    std::string name, start;
    std::function<double(double)> f;
    double best;                    // the height left, its response the smallest met
    std::vector<double> vertices;   // the unclipped vertex of each fit
    std::vector<double> clipped;
    bool notice;
  };
  const auto parabola = [](double x) { return (x - 340.0) * (x - 340.0) / 10.0 + 5000.0; };
  const auto step = [](double x) { return x < 350.0 ? 100.0 : x > 375.0 ? 60.0 : 50.0; };
  const std::vector<Case> cases{
      // The vertex of the response in one fit; the second fit finds it again.
      {"parabola", "360.0", parabola, 340.0, {340.0, 340.0}, {340.0, 340.0}, false},
      // A vertex past DMAX is clipped, evaluated there, and ends the search.
      {"beyond DMAX", "360.0", [](double x) { return (x - 500.0) * (x - 500.0); }, 420.0, {500.0}, {420.0}, false},
      // A concave response has no minimum: the search stops at once with a
      // notice and the best of the three points, the lower bound, is kept
      // rather than the vertex of the maximum (380) or the last point.
      {"concave", "360.0", [](double x) { return -(x - 380.0) * (x - 380.0); }, 300.0, {}, {}, true},
      // A fitted point worse than the middle one, then a fit without a
      // minimum: the middle point's design comes back.
      {"worse fit", "360.0", step, 360.0, {380.0}, {380.0}, true},
      // Starting on a bound, two abscissae coincide.
      {"start on DMIN", "300.0", parabola, 300.0, {}, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    carga_problema(c.start);
    reports.clear(), heights.clear();
    responde(c.f);
    core::ESTADO_OPTIM.Iteracion = 17;
    const std::size_t from = results().size(), notices_from = notices().size();
    optimisation::MOPT_SR();
    ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());

    EXPECT_NEAR(D("VDIS", 11), c.best, 1e-9);
    EXPECT_NEAR(D("FOBJ", 1), c.f(c.best), 1e-9);
    const std::vector<double> xc = records("xoptc=", from), x = records(" xopt=", from);
    ASSERT_EQ(xc.size(), c.vertices.size());
    for (std::size_t i = 0; i < xc.size(); ++i) {
      EXPECT_NEAR(xc[i], c.vertices[i], 1e-6) << i;
      EXPECT_NEAR(x[i], c.clipped[i], 1e-6) << i;
    }
    // The three responses with the resizing report, the fits without.
    ASSERT_GE(reports.size(), 3u);
    EXPECT_EQ(std::vector<int>(reports.begin(), reports.begin() + 3), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(std::count(reports.begin() + 3, reports.end(), 1), 0);
    EXPECT_EQ(std::vector<double>(heights.begin(), heights.begin() + 3),
              (std::vector<double>{std::stod(c.start), 300.0, 420.0}));
    const std::vector<std::string> n = notices();
    EXPECT_EQ(has_part({n.begin() + static_cast<std::ptrdiff_t>(notices_from), n.end()},
                       "Se conserva el mejor diseño evaluado"_l1),
              c.notice)
        << testing::PrintToString(n);
    const std::vector<std::string> r = results();
    EXPECT_TRUE(in_order({r.begin() + static_cast<std::ptrdiff_t>(from), r.end()},
                         {std::string(45, '*'), "Fin optimizacion con superficies de respuesta", std::string(45, '*')}));
    EXPECT_EQ(core::ESTADO_OPTIM.Iteracion, 17);
    EXPECT_EQ(doubles("VDISO")[10], std::stod(c.start));
  }
}

TEST_F(ResponseSurface, AtMostFourFits) {
  // A response that is no parabola: each fit moves the vertex a little.
  carga_problema();
  responde([](double x) { return std::pow(std::abs(x - 331.0), 1.5); });
  optimisation::MOPT_SR();
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  EXPECT_EQ(records("xoptc=").size(), 4u);
  EXPECT_EQ(records("fint=").size(), 4u);
  EXPECT_LT(std::abs(D("VDIS", 11) - 331.0), 10.0);
}

TEST_F(ResponseSurface, AProblemWithoutGeometricVariablesIsLeftAlone) {
  prepara(example("diez_barras.dvt"));
  responde([](double) { return 0.0; });
  const std::vector<double> before = doubles("VDIS");
  optimisation::MOPT_SR();
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(doubles("VDIS"), before);
  EXPECT_TRUE(has_part(notices(), "el problema no tiene variables geométricas"_l1)) << testing::PrintToString(notices());
}

TEST_F(ResponseSurface, WithoutPropertyVariablesTheDesignStaysAsItWas) {
  // The height of node 1 the only design variable: the resizing has nothing
  // to size and leaves the objective as it was, so every trial height would
  // read the objective of the start and the search would end on DMAX with
  // the objective of 360.  The method leaves the design alone.
  std::vector<std::string> lines = example("diez_barras.dvt");
  auto at = std::find(lines.begin(), lines.end(), "1 A 10 A 0.1 10.0 40.0");
  ASSERT_NE(at, lines.end());
  *at = "1 H 300.0 360.0 420.0";
  const auto from = std::find(lines.begin(), lines.end(), ">PROPIEDADES DE DISEÑO");
  const auto to = std::find(lines.begin(), lines.end(), ">FUNCION OBJETIVO");
  ASSERT_LT(from, to);
  at = lines.erase(from, to);
  lines.insert(at, {">COORDENADAS DE DISEÑO", "1 0.0 1", "1.0 1 1 1.0", "COORDENADAS DIRECTAS", "1 Y 1"});
  prepara(lines);
  const std::vector<double> before = doubles("VDIS");
  optimisation::MOPT_SR();
  EXPECT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  EXPECT_EQ(doubles("VDIS"), before);
  EXPECT_TRUE(records("xoptc=").empty());
  EXPECT_TRUE(has_part(notices(), "el problema no tiene variables de propiedades activas")) << testing::PrintToString(notices());
}

TEST_F(ResponseSurface, AFailedResizingEndsTheMethod) {
  carga_problema();
  optimisation::REDIMENSIONADO_SR.MREDIM = [](int, int, int) { core::STATUS = 10; };
  core::ESTADO_OPTIM.Iteracion = 3;
  optimisation::MOPT_SR();
  EXPECT_EQ(core::STATUS, 10);
  EXPECT_FALSE(has(results(), "Fin optimizacion con superficies de respuesta"));
  EXPECT_EQ(core::ESTADO_OPTIM.Iteracion, 3);
}

}  // namespace
