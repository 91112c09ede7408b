// The stresses at the points of a thin-walled profile: an I of design
// variables (h 300, b 150, flanges 10, web 7, mid-line model) under axial
// force, bending and shear; locating points on its plates; the faults.
#include "checks/steel_stresses.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "analysed_model.hpp"

namespace {

using namespace core::literals;

// The section's area (the flanges at z = 0 and 290, the centroid at z =
// 145) and the static moment of half of it.
constexpr double kA = 5030.0;
constexpr double kMitad = 150.0 * 10.0 * 145.0 + 7.0 * 145.0 * 72.5;

class Stresses : public checks_test::AnalysedModel {
 protected:
  void SetUp() override {
    AnalysedModel::SetUp();
    core::PONPREF("Vort", "ane ");
    perfiles({{"DTDS", {300, 150, 10, 7}}});
  }
  std::array<double, 4> en_seccion(std::array<double, 6> F, std::string_view axes = "SEJPRI") {
    std::array<double, 4> r{-1, -1, -1, -1};
    EXPECT_EQ(checks::MPTENS(1, 6, F, axes, r, 4, "SECC", 0.0, 0.0, "****"), 0);
    return r;
  }
  std::array<double, 4> en_punto(std::array<double, 6> F, double y, double z) {
    std::array<double, 4> r{-1, -1, -1, -1};
    EXPECT_EQ(checks::MPTENS(1, 6, F, "SEJPRI", r, 4, "PUNT", y, z, "SEJREF"), 0);
    return r;
  }
  // The work arrays of one point, in ordinary memory.
  struct Trabajo {
    std::vector<double> d = std::vector<double>(60, 0.0);
    std::vector<std::int32_t> i = std::vector<std::int32_t>(40, 0);
    checks::TrabajoPunto w;
    Trabajo() {
      auto D = [this](std::size_t at, std::size_t n) { return std::span<double>(d.data() + at, n); };
      auto I = [this](std::size_t at, std::size_t n) { return std::span<std::int32_t>(i.data() + at, n); };
      w = {D(0, 4), I(0, 5), D(4, 5), D(9, 5), I(5, 5), D(14, 5), D(19, 6), D(25, 6), I(10, 5), I(15, 5), I(20, 6),
           D(31, 5), D(36, 5)};
    }
  };
};

TEST_F(Stresses, PureAxialForceGivesNOverAEverywhere) {
  const std::array<double, 4> r = en_seccion({-1000.0, 0, 0, 0, 0, 0});
  EXPECT_NEAR(r[0], -1000.0 / kA, 1e-12);
  EXPECT_EQ(r[1], 0.0);
  EXPECT_EQ(r[2], 0.0);
  EXPECT_NEAR(r[3], 1000.0 / kA, 1e-12);
  EXPECT_NEAR(en_punto({-1000.0, 0, 0, 0, 0, 0}, 75.0, 145.0)[0], -1000.0 / kA, 1e-12);
  EXPECT_FALSE(exists("VECTEN")) << "the work arrays live for one call";
  EXPECT_FALSE(exists("ORDTEN"));
}

// Bending about y: the outer faces at z = -150 and +150 from the centroid
// carry the same stress with opposite signs; the first stress point (on the
// lower face) keeps its sign.
TEST_F(Stresses, TheEarlierPointWinsOnEqualMagnitudes) {
  const double My = 1.0e6, kIY = en("PROPEP", 1, 5);
  EXPECT_NEAR(kIY, 77326916.67, 1.0);
  EXPECT_NEAR(en_seccion({0, 0, 0, 0, My, 0})[0], -150.0 * My / kIY, 1e-9);
  EXPECT_NEAR(en_seccion({0, 0, 0, 0, -My, 0})[0], 150.0 * My / kIY, 1e-9);
  EXPECT_NEAR(en_seccion({0, 0, 0, 0, My, 0}, "SEJCDG")[0], -150.0 * My / kIY, 1e-9)
      << "a symmetric section: the principal axes are the centroidal ones";
}

TEST_F(Stresses, ShearAtTheCentroidAndAtAFlangeTip) {
  const double Vz = 1000.0, kIY = en("PROPEP", 1, 5);
  const std::array<double, 4> c = en_punto({0, 0, Vz, 0, 0, 0}, 75.0, 145.0);
  EXPECT_NEAR(std::fabs(c[1]), Vz * kMitad / (kIY * 7.0), 1e-12) << "V S / (I t) on the web";
  EXPECT_NEAR(c[3], std::sqrt(3.0) * std::fabs(c[1]), 1e-12);
  EXPECT_NEAR(en_punto({0, 0, Vz, 0, 0, 0}, 0.0, 0.0)[1], 0.0, 1e-15) << "nothing beyond the tip";
  // A point off the section gives nothing.
  EXPECT_EQ(en_punto({-1000.0, 0, Vz, 0, 0, 0}, 40.0, 100.0), (std::array<double, 4>{0, 0, 0, 0}));
}

TEST_F(Stresses, AnOrderVectorOfTheCallerIsUsedWithItsLength) {
  textos("ORDTEN", 4, {"NORM", "IMPR", "****"});
  const std::array<double, 4> r = en_seccion({0, 0, 1000.0, 0, 0, 0});
  EXPECT_GT(std::fabs(r[1]), 0.0) << "entry 1 becomes TODO: the shear is computed";
  EXPECT_FALSE(exists("ORDTEN"));
  EXPECT_TRUE(has_part(records(checks_test::kRes), "sigma_eq=")) << "IMPR lists every point";
}

TEST_F(Stresses, AnUnknownModeIsAFatalReport) {
  std::array<double, 4> r{};
  EXPECT_EQ(checks::MPTENS(1, 6, std::array<double, 6>{}, "SEJPRI", r, 4, "TODO", 0, 0, "****"), 1);
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(in_order(errors(), {"**ERROR** Variable de control TODO", "desconocida. Valores posibles:",
                                  "- SECC,", "- PUNT."}))
      << testing::PrintToString(errors());
  EXPECT_TRUE(has_part(errors(), "EPTENS"));
  EXPECT_FALSE(exists("VECTEN"));
  EXPECT_FALSE(exists("ORDTEN"));
}

TEST_F(Stresses, PointsOnThePlates) {
  ASSERT_EQ(model::DATPER(1), 0);
  const model::SeccionPared sec = model::GEOMSEC.seccion();
  const checks::EjesPerfil ejes{};
  Trabajo t;
  checks::Localizacion loc;
  const auto locate = [&](double y, double z) {
    EXPECT_EQ(checks::LOCATE(sec, y, z, "SEJREF", ejes, t.w, false, loc), 0);
    return loc;
  };
  EXPECT_EQ(locate(40.0, -5.0).IELE, 1) << "on the outer face of the lower flange";
  EXPECT_TRUE(locate(40.0, -5.0 - 1.0e-9).encontrado);
  EXPECT_FALSE(locate(40.0, -5.1).encontrado);
  EXPECT_FALSE(locate(-1.0, 0.0).encontrado) << "beyond the plate's length";
  EXPECT_EQ(locate(75.0, 0.0).IELE, 5) << "the common node of plates 1, 2 and 5: the later plate";
  EXPECT_EQ(t.w.PUNT[0], 1);
  EXPECT_EQ(t.w.PUNT[1], 2);
  EXPECT_EQ(locate(75.0, 150.0).IELE, 5);
  EXPECT_EQ(loc.nudoA, 2);
  EXPECT_EQ(loc.nudoB, 5);
  EXPECT_EQ(checks::LOCATE(sec, 0, 0, "SEJXXX", ejes, t.w, false, loc), 1);
  EXPECT_TRUE(has(errors(), "** ERROR ** Descripci\xA2n incorrecta del sist")) << "code page 850";
}

// The top flange and the web's top node made a part of their own.
TEST_F(Stresses, PlatesNotJoinedToThePointsPlateAreAFatalReport) {
  ASSERT_EQ(model::DATPER(1), 0);
  model::GeomSec g = model::GEOMSEC;
  g.incidencias[4] = {4, 6};
  const model::SeccionPared sec = g.seccion();
  Trabajo t;
  checks::Localizacion loc;
  ASSERT_EQ(checks::LOCATE(sec, 40.0, 0.0, "SEJREF", {}, t.w, false, loc), 0);
  double y = 0, z = 0;
  ASSERT_EQ(checks::UNIEJE(sec, "SEJREF", "SEJCDG", {0, 0, 0, 75, 145, 0}, 40.0, 0.0, t.w, y, z), 0);
  checks::MomentosPunto m;
  EXPECT_EQ(checks::MOMSTA(sec, loc, y, z, t.w, false, m), 1);
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(in_order(errors(), {"**ERROR** El elemento    3 no est\xA0", "contribuyendo al c\xA0lculo de los",
                                  "momentos est\xA0ticos"}))
      << testing::PrintToString(errors());
}

}  // namespace
