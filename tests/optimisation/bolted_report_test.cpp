// The bolted-member report on a hand-made lattice in kp and cm, read and
// analysed as the program does: the effective slenderness of every class
// and bracing arrangement, the critical stress either side of Cc, the bolt
// groups of both kinds and grades, the members that carry nothing one way,
// and the report's headings and property records.
#include "optimisation/bolted_report.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "checks/analysed_model.hpp"
#include "checks/tower_members.hpp"
#include "core/format.hpp"
#include "evaluation_fixture.hpp"
#include "input/files.hpp"
#include "optimisation/driver.hpp"
#include "results/force_info.hpp"
#include "optimisation/methods.hpp"

namespace {

using namespace core::literals;

using checks_test::kSerie;

// One line of the report, cut into its columns.
struct Linea {
  std::string text;
  std::string campo(std::size_t from, std::size_t width) const {
    return from - 1 < text.size() ? text.substr(from - 1, width) : std::string();
  }
  double num(std::size_t from, std::size_t width) const { return std::stod(campo(from, width)); }
  int elemento() const { return std::stoi(campo(7, 4)); }
  char clase() const { return text.at(27); }
  int hT() const { return std::stoi(campo(31, 2)); }
  double An() const { return num(35, 5); }
  double T() const { return num(42, 8); }
  double RT() const { return num(52, 8); }
  int hC() const { return std::stoi(campo(62, 2)); }
  double L() const { return num(66, 5); }
  double klr() const { return num(73, 5); }
  double C() const { return num(80, 8); }
  double RC() const { return num(90, 8); }
  int ntor() const { return std::stoi(campo(100, 2)); }
  std::string tornillo() const { return campo(104, 3); }
  double RB() const { return num(109, 8); }
  std::string phi() const { return campo(119, 6); }
};

// The cross and the leg of the member-check fixture, the leg of angle T2
// (rn = ry = 1); two design properties, one per property set; bolts
// "ORD 4t", two a member.
class BoltedReport : public checks_test::AnalysedModel {
 protected:
  void SetUp() override {
    AnalysedModel::SetUp();
    database("Perfiles/LT.PER", kSerie);
    analyse(checks_test::cruce_y_pata(2), "cmkp");
    enteros("NPD", 1, 1, {2});
    enteros("INPD", 2, 1, {1, 2});
    enteros("NTOR", 8, 1, std::vector<int>(8, 2));
    dobles("DTOR", 2, 1, {1.6, 1.6});
    dobles("EPER", 2, 1, {0.6, 0.6});
    dobles("BPER", 2, 1, {6.0, 6.0});
    enteros("ESTC_RTP", 2, 1, {1, 1});
    tiptor("ORD 4t");
    mueve_arrays();  // the element service looks the design data up
  }
  static void tiptor(std::string_view t) {
    core::PONPREF("####", "####");
    if (core::EXISTE_L("TIPTOR")) {
      ASSERT_EQ(core::BORRA("TIPTOR"), 0);
    }
    textos("TIPTOR", 8, {std::string(t)});
    core::PONPREF("Vort", "ane ");
  }
  static void bolts(int n) {
    int pos = 0;
    ASSERT_EQ(core::BUSCA("NTOR", pos), 0);
    std::fill_n(core::IA(pos), 8, n);
  }
  static void active(std::vector<int> states) {
    int pos = 0;
    ASSERT_EQ(core::BUSCA("ESTC_RTP", pos), 0);
    std::copy(states.begin(), states.end(), core::IA(pos));
  }
  // The records of the results file as written (trailing blanks dropped).
  std::vector<std::string> listing() {
    core::flush_unit(checks_test::kRes);
    std::ifstream in(out_path(checks_test::kRes), std::ios::binary);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.emplace_back(line.substr(0, line.find_last_not_of(' ') + 1));
    return out;
  }
  // The line of element e, or an empty one when ERESB wrote none.
  Linea linea(int e) {
    const std::size_t before = listing().size();
    const std::vector<std::int32_t> estc = estados();
    EXPECT_EQ(optimisation::ERESB(e, 2, checks_test::kRes, estc), 0) << testing::PrintToString(errors());
    const std::vector<std::string> after = listing();
    return after.size() > before ? Linea{after.back()} : Linea{};
  }
  static std::vector<std::int32_t> estados() {
    std::vector<std::int32_t> v(2, 0);
    core::LECMDE("ESTC_RTP", v);
    return v;
  }
};

TEST_F(BoltedReport, EffectiveSlendernessOfEveryClassAndArrangement) {
  struct Case {
    int e;
    std::vector<int> types;  // the structural types that take the code
    int code, bolts;
    double klr;
  };
  const auto partial = [](double s) { return 46.2 + 0.615 * s; };
  // The leg bar 7 (150, rn = ry = 1) between bars of 100 and 200, bar 6 at
  // its foot; the crossing: bar 1 on T1 (L / rn = 150 governs, no end
  // restraint), bar 3 on T2, braced in state 2 by bar 1 in tension.
  const std::vector<Case> cases{
      {7, {4}, 1111, 2, 150.0},
      {7, {4}, 1211, 2, 300.0},
      {7, {4}, 1311, 2, 360.0},
      {7, {4}, 1411, 2, 350.0},
      {7, {4}, 2111, 2, partial(150.0)},
      {7, {4}, 2111, 1, 150.0},
      {7, {4}, 2311, 2, partial(300.0)},
      {7, {4}, 2411, 2, partial(350.0)},
      {6, {4}, 3111, 2, 60.0 + 0.5 * 100.0},
      {7, {4}, 3211, 2, partial(300.0)},
      {7, {4}, 3211, 1, 300.0},
      {7, {4}, 3411, 2, partial(350.0)},
      {6, {4}, 4111, 2, 100.0},
      {7, {4}, 4211, 2, partial(300.0)},
      {7, {4}, 5111, 2, 0.0},
      {1, {1, 3}, 2211, 2, 28.6 + 0.762 * 150.0},
      {1, {1, 3}, 2511, 2, 28.6 + 0.762 * 150.0},
      // (150 + 150 / 2) / 1: a tension of the crossing bar of at least 0.6 C.
      {3, {1, 3}, 2211, 2, partial(225.0)},
      {3, {1, 3}, 2211, 1, 225.0},
      {3, {1, 3}, 2511, 2, partial(225.0)},
  };
  for (const Case& c : cases) {
    for (int t : c.types) tipo(t, c.code);
    bolts(c.bolts);
    const Linea l = linea(c.e);
    ASSERT_FALSE(l.text.empty()) << c.code;
    EXPECT_NEAR(l.klr(), c.klr, 0.051) << "element " << c.e << ", type " << c.code << ", bolts " << c.bolts;
    EXPECT_EQ(l.clase(), "MDHCC"[std::clamp(c.code / 1000, 1, 5) - 1]) << c.code;
  }
  EXPECT_EQ(core::STATUS, 0);
}

TEST_F(BoltedReport, CompressionCapacityEitherSideOfCc) {
  // Cc = pi sqrt(2 E / SIGC) = 131.4: KL/r 100 on the parabola, 150 on Euler.
  tipo(4, 1111);
  const double Cc = 3.1415926536 * std::sqrt(2.0 * 2.1e6 / 2400.0);
  const Linea short_bar = linea(6), long_bar = linea(7);
  EXPECT_EQ(short_bar.hC(), 1);
  EXPECT_NEAR(short_bar.C(), fx1(6, 1), 0.5);
  EXPECT_NEAR(short_bar.RC(), 4.0 * 2400.0 * (1.0 - 100.0 * 100.0 / (2.0 * Cc * Cc)), 0.5);
  EXPECT_NEAR(long_bar.RC(), 4.0 * 9.86960440115349 * 2.1e6 / (150.0 * 150.0), 0.5);
  // At Cc itself the parabola: exactly half SIGC (Euler's pi differs in
  // the tenth digit).
  EXPECT_EQ(checks::TensionCriticaASCE(Cc, 2.1e6, 2400.0), 1200.0);
  EXPECT_LT(checks::TensionCriticaASCE(std::nextafter(Cc, 1e9), 2.1e6, 2400.0), 1200.0);
}

TEST_F(BoltedReport, BoltGroupsOfBothKindsAndGrades) {
  struct Case {
    std::string_view tiptor;
    int code;
    double per_bolt;
  };
  // Shear k D^2 pi/4 fub (twice in double shear) against bearing alpha D t
  // min(SIGT, fub), D 1.6, t 0.6, SIGT 2600.
  const double a = 1.6 * 1.6 * 0.785398, dt = 1.6 * 0.6;
  const std::vector<Case> cases{
      {"ORD 4t", 1411, std::min(0.65 * a * 2400.0, 2.0 * dt * 2400.0)},  // shear 3136.6
      {"ORD 5t", 1411, std::min(0.65 * a * 3000.0, 2.0 * dt * 2600.0)},  // shear 3920.7
      {"CAL 4t", 1411, std::min(0.8 * a * 2400.0, 2.5 * dt * 2400.0)},   // shear 3860.4
      {"CAL 5t", 1411, std::min(0.8 * a * 3000.0, 2.5 * dt * 2600.0)},   // shear 4825.5
      {"ORD 4t", 1412, std::min(2.0 * 0.65 * a * 2400.0, 2.0 * dt * 2400.0)},  // bearing 4608
  };
  for (const Case& c : cases) {
    tiptor(c.tiptor);
    tipo(4, c.code);
    const Linea l = linea(6);
    EXPECT_EQ(l.ntor(), 2);
    EXPECT_EQ(l.tornillo(), "M16");
    EXPECT_NEAR(l.RB(), 2.0 * c.per_bolt, 0.051) << c.tiptor << " " << c.code;
    const double phi = std::min({l.RB() / 500.0, l.RC() / 500.0, l.RT() / 500.0});
    EXPECT_NEAR(std::stod(l.phi()), phi, 0.011) << c.tiptor;
  }
  EXPECT_EQ(core::STATUS, 0);
}

TEST_F(BoltedReport, TheBoltLabelIsItsDiameterInMillimetresInEverySystem) {
  struct Case {
    std::string system;
    double diameter;  // in the length unit of the system
    std::string label;
  };
  // A diameter in metres is a few thousandths that the conversion to mm
  // must not take just below the whole number.
  const std::vector<Case> cases{{"cmkp", 2.2, "M22"}, {"SI", 0.022, "M22"}, {"SI", 0.016, "M16"},
                                {"mkp", 0.013, "M13"}, {"mkp", 0.027, "M27"}, {"mmkN", 20.0, "M20"}};
  tipo(4, 1411);
  for (const Case& c : cases) {
    input::ParamsCP.SISUNI = c.system;
    int pos = 0;
    ASSERT_EQ(core::BUSCA("DTOR", pos), 0);
    std::fill_n(core::DA(pos), 2, c.diameter);
    EXPECT_EQ(linea(6).tornillo(), c.label) << c.system << " " << c.diameter;
  }
}

TEST_F(BoltedReport, FaultsOfTheMemberData) {
  struct Case {
    std::string_view tiptor;
    int code;
    std::vector<std::string> records;
  };
  const std::vector<Case> cases{
      {"XXX 4t", 1411, {"**ERROR**", "Tipo de tornillo *XXX 4t  * no valido"}},
      {"ORD 6t", 1411, {"**ERROR**", "Tipo de tornillo *ORD 6t  * no valido"}},
      {"ORD 4t", 1413, {"**ERROR**", "Tipo estructural: ind4=           3 * no valido"}},
      {"ORD 4t", 1511, {"**ERROR** en ind1= 1", "Indice ind2=            5  no valido"}},
      {"ORD 4t", 3311, {"**ERROR** en ind1= 3", "Indice ind2=            3  no valido"}},
  };
  for (const Case& c : cases) {
    core::STATUS = 0;
    tiptor(c.tiptor);
    tipo(4, c.code);
    const std::vector<std::int32_t> estc = estados();
    EXPECT_EQ(optimisation::ERESB(6, 2, checks_test::kRes, estc), 1) << c.code;
    EXPECT_EQ(core::STATUS, 1);
    const std::vector<std::string> e = errors();
    EXPECT_TRUE(in_order(e, c.records) && has_part(e, "ERESB"))
        << testing::PrintToString(e);
  }
}

TEST_F(BoltedReport, MembersThatCarryNothingOneWay) {
  // Only state 1: the leg is compressed and never stretched.
  active({1, 0});
  tipo(4, 1111);
  Linea l = linea(6);
  EXPECT_EQ(l.hT(), 0);
  EXPECT_EQ(l.An(), 0.0);
  EXPECT_EQ(l.RT(), 0.0);
  EXPECT_EQ(l.hC(), 1);
  // Only state 2: stretched, never compressed.
  active({0, 1});
  l = linea(6);
  EXPECT_EQ(l.hT(), 2);
  EXPECT_NEAR(l.An(), 4.0 - 0.96, 1e-9);
  EXPECT_EQ(l.hC(), 0);
  EXPECT_EQ(l.klr(), 0.0);
  EXPECT_EQ(l.RC(), 0.0);
  // In no active state at all: every ratio is at its largest.
  active({0, 0});
  l = linea(6);
  EXPECT_EQ(l.phi(), "999.99");
  EXPECT_EQ(l.hT() + l.hC(), 0);
  // No structural type: no line.
  tipo(2, 0);
  EXPECT_TRUE(linea(5).text.empty());
  EXPECT_EQ(core::STATUS, 0);
}

TEST_F(BoltedReport, TensionAndCompressionReadWithTheirSign) {
  // FX1 is positive in compression: bar 1 is pushed in state 1 and pulled
  // in state 2, and the line says so.
  ASSERT_GT(fx1(1, 1), 1.0);
  ASSERT_LT(fx1(1, 2), -1.0);
  const Linea l = linea(1);
  EXPECT_EQ(l.hT(), 2);
  EXPECT_NEAR(l.T(), -fx1(1, 2), 0.5);
  EXPECT_NEAR(l.RT(), (4.0 - 0.96) * 2600.0, 0.5);
  EXPECT_EQ(l.hC(), 1);
  EXPECT_NEAR(l.C(), fx1(1, 1), 0.5);
  EXPECT_NEAR(l.L(), 150.0, 1e-9);
}

TEST_F(BoltedReport, TheReportListsEveryDesignPropertyWithItsMembers) {
  optimisation::MRESB();
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  const std::vector<std::string> r = listing();
  const std::string six(6, ' ');
  const std::vector<std::string> head{
      std::string(28, ' ') + "  **********TRACCION***********  *************COMPRESION*************  ****TORNILLOS****",
      six + "Ele.  Nud1  Nud2  Tipo  Hi  S.net    C. MAX    C. RES  Hi   Long    Klr    C. MAX     C.RES" +
          std::string("  Nº  Met    C. RES  C. SEG"_l1),
      six + "----  ----  ----  ----  --  -----  --------  --------  --  -----  -----  --------  --------  --  ---  "
            "--------  ------"};
  const auto at = std::search(r.begin(), r.end(), head.begin(), head.end());
  ASSERT_NE(at, r.end()) << testing::PrintToString(r);
  std::vector<std::string> rest(at + 3, r.end());
  ASSERT_EQ(rest.size(), 2u * 2u + 8u) << testing::PrintToString(rest);
  EXPECT_EQ(rest[0], six + std::string("Propiedad de Diseño   1. Propiedad geometrica   1. Perfil T1"_l1));
  EXPECT_EQ(rest[1], six + std::string(49, '='));
  std::vector<int> elements;
  for (std::size_t i = 2; i < 6; ++i) elements.push_back(Linea{rest[i]}.elemento());
  EXPECT_EQ(elements, (std::vector<int>{1, 2, 4, 5}));
  EXPECT_EQ(rest[6], six + std::string("Propiedad de Diseño   2. Propiedad geometrica   2. Perfil T2"_l1));
  elements.clear();
  for (std::size_t i = 8; i < 12; ++i) elements.push_back(Linea{rest[i]}.elemento());
  EXPECT_EQ(elements, (std::vector<int>{3, 6, 7, 8}));
  // The fields stand under their headings: the leg bar 7's nodes, its
  // class, its length.
  const Linea leg{rest[10]};
  EXPECT_EQ(leg.campo(13, 10), "  12    13");
  EXPECT_EQ(leg.clase(), 'M');
  EXPECT_EQ(leg.L(), 150.0);
}

}  // namespace

// ---- the automatic sequence ------------------------------------------------------------

// A bolted panel of a lattice tower in kp and cm: two legs of angle 60.6
// (type 1111), a horizontal at the top (3111) and two diagonals crossing
// at mid-height, each of two bars (2211), all of angle 50.5; wind both ways
// at the top with the weight of the cables.  The angles of a tower series
// with the bolt each leg takes ("d"), interpolated by area ("VINT"); the
// stress and buckling constraints by the ASCE rules.
class BoltedTower : public evaluation_test::EvaluationTest {
 protected:
  void SetUp() override {
    EvaluationTest::SetUp();
    perfiles_ = input::CARPETAS.DirPerfiles;
    std::filesystem::create_directories(dir_ / "Perfiles");
    input::CARPETAS.DirPerfiles = (dir_ / "Perfiles").string() + "/";
    std::ofstream out(dir_ / "Perfiles" / "L.PER", std::ios::binary);
    out << "! Angulares de torre con su tornillo\n"
        << "PERF             b         e         d         A        Wy        Wz         &\n"
        << "                cm        cm        cm       cm2       cm3       cm3\n"
        << "                Iy        Iz        Im        In\n"
        << "               cm4       cm4       cm4       cm4\n"
        << "RELA Ay = 0 Az = 0 It = 0 Iyz = 0 Wx = 0 h = 0\n"
        << "RELA De = 0 et = 0 h1 = 0 e1 = 0 e2 = 0 ez = 0 Beta = 0\n";
    const struct {
      const char* label;
      double b, e, d, A, Wy, I, Im, In;
    } angles[] = {{"40.4", 4.0, 0.4, 1.2, 3.08, 1.56, 4.47, 7.09, 1.86},
                  {"50.5", 5.0, 0.5, 1.4, 4.80, 3.05, 10.96, 17.4, 4.54},
                  {"60.6", 6.0, 0.6, 1.6, 6.91, 5.29, 22.79, 36.1, 9.43},
                  {"70.7", 7.0, 0.7, 2.0, 9.40, 8.41, 42.30, 67.1, 17.5}};
    for (const auto& a : angles)
      out << core::fmt("(A8,6F10.2)", {a.label, a.b, a.e, a.d, a.A, a.Wy, a.Wy}) << '\n'
          << core::fmt("(8X,4F10.2)", {a.I, a.I, a.Im, a.In}) << '\n';
  }
  void TearDown() override {
    input::CARPETAS.DirPerfiles = perfiles_;
    EvaluationTest::TearDown();
  }
  std::string perfiles_;
};

TEST_F(BoltedTower, TheAutomaticSequenceWritesTheReportOfTheBoltedMembers) {
  prepara({"*CONTROL DEL PROBLEMA", "IDPR = TORRETOR", "IDPU = TOEF", "TIPEJ = VINT", "TIPEST = EE_NA",
           "PAEF = ULVO", "SISUNI = cmkp", "*PARAMETROS DE ANALISIS", ">TIPO DE ANALISIS", "TIPAN = LINE",
           ">COORDENADAS", "1 0 0 0", "2 200 0 0", "3 0 300 0", "4 200 300 0", "5 100 150 0", ">RESTRICCIONES",
           "TODO DZ GX GY GZ", "1 DX DY", "2 DX DY", ">MATERIALES", "1 2.1E6 8.1E5 0.3 7.85E-3", ">PROPIEDADES",
           "1 L 50.5", "2 L 60.6", ">ELEMENTOS", "GRUP BNA", "1 1 3 1 2 0 1", "2 2 4 1 2 0 1", "3 3 4 1 1 0 2",
           "4 1 5 1 1 0 3", "5 5 4 1 1 0 3", "6 2 5 1 1 0 3", "7 5 3 1 1 0 3", ">CARGAS", "ESTADO \"Viento +X\"",
           "CARGAS EN NUDOS", "3 1000 -2000 0", "4 0 -2000 0", "ESTADO \"Viento -X\"", "CARGAS EN NUDOS",
           "3 -1000 -2000 0", "4 0 -2000 0", ">CARACTERISTICAS DE DISEÑO", "TIPOS ESTRUCTURALES", "1 1111",
           "2 3111", "3 2211", "TENSIONES MAXIMAS", "1 A 2 2600.0 2400.0 2400.0", "*VARIABLES DE DISEÑO",
           "1 A 1 G 3.08 4.80 9.40", "2 A 2 G 3.08 6.91 9.40", ">REDUCCION DEL PROBLEMA DE DISEÑO", "VMAXRO = 1.0",
           "NMINRO = 1", "NMAXRO = 14", ">PROPIEDADES DE DISEÑO", "1 1 LS00 AREA 0.0 1",
           "1.0 1 1 1.0", "2 2 LS00 AREA 0.0 1", "1.0 1 2 1.0", ">FUNCION OBJETIVO", "TIPF = PESO",
           ">RESTRICCIONES DE TENSION", "ELEMENTOS RESTRINGIDOS", "TIPO = PANDEO_A ELEMENTOS = 1 A 7",
           ">STRESS RATIO", "NITSR0 = 1", "*FIN"});
  // The bolts: ordinary, grade 4t (no block of the data file names them).
  core::PONPREF("####", "####");
  ASSERT_EQ(core::ESCMDA("TIPTOR", core::padded("ORD 4t", 8), 8), 0);
  core::PONPREF("Vort", "ane ");

  // "Stress ratio" evaluates the design, and with it the bolts of the members.
  optimisation::MP_OPTIM("CRIT_OPTI");
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  optimisation::MP_OPTIM("AUTO");
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors()) << testing::PrintToString(notices());
  // The report closes the results file: its headings, then each design
  // property with the profile it reached and its members.
  const std::vector<std::string> r = records(reader_test::kRes);
  const auto head = std::find(r.begin(), r.end(),
                              std::string(30, ' ') + "**********TRACCION***********  *************COMPRESION*************  ****TORNILLOS****");
  ASSERT_NE(head, r.end()) << testing::PrintToString(r);
  const std::vector<std::string> report(head + 3, r.end());
  ASSERT_EQ(report.size(), 11u) << testing::PrintToString(report);
  EXPECT_EQ(report[0].rfind("      Propiedad de Diseño   1. Propiedad geometrica   1. Perfil "_l1, 0), 0u) << report[0];
  EXPECT_EQ(report[7].rfind("      Propiedad de Diseño   2. Propiedad geometrica   2. Perfil "_l1, 0), 0u) << report[7];
  std::vector<int> elements;
  for (std::size_t i : {2, 3, 4, 5, 6, 9, 10}) elements.push_back(Linea{report[i]}.elemento());
  EXPECT_EQ(elements, (std::vector<int>{3, 4, 5, 6, 7, 1, 2}));
  // The left leg: the weight keeps it compressed in both winds, the most
  // with the wind towards it (state 2), FX1 being positive in compression.
  std::vector<double> fx(12, 0.0);
  int n = 0;
  ASSERT_EQ(results::inf_esfs(1, 2, "FX1 ", n, fx), 0);
  const Linea leg{report[9]};
  EXPECT_EQ(leg.hT(), 0);
  EXPECT_EQ(leg.hC(), 2);
  EXPECT_NEAR(leg.C(), fx[0], 0.5);
  EXPECT_EQ(leg.tornillo(), "M16");
}
