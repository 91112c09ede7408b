/*
 * Checks the section property calculator from the design model to the element property table. The
 * fixture writes design properties into the pool with diseno(), from which DATPER places a
 * profile's points, walls and stress points in the global GEOMSEC. MPPROP computes one profile
 * according to the order list ORDPRO, which OPPROP decodes, and MPROEV does so for the profile
 * rows and copies the results into PROE. The expected numbers are closed formulas of thin-walled
 * sections, with dimensions taken between wall mid-lines.
 */
#include "model/section_properties.hpp"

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
#include "model/profile_geometry.hpp"
#include "platform/message_box.hpp"
#include "files_fixture.hpp"

namespace {

namespace fs = std::filesystem;
// Logical units of the error, results and notice files.
constexpr int kErr = 94, kRes = 95, kAvs = 96;
constexpr double kMarca = 777.0;  // what PROE holds before the calculator runs

// One term of a design property: factor * VDIS(var) ** exponent.
struct Termino {
  float f;
  int var;
  float e;
};
// One row of the design model: tipv says what kind of property it is, where "VL_M" marks a
// profile, tipp gives the profile type, and the terms follow in the order of the dimensions.
struct Propiedad {
  std::string tipv, tipp;
  std::vector<Termino> terms;
};

// A profile whose dimensions are plain design variables: dimension j is
// 1 * V_j + 0 * V_j, V_j = dims[j].
Propiedad perfil(std::string tipp, const std::vector<double>& dims, std::vector<double>& vdis) {
  Propiedad p{"VL_M", std::move(tipp), {}};
  for (double d : dims) {
    // Variables are numbered from 1 and appended, so profiles that share one vdis do not share
    // variables: after the 4 dimensions of kIPE the next profile starts at variable 5.
    vdis.push_back(d);
    const int v = static_cast<int>(vdis.size());
    p.terms.push_back({1.0f, v, 1.0f});
    // A dimension is the sum of two terms, so the second must be present even when it adds
    // nothing. Four dimensions make eight terms.
    p.terms.push_back({0.0f, v, 1.0f});
  }
  return p;
}

const std::vector<double> kIPE{300, 150, 10, 7};  // h, b, tf, tw

// The I of h = 300, b = 150, tf = 10, tw = 7, mid-line model.
constexpr double kA = 5030, kIY = 77326916.666666667, kIZ = 5633289.1666666667, kIX = 133156.66666666667;

// Fixture with the standard files and a started pool, plus helpers that write the calculator's
// input arrays and read its results back.
class SectionProps : public model_test::FilesTest {
 protected:
  SectionProps() : FilesTest("vortane_sp", {.err = kErr, .avs = kAvs, .sal = kRes}, model_test::Start::Pool, {"u"}) {}

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(FilesTest::SetUp());
    // GEOMSEC is a global that outlives a test, so it is emptied before each one.
    model::GEOMSEC = {};
  }
  static bool exists(std::string_view name) {
    int flag = 0;
    core::EXISTE(name, flag);
    return flag == 1;
  }

  // The design model's arrays under the program's model prefix.
  static void diseno(const std::vector<Propiedad>& props, const std::vector<double>& vdis) {
    const int n = static_cast<int>(props.size());
    // The term arrays are as wide as the longest property, and at least one column wide even if no
    // property has terms.
    int nt = 1;
    for (const auto& p : props) nt = std::max(nt, static_cast<int>(p.terms.size()));
    int pos = 0;
    ASSERT_EQ(core::CREA("NPD", "E", 1, 1, 1, pos), 0);
    *core::IA(pos) = n;
    int ptv = 0, ptp = 0, pin = 0, pfa = 0, pex = 0, pvd = 0;
    ASSERT_EQ(core::CREA("TIPV", "A", n, 1, 1, ptv), 0);
    ASSERT_EQ(core::CREA("TIPP", "A", n, 1, 1, ptp), 0);
    ASSERT_EQ(core::CREA("INVP", "E", n, nt, 1, pin), 0);
    ASSERT_EQ(core::CREA("FACP", "R", n, nt, 1, pfa), 0);
    ASSERT_EQ(core::CREA("EXVP", "R", n, nt, 1, pex), 0);
    ASSERT_EQ(core::CREA("VDIS", "D", static_cast<int>(std::max<std::size_t>(vdis.size(), 1)), 1, 1, pvd), 0);
    for (int s = 0; s < n; ++s) {
      const Propiedad& p = props[static_cast<std::size_t>(s)];
      std::copy_n(core::padded(p.tipv, 4).data(), 4, core::CHA(ptv + s));
      std::copy_n(core::padded(p.tipp, 4).data(), 4, core::CHA(ptp + s));
      for (std::size_t k = 0; k < p.terms.size(); ++k) {
        // Arrays are stored by columns: term k of property s lies n places after term k - 1. With
        // 3 properties, the second term of the third one is at 2 + 1 * 3 = 5.
        const int at = s + static_cast<int>(k) * n;
        *core::IA(pin + at) = p.terms[k].var;
        *core::RA(pfa + at) = p.terms[k].f;
        *core::RA(pex + at) = p.terms[k].e;
      }
    }
    for (std::size_t v = 0; v < vdis.size(); ++v) *core::DA(pvd + static_cast<int>(v)) = vdis[v];
  }
  // PROE as the properties reader leaves it, every value kMarca.
  static void proe(int rows) {
    // PROE is created under its own prefix, and the model's prefix is put back afterwards because
    // the calculator and the other helpers work under it.
    core::PONPREF("####", "####");
    int pos = 0;
    ASSERT_EQ(core::CREA("PROE", "D", rows, 22, 1, pos), 0);
    for (int i = 0; i < rows * 22; ++i) *core::DA(pos + i) = kMarca;
    core::PONPREF("Vort", "ane ");
  }
  // Element (i, j) of a double array.
  static double at(std::string_view name, int i, int j = 1) {
    // Indices count from 1 and the array is stored by columns. A missing array gives -1e300, which
    // makes the comparison fail instead of reading a stray position.
    int pos = 0, nf = 0, nc = 0, np = 0, words = 0;
    std::string type;
    if (core::BUSCA(name, pos) != 0 || core::TAMANO(name, nf, nc, np, type, words) != 0) return -1e300;
    return *core::DA(pos + (i - 1) + (j - 1) * nf);
  }
  static void orden(std::vector<std::string> words) {
    int pos = 0;
    ASSERT_EQ(core::CREA("ORDPRO", "A", 5, 1, 1, pos), 0);
    // The list has five words of four characters, and "****" stands for an empty place. The words
    // passed in must have four characters, since four are copied from each.
    words.resize(5, "****");
    for (int i = 0; i < 5; ++i) std::copy_n(words[static_cast<std::size_t>(i)].data(), 4, core::CHA(pos + i));
  }

};

// ---- profile geometry --------------------------------------------------------------------

TEST_F(SectionProps, EachProfileTypePlacesItsPoints) {
  using P = std::array<double, 2>;
  // Expected geometry of one profile type: six points, five walls with their end points and
  // thicknesses, and the number of stress points with the first and last of them.
  struct Caso {
    std::string tipo;
    std::vector<double> dims;
    std::array<P, 6> pts;
    std::array<std::array<int, 2>, 5> inc;
    std::array<double, 5> t;
    int nstress;
    P first, last;
  };
  const std::array<std::array<int, 2>, 5> I{{{1, 2}, {2, 3}, {4, 5}, {5, 6}, {2, 5}}};
  // Worked for DTSS: the height between mid-lines is 400 - 16/2 - 12/2 = 386, the top flange of
  // 200 is centred over the bottom one of 120 and so runs from 60 - 100 = -40 to 160, and the last
  // stress point is at 386 - 16/2 = 378. The Z ends on its lip, half a thickness outside the
  // mid-line: -70 - 7/2 = -73.5.
  const std::vector<Caso> cases = {
      // The last stress point is the lower face of the top flange at the web,
      // (b/2, h - 3 tf/2), mirroring (b/2, tf/2) on the bottom flange.
      {"DTDS", kIPE, {{{0, 0}, {75, 0}, {150, 0}, {0, 290}, {75, 290}, {150, 290}}}, I, {10, 10, 10, 10, 7}, 6,
       {0, -5}, {75, 285}},
      {"DTSS", {400, 200, 120, 16, 12, 8}, {{{0, 0}, {60, 0}, {120, 0}, {-40, 386}, {60, 386}, {160, 386}}}, I,
       {12, 12, 16, 16, 8}, 6, {0, -6}, {60, 378}},
      {"DTAT", {40, 60, 50, 70, 300, 10, 11, 12, 13, 7},
       {{{0, 0}, {40, 0}, {100, 0}, {-10, 300}, {40, 300}, {110, 300}}}, I, {10, 11, 12, 13, 7}, 8, {0, -5},
       {40, 293.5}},
      {"ZETA", {80, 20, 200, 70, 15, 3, 4, 5, 6, 7}, {{{0, 0}, {80, 0}, {80, 20}, {0, 200}, {-70, 200}, {-70, 185}}},
       {{{1, 2}, {2, 3}, {1, 4}, {4, 5}, {5, 6}}}, {3, 4, 5, 6, 7}, 10, {82, 20}, {-73.5, 185}},
  };
  for (const Caso& c : cases) {
    // The pool is started anew for each type because diseno() creates arrays of the same names
    // every time.
    core::INIMD();
    core::PONPREF("Vort", "ane ");
    std::vector<double> vdis;
    diseno({perfil(c.tipo, c.dims, vdis)}, vdis);
    auto& g = model::GEOMSEC;
    // DATPER has to clear the axis data of the previous profile; the zeros checked at the end of
    // the loop would otherwise be these values.
    g.ejes = {1, 2, 3, 4, 5, 6};  // left by an earlier computation
    ASSERT_EQ(model::DATPER(1), 0) << c.tipo;
    for (int p = 0; p < 6; ++p) {
      EXPECT_DOUBLE_EQ(g.puntos[static_cast<std::size_t>(p)][0], c.pts[static_cast<std::size_t>(p)][0]) << c.tipo << p;
      EXPECT_DOUBLE_EQ(g.puntos[static_cast<std::size_t>(p)][1], c.pts[static_cast<std::size_t>(p)][1]) << c.tipo << p;
    }
    for (int k = 0; k < 5; ++k) {
      EXPECT_EQ(g.incidencias[static_cast<std::size_t>(k)][0], c.inc[static_cast<std::size_t>(k)][0]) << c.tipo;
      EXPECT_EQ(g.incidencias[static_cast<std::size_t>(k)][1], c.inc[static_cast<std::size_t>(k)][1]) << c.tipo;
      EXPECT_DOUBLE_EQ(g.espesores[static_cast<std::size_t>(k)], c.t[static_cast<std::size_t>(k)]) << c.tipo;
    }
    EXPECT_EQ(g.npuntos_tension, c.nstress) << c.tipo;
    EXPECT_DOUBLE_EQ(g.puntos_tension[0][0], c.first[0]) << c.tipo;
    EXPECT_DOUBLE_EQ(g.puntos_tension[0][1], c.first[1]) << c.tipo;
    EXPECT_DOUBLE_EQ(g.puntos_tension[static_cast<std::size_t>(c.nstress - 1)][0], c.last[0]) << c.tipo;
    EXPECT_DOUBLE_EQ(g.puntos_tension[static_cast<std::size_t>(c.nstress - 1)][1], c.last[1]) << c.tipo;
    EXPECT_EQ(g.ejes[0], 0.0);
    EXPECT_EQ(g.ejes[1], 0.0);
    EXPECT_EQ(g.ejes[2], 0.0);
    EXPECT_EQ(g.ejes_puntos, "SEJREF  ");
  }
}

TEST_F(SectionProps, MonoSymmetricIWithEqualFlangesIsTheDoublySymmetricOne) {
  std::vector<double> vdis;
  const auto a = perfil("DTDS", kIPE, vdis);
  const auto b = perfil("DTSS", {300, 150, 150, 10, 10, 7}, vdis);
  diseno({a, b}, vdis);
  ASSERT_EQ(model::DATPER(1), 0);
  // A copy, since the next DATPER overwrites the global; g2 below can be a reference.
  const model::GeomSec g1 = model::GEOMSEC;
  ASSERT_EQ(model::DATPER(2), 0);
  const model::GeomSec& g2 = model::GEOMSEC;
  EXPECT_EQ(g1.puntos, g2.puntos);
  EXPECT_EQ(g1.espesores, g2.espesores);
  EXPECT_EQ(g1.incidencias, g2.incidencias);
  EXPECT_EQ(g1.puntos_tension, g2.puntos_tension);
}

TEST_F(SectionProps, DimensionFollowsItsTerms) {
  // h = 2 V^2 + 0 (V = 10), the rest plain variables.
  std::vector<double> vdis{10, 150, 10, 7};
  // The first two terms are h = 2 * 10^2 + 0 * 10 = 200, which puts the top flange's mid-line at
  // 200 - 10 = 190.
  Propiedad p{"VL_M", "DTDS", {{2, 1, 2}, {0, 1, 1}, {1, 2, 1}, {0, 2, 1}, {1, 3, 1}, {0, 3, 1}, {1, 4, 1}, {0, 4, 1}}};
  diseno({p}, vdis);
  ASSERT_EQ(model::DATPER(1), 0);
  EXPECT_DOUBLE_EQ(model::GEOMSEC.puntos[3][1], 190.0);  // h - tf
}

TEST_F(SectionProps, BadProfileDataEndInTheFatalReport) {
  struct Caso {
    std::string tipo;
    // When not 0, this number replaces the variable of the fourth term, the second term of the
    // flange width. Variable 9 does not exist because the profile has just 4.
    int bad_var;  // 0: the terms are sound
    std::vector<std::string> lines;
  };
  const std::vector<Caso> cases = {
      {"dtds", 0,
       {"** ERROR ** Se ha intentado acceder a la", "subrutina DATPER con un tipo de perfil",
        "(dtds) no implementado \xF3 incorrecto"}},
      {"DTDS", 9, {"En DATPER: no existe la variable de dise\xF1o", "del t\xE9rmino"}},
  };
  for (const Caso& c : cases) {
    core::INIMD();
    core::PONPREF("Vort", "ane ");
    core::STATUS = 0;
    std::vector<double> vdis;
    Propiedad p = perfil(c.tipo, kIPE, vdis);
    if (c.bad_var != 0) p.terms[3].var = c.bad_var;
    diseno({p}, vdis);
    EXPECT_EQ(model::DATPER(1), 1) << c.tipo;
    EXPECT_EQ(core::STATUS, 1) << c.tipo;
  }
  // Read once after both cases, as their reports collect in the same error file. The first case
  // also shows that type names are matched with their case.
  const std::string err = text(kErr);
  for (const Caso& c : cases)
    for (const auto& l : c.lines) EXPECT_TRUE(has(err, l)) << l << "\n" << err;
  EXPECT_TRUE(has(err, "DATPER nError")) << err;
}

// ---- the calculator and PROE -------------------------------------------------------------

TEST_F(SectionProps, ProfileRowsOfProeGetTorsionAndPositiveModuli) {
  std::vector<double> vdis;
  const auto p1 = perfil("DTDS", kIPE, vdis);
  const auto p3 = perfil("DTSS", {400, 200, 120, 16, 12, 8}, vdis);
  // The second row has a profile type but is an "AREA" property, so it must be passed over: the
  // first column of words selects the rows, not the profile type.
  diseno({p1, {"AREA", "DTDS", p1.terms}, p3}, vdis);
  proe(4);  // row 4 is no design property
  ASSERT_EQ(model::MPROEV(), 0);
  EXPECT_EQ(core::STATUS, 0);

  // Area of the flanges and the web between mid-lines: 2 * 150 * 10 + 290 * 7 = 5030.
  EXPECT_NEAR(at("PROE", 1, 1), kA, 1e-9);
  EXPECT_EQ(at("PROE", 1, 2), 0.0);
  EXPECT_EQ(at("PROE", 1, 3), 0.0);
  // Sum of t^3 L / 3 over the walls: (2 * 150 * 10^3 + 290 * 7^3) / 3 = 133156.67.
  EXPECT_NEAR(at("PROE", 1, 4), kIX, 1e-6);  // "It": no longer left stale
  // Flanges at 145 from the centroid, 2 * 1500 * 145^2, plus the web, 7 * 290^3 / 12, plus the
  // flanges' own 2 * 150 * 10^3 / 12, make 77326916.67.
  EXPECT_NEAR(at("PROE", 1, 5), kIY, 1e-6 * kIY);
  EXPECT_NEAR(at("PROE", 1, 6), kIZ, 1e-6 * kIY);
  // The divisor is the distance to the outer face, 300 / 2 = 150, not the 145 of the mid-line;
  // across the flange it is 150 / 2 = 75.
  EXPECT_NEAR(at("PROE", 1, 9), kIY / 150, 1e-6 * kIY / 150);  // "Wy", positive
  EXPECT_NEAR(at("PROE", 1, 10), kIZ / 75, 1e-6 * kIZ / 75);   // "Wz", positive
  // PROE is updated in place: columns the calculator does not supply keep what the properties
  // reader put there, and so do the rows that are no profile.
  for (int c : {7, 8, 11, 12, 22}) EXPECT_EQ(at("PROE", 1, c), kMarca) << c;
  for (int c = 1; c <= 22; ++c) EXPECT_EQ(at("PROE", 2, c), kMarca) << c;
  for (int c = 1; c <= 22; ++c) EXPECT_EQ(at("PROE", 4, c), kMarca) << c;

  // The mono-symmetric row: the smaller magnitude of each pair of moduli.
  const double wy = std::min(std::abs(at("PROPEP", 3, 9)), std::abs(at("PROPEP", 3, 10)));
  // One modulus of the pair is negative and the two differ by more than 1 in size. Without both
  // facts the minimum of magnitudes checked next would prove nothing.
  EXPECT_LT(at("PROPEP", 3, 10), 0.0);
  EXPECT_GT(std::abs(std::abs(at("PROPEP", 3, 9)) - std::abs(at("PROPEP", 3, 10))), 1.0);
  EXPECT_DOUBLE_EQ(at("PROE", 3, 9), wy);
  EXPECT_DOUBLE_EQ(at("PROE", 3, 10), std::min(std::abs(at("PROPEP", 3, 11)), std::abs(at("PROPEP", 3, 12))));
  EXPECT_DOUBLE_EQ(at("PROE", 3, 4), at("PROPEP", 3, 4));
  EXPECT_GT(at("PROE", 3, 4), 0.0);

  // Each profile keeps its own rows; the per-call arrays are gone.
  EXPECT_NEAR(at("PROPEP", 1, 1), kA, 1e-9);
  EXPECT_NEAR(at("PROPEG", 1, 5), kIY, 1e-6 * kIY);
  // Radius of gyration, the square root of inertia over area.
  EXPECT_NEAR(at("PROPEP", 1, 14), std::sqrt(kIY / kA), 1e-6);
  EXPECT_NEAR(at("PROAUX", 1, 1), 75, 1e-9);
  EXPECT_NEAR(at("PROAUX", 1, 2), 145, 1e-9);
  // Static moment about the reference axis, which runs along the bottom flange's mid-line: area
  // times the centroid height 290 / 2 = 145.
  EXPECT_NEAR(at("PROAUX", 1, 5), kA * 145, 1e-6);
  // 2812500 is the inertia of one flange in its own plane, 10 * 150^3 / 12, and 290 is the
  // distance between flange mid-lines.
  EXPECT_NEAR(at("PROAUX", 1, 10), 2812500.0 * 290 * 290 / 2, 1e-9 * 2812500.0 * 290 * 290 / 2);  // ISEC = If hm^2 / 2
  EXPECT_NEAR(at("PROPEP", 1, 16), 0.0, 1e-9);
  EXPECT_NE(at("PROPEP", 3, 1), at("PROPEP", 1, 1));
  EXPECT_GT(at("PROPEG", 3, 17), 0.0);  // shear centre towards the larger (top) flange
  EXPECT_NEAR(at("PROPEG", 3, 16), 0.0, 1e-9);
  for (std::string_view gone : {"ORDPRO", "PROPER", "PROPEC", "LONE", "TOCA", "CZES"}) EXPECT_FALSE(exists(gone)) << gone;
  // The last profile is the DTSS, whose web and centroid lie at half its bottom flange, 120 / 2 =
  // 60.
  EXPECT_NEAR(model::GEOMSEC.ejes[3], 60.0, 1e-9);  // centroid of the last profile
  // The calculator has to give back the array prefix it was called with.
  std::string h1(4, ' '), h2(4, ' ');
  core::COGPREF(h1, h2);
  EXPECT_EQ(h1 + h2, "Vortane ");
}

TEST_F(SectionProps, NoProfileRowsLeaveProeAlone) {
  std::vector<double> vdis;
  const auto p = perfil("DTDS", kIPE, vdis);
  // A "VARS" row is no profile, so the call succeeds with nothing to do, PROE keeps its marks and
  // no working or result array is created.
  diseno({{"VARS", "VHSR", p.terms}}, vdis);
  proe(1);
  ASSERT_EQ(model::MPROEV(), 0);
  for (int c = 1; c <= 22; ++c) EXPECT_EQ(at("PROE", 1, c), kMarca);
  EXPECT_FALSE(exists("ORDPRO"));
  EXPECT_FALSE(exists("PROPEP"));
}

// Runs the calculator twice on the same model, first without an order list and then with a print
// order, so the reports can come just from the second run.
TEST_F(SectionProps, PrintOrderWritesTheThreeReportsInOrder) {
  std::vector<double> vdis;
  diseno({perfil("DTDS", kIPE, vdis)}, vdis);
  proe(1);
  ASSERT_EQ(model::MPROEV(), 0);
  EXPECT_EQ(text(kRes), "");  // no print order, no report

  // Just the print order is given. That all three reports appear shows that MPROEV supplies the
  // calculation orders itself.
  orden({"****", "IMPR"});
  ASSERT_EQ(model::MPROEV(), 0);
  const std::string res = text(kRes);
  // Report text holds one byte per accented letter, so the expected strings spell those letters as
  // byte escapes.
  const auto flex = res.find("= Caracter\xEDsticas de flexi\xF3n =");
  const auto cort = res.find("= Caracter\xEDsticas de cortante =");
  const auto tors = res.find("= Caracter\xEDsticas de torsi\xF3n =");
  ASSERT_NE(flex, std::string::npos) << res;
  ASSERT_NE(cort, std::string::npos) << res;
  ASSERT_NE(tors, std::string::npos) << res;
  EXPECT_LT(flex, cort);
  EXPECT_LT(cort, tors);
  EXPECT_TRUE(has(res, "\nAREA DE LA SECCION:  0.50300000E+04\n")) << res;
  EXPECT_TRUE(has(res, "\nYGO=  0.75000000E+02\n")) << res;
  EXPECT_TRUE(has(res, "\nPosici\xF3n del centro de gravedad\n"));
  // The modulus is printed with its sign: -77326916.67 / 150 = -515512.78. PROE receives the
  // magnitude of the same quantity.
  EXPECT_TRUE(has(res, "\n   WYNEG= -0.51551278E+06\n")) << res;
  EXPECT_TRUE(has(res, " \xBA)\n"));
  EXPECT_TRUE(has(res, "\nAREAS SECTORIALES (\"OM\"). (Polo en G, origen en nudo 1):\n"));
  EXPECT_TRUE(has(res, "\n   1      0.00000000E+00\n")) << res;  // omega at point 1
  // Compared by its leading digits: 2812500 * 290^2 / 2 = 1.18265625E+11.
  EXPECT_TRUE(has(res, "\nISEC= 0.1182656")) << res;
  EXPECT_TRUE(has(res, "\nElem        Som(nudoi)          Som(nudof)\n"));
  EXPECT_TRUE(has(res, "\nIX= 0.13315667E+06\n")) << res;
  EXPECT_FALSE(exists("ORDPRO"));
}

TEST_F(SectionProps, FlexureOrderAloneLeavesShearAndTorsionAtZero) {
  std::vector<double> vdis;
  diseno({perfil("DTDS", kIPE, vdis)}, vdis);
  // With "PROF" alone MPPROP computes area and inertias but no torsion constant or shear centre,
  // and those columns must hold 0 and not leftovers.
  orden({"PROF"});
  // Called directly, MPPROP removes its working arrays but not the order list; MPROEV is the one
  // that deletes ORDPRO.
  ASSERT_EQ(model::MPPROP(1), 0);
  EXPECT_NEAR(at("PROPEP", 1, 1), kA, 1e-9);
  EXPECT_NEAR(at("PROPEP", 1, 5), kIY, 1e-6 * kIY);
  for (int j : {4, 16, 17}) EXPECT_EQ(at("PROPEP", 1, j), 0.0) << j;
  for (int j : {8, 9, 10}) EXPECT_EQ(at("PROAUX", 1, j), 0.0) << j;
  EXPECT_FALSE(exists("PROPER"));
  EXPECT_FALSE(exists("LONE"));
  EXPECT_TRUE(exists("ORDPRO"));  // the caller's list stays
}

TEST_F(SectionProps, OrderListDecoding) {
  struct Caso {
    std::vector<std::string> words;
    model::OrdenesSeccion want;
  };
  const std::vector<Caso> cases = {
      {{"PROF"}, {true, false, false, false}},
      {{"****", "PROC"}, {true, true, false, false}},
      {{"PROT", "IMPR"}, {false, false, true, true}},
      {{"TODO", "****", "IMPR"}, {true, true, true, true}},
  };
  for (const Caso& c : cases) {
    std::string list;
    // Joins the words into one string of 5 * 4 = 20 characters, filling unused places with "****".
    for (int i = 0; i < 5; ++i) list += i < static_cast<int>(c.words.size()) ? c.words[static_cast<std::size_t>(i)] : "****";
    model::OrdenesSeccion o;
    ASSERT_EQ(model::OPPROP(list, o), 0) << list;
    EXPECT_EQ(o.flexion, c.want.flexion) << list;
    EXPECT_EQ(o.cortante, c.want.cortante) << list;
    EXPECT_EQ(o.torsion, c.want.torsion) << list;
    EXPECT_EQ(o.imprimir, c.want.imprimir) << list;
  }
  // "BORR" asks for the list to be erased: the orders are still decoded, and the caller's string
  // comes back as 20 asterisks. That is why it is a variable here.
  std::string borrar = "TODOBORR************";
  model::OrdenesSeccion o;
  ASSERT_EQ(model::OPPROP(borrar, o), 0);
  EXPECT_TRUE(o.torsion);
  EXPECT_EQ(borrar, std::string(20, '*'));
  EXPECT_EQ(core::STATUS, 0);

  // A list with nothing but empty places is an error, not a request to do nothing: the call
  // returns 1 and sets STATUS.
  std::string nada(20, '*');
  EXPECT_EQ(model::OPPROP(nada, o), 1);
  const std::string err = text(kErr);
  EXPECT_TRUE(has(err, " **ERROR**\n    No se ha dado ninguna orden\n")) << err;
  EXPECT_TRUE(has(err, "OPPROP nError")) << err;
  EXPECT_EQ(core::STATUS, 1);
}

TEST_F(SectionProps, UnknownOrderStopsTheCalculatorAndCleansUp) {
  std::vector<double> vdis;
  diseno({perfil("DTDS", kIPE, vdis)}, vdis);
  proe(1);
  // An unknown word makes the whole calculation fail. PROE must then stay as it was, and the order
  // list and working arrays must be gone, so that a later run does not meet them.
  orden({"****", "PROX"});
  EXPECT_EQ(model::MPROEV(), 1);
  EXPECT_EQ(core::STATUS, 1);
  const std::string err = text(kErr);
  EXPECT_TRUE(has(err, " ** ERROR **\n    Orden * PROX * no definida\n")) << err;
  EXPECT_TRUE(has(err, "OPPROP nError")) << err;
  for (int c = 1; c <= 22; ++c) EXPECT_EQ(at("PROE", 1, c), kMarca);
  for (std::string_view gone : {"ORDPRO", "PROPER", "PROPEC", "LONE", "CZES"}) EXPECT_FALSE(exists(gone)) << gone;
}

TEST_F(SectionProps, DesignPropertyBeyondNpdIsRefused) {
  std::vector<double> vdis;
  const auto p = perfil("DTDS", kIPE, vdis);
  diseno({p, p}, vdis);
  // Lowers the count after the arrays were built for two, so asking for property 2 fails on the
  // count alone although its data are there. The refusal comes before any result array is left in
  // the pool.
  ASSERT_EQ(core::ESCMDE_1("NPD", 1), 0);  // the term arrays hold a second profile that NPD does not count
  orden({"TODO"});
  EXPECT_EQ(model::MPPROP(2), 1);
  EXPECT_EQ(core::STATUS, 1);
  const std::string err = text(kErr);
  EXPECT_TRUE(has(err, "En MPPROP: no existe la propiedad de dise\xF1o")) << err;
  EXPECT_TRUE(has(err, "MPPROP nError")) << err;
  EXPECT_FALSE(exists("LONE"));
  EXPECT_FALSE(exists("PROPEP"));
}

TEST_F(SectionProps, PointSymmetricZHasItsShearCentreAtTheCentroid) {
  std::vector<double> vdis;
  // Equal flanges, lips and thicknesses make the Z symmetric about the middle of its web, the
  // point (0, 100). Centroid and shear centre must both fall there, so the shear centre's offsets
  // are 0 in both sets of axes.
  diseno({perfil("ZETA", {80, 20, 200, 80, 20, 3, 3, 3, 3, 3}, vdis)}, vdis);
  orden({"TODO"});
  ASSERT_EQ(model::MPPROP(1), 0);
  EXPECT_NEAR(at("PROAUX", 1, 1), 0.0, 1e-9);
  EXPECT_NEAR(at("PROAUX", 1, 2), 100.0, 1e-9);
  EXPECT_NEAR(at("PROPEP", 1, 16), 0.0, 1e-6);
  EXPECT_NEAR(at("PROPEP", 1, 17), 0.0, 1e-6);
  EXPECT_NEAR(at("PROPEG", 1, 16), 0.0, 1e-6);
  EXPECT_NEAR(at("PROPEG", 1, 17), 0.0, 1e-6);
  EXPECT_NE(at("PROAUX", 1, 7), 0.0);  // a Z has turned principal axes
  // Five walls of thickness 3 with a total length of 400 give 27 * 400 / 3 = 3600.
  EXPECT_NEAR(at("PROPEP", 1, 4), 27.0 * (80 + 20 + 200 + 80 + 20) / 3, 1e-9);  // sum t^3 L / 3
}

}  // namespace
