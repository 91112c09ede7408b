// Applying a design to the model: the transformation of the variables, the
// generation of the design coordinates, the discrete and interpolated
// profiles, and IntOA's steps on a loaded problem.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/digit_codes.hpp"
#include "core/text.hpp"
#include "design/coordinates_applied.hpp"
#include "design/design_application.hpp"
#include "design/profile_fits.hpp"
#include "design/properties_applied.hpp"
#include "design/transformation.hpp"
#include "loaded_problem.hpp"

namespace {

using namespace core::literals;
using design_test::DesignTest;
using design_test::LoadedProblem;

// ---- the transformation -------------------------------------------------------------

class Transformation : public DesignTest {
 protected:
  // nvdis design variables (all active but those listed), nvopt optimisation
  // variables, MTRS column after column.
  void arrays(int nvdis, int nvopt, const std::vector<double>& mtrs, const std::vector<double>& vcd0,
              std::vector<int> inactive = {}) {
    core::PONPREF("####", "####");
    put_ints("ICPD", {0, 0, nvdis, 0, 0, 0});
    put_ints("ICON", {0, 0, nvopt, 0, 0, 0});
    put("MTRS", mtrs, nvdis, std::max(1, nvopt));
    put("VCD0", vcd0, nvdis, 1);
    put("VDIS", std::vector<double>(static_cast<std::size_t>(nvdis), 0.0), nvdis, 1);
    put("VOPT", std::vector<double>(static_cast<std::size_t>(std::max(1, nvopt)), 0.0), std::max(1, nvopt), 1);
    std::vector<int> ivdis(static_cast<std::size_t>(nvdis) * 4, 0);
    for (int i = 0; i < nvdis; ++i) ivdis[static_cast<std::size_t>(2 * nvdis + i)] = 1;
    for (int i : inactive) ivdis[static_cast<std::size_t>(2 * nvdis + i - 1)] = 0;
    int pos = 0;
    ASSERT_EQ(core::CREA_C("I_VDIS", "E", nvdis, 4, 1, pos), 0);
    core::ESCMDE("I_VDIS", std::span<const std::int32_t>(ivdis.data(), ivdis.size()));
  }
  static void put(std::string_view name, const std::vector<double>& v, int nf, int nc) {
    int pos = 0;
    ASSERT_EQ(core::CREA_C(name, "D", nf, nc, 1, pos), 0);
    if (!v.empty()) core::ESCMDD(name, std::span<const double>(v.data(), v.size()));
  }
  static void put_ints(std::string_view name, const std::vector<int>& v) {
    int pos = 0;
    ASSERT_EQ(core::CREA_C(name, "E", static_cast<int>(v.size()), 1, 1, pos), 0);
    core::ESCMDE(name, std::span<const std::int32_t>(v.data(), v.size()));
  }
};

TEST_F(Transformation, BothDirections) {
  // A coefficient 2 and a constant 1: the design value 5 is the optimisation value 2.
  arrays(1, 1, {2.0}, {1.0});
  core::ESCMDD_1("VDIS", 5.0);
  design::MTRSDX("VDIS", "VOPT", 4, 4);
  EXPECT_EQ(D("VOPT", 1), 2.0);
  core::ESCMDD_1("VOPT", 3.0);
  design::MTRSXD();
  EXPECT_EQ(D("VDIS", 1), 7.0);

  // An identity with zero constants gives VOPT back exactly; the inactive
  // variable 3 keeps its constant through its zero row.
  arrays(3, 2, {1, 0, 0, 0, 1, 0}, {0, 0, 4.5}, {3});
  core::ESCMDD("VOPT", std::vector<double>{0.1, 1e-300});
  design::MTRSXD();
  EXPECT_EQ(doubles("VDIS"), (std::vector<double>{0.1, 1e-300, 4.5}));
  core::ESCMDD("VOPT", std::vector<double>{9.0, 9.0});
  design::MTRSDX("VDIS", "VOPT", 4, 4);
  EXPECT_EQ(doubles("VOPT"), (std::vector<double>{0.1, 1e-300}));

  // Without optimisation variables the design is its constants.
  arrays(2, 0, {0, 0}, {3.0, 4.0});
  design::MTRSXD();
  EXPECT_EQ(doubles("VDIS"), (std::vector<double>{3.0, 4.0}));
  design::MTRSDX("VDIS", "VOPT", 4, 4);
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_TRUE(errors().empty());
}

TEST_F(Transformation, AnActiveRowOfZerosStopsWithFiveRecords) {
  arrays(3, 2, {1, 0, 0, 0, 0, 0}, {0, 0, 0});
  core::ESCMDD("VDIS", std::vector<double>{5.0, 6.0, 7.0});
  design::MTRSDX("VDIS", "VOPT", 4, 4);
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(in_order(errors(), {"***ERROR", "Transformacion de vars. no completa", "nvdis=            3  nvopt=            2",
                                  "ivdis=            2  ivopt=            2", "Volcada MTRS en archivo *.evd"}))
      << testing::PrintToString(errors());
  EXPECT_TRUE(has_part(errors(), "ETRSDX"));
  EXPECT_TRUE(has_part(records(reader_test::kEvd), "MTRS"));
  // The rows before it were inverted.
  EXPECT_EQ(D("VOPT", 1), 5.0);
}

// ---- the design coordinates ------------------------------------------------------------

class CoordinateGeneration : public DesignTest {
 protected:
  // A model of nu nodes in nd directions, one independent coordinate per
  // entry of sums (each the constant plus 1.0 x VDIS(m)).
  void model(int nu, int nd, std::vector<float> sums) {
    nu_ = nu, nd_ = nd;
    coor_.assign(static_cast<std::size_t>(nu) * 3, 0.0);
    ivcn_.assign(static_cast<std::size_t>(nu) * (nd + 4), 0);
    sum_ = std::move(sums);
    const int nc = static_cast<int>(sum_.size());
    fac_.assign(static_cast<std::size_t>(nc), 1.0f);
    inv_.resize(static_cast<std::size_t>(nc));
    for (int m = 0; m < nc; ++m) inv_[static_cast<std::size_t>(m)] = m + 1;
    exv_.assign(static_cast<std::size_t>(nc), 1.0f);
    link_ = design::Enlaces{nc, 1, 1, sum_.data(), fac_.data(), inv_.data(), exv_.data()};
  }
  std::int32_t& code(int L, int c) { return ivcn_[static_cast<std::size_t>((L - 1) + (c - 1) * nu_)]; }
  double& coor(int L, int d) { return coor_[static_cast<std::size_t>((L - 1) + (d - 1) * nu_)]; }
  void direct(int L, int d, int k) {
    std::int32_t one = 1, kk = k, c = 0;
    core::CODI2E(one, kk, c, "COD_4");
    code(L, d) = c;
  }
  void mirror(int L, int d, int kind, int master) {
    code(L, d) = kind;
    code(L, nd_ + d) = master;
  }
  int apply(const std::vector<double>& vdis) {
    return design::EACOOR(vdis, coor_, nu_, nu_, nd_, link_, ivcn_, reader_test::kErr);
  }

  int nu_ = 0, nd_ = 0;
  std::vector<double> coor_;
  std::vector<std::int32_t> ivcn_;
  std::vector<float> sum_, fac_, exv_;
  std::vector<std::int32_t> inv_;
  design::Enlaces link_;
};

TEST_F(CoordinateGeneration, DirectMirroredAndHalfTurnedCoordinates) {
  model(4, 3, {1.0f, 0.5f});
  direct(1, 1, 1);   // x1 = 1 + VDIS(1)
  direct(1, 2, -2);  // y1 = -(0.5 + VDIS(2))
  coor(1, 3) = 7.0;
  mirror(2, 1, 4, 1), mirror(2, 2, 4, 1), mirror(2, 3, 4, 1);  // mirror in YZ: x reversed
  mirror(3, 1, 7, 2), mirror(3, 2, 7, 2), mirror(3, 3, 7, 2);  // half turn about Z, of node 2
  mirror(4, 1, 8, 1), mirror(4, 2, 8, 1);                       // through the origin, x and y only
  const std::vector<std::int32_t> codes = ivcn_;
  // A variable not above 0 contributes the factor 1: its term is its factor.
  ASSERT_EQ(apply({2.0, -3.0}), 0);
  EXPECT_EQ((std::vector<double>{coor(1, 1), coor(1, 2), coor(1, 3)}), (std::vector<double>{3.0, -1.5, 7.0}));
  EXPECT_EQ((std::vector<double>{coor(2, 1), coor(2, 2), coor(2, 3)}), (std::vector<double>{-3.0, -1.5, 7.0}));
  EXPECT_EQ((std::vector<double>{coor(3, 1), coor(3, 2), coor(3, 3)}), (std::vector<double>{3.0, 1.5, 7.0}));
  EXPECT_EQ((std::vector<double>{coor(4, 1), coor(4, 2), coor(4, 3)}), (std::vector<double>{-3.0, 1.5, 0.0}));
  // The codes are as they were, ready for the next design.
  EXPECT_EQ(ivcn_, codes);
}

TEST_F(CoordinateGeneration, AChainOfMirrorsTakesAPassEachAndACycleNeverEnds) {
  // Node k mirrors node k + 1 and the last node is direct: visited in node
  // order, each pass generates one more node.  50 mirrors take the 50
  // passes, 51 do not end in them.
  for (int mirrors : {50, 51}) {
    core::STATUS = 0;
    model(mirrors + 1, 2, {0.0f});
    for (int L = 1; L <= mirrors; ++L) mirror(L, 1, 3, L + 1);
    direct(mirrors + 1, 1, 1);
    const int rc = apply({4.0});
    if (mirrors == 50) {
      ASSERT_EQ(rc, 0);
      EXPECT_EQ(coor(1, 1), 4.0);
    } else {
      EXPECT_EQ(rc, 1);
      EXPECT_TRUE(in_order(errors(), {"**ERROR** En generacion de coordenadas", "Existen coordenadas no generables",
                                      "Despues de           50  iteraciones", "Falta nudo            1  dimension            1"}))
          << testing::PrintToString(errors());
      EXPECT_EQ(core::STATUS, 1);
    }
  }
  // Two nodes mirroring each other.
  core::STATUS = 0;
  model(2, 2, {0.0f});
  mirror(1, 1, 3, 2), mirror(2, 1, 3, 1);
  EXPECT_EQ(apply({1.0}), 1);
  const std::vector<std::string> err = errors();
  EXPECT_GE(std::count(err.begin(), err.end(), "Existen coordenadas no generables"), 2);
  EXPECT_EQ(code(1, 1), 3);
}

TEST_F(CoordinateGeneration, PointsOnALineAndCrossingLines) {
  model(6, 2, {0.0f});
  direct(2, 1, 1);
  coor(2, 2) = 4.0;
  // Node 3 halfway between 1 and 2; node 4 on the line 1-2 at its own x.
  std::int32_t half = 0;
  double f = 0.5;
  core::CODIRE(f, half, "CODIF");
  for (int d : {1, 2}) code(3, d) = 9;
  code(3, 3) = 1, code(3, 4) = 2, code(3, 5) = half;
  coor(4, 1) = 2.5;
  code(4, 2) = 9;
  code(4, 3) = 1, code(4, 4) = 2, code(4, 5) = -1;
  // Node 5 where the line 1-2 meets the line through (0, 4) and (10, 0).
  coor(6, 1) = 0.0, coor(6, 2) = 4.0;
  for (int d : {1, 2}) code(5, d) = 10;
  code(5, 3) = 1, code(5, 4) = 2, code(5, 5) = 6, code(5, 6) = 3;
  ASSERT_EQ(apply({10.0}), 0) << testing::PrintToString(errors());
  EXPECT_EQ((std::vector<double>{coor(3, 1), coor(3, 2)}), (std::vector<double>{5.0, 2.0}));
  EXPECT_NEAR(coor(4, 2), 1.0, 1e-12);
  // Line 1-2: y = 0.4 x; line 6-3: through (0, 4) and (5, 2): y = 4 - 0.4 x.
  EXPECT_NEAR(coor(5, 1), 5.0, 1e-9);
  EXPECT_NEAR(coor(5, 2), 2.0, 1e-9);

  // Parallel lines stop the application with the two lines and their points.
  model(5, 2, {0.0f});
  coor(2, 1) = 10.0, coor(2, 2) = 4.0;
  coor(3, 1) = 0.0, coor(3, 2) = 1.0;
  coor(4, 1) = 10.0, coor(4, 2) = 5.0;
  for (int d : {1, 2}) code(5, d) = 10;
  code(5, 3) = 1, code(5, 4) = 2, code(5, 5) = 3, code(5, 6) = 4;
  EXPECT_EQ(apply({1.0}), 1);
  EXPECT_TRUE(in_order(errors(), {"Recta 1: ni=           1   nf=           2", "Recta 2: ni=           3   nf=           4"}))
      << testing::PrintToString(errors());
  EXPECT_TRUE(has_part(errors(), "EACOOR"));
}

// ---- real profiles ----------------------------------------------------------------------

class Profiles : public DesignTest {
 protected:
  void SetUp() override {
    DesignTest::SetUp();
    input::CARPETAS.DirPerfiles = (std::filesystem::path(VORTANE_SOURCE_DIR) / "Perfiles").string() + "/";
    core::PONPREF("####", "####");
    ASSERT_EQ(model::PERFIL("ABRE"), 0);
    proe_.assign(static_cast<std::size_t>(design::kColumnasPROE), 0.0);
  }
  // A link of one term: SUM + FAC x VDIS(1)^EXV.
  void link(float sum, float fac, float exv) {
    sum_ = sum, fac_ = fac, exv_ = exv;
    link_ = design::Enlaces{1, 1, 1, &sum_, &fac_, &inv_, &exv_};
  }
  design::TablaPROE proe() { return {proe_, 1}; }

  float sum_ = 0, fac_ = 0, exv_ = 0;
  std::int32_t inv_ = 1;
  design::Enlaces link_;
  std::vector<double> proe_;
};

TEST_F(Profiles, ADiscretePropertyTakesTheNextProfileAndTheDesignFollowsIt) {
  struct Case {
    float sum, fac, exv;
    double x;
  };
  for (const Case& c : {Case{0.0f, 2.0f, 1.0f, 14.0}, Case{1.0f, 0.5f, 2.0f, 7.3}}) {
    link(c.sum, c.fac, c.exv);
    std::vector<double> vdis{c.x};
    std::string label;
    const double P = design::valor_enlace(link_, 1, vdis);
    ASSERT_EQ(design::EAPROD(1, 1, vdis, link_, proe(), "cmkp", "IPE", "IPE", label, reader_test::kErr), 0);
    // The next IPE upward of the value, and the link moved onto its area.
    EXPECT_GE(proe_[0], P);
    EXPECT_LT(proe_[0], P * 1.4);
    EXPECT_NEAR(design::valor_enlace(link_, 1, vdis), proe_[0], 1e-9 * proe_[0]) << label;
    EXPECT_GT(proe_[4], 0.0);  // Iy of the profile
    EXPECT_EQ(proe_[1], 0.0);  // Ay is left as it was
  }
  // A link that cannot be solved for its variable is refused.
  link(0.0f, 2.0f, 0.0f);
  std::vector<double> vdis{14.0};
  std::string label;
  EXPECT_EQ(design::EAPROD(1, 1, vdis, link_, proe(), "cmkp", "IPE", "IPE", label, reader_test::kErr), 1);
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(has_part(errors(), "no puede llevarse al perfil"));
  EXPECT_EQ(vdis[0], 14.0);
}

TEST_F(Profiles, AnInterpolatedPropertyMeetsTheProfilesAtTheirAreas) {
  link(0.0f, 1.0f, 1.0f);
  std::string label;
  // The area of a profile gives that profile; halfway gives halfway.
  std::vector<double> at_profile{1.0};
  ASSERT_EQ(design::EAPROD(1, 1, at_profile, link_, proe(), "cmkp", "IPE", "IPE", label, reader_test::kErr), 0);
  const std::vector<double> profile = proe_;
  std::vector<double> vdis{profile[0]};
  ASSERT_EQ(design::EAPROI(1, 1, vdis, link_, proe(), "cmkp", "IPE", "IPE", label, "IPE", "AREA", reader_test::kErr,
                           reader_test::kRes),
            0);
  for (int c : {0, 4, 5, 8, 9}) EXPECT_NEAR(proe_[static_cast<std::size_t>(c)], profile[static_cast<std::size_t>(c)], 1e-9 * profile[static_cast<std::size_t>(c)]) << c;
  EXPECT_TRUE(has(results(), "Propiedades geometricas (interpoladas)"));
  EXPECT_EQ(core::STATUS, 0);
}

// ---- IntOA on a loaded problem ----------------------------------------------------------

class Application : public LoadedProblem {};

TEST_F(Application, TheInitialDesignOfTheTenBarTrussGoesIntoTheModel) {
  carga(example("diez_barras.dvt"));
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  core::PONPREF("Vort", "ane ");
  design::IntOA();
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  // Every design property an area of 10 in2 of a round tube (its 8 mm wall:
  // 64.5 cm2), its inertia that of the tube in in4.
  double c0 = 0, c1 = 0, c2 = 0;
  design::COEFSA("TUBV", "AREA", "US-B", 10.0, "Iy", c0, c1, c2);
  for (int p = 1; p <= 10; ++p) {
    EXPECT_EQ(D2("PROE", p, 1), 10.0) << p;
    EXPECT_NEAR(D2("PROE", p, 5), c1 * std::pow(10.0, c2) + c0, 1e-9) << p;
  }
  EXPECT_NEAR(D("LONG", 1), 360.0, 1e-9);
  EXPECT_NEAR(D("LONG", 7), 360.0 * std::sqrt(2.0), 1e-9);
}

TEST_F(Application, TheStepsByWhatTheProblemHas) {
  // A problem of one design property, node 3's height and material 0's E.
  const std::vector<std::string> data{
      "*CONTROL DEL PROBLEMA", "IDPR = TRES", "IDPU = TOEF", "TIPEJ = OPTIM", "TIPEST = EE_NA", "SISUNI = SI",
      "*PARAMETROS DE ANALISIS", ">TIPO DE ANALISIS", "TIPAN = LINE", ">COORDENADAS", "1 0 0 0", "2 4 0 0",
      "3 2 3 0", ">RESTRICCIONES", "TODO GX GY GZ DZ", "1 DX DY", "2 DY", ">MATERIALES", "1 2.1E11 0 0.3 78500",
      ">PROPIEDADES", "1 0.001", ">ELEMENTOS", "GRUP BNA", "1 1 2 1 1", "2 2 3 1 1", "3 3 1 1 1",
      "*VARIABLES DE DISEÑO", "1 Ar 0.0005 0.001 0.002", "2 H 1.0 3.0 5.0", "3 E 1.0E11 2.1E11 3.0E11",
      ">PROPIEDADES DE DISEÑO", "1 1 TUBV AREA 0.0 1", "1.0 1 1 1.0", ">COORDENADAS DE DISEÑO", "1 0.0 1",
      "1.0 1 2 1.0", "COORDENADAS DIRECTAS", "3 Y 1", ">MATERIALES DE DISEÑO", "0 E 0.0 1", "1.0 1 3 1.0",
      ">FUNCION OBJETIVO", "TIPF = PESO", "*FIN"};
  carga(data);
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  core::PONPREF("Vort", "ane ");
  design::IntOA();
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  EXPECT_EQ(D2("PROE", 1, 1), 0.001);
  EXPECT_EQ(D2("PROM", 1, 1), 2.1e11);
  EXPECT_NEAR(D("LONG", 2), std::sqrt(4.0 + 9.0), 1e-12);

  // A new design: node 3 lower, the section and the modulus change; the
  // analysis model's coordinates and the lengths follow.
  core::ESCMDD("VDIS", std::vector<double>{0.0015, 1.5, 1.5e11});
  design::IntOA();
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(D2("PROE", 1, 1), 0.0015);
  EXPECT_EQ(D2("PROM", 1, 1), 1.5e11);
  EXPECT_EQ(D2("COOR", 3, 2), 1.5);
  core::PONPREF("Ulvo", "90  ");
  EXPECT_EQ(D2("COOR", 3, 2), 1.5);  // node 3 is the third of the analysis model too
  core::PONPREF("Vort", "ane ");
  EXPECT_NEAR(D("LONG", 2), std::sqrt(4.0 + 2.25), 1e-12);

  // VDIS follows VOPT only once the optimisation variables are normalised:
  // then also from a VOPT whose first element is 0.0.
  core::ESCMDD("MTRS", std::vector<double>{0.001, 0, 0, 0, 1, 0, 0, 0, 1e11});
  core::ESCMDD("VCD0", std::vector<double>{0.0005, 1.0, 1.0e11});
  core::ESCMDD("VOPT", std::vector<double>{0.0, 1.0, 1.0});
  design::IntOA();
  EXPECT_EQ(D("VDIS", 1), 0.0015);
  design::ESTADO_DISENO.VOPTNormalizado = 1;
  design::IntOA();
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(doubles("VDIS"), (std::vector<double>{0.0005, 2.0, 2.0e11}));
  EXPECT_EQ(D2("PROE", 1, 1), 0.0005);
}

TEST_F(Application, WithoutLinksOnlyTheLengthsAreComputedOnce) {
  std::vector<std::string> data = example("diez_barras.dvt");
  // The problem without its design properties.
  const auto first = std::find(data.begin(), data.end(), ">PROPIEDADES DE DISEÑO");
  const auto last = std::find(data.begin(), data.end(), ">FUNCION OBJETIVO");
  data.erase(first, last);
  carga(data);
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  core::PONPREF("Vort", "ane ");
  EXPECT_EQ(I("NPD", 1), 0);
  int pos = 0;
  ASSERT_EQ(core::BUSCA("LONG", pos), 0);
  *core::DA(pos) = -1.0;
  design::IntOA();
  EXPECT_NEAR(D("LONG", 1), 360.0, 1e-9);
  *core::DA(pos) = -1.0;
  design::IntOA();
  EXPECT_EQ(D("LONG", 1), -1.0);
  EXPECT_EQ(core::STATUS, 0);
}

}  // namespace
