// A shape-design problem loaded as "Cargar datos" loads it: the plate of
// examples/forma_m1.dvt, whose curved edge follows its design variables
// through model m1 and the mesh generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/pool.hpp"
#include "core/units.hpp"
#include "de_boor.hpp"
#include "design/design_application.hpp"
#include "design/shape_models.hpp"
#include "input/files.hpp"
#include "loaded_problem.hpp"
#include "model/mesh_input.hpp"

namespace {

using design_test::de_boor;
using design_test::LoadedProblem;
using design_test::Pt;

class ShapeProblem : public LoadedProblem {
 protected:
  void SetUp() override {
    LoadedProblem::SetUp();
    input::CARPETAS.DirTemporales = (dir_ / "Temporales").string() + "/";
  }
  void TearDown() override {
    for (std::string_view f : {model::kFicheroDefinicionMalla, model::kFicheroInformeMalla})
      if (const int u = core::unit_of_file(model::RutaFicheroMalla(f)); u > 0) core::close_unit(u);
    LoadedProblem::TearDown();
  }

  // Loads the example and applies its initial design, as the load does.
  void carga_forma() {
    carga(example("forma_m1.dvt"));
    ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
    core::PONPREF("Vort", "ane ");
    design::IntOA();
    ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  }
  static Pt nudo(std::string_view name, int k) { return {D2(name, k, 1), D2(name, k, 2)}; }
  // Whether a point is a node of the program's model.
  static bool en_la_malla(Pt p) {
    for (int n = 1; n <= shape("COOR").nf; ++n)
      if (std::abs(D2("COOR", n, 1) - p.x) < 1e-3 && std::abs(D2("COOR", n, 2) - p.y) < 1e-3) return true;
    return false;
  }
};

TEST_F(ShapeProblem, TheInitialDesignIsMeshedAtTheLoad) {
  carga_forma();
  EXPECT_TRUE(std::filesystem::exists(dir_ / "Temporales" / "fichgen.dat"));
  EXPECT_EQ(core::TAMMODELO.NumNudos, 175);
  EXPECT_EQ(shape("COOR").nf, 175);
  // The data file holds the mesh the generator gives for this design.
  EXPECT_NEAR(D2("COOR", 175, 1), 200.0, 1e-4);
  EXPECT_NEAR(D2("COOR", 151, 2), 45.0, 1e-4);
}

TEST_F(ShapeProblem, ANewDesignPutsTheFreeEdgeOnItsCurve) {
  carga_forma();
  const double v2 = 45.0, v3 = 15.0;
  core::PONPREF("####", "####");
  core::ESCMDD("VDIS", std::vector<double>{10.0, v2, v3});
  core::PONPREF("Vort", "ane ");
  design::IntOA();
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());

  // The edge from (155, 45) to (90, 90): the quadratic B-spline of the
  // uniform rule, spans of 1 and 0.5, with PC1 and PC2 where the design
  // puts them.  Supernodes 18, 12 and 13 are its mesh samples 3, 5 and 9.
  const std::vector<Pt> P{{155, 45}, {90 + v2, 45}, {90, 45 + v3}, {90, 90}};
  const std::vector<double> T{0, 0, 0, 1, 1.5, 1.5, 1.5}, w{1, 1, 1, 1};
  struct Case {
    int node, span;
    double t;
  };
  for (const Case& c : {Case{18, 2, 2.0 / 6}, Case{12, 2, 4.0 / 6}, Case{13, 3, 1.0 + 0.5 * 2 / 6}}) {
    const Pt want = de_boor(2, T, P, w, c.span, c.t), got = nudo("COOR_SE", c.node);
    EXPECT_NEAR(got.x, want.x, 1e-4) << "supernode " << c.node;
    EXPECT_NEAR(got.y, want.y, 1e-4) << "supernode " << c.node;
  }
  // The regenerated mesh has every corner supernode among its nodes, and
  // the analysis model's coordinates follow it.
  for (int k : {1, 3, 5, 7, 10, 12, 15, 17, 20, 22}) EXPECT_TRUE(en_la_malla(nudo("COOR_SE", k))) << k;
  EXPECT_EQ(core::TAMMODELO.NumNudos, 175);
  const double y = D2("COOR", 100, 2);
  core::PONPREF("Ulvo", "90  ");
  EXPECT_EQ(D2("COOR", 100, 2), y);
}

TEST_F(ShapeProblem, TwoShapeProblemsInOneRunBothMesh) {
  // The second load empties the pool: its model is built again, or the
  // update would fail on the arrays the first one made.
  carga_forma();
  ASSERT_TRUE(design::MODELO_FORMA.ModeloCreado);
  carga_forma();
  EXPECT_TRUE(design::MODELO_FORMA.ModeloCreado);
  EXPECT_EQ(shape("COOR_SE").nf, 23);
  EXPECT_EQ(core::TAMMODELO.NumNudos, 175);
}

TEST_F(ShapeProblem, AModelWhoseMeshIsNotTheGeneratedOneTakesTheGeneratedMesh) {
  // The data file without its last element: the generator gives 288, which
  // become the elements of the analysis model.
  std::vector<std::string> lines = example("forma_m1.dvt");
  const auto last = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("288 ", 0) == 0; });
  ASSERT_NE(last, lines.end());
  lines.erase(last);
  carga(lines);
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  EXPECT_EQ(core::TAMMODELO.NumElementos, 287);
  core::PONPREF("Vort", "ane ");
  design::IntOA();
  EXPECT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  EXPECT_TRUE(design::MODELO_FORMA.ModeloCreado);
  EXPECT_EQ(core::TAMMODELO.NumElementos, 288);
  core::PONPREF("Ulvo", "90  ");
  EXPECT_EQ(shape("IE01").nf, 288);
  EXPECT_EQ(shape("COOR").nf, 175);
}

TEST_F(ShapeProblem, ALaterDesignWhoseMeshHasOtherNodesStops) {
  // The analysis model keeps the nodes of the first generation: a later one
  // that gave another count would be analysed on the wrong nodes.
  carga_forma();
  core::TAMMODELO.NumNudos = 174;
  core::PONPREF("Vort", "ane ");
  design::IntOA();
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(has(errors(), "La malla generada no coincide con la del modelo")) << testing::PrintToString(errors());
  EXPECT_TRUE(has(errors(), "Nudos del modelo          174  generados          175"));
  EXPECT_TRUE(has(errors(), "Detectado en: DF_ACTUA"));
}

}  // namespace
