/*
 * Checks the section properties of concrete beams and columns. The tests write design properties
 * and their variables into the pool, run MPROE_H over them all or EDATSEC_H on one, and compare
 * the rows of PROE or the section data with closed forms worked out here. PROE is filled with a
 * mark beforehand, so a cell that should be left alone shows when it was written. The remaining
 * tests cover unknown section kinds, a PROE with too few rows and the effective wall thicknesses
 * behind the torsion constant.
 */
#include "model/concrete_sections.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "platform/message_box.hpp"
#include "files_fixture.hpp"

namespace {

namespace fs = std::filesystem;
constexpr int kErr = 97, kRes = 98, kAvs = 99;
constexpr double kMarca = 777.0;
constexpr double kPi = 3.14159265359;

// A design property whose fields are plain design variables (factor 1, exponent 1).
struct Propiedad {
  // Both texts are cut or filled to four characters when they are stored.
  std::string tipv, tipp;
  // At most seven: INVP, FACP and EXVP have seven columns, and an eighth field would be written
  // past their end.
  std::vector<double> fields;
};

class ConcreteSections : public model_test::FilesTest {
 protected:
  ConcreteSections() : FilesTest("vortane_cs", {.err = kErr, .avs = kAvs, .sal = kRes}, model_test::Start::Pool, {"u"}) {}
  std::string errors() { return text(kErr); }

  // The design arrays and a PROE of `rows` rows, every value kMarca.  The
  // exponent of every term is `exponent`, and VDIS holds field^(1/exponent).
  static void modelo(const std::vector<Propiedad>& props, int rows, float exponent = 1.0f) {
    // Gives every field a design variable of its own. A failed ASSERT in here leaves only this
    // function, so the calling test would go on with an unfinished model.
    const int n = static_cast<int>(props.size());
    int nv = 0;
    for (const auto& p : props) nv += static_cast<int>(p.fields.size());
    int pos = 0, ptv = 0, ptp = 0, pin = 0, pfa = 0, pex = 0, pvd = 0;
    ASSERT_EQ(core::CREA("NPD", "E", 1, 1, 1, pos), 0);
    *core::IA(pos) = n;
    ASSERT_EQ(core::CREA("TIPV", "A", n, 1, 1, ptv), 0);
    ASSERT_EQ(core::CREA("TIPP", "A", n, 1, 1, ptp), 0);
    ASSERT_EQ(core::CREA("INVP", "E", n, 7, 1, pin), 0);
    ASSERT_EQ(core::CREA("FACP", "R", n, 7, 1, pfa), 0);
    ASSERT_EQ(core::CREA("EXVP", "R", n, 7, 1, pex), 0);
    // At least one value, so that a model without fields does not ask the pool for an empty array.
    ASSERT_EQ(core::CREA("VDIS", "D", std::max(nv, 1), 1, 1, pvd), 0);
    int v = 0;
    for (int s = 0; s < n; ++s) {
      const Propiedad& p = props[static_cast<std::size_t>(s)];
      std::copy_n(core::padded(p.tipv, 4).data(), 4, core::CHA(ptv + s));
      std::copy_n(core::padded(p.tipp, 4).data(), 4, core::CHA(ptp + s));
      for (std::size_t k = 0; k < p.fields.size(); ++k) {
        // The tables are stored by columns: with two properties, the third field of the second one
        // is at 1 + 2 * 2 = 5. INVP keeps the number of the variable counted from 1, hence the
        // increment after VDIS is written.
        const int at = s + static_cast<int>(k) * n;
        *core::DA(pvd + v) = std::pow(p.fields[k], 1.0 / exponent);
        *core::IA(pin + at) = ++v;
        *core::RA(pfa + at) = 1.0f;
        *core::RA(pex + at) = exponent;
      }
    }
    // PROE is created under the prefix "####"; the prefix is then set to "Vort" and "ane " for the
    // routines under test.
    core::PONPREF("####", "####");
    ASSERT_EQ(core::CREA("PROE", "D", rows, 22, 1, pos), 0);
    for (int i = 0; i < rows * 22; ++i) *core::DA(pos + i) = kMarca;
    core::PONPREF("Vort", "ane ");
  }
  static double proe(int s, int c) {
    int pos = 0, nf = 0, nc = 0, np = 0, words = 0;
    std::string type;
    // A value that no comparison accepts, so a missing PROE fails the test instead of reading a
    // stray position.
    if (core::BUSCA("PROE", pos) != 0 || core::TAMANO("PROE", nf, nc, np, type, words) != 0) return -1e300;
    return *core::DA(pos + (s - 1) + (c - 1) * nf);
  }

};

TEST_F(ConcreteSections, GrossPropertiesMatchClosedForms) {
  const double H = 0.6, B = 0.3, D = 0.6;
  // A real T: H 0.8, flange 0.15 x 1.2, web 0.3.
  const double tH = 0.8, tHF = 0.15, tB = 1.2, tBW = 0.3, hw = tH - tHF;
  // With a web of 0.3 x 0.65 and a flange of 0.15 x 1.2 the centroid is at 0.193875 / 0.375 =
  // 0.517 above the foot; tIz then adds the area times the squared distance for both parts.
  const double yc = (tBW * hw * hw / 2 + tB * tHF * (hw + tHF / 2)) / (tBW * hw + tB * tHF);  // above the web's foot
  const double tIz = tBW * hw * hw * hw / 12 + tBW * hw * (yc - hw / 2) * (yc - hw / 2) + tB * tHF * tHF * tHF / 12 +
                     tB * tHF * (hw + tHF / 2 - yc) * (hw + tHF / 2 - yc);
  // For torsion a solid part counts as a box with a wall of a sixth of its smaller side, and It =
  // 2 t b^2 h^2 / (b + h). The 0.6 x 0.3 rectangle has t = 0.05 and It = 0.1 * 0.0324 / 0.9 =
  // 0.0036.
  const double tw = std::min(tBW, hw) / 6, tf = std::min(tHF, tB) / 6;
  const double tIt = 2 * tw * tBW * tBW * hw * hw / (hw + tBW) + 2 * tf * tHF * tHF * tB * tB / (tHF + tB);
  struct Caso {
    Propiedad p;
    std::array<double, 6> want;  // A, Ay, Az, It, Iy, Iz
  };
  // VHSR and PHSR get the same rectangle with Iy and Iz exchanged: the larger one, 0.3 * 0.6^3 /
  // 12 = 0.0054, is Iz in the first and Iy in the second. The circle has a wall of 0.1, so the
  // inner diameter in its It is 0.4.
  const std::vector<Caso> cases = {
      {{"VARS", "VHSR", {H, B, 1e-3, 2e-3, 5e-4}}, {0.18, 0, 0, 0.0036, 0.00135, 0.0054}},
      {{"VARS", "PHSR", {H, B, 3e-3, 5e-4}}, {0.18, 0, 0, 0.0036, 0.0054, 0.00135}},
      {{"VARS", "PHSC", {D, 3e-3, 5e-4}},
       {kPi * D * D / 4, 0, 0, kPi * (0.1296 - 0.0256) / 32, kPi * std::pow(D, 4) / 64, kPi * std::pow(D, 4) / 64}},
      // Flange as wide as the web: the rectangle's A, Iy, Iz, but It of the two boxes.
      {{"VARS", "VHST", {H, 0.2, B, B, 1e-3, 2e-3, 5e-4}},
       {0.18, 0, 0, 2 * (0.05 * 0.09 * 0.16 / 0.7) + 2 * (0.2 / 6 * 0.04 * 0.09 / 0.5), 0.00135, 0.0054}},
      {{"VARS", "VHST", {tH, tHF, tB, tBW, 1e-3, 2e-3, 5e-4}},
       {tH * tBW + (tB - tBW) * tHF, 0, 0, tIt, tBW * tBW * tBW * hw / 12 + tB * tB * tB * tHF / 12, tIz}},
  };
  std::vector<Propiedad> props;
  for (const auto& c : cases) props.push_back(c.p);
  props.insert(props.begin() + 1, {"VL_M", "DTDS", {300, 150, 10, 7}});  // not this Part's
  // One row more than there are properties: it must keep its marks, which shows that MPROE_H does
  // not run past the last property.
  modelo(props, static_cast<int>(props.size()) + 1);
  ASSERT_EQ(model::MPROE_H(), 0);
  EXPECT_EQ(core::STATUS, 0);
  int row = 0;
  for (const auto& c : cases) {
    ++row;
    // The rows of PROE follow the properties and not the cases, so the row of the inserted profile
    // is skipped here and checked for its marks at the end.
    if (row == 2) ++row;  // the profile row
    for (int j = 1; j <= 6; ++j)
      EXPECT_NEAR(proe(row, j), c.want[static_cast<std::size_t>(j - 1)], 1e-12) << c.p.tipp << " column " << j;
    for (int j = 7; j <= 22; ++j) EXPECT_EQ(proe(row, j), kMarca) << c.p.tipp << " column " << j;
  }
  for (int j = 1; j <= 22; ++j) {
    EXPECT_EQ(proe(2, j), kMarca);
    EXPECT_EQ(proe(static_cast<int>(props.size()) + 1, j), kMarca);
  }
}

TEST_F(ConcreteSections, SectionDataFollowTheTermsOfTheKind) {
  // Every field written as V^2: the data come back as the fields themselves.
  modelo({{"VARS", "VHST", {0.8, 0.15, 1.2, 0.3, 1e-3, 2e-3, 5e-4}}, {"VARS", "PHSC", {0.5, 4e-3, 6e-4}}}, 2, 2.0f);
  std::array<double, model::kDatosSeccion> d{};
  ASSERT_EQ(model::EDATSEC_H(1, d), 0);
  const std::array<double, 7> t{0.8, 0.15, 1.2, 0.3, 1e-3, 2e-3, 5e-4};
  for (std::size_t k = 0; k < 7; ++k) EXPECT_NEAR(d[k], t[k], 1e-15 * (1 + t[k])) << k;
  // Clears the beam's data, which would otherwise hide how many fields the column writes.
  d.fill(-1);
  ASSERT_EQ(model::EDATSEC_H(2, d), 0);
  EXPECT_NEAR(d[0], 0.5, 1e-15);
  EXPECT_NEAR(d[2], 6e-4, 1e-18);
  EXPECT_EQ(d[3], -1.0);  // a circular column has three fields
}

TEST_F(ConcreteSections, UnknownKindEndsInTheFatalReport) {
  modelo({{"VARS", "VHSX", {0.6, 0.3, 1e-3, 1e-3, 1e-3}}}, 1);
  EXPECT_EQ(model::MPROE_H(), 1);
  EXPECT_EQ(core::STATUS, 1);
  for (int j = 1; j <= 6; ++j) EXPECT_EQ(proe(1, j), kMarca);
  std::string err = errors();
  EXPECT_TRUE(has(err, " ** ERROR ** Se ha intentado acceder a la\n    subrutina datsec_h con un tipo de perfil\n"
                       "    (VHSX) no implementado incorrecto\n"))
      << err;
  EXPECT_TRUE(has(err, "EDATSEC_H nError")) << err;

  // The properties routine refuses it the same way, under its own name.
  core::STATUS = 0;
  const std::array<double, 7> d{0.6, 0.3};
  int pos = 0;
  ASSERT_EQ(core::BUSCA("PROE", pos), 0);
  // A view of the single row that modelo created, with its 22 columns; it must follow the size
  // given there.
  const model::Tabla<double> PROE{{core::DA(pos), 22}, 1, 22};
  EXPECT_EQ(model::EPPROP_H(1, "VHSX", d, PROE, 1), 1);
  err = errors();
  EXPECT_TRUE(has(err, "    subrutina epprop_h con un tipo de perfil\n")) << err;
  EXPECT_TRUE(has(err, "EPPROP_H nError")) << err;
}

// The properties are handled in order and the check on the row comes with each one, so the first
// keeps its result although the call as a whole fails.
TEST_F(ConcreteSections, DesignPropertyWithoutARowOfProeIsRefused) {
  modelo({{"VARS", "VHSR", {0.6, 0.3, 1e-3, 1e-3, 1e-3}}, {"VARS", "VHSR", {0.5, 0.25, 1e-3, 1e-3, 1e-3}}}, 1);
  EXPECT_EQ(model::MPROE_H(), 1);
  EXPECT_NEAR(proe(1, 1), 0.18, 1e-12);  // the first one was served
  EXPECT_TRUE(has(errors(), "EPPROP_H nError"));
}

TEST_F(ConcreteSections, EffectiveWallThicknesses) {
  double t = 0, tf = 0, tw = 0;
  model::ESPEF_R(t, 0.6, 0.3);
  EXPECT_DOUBLE_EQ(t, 0.05);
  model::ESPEF_C(t, 0.6);
  EXPECT_DOUBLE_EQ(t, 0.1);
  model::ESPEF_T(tf, tw, 0.8, 0.15, 1.2, 0.3);
  EXPECT_DOUBLE_EQ(tf, 0.025);
  EXPECT_DOUBLE_EQ(tw, 0.05);
  // With a flange of 0.6 the web is only 0.8 - 0.6 = 0.2 high, less than its width of 0.3, so the
  // sixth is taken of the height.
  model::ESPEF_T(tf, tw, 0.8, 0.6, 1.2, 0.3);  // the web below the flange is shorter than its width
  EXPECT_DOUBLE_EQ(tw, 0.2 / 6);
}

}  // namespace
