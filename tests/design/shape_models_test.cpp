// The shape models of a shape-design problem: choosing and building the
// built-in models, the control points, the interpolated points, the curve
// pass with its drawing set, "fichgen.dat" and the whole update with the
// mesh generator.
#include "design/shape_models.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/pool.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "design/bsplines.hpp"
#include "design/mesh_file.hpp"
#include "design/shape_builtin.hpp"
#include "design/shape_drawing.hpp"
#include "design_fixture.hpp"
#include "input/files.hpp"
#include "input/logical_units.hpp"
#include "model/mesh_driver.hpp"
#include "model/mesh_input.hpp"

namespace {

using design_test::DesignTest;

class ShapeModels : public DesignTest {
 protected:
  void SetUp() override {
    DesignTest::SetUp();
    std::filesystem::create_directories(dir_ / "Temporales");
    input::CARPETAS.DirTemporales = (dir_ / "Temporales").string() + "/";
    design::IniModeloForma();
    core::TAMMODELO = {};  // no model loaded: the generated mesh is taken as it is
  }
  void TearDown() override {
    for (std::string_view f : {model::kFicheroDefinicionMalla, model::kFicheroInformeMalla})
      if (const int u = core::unit_of_file(model::RutaFicheroMalla(f)); u > 0) core::close_unit(u);
    design::IniModeloForma();
    DesignTest::TearDown();
  }

  // The design values under the design data's prefix and the model
  // identifier; the shape model then works under the program's model, as
  // the design is applied.
  static void problema(std::string_view id, const std::vector<double>& vdis) {
    core::PONPREF("####", "####");
    int pos = 0;
    ASSERT_EQ(core::CREA_C("VDIS", "D", static_cast<int>(vdis.size()), 1, 1, pos), 0);
    core::ESCMDD("VDIS", vdis);
    core::PONPREF("Vort", "ane ");
    input::ParamsCP.ID_MOD = std::string(id);
  }
  static void vdis(int k, double v) {
    core::PONPREF("####", "####");
    int pos = 0;
    ASSERT_EQ(core::BUSCA("VDIS", pos), 0);
    *core::DA(pos + k - 1) = v;
    core::PONPREF("Vort", "ane ");
  }
  static bool existe_(std::string_view name) {
    int flag = 0;
    return core::EXISTE(name, flag) == 0 && flag == 1;
  }
  static std::vector<float> reals(std::string_view name) {
    const Shape s = shape(name);
    std::vector<float> v(static_cast<std::size_t>(s.nf) * s.nc * s.np);
    core::LECMDR(name, std::span<float>(v.data(), v.size()));
    return v;
  }
  bool fatal(std::string_view routine) { return has(errors(), "Detectado en: " + std::string(routine)); }

  std::filesystem::path fichgen() const { return dir_ / "Temporales" / "fichgen.dat"; }
  std::vector<std::string> lineas(const std::filesystem::path& p) {
    if (const int u = core::unit_of_file(p.string()); u > 0) core::flush_unit(u);
    std::ifstream in(p, std::ios::binary);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }
  static double X(std::string_view name, int k) { return D2(name, k, 1); }
  static double Y(std::string_view name, int k) { return D2(name, k, 2); }
  static double D2(std::string_view name, int i, int j) {
    return doubles(name).at(static_cast<std::size_t>((i - 1) + (j - 1) * shape(name).nf));
  }
};

// m1's design: PC1 30 to the right of (90, 45), PC2 25 above it.
const std::vector<double> kM1{0.01, 30.0, 25.0};

// ---- choosing the model ---------------------------------------------------------

TEST_F(ShapeModels, IdentifiersThatNameNoModelAreRefused) {
  for (std::string id : {"M1-2000", "m5-2000", "m1-4000", "m1-2200", "m1-2", "********"}) {
    SCOPED_TRACE(id);
    core::STATUS = 0;
    problema(id, kM1);
    design::DF_DMOD();
    EXPECT_EQ(core::STATUS, 1);
    EXPECT_TRUE(has(errors(), "**ERROR**"));
    EXPECT_TRUE(has(errors(), "Modelo " + core::padded(id, 8) + " no valido")) << testing::PrintToString(errors());
    EXPECT_TRUE(fatal("DF_DMOD"));
    EXPECT_FALSE(existe_("COOR_PG"));
  }
}

TEST_F(ShapeModels, ModelM2IsNotAvailableUntilItsBuilderIsInstalled) {
  problema("m2-2000", kM1);
  design::DF_DMOD();
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(has_part(notices(), "MD_M2"));
  core::STATUS = 0;
  int built = 0;
  design::HOOKS.MD_M2 = [&built] { ++built; };
  design::DF_DMOD();
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(built, 1);
}

// ---- the built-in models -----------------------------------------------------------

TEST_F(ShapeModels, ModelM1FollowsItsOptions) {
  problema("m1-2100", kM1);
  design::DF_DMOD();
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  EXPECT_EQ(doubles("WGTS"), (std::vector<double>{1.0, 1.5, 1.5, 1.0}));
  EXPECT_EQ(ints("NPT_BS"), std::vector<int>{6});
  EXPECT_EQ(I2("INF_BS", 1, 5), 2);
  EXPECT_EQ(I2("INF_BS", 1, 6), 1);
  EXPECT_EQ(I2("INF_BS", 1, 9), 2);
  // The control points follow VDIS(2) and VDIS(3) from (90, 45).
  EXPECT_DOUBLE_EQ(X("COOR_PC", 1), 120.0);
  EXPECT_DOUBLE_EQ(Y("COOR_PC", 1), 45.0);
  EXPECT_NEAR(X("COOR_PC", 2), 90.0, 1e-9);
  EXPECT_DOUBLE_EQ(Y("COOR_PC", 2), 70.0);
  EXPECT_EQ(shape("INF_N_SE").nf, 23);
  EXPECT_EQ(shape("INF_SE").nf, 4);

  // The cubic kind samples the one span 12 times: the same 13 mesh samples
  // counted, other points of the curve in the mesh.
  std::vector<double> ps[2];
  int i = 0;
  for (std::string id : {"m1-2000", "m1-3000"}) {
    core::INIMD();
    core::UNIMD();
    problema(id, kM1);
    design::DF_DMOD();
    design::DF_REPF(1, 0, 0);
    ASSERT_EQ(core::STATUS, 0) << id << testing::PrintToString(errors());
    EXPECT_EQ(ints("NPT_BS"), std::vector<int>{id[3] == '3' ? 12 : 6});
    EXPECT_NEAR(X("COOR_PS", 1), 155.0, 1e-4) << id;
    EXPECT_NEAR(Y("COOR_PS", 13), 90.0, 1e-4) << id;
    for (int k : {3, 5, 9}) ps[i].push_back(X("COOR_PS", k));
    ++i;
  }
  for (std::size_t k = 0; k < 3; ++k) EXPECT_GT(std::abs(ps[0][k] - ps[1][k]), 1e-3) << k;
}

TEST_F(ShapeModels, ModelM4PlacesItsControlPointsAlongItsDirections) {
  std::vector<double> v(8, 5.0);
  v[1] = 10.0;
  problema("m4-2000", v);
  design::DF_DMOD();
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  EXPECT_DOUBLE_EQ(X("COOR_PC", 1), 77.5);
  EXPECT_DOUBLE_EQ(Y("COOR_PC", 1), 0.0);
  const double t = 11.9888 * 3.14159265359 / 180.0;
  EXPECT_DOUBLE_EQ(X("COOR_PC", 2), 67.5 + 10.0 * std::cos(t));
  EXPECT_DOUBLE_EQ(Y("COOR_PC", 2), 10.0 * std::sin(t));
  EXPECT_EQ(shape("WGTS").nf, 11);
}

TEST_F(ShapeModels, ClosedCurvesGetRoomForTheirWeights) {
  // m1 and m4 hold fewer weights than their closed curves rewrite: the
  // arrays are made long enough and the pass stays inside them.
  struct Case {
    std::string id;
    int nv, weights;
  };
  for (const Case& c : {Case{"m1-2001", 3, 7}, Case{"m4-2001", 8, 12}}) {
    SCOPED_TRACE(c.id);
    core::INIMD();
    core::UNIMD();
    core::STATUS = 0;
    problema(c.id, std::vector<double>(static_cast<std::size_t>(c.nv), 10.0));
    design::DF_DMOD();
    ASSERT_EQ(shape("WGTS").nf, c.weights);
    design::DF_REPF(1, 0, 0);
    ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
    std::vector<double> expected;
    for (int k = 1; k <= c.weights; ++k) expected.push_back(k % 2 == 1 ? 1.0 : 0.4);
    EXPECT_EQ(doubles("WGTS"), expected);
  }
  // m3's closed curves need more mesh samples than COOR_PS holds: refused.
  core::INIMD();
  core::UNIMD();
  problema("m3-2001", std::vector<double>(17, 2.0));
  design::DF_DMOD();
  ASSERT_EQ(core::STATUS, 0);
  design::DF_REPF(1, 0, 0);
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(has(errors(), "Dimension de COOR_PS insuficiente")) << testing::PrintToString(errors());
  EXPECT_TRUE(fatal("CALBS"));
}

// ---- control points and interpolated points ------------------------------------------

TEST_F(ShapeModels, ASecondDesignVariableAddsAlongTheSameDirection) {
  std::vector<double> pf{90, 45}, dir{0.0, 1.5707963267949}, pc(4, 0.0), vdis{0, 20, 5};
  std::vector<std::int32_t> inf{1, 1, 1, 2, 2, 3, 3, 0};  // two rows: (1,1,2,3) and (1,2,3,0)
  const design::TablaEnteros INF{inf.data(), 2, 4};
  ASSERT_EQ(design::EACT_PC({pc.data(), 2}, INF, {pf.data(), 1}, dir, vdis), 0);
  EXPECT_EQ(pc[0], 115.0);
  EXPECT_EQ(pc[2], 45.0);
  EXPECT_NEAR(pc[1], 90.0, 1e-9);
  EXPECT_DOUBLE_EQ(pc[3], 50.0);
  // A reference outside its array is refused.
  inf[2] = 7;
  EXPECT_EQ(design::EACT_PC({pc.data(), 2}, INF, {pf.data(), 1}, dir, vdis), 1);
}

TEST_F(ShapeModels, InterpolatedPointsWaitForThePointsTheyNeed) {
  // Row 1 needs row 2, which comes later in the sweep; 500 is the midpoint,
  // 275 the single-precision 0.275.
  std::vector<double> pg{0, 200, 0, 0}, ps{0, 0}, pd(6, -1.0);
  std::vector<std::int32_t> inf{1, 1, 1, 1, 1, 3, 2, 2, 2, 3, 1, 3, 500, 275, 500};
  // rows: (PG1, PD2, 500), (PG1, PG2, 275), (PD1, PD2, 500)
  std::vector<std::int32_t> tpd(3, 9);
  const design::TablaEnteros INF{inf.data(), 3, 5};
  ASSERT_EQ(design::ECOOR_PD({pg.data(), 2}, {ps.data(), 1}, INF, {pd.data(), 3}, tpd), 0);
  const double t275 = static_cast<double>(275.0f / 1000.0f);
  EXPECT_EQ(pd[1], 200.0 * t275);
  EXPECT_NE(t275, 0.275);
  EXPECT_EQ(pd[0], pd[1] * 0.5);
  EXPECT_DOUBLE_EQ(pd[2], (pd[0] + pd[1]) / 2);
  EXPECT_EQ(tpd, (std::vector<std::int32_t>{1, 1, 1}));

  // Two rows that refer to each other: 30 sweeps, the records, the report;
  // the row that could be computed keeps its value.
  std::vector<std::int32_t> cycle{2, 1, 1, 3, 3, 1, 1, 1, 1, 1, 1, 1, 500, 500, 500};
  // rows: (PD2, PG1), (PD1, PG1), (PG1, PG1)
  core::STATUS = 0;
  std::fill(pd.begin(), pd.end(), -1.0);
  EXPECT_EQ(design::ECOOR_PD({pg.data(), 2}, {ps.data(), 1}, {cycle.data(), 3, 5}, {pd.data(), 3}, tpd), 1);
  EXPECT_EQ(core::STATUS, 1);
  const auto e = errors();
  for (std::string r : {"**ERROR**", "No se pueden obtener las coordenadas", "Iteraciones realizadas           30",
                        "Numero maximo permitido          30", "Puntos sin coordenadas            0           0           1"})
    EXPECT_TRUE(has(e, r)) << r << testing::PrintToString(e);
  EXPECT_TRUE(fatal("ECOOR_PD"));
  EXPECT_EQ(pd[2], 0.0);
  EXPECT_EQ(pd[0], -1.0);
}

// ---- the curve pass ----------------------------------------------------------------

TEST_F(ShapeModels, TheCurvePassDrawsModelM1) {
  problema("m1-2000", kM1);
  design::DF_DMOD();
  for (int pass = 1; pass <= 2; ++pass) {
    SCOPED_TRACE(pass);
    design::DF_REPF(1, 0, 0);
    ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
    // 6 geometry points, 5 segments, 13 mesh samples and 14 drawing samples.
    EXPECT_EQ(shape("CPUN1").nf, 43);
    EXPECT_EQ(shape("TPUN1").nf, 43);
    EXPECT_EQ(shape("CLIN1").nf, 18);
    EXPECT_EQ(shape("TLIN1").nf, 18);
  }
  const std::vector<int> kinds = ints("TPUN1");
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), 5), 13);
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), 0), 14);
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), 2), 10);
  // The control-point moves and the superelement outlines on request.
  design::DF_REPF(1, 1, 1);
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(shape("CPUN1").nf, 43 + 2 * 2 + 4 * 9);
  EXPECT_EQ(shape("CLIN1").nf, 18 + 2 + 4 * 8);
  // The superelement nodes sit on their points: node 12 is mesh sample 5.
  EXPECT_EQ(X("COOR_SE", 12), X("COOR_PS", 5));
  EXPECT_EQ(Y("COOR_SE", 12), Y("COOR_PS", 5));
}

TEST_F(ShapeModels, ArcsAreDrawnOpenOrClosed) {
  std::vector<double> v(8, 5.0);
  problema("m4-2000", v);
  design::DF_DMOD();
  design::DF_REPF(1, 0, 0);
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  // 11 geometry points, 3 segments, the arc, the curve of 7 spans.
  const int points = 11 + 6 + 24 + 15 + 7 * 7, lines = 3 + 23 + 7 * 7 - 1;
  EXPECT_EQ(shape("CPUN1").nf, points);
  EXPECT_EQ(shape("CLIN1").nf, lines);
  // The arc's points are 16 to 39: from (75, 0) to the end angle, (60, 0).
  const auto px = [&](int k) { return reals("CPUN1").at(static_cast<std::size_t>(k - 1)); };
  const auto py = [&](int k) { return reals("CPUN1").at(static_cast<std::size_t>(points + k - 1)); };
  EXPECT_FLOAT_EQ(px(16), 75.0f);
  EXPECT_NEAR(px(39), 60.0, 1e-5);
  EXPECT_NEAR(py(39), 0.0, 1e-5);

  // From 360 to 0 degrees the arc is a closed circle of 15-degree steps.
  int pos = 0;
  ASSERT_EQ(core::BUSCA("INF_ARCO", pos), 0);
  *core::IA(pos + 4) = 360;
  *core::IA(pos + 5) = 0;
  design::DF_REPF(1, 0, 0);
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(shape("CPUN1").nf, points);
  EXPECT_EQ(shape("CLIN1").nf, lines + 1);
  const double a = 345.0 * 3.14159265359 / 180.0;
  EXPECT_NEAR(px(17), 67.5 + 7.5 * std::cos(a), 1e-5);
  EXPECT_NEAR(py(17), 7.5 * std::sin(a), 1e-5);

  // A model without arcs is drawn without them.
  ASSERT_EQ(core::BORRA("INF_ARCO"), 0);
  ASSERT_EQ(core::BUSCA("INF_CC", pos), 0);
  *core::IA(pos + 2) = 1;  // the arc's place holds a segment
  *core::IA(pos + 5 + 2) = 1;
  design::DF_REPF(1, 0, 0);
  EXPECT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  EXPECT_EQ(shape("CPUN1").nf, points - 24 + 2);
}

// ---- "fichgen.dat" -------------------------------------------------------------------

TEST_F(ShapeModels, TheMeshFileOfModelM1) {
  problema("m1-2000", kM1);
  design::DF_DMOD();
  design::DF_REPF(1, 0, 0);
  design::MCOOR_PD();
  design::MACT_CS();
  design::MGENFICH();
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  const std::vector<std::string> f = lineas(fichgen());
  ASSERT_EQ(f.size(), 7u + 23u + 1u + 4u);
  EXPECT_EQ(f[0], ">TITULO");
  EXPECT_EQ(f[1], "   Modelo");
  EXPECT_EQ(f[3], "   NSUP=    4   NNUD=   23  NSIST=    0");
  EXPECT_EQ(f[4], "   TIMP=    1   OREN=    0  TSAL= ULVO");
  EXPECT_EQ(f[5], ">SISTEMAS DE COORDENADAS");
  EXPECT_EQ(f[6], ">COORDENADAS");
  EXPECT_EQ(f[7], " 0    1    0.000000E+00    0.000000E+00");
  EXPECT_EQ(f[7 + 16], " 0   17    0.155000E+03    0.450000E+02");
  EXPECT_EQ(f[30], ">DATOS DE SUPERELEMENTOS");
  EXPECT_EQ(f[31], "   1   6   7   1   1   2   3   4   5   6   7   8   1   1   1");
  for (int k = 7; k < 30; ++k) EXPECT_EQ(f[static_cast<std::size_t>(k)].size(), 39u);
  for (int k = 31; k < 35; ++k) EXPECT_EQ(f[static_cast<std::size_t>(k)].size(), 60u);

  // A second design rewrites the file from its first record.
  vdis(2, 40.0);
  design::MACT_PC();
  design::DF_REPF(1, 0, 0);
  design::MACT_CS();
  design::MGENFICH();
  const std::vector<std::string> g = lineas(fichgen());
  ASSERT_EQ(g.size(), f.size());
  EXPECT_EQ(g[0], ">TITULO");
  EXPECT_NE(g, f);
}

TEST_F(ShapeModels, NegativeCoordinatesFillTheirField) {
  std::vector<double> se{-12.5, 3.0, 0.001, -1.0e-5};
  std::vector<std::int32_t> inf(14, 0);
  inf[0] = 2;
  const int u = 60;
  const std::string p = (dir_ / "nodos.dat").string();
  ASSERT_EQ(core::open_unit(u, p, core::OpenStatus::Replace, core::Form::Formatted), 0);
  ASSERT_EQ(design::EGENFICH(u, 1, 2, 0, 1, 0, {inf.data(), 1, 14}, {se.data(), 2}), 0);
  core::close_unit(u);
  const std::vector<std::string> f = lineas(p);
  ASSERT_EQ(f.size(), 11u);
  EXPECT_EQ(f[7], " 0    1   -0.125000E+02    0.100000E-02");
  EXPECT_EQ(f[8], " 0    2    0.300000E+01   -0.100000E-04");
}

// ---- the update -----------------------------------------------------------------------

TEST_F(ShapeModels, TheUpdateMeshesTheModelOfTheDesign) {
  problema("m1-2000", kM1);
  design::DF_ACTUA();
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  EXPECT_TRUE(design::MODELO_FORMA.ModeloCreado);
  const int nodes = core::TAMMODELO.NumNudos;
  EXPECT_GT(nodes, 23);
  EXPECT_EQ(shape("COOR").nf, nodes);
  // Every corner supernode is a node of the mesh.
  for (int k : {1, 3, 5, 7, 10, 12, 15, 17, 20, 22}) {
    bool found = false;
    for (int n = 1; n <= nodes && !found; ++n)
      found = std::abs(X("COOR", n) - X("COOR_SE", k)) < 1e-3 && std::abs(Y("COOR", n) - Y("COOR_SE", k)) < 1e-3;
    EXPECT_TRUE(found) << "supernode " << k;
  }
  // Another design moves the curve's nodes and the mesh with them.
  vdis(3, 35.0);
  const double y12 = Y("COOR_SE", 12);
  design::DF_ACTUA();
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_GT(Y("COOR_SE", 12), y12);
  EXPECT_EQ(core::TAMMODELO.NumNudos, nodes);
}

TEST_F(ShapeModels, EveryModelMeshesItsShapeCounterClockwise) {
  // The designs of the models: m3's ring 20 wide about the hole over an
  // arch 15 from the axis, m4's boundary 15 from its base points.
  const std::vector<double> m3{0, 20, 1, 1, 20, 22, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15}, m4(8, 15.0);
  struct Case {
    std::string id;
    std::vector<double> vdis;
    int supernodes, samples;
  };
  for (const Case& c : {Case{"m1-2000", kM1, 23, 13}, Case{"m1-3000", kM1, 23, 13}, Case{"m1-2110", kM1, 23, 13},
                        Case{"m3-3000", m3, 90, 74}, Case{"m4-2000", m4, 33, 15}, Case{"m4-3000", m4, 33, 13}}) {
    SCOPED_TRACE(c.id);
    core::INIMD();
    core::UNIMD();
    core::TAMMODELO = {};
    design::IniModeloForma();
    problema(c.id, c.vdis);
    design::DF_ACTUA();
    ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
    EXPECT_EQ(shape("COOR_SE").nf, c.supernodes);
    // The mesh samples of every curve of the pass.
    const std::vector<int> kinds = ints("TPUN1");
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), 5), c.samples);
    const int N = core::TAMMODELO.NumNudos, NE = core::TAMMODELO.NumElementos;
    const std::vector<double> coor = doubles("COOR");
    core::PONPREF("####", "####");
    const std::vector<int> infe = ints("INFE");
    core::PONPREF("Vort", "ane ");
    for (int e = 0; e < NE; ++e) {
      const auto p = [&](int j) {
        const int n = infe[static_cast<std::size_t>(e + j * NE)] - 1;
        return std::pair{coor[static_cast<std::size_t>(n)], coor[static_cast<std::size_t>(N + n)]};
      };
      const auto [x1, y1] = p(0);
      const auto [x2, y2] = p(1);
      const auto [x3, y3] = p(2);
      ASSERT_GT((x2 - x1) * (y3 - y1) - (x3 - x1) * (y2 - y1), 0.0) << "element " << e + 1;
    }
  }
}

TEST_F(ShapeModels, TheUpdateStopsAtTheFirstFailingStep) {
  problema("m1-2000", kM1);
  design::DF_ACTUA();
  ASSERT_EQ(core::STATUS, 0);
  std::filesystem::remove(fichgen());
  for (std::string_view f : {model::kFicheroDefinicionMalla, model::kFicheroInformeMalla})
    if (const int u = core::unit_of_file(model::RutaFicheroMalla(f)); u > 0) core::close_unit(u);
  input::reset_logical_units();
  // Without INF_PD the interpolated points fail: no file, no mesh.
  ASSERT_EQ(core::BORRA("INF_PD"), 0);
  design::DF_ACTUA();
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(fatal("MCOOR_PD"));
  EXPECT_FALSE(std::filesystem::exists(fichgen()));
}

TEST_F(ShapeModels, AMeshFileThatCannotBeOpenedEndsTheUpdate) {
  problema("m1-2000", kM1);
  input::CARPETAS.DirTemporales = (dir_ / "no_existe" / "").string();
  design::DF_ACTUA();
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(has_part(errors(), "No se puede abrir el archivo")) << testing::PrintToString(errors());
  EXPECT_TRUE(fatal("MGENFICH"));
  EXPECT_FALSE(design::MODELO_FORMA.ModeloCreado);
}

TEST_F(ShapeModels, ALoadForgetsTheModelBuilt) {
  problema("m1-2000", kM1);
  design::DF_ACTUA();
  ASSERT_EQ(core::STATUS, 0);
  ASSERT_TRUE(design::MODELO_FORMA.ModeloCreado);
  // A load empties the pool and resets the model's sizes and the design
  // model's state.
  core::INIMD();
  core::UNIMD();
  core::TAMMODELO = {};
  design::IniEstadoDiseno();
  EXPECT_FALSE(design::MODELO_FORMA.ModeloCreado);
  EXPECT_EQ(design::CONTADORES_BS.cuadraticas, 0);
  problema("m1-2000", kM1);
  design::DF_ACTUA();
  EXPECT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
}

}  // namespace
