// The separate-legs foundation "CIM5": its data block read and echoed, the
// leg loads turned and merged, its dimensions, cost and constraints
// evaluated and listed, the section checks it calls and what it passes
// them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/encoding.hpp"
#include "problems/legs_constraints.hpp"
#include "problems_fixture.hpp"

namespace {

using namespace core::literals;
using problems::CARGAS_CIM;
using problems::PARAMETROS_CIM5;
using problems_test::Cim5;
using problems_test::kPatas;
using problems_test::ProblemTest;

// The rounding belongs to the expected values: ANGAXZ is compared exactly with 4.0 * kGrado, so
// adding digits here would change what that test demands.
constexpr double kGrado = 0.017453293;

// One call of a section check: its name and its arguments in order.
struct Llamada {
  // The arguments are kept as doubles in the order of the call, with whole-number ones such as the
  // bar counts of CMFESR converted. The strengths a check gives back are not recorded.
  std::string servicio;
  std::vector<double> args;
};

// Tests share the global blocks PARAMETROS_CIM5, CARGAS_CIM and SECCIONES_CIM5. The usual order is
// to load a block with lee_cim5(), then change single fields, replace the entries with entradas()
// or the section checks with graba(), and only then evaluate. Reading fills the same blocks, so a
// change made before it would be overwritten.
class Legs : public ProblemTest {
 protected:
  void lee_cim5(const Cim5& c = {}) { lee("CIM5", c.lines()); }
  // The records of the results file in UTF-8, trailing blanks dropped.
  std::vector<std::string> listado() {
    std::vector<std::string> out;
    // The file is written in Latin-1 while the expected texts of this source are UTF-8, so each
    // record is converted before it is compared.
    for (const std::string& r : records(reader_test::kRes)) out.push_back(platform::latin1_to_utf8(r));
    return out;
  }
  // The design d with some of its variables changed (k from 1).
  static std::vector<double> con(std::map<int, double> changes, std::vector<double> d = kPatas) {
    // Variable 19 is element 18. A number of 0 or one past the end makes at() throw instead of
    // writing outside the vector. d is a copy, so kPatas itself keeps its values.
    for (const auto& [k, v] : changes) d.at(static_cast<std::size_t>(k - 1)) = v;
    return d;
  }
  static problems_test::Evaluacion evalua(const std::vector<double>& v, int impresion = 0) {
    // The qualified name is needed because this evalua hides the fixture's own. The count of
    // constraints is asked for at each call, since it depends on the grouping and on the entries
    // in the block at that moment.
    return ProblemTest::evalua(problems::Efda_CIM5, v, problems::restricciones_cim5(), impresion);
  }
  // The constraints of the design with only the given ones asked for.
  static problems_test::Evaluacion solo(const std::vector<double>& v, std::initializer_list<int> asked) {
    problems_test::Evaluacion e;
    const int n = problems::restricciones_cim5();
    // Each place starts with the marker kSinTocar, so a test can tell a constraint that was not
    // evaluated from one whose value happens to be 0 or 1.
    e.REST.assign(static_cast<std::size_t>(n), problems_test::kSinTocar);
    e.IRES.assign(static_cast<std::size_t>(n), 0);
    // Constraints are numbered from 1, so asking for 52 sets the flag at index 51. The others keep
    // 0 and are not asked for.
    for (int i : asked) e.IRES.at(static_cast<std::size_t>(i - 1)) = 1;
    std::vector<double> none;
    std::vector<std::int32_t> no_flags;
    problems::Efda_CIM5(20, v, n, 0, e.FOBJ, 1, e.REST, e.IRES, none, no_flags, none, no_flags, 0, 1, 0, 0, 0, 0, 0);
    return e;
  }
  // The leg-load entries, replacing those read.
  static void entradas(const std::vector<std::array<double, 6>>& rows) {
    // Only the count and the first rows change; the leg codes and NHIP_lectura stay as they were.
    // The rows are used as given, already in the foundation's axes, because SignosPatas is not run
    // on them here.
    CARGAS_CIM.NHIP = static_cast<int>(rows.size());
    for (std::size_t k = 0; k < rows.size(); ++k) CARGAS_CIM.CARGAS[k] = rows[k];
  }
  // The section checks replaced by stubs that record their calls and give
  // `capacidad` as every strength.
  void graba() {
    // The stubs go into a global table but refer to members of this fixture, so they may be called
    // only while the fixture lives.
    problems::SeccionesCim5& s = problems::SECCIONES_CIM5;
    auto& l = llamadas_;
    // Held by reference, so a test that sets capacidad_ after graba() changes what the very next
    // call returns.
    const double& cap = capacidad_;
    s.CMFSSR = [&l, &cap](double b, double h, double r, double fyk, double cma, double fck, double cmh, double Ast,
                          double Asc, double& Mu) {
      l.push_back({"CMFSSR", {b, h, r, fyk, cma, fck, cmh, Ast, Asc}});
      Mu = cap;
      return 0;
    };
    // CMFSST and CMFSTI take the same arguments, so one maker serves both. The name is captured by
    // value because the parameter is gone once the maker has returned, while the list and the
    // strength are members that outlast it.
    const auto t = [&l, &cap](std::string name) {
      return [&l, &cap, name](double b, double h, double bw, double hf, double r, double fyk, double cma, double fck,
                              double cmh, double Ast, double Asc, double& Mu) {
        l.push_back({name, {b, h, bw, hf, r, fyk, cma, fck, cmh, Ast, Asc}});
        Mu = cap;
        return 0;
      };
    };
    s.CMFSST = t("CMFSST");
    s.CMFSTI = t("CMFSTI");
    s.RCORT_H = [&l, &cap](double b, double h, double r, double fyk, double cma, double fck, double cmh, double At,
                           double& Vcu, double& Vsu) {
      l.push_back({"RCORT_H", {b, h, r, fyk, cma, fck, cmh, At}});
      Vcu = cap;
      // This check returns two strengths. The second is 0, so that together they come to
      // capacidad_, as with the single strength of the other stubs.
      Vsu = 0.0;
      return 0;
    };
    s.CMPUNZ = [&l, &cap](double a, double b, double ai, double bi, double h, double r, double ha, double hb,
                          double fck, double cmh, double& Vpu) {
      l.push_back({"CMPUNZ", {a, b, ai, bi, h, r, ha, hb, fck, cmh}});
      Vpu = cap;
      return 0;
    };
    s.CMFESR = [&l, &cap](double b, double h, double r, double fyk, double cma, double fck, double cmh, int nra,
                          int nrb, double As, double Nd, double Mdx, double Mdy, double& Nu) {
      // Nd, Mdx and Mdy are the only loads passed to a section check; the other checks receive
      // geometry, steel and materials. That is why the tests of criterion 5 need the axial force
      // and moments worked out by hand.
      l.push_back({"CMFESR", {b, h, r, fyk, cma, fck, cmh, double(nra), double(nrb), As, Nd, Mdx, Mdy}});
      Nu = cap;
      return 0;
    };
  }
  // The materials as every section check receives them, in the order of
  // the rectangular checks (fyk, cma, fck, cmh).
  static std::vector<double> materiales() {
    const problems::ParametrosCim5& p = PARAMETROS_CIM5;
    // Each strength is followed by its reduction coefficient. The values come from the block as it
    // stands, so call this after lee_cim5() and after any change to the materials.
    return {p.FYK, p.GAMS, p.FCK, p.GAMC};
  }
  static std::vector<double> une(std::vector<double> a, const std::vector<double>& b) {
    // Nested calls build an argument list piece by piece: the section's sizes and cover, then the
    // materials, then the steel and loads.
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }
  static void mismos(const std::vector<double>& got, const std::vector<double>& want, const std::string& what) {
    // A failed ASSERT leaves only this function, not the test that called it, but it does stop the
    // loop below from reading past the end of the shorter list.
    ASSERT_EQ(got.size(), want.size()) << what;
    // The tolerance grows with the value: a concrete strength of 2.5e6 may differ by about 0.0025,
    // an expected 0 by no more than 1e-9.
    for (std::size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], want[k], 1e-9 * (1 + std::abs(want[k]))) << what << " #" << k + 1;
  }

  // The calls pile up until a test clears them, so a test with several cases must empty the list
  // before each one.
  std::vector<Llamada> llamadas_;
  double capacidad_ = 1.0e6;
};

// The echo line (UTF-8) of a label in 39 columns and its value's text.
std::string eco(std::string_view label, std::string_view value) {
  // The label is padded after conversion to Latin-1, where an accented letter is one byte. Padded
  // as UTF-8, the two bytes of "ú" would count as two columns and the value would start one column
  // too early.
  const std::string line = "  " + core::padded(platform::utf8_to_latin1(label), 39) + std::string(value);
  return platform::latin1_to_utf8(core::trimmed(line));
}

// ---- the data --------------------------------------------------------------------

TEST_F(Legs, EchoesItsDataAndTheThreeTablesOfLegLoads) {
  lee_cim5();
  ASSERT_EQ(core::STATUS, 0);
  const std::vector<std::string> r = listado();
  // Without three records, the range r.begin() + 3 in the next check would run past the end, so
  // the test stops here.
  ASSERT_GE(r.size(), 3u);
  EXPECT_TRUE(has_part({r.begin(), r.begin() + 3}, "Página")) << "the echo begins a page";
  const std::string dashes(70, '-');
  const std::string heading = "  EC  PA   Fx         Fy         Fz         Mx         My         Mz";
  // The list is a selection that must appear in this order, not the whole listing. The three
  // tables are the loads as read, the same loads turned for each leg, and what is left after
  // merging. Leg 1 shows the turn: 1500.0, 1200.0, -32000.0 becomes -1500.0, -1200.0, -32000.0.
  EXPECT_TRUE(in_order(
      r, {"  Datos Cimentación patas separadas fuste-placa (CIM5)", "  " + std::string(52, '*'),
          eco("Número de patas de la torre", "         4"), eco("Separación de patas plano XZ global", "     1.100 m."),
          eco("Tipo de anclaje de las patas", "  TOTAL"), eco("Angulo del anclaje en el plano xz", "     0.050 rad."),
          "", eco("Altura sobre el terreno", "     0.300 m."),
          eco("Núm. redondos fuste paralelos lado b3", "         4"),
          eco("Módulo de deformación lineal hormigón", " 0.27000E+10 Kp/m2."),
          eco("Coeficiente de minoración del hormigón", "     1.500"),
          eco("Método de evaluación presiones terreno", "  AREAEF"), eco("Tipo de terreno", "  ARCILLAS"),
          eco("Peso específico del terreno sumergido", "  1000.000 Kp/m3."),
          eco("Angulo de rozamiento interno terreno", "    30.000 grad. s."),
          eco("Altura del cono de tierras", "  HTOT"), eco("Número de hipótesis de carga", "    2"), "",
          "  Fuerzas (kp) y Momentos (kp*m)", "  (Acciones exteriores sobre la cimentación. S.C.G.)", "", heading,
          "  " + dashes, "   1   1    1500.0    1200.0  -32000.0       0.0       0.0       0.0",
          "   2   4    1020.0     790.0   21940.0       0.0       0.0       0.0",
          eco("Reducción de estados de carga \"iguales\"", "      SI"),
          eco("coste unitario del anclaje", "     5.000 uc/m."), eco("Agrupamiento de restricciones", "      NO"),
          eco("Relación mánima entre lados a3 y b3", "     0.670"),
          eco("Cuantía geométrica mínima acero fuste", "     0.004"),
          eco("Número de casos de carga en cimentación", "    2"),
          "  (Acciones exteriores sobre la cimentación. S.C.D.)", heading,
          "   1   1   -1500.0   -1200.0  -32000.0       0.0       0.0       0.0",
          "   1   2    1400.0   -1100.0  -28000.0       0.0       0.0       0.0",
          "   1   3     900.0     700.0   18000.0       0.0       0.0       0.0",
          "   1   4   -1000.0     800.0   22000.0       0.0       0.0       0.0",
          eco("Número de casos de carga en cimentación", "    4"), heading, "  " + dashes,
          "   1   1   -1500.0   -1200.0  -32000.0       0.0       0.0       0.0",
          "   4   4   -1000.0     800.0   22000.0       0.0       0.0       0.0"}));
  // The block keeps its reals in single precision.
  EXPECT_EQ(PARAMETROS_CIM5.LADOA0, static_cast<double>(1.1f));
  // 1.1 has no exact binary form. Its nearest single-precision number, widened to double, already
  // differs from 1.1 in the eighth decimal.
  EXPECT_DOUBLE_EQ(PARAMETROS_CIM5.LADOA0, 1.100000023841858);
  EXPECT_EQ(PARAMETROS_CIM5.NPATAS, 4);
  EXPECT_EQ(PARAMETROS_CIM5.Z0, static_cast<double>(0.1f));
}

TEST_F(Legs, EqualLegLoadsAreMergedOnlyWhenAskedAndTheGroupingFixesTheCount) {
  struct Case {
    std::string reduce, agrupa;
    int entries, constraints;
  };
  // Two loads on four legs make 8 entries, and merging leaves 4. There are 39 constraints of the
  // foundation itself and 17 for each entry: 39 + 17 * 4 = 107 and 39 + 17 * 8 = 175. With
  // grouping, the 17 appear once whatever the entries, so the count is 39 + 17 = 56.
  const Case cases[] = {{"SI", "NO", 4, 107}, {"NO", "NO", 8, 175}, {"SI", "SI", 4, 56}, {"NO", "SI", 8, 56}};
  for (const Case& c : cases) {
    Cim5 d;
    d.reduce = c.reduce;
    d.agrupa = c.agrupa;
    lee_cim5(d);
    ASSERT_EQ(core::STATUS, 0) << c.reduce << c.agrupa;
    EXPECT_EQ(CARGAS_CIM.NHIP, c.entries) << c.reduce << c.agrupa;
    // Merging lowers NHIP but leaves the number of loads read, which the two options do not touch.
    EXPECT_EQ(CARGAS_CIM.NHIP_lectura, 2);
    EXPECT_EQ(I("ICPD", 1), c.constraints) << c.reduce << c.agrupa;
    EXPECT_EQ(I("ICPD", 3), 20);
    EXPECT_EQ(I("NREST", 1), c.constraints);
  }
}

TEST_F(Legs, AnEntryWithin100OfAnEarlierOneInEveryActionIsMergedIntoIt) {
  // Merged entries leave, the later ones (loads and leg codes) move up and
  // the entry that moved into a freed row is compared again.
  const std::array<double, 6> a{1000.0, -500.0, -20000.0, 300.0, 0.0, 50.0};
  // c counts the actions from 0, so plus(5, 100.5) changes the sixth one, and a itself is left as
  // it was.
  auto plus = [&](int c, double d) {
    std::array<double, 6> r = a;
    r[static_cast<std::size_t>(c)] += d;
    return r;
  };
  struct Case {
    std::vector<std::array<double, 6>> rows;
    int kept;
    std::vector<int> codes;
  };
  // A difference of exactly 100 still merges and 100.5 does not. In the third case rows 2 and 3
  // both join row 1; row 3 moves up when row 2 leaves and must be compared in its new place, or it
  // would survive. In the last, rows 1 and 2 differ by 120 and both stay, while row 3 is only 30
  // from row 1 and joins it.
  const Case cases[] = {{{a, plus(0, 100.0)}, 1, {1}},
                        {{a, plus(5, 100.5)}, 2, {1, 2}},
                        {{a, plus(2, -100.0), plus(3, 60.0), plus(4, 250.0)}, 2, {1, 4}},
                        {{plus(1, 120.0), a, plus(1, 90.0)}, 2, {1, 2}}};
  for (const Case& c : cases) {
    // Both blocks are global, so they are emptied first; rows and codes of the previous case would
    // otherwise remain behind the new ones.
    CARGAS_CIM = {};
    PARAMETROS_CIM5 = {};
    CARGAS_CIM.NHIP_lectura = static_cast<int>(c.rows.size());
    for (std::size_t k = 0; k < c.rows.size(); ++k) {
      CARGAS_CIM.CARGAS[k] = c.rows[k];
      // The codes serve as tags of the original rows. After the merge, the code found in row k
      // tells which original load has to be there with it.
      PARAMETROS_CIM5.IPATA[k] = static_cast<int>(k) + 1;
    }
    int n = 0;
    problems::ReduceCargas(1, n);
    EXPECT_EQ(n, c.kept) << c.rows.size();
    for (std::size_t k = 0; k < c.codes.size(); ++k) {
      EXPECT_EQ(PARAMETROS_CIM5.IPATA[k], c.codes[k]) << k;
      EXPECT_EQ(CARGAS_CIM.CARGAS[k], c.rows[static_cast<std::size_t>(c.codes[k] - 1)]) << k;
    }
  }
}

TEST_F(Legs, EachLegCodeTurnsItsActionsIntoTheFoundationsAxes) {
  const std::array<double, 6> f{1, 2, 3, 4, 5, 6};
  // Fz keeps its sign under each of these codes. Code 3 leaves the whole row as it was, and so
  // does 7, which stands for a code outside 1 to 4.
  const std::map<int, std::array<double, 6>> expected{{1, {-1, -2, 3, -4, -5, 6}},
                                                      {2, {1, -2, 3, -4, 5, -6}},
                                                      {3, {1, 2, 3, 4, 5, 6}},
                                                      {4, {-1, 2, 3, 4, -5, 6}},
                                                      {7, {1, 2, 3, 4, 5, 6}}};
  CARGAS_CIM.NHIP_lectura = 1;
  std::size_t k = 0;
  for (const auto& [code, row] : expected) {
    PARAMETROS_CIM5.IPATA[k] = code;
    // A map is walked in ascending order of its keys, so this loop and the checking loop pair the
    // same row with the same code.
    CARGAS_CIM.CARGAS[k++] = f;
  }
  // One load was read, so the number of legs given here is also the number of rows to turn.
  problems::SignosPatas(static_cast<int>(expected.size()));
  k = 0;
  for (const auto& [code, row] : expected) EXPECT_EQ(CARGAS_CIM.CARGAS[k++], row) << "code " << code;
}

TEST_F(Legs, SectionsAreFoundAnywhereInTheFile) {
  Cim5 c;
  c.terreno_al_final = true;
  c.terreno = "ARENAS";
  lee_cim5(c);
  ASSERT_EQ(core::STATUS, 0);
  // The block holds its words padded with blanks, hence the trimming before the comparison.
  EXPECT_EQ(core::trimmed(PARAMETROS_CIM5.TIPOT), "ARENAS");
  EXPECT_EQ(PARAMETROS_CIM5.GTS, 1000.0);
  // The usual count of constraints shows that the sections now standing before the soil's, the
  // loads among them, were read as well.
  EXPECT_EQ(I("ICPD", 1), 107);
}

TEST_F(Legs, DataItCannotHoldOrReadStopTheLoad) {
  struct Case {
    std::string what, from, to, error;
  };
  Cim5 base;
  const std::string count = "NHIP 2";
  // Each case swaps one whole line of a good block for another. With NHIP 4 and the block's 4 legs
  // there would be 16 entries, one more than the 15 allowed. Without NPATAS the number of legs is
  // reported as 0. A word in place of a number and a missing value give the same message, which
  // names the section where reading stopped.
  const Case cases[] = {
      {"16 entries", count, "NHIP 4", "Hipótesis de carga por patas (     4 x  4) fuera de los límites 0 a 15"},
      {"no legs", "NPATAS 4   LADOA0 1.1  LADOB0 6.00", "LADOA0 1.1  LADOB0 6.00",
       "Número de patas de la torre no válido:      0"},
      {"a word for a number", "CSE 1.5", "CSE mucho", "Línea incompleta o con un dato no válido en >COEFICIENTES"},
      {"a short line", "FDFE 1.0 FDFP 1.0", "FDFE 1.0", "Línea incompleta o con un dato no válido en >MODELO"},
      {"a missing section", ">MODELO DE ANALISIS", ">MODELO", "Texto >MODELO DE ANALISIS no encontrado"}};
  for (const Case& c : cases) {
    std::vector<std::string> lines = base.lines();
    auto at = std::find(lines.begin(), lines.end(), c.from);
    // The line must match in full. If the example data changes and the line is no longer there,
    // the test stops here instead of writing through the end iterator.
    ASSERT_NE(at, lines.end()) << c.from;
    *at = c.to;
    lee("CIM5", lines);
    EXPECT_EQ(core::STATUS, 1) << c.what;
    std::vector<std::string> e;
    for (const std::string& l : errors()) e.push_back(platform::latin1_to_utf8(l));
    EXPECT_TRUE(has_part(e, c.error)) << c.what;
    EXPECT_TRUE(has_part(e, "Datos_Cim5 nError")) << c.what << ": the fatal report";
    EXPECT_FALSE(exists("ICPD")) << c.what;
    EXPECT_EQ(CARGAS_CIM.NHIP, 0) << c.what << ": the table is written only when the block is whole";
  }
}

// ---- dimensions and cost ---------------------------------------------------------

TEST_F(Legs, TheDimensionsFollowFromTheVariablesAndTheAnchorFromTheShaft) {
  lee_cim5();
  // The plan sizes build outwards from half sides: a3 = 2 * 0.4 = 0.8, a2 = 0.8 + 2 * 0.3 = 1.4,
  // a1 = 1.4 + 2 * 0.5 = 2.4. The depth is the sum of variables 3, 6 and 9: 0.4 + 0.3 + 1.8 = 2.5.
  const std::vector<double> d = con({{1, 0.5}, {2, 0.5}, {4, 0.3}, {5, 0.3}, {7, 0.4}, {8, 0.4}, {3, 0.4},
                                     {6, 0.3}, {9, 1.8}, {18, 30.0}, {19, 0.0}, {20, 0.0}});
  ASSERT_TRUE(problems::Dims_CIM5(d));
  // This is a reference to the global block, so the checks below see the result of the latest call
  // of Dims_CIM5 without fetching it again.
  const problems::ParametrosCim5& p = PARAMETROS_CIM5;
  EXPECT_DOUBLE_EQ(p.a1, 2.4);
  EXPECT_DOUBLE_EQ(p.b1, 2.4);
  EXPECT_DOUBLE_EQ(p.a2, 1.4);
  EXPECT_DOUBLE_EQ(p.b2, 1.4);
  EXPECT_DOUBLE_EQ(p.a3, 0.8);
  EXPECT_DOUBLE_EQ(p.b3, 0.8);
  EXPECT_DOUBLE_EQ(p.HT, 2.5);
  EXPECT_DOUBLE_EQ(p.ALFA, 30.0 * kGrado);
  EXPECT_DOUBLE_EQ(p.LANC, 0.3 + 2.5 - 0.1) << "TOTAL: down to the base cover";
  EXPECT_DOUBLE_EQ(p.APIB, 0.0015);

  ASSERT_TRUE(problems::Dims_CIM5(con({{19, 4.0}, {20, -2.0}}, d)));
  EXPECT_EQ(p.ANGAXZ, 4.0 * kGrado) << "the anchor follows the shaft";
  EXPECT_EQ(p.ANGAYZ, -2.0 * kGrado);
  // The 2.7 m of the upright anchor are divided by the cosine of each angle, since a leaning bar
  // needs more length to reach the same depth.
  EXPECT_DOUBLE_EQ(p.LANC, 2.7 / std::cos(4.0 * kGrado) / std::cos(2.0 * kGrado));
  PARAMETROS_CIM5.TANCLA = "PARCIAL ";
  ASSERT_TRUE(problems::Dims_CIM5(d));
  // A partial anchor takes its length from the data and not from the depth of the foundation.
  EXPECT_EQ(p.LANC, 1.5);

  // The design must have 20 variables. This comes last because the refusal also leaves STATUS at
  // 1.
  EXPECT_FALSE(problems::Dims_CIM5(std::vector<double>(19, 0.5)));
  EXPECT_EQ(core::STATUS, 1);
}

TEST_F(Legs, TheCostIsEveryLegsFoundationWithItsConcreteSoilAnchorFormsAndSteel) {
  lee_cim5();
  // With the three angles at 0 the shaft is upright, so the anchor is just 2.7 m and the figures
  // below can be worked out by hand.
  const std::vector<double> d = con({{18, 0.0}, {19, 0.0}, {20, 0.0}});
  const problems_test::Evaluacion e = evalua(d);
  // By hand: Vh = V123 + a3 b3 (Hp/3 + Hs), Vx = a1 b1 HT, Vc = Vx - V123,
  // L = 2.7, S = 2 [(a3 + b3)(Hs + t3) + (a2 + b2) t2], the steel weights.
  const double V123 = 2.1 * 2.1 * 0.4 + 1.1 * 1.1 * 0.3 + 0.5 * 0.5 * 1.8;
  const problems::CosteCim5 c = problems::CosteCim5Actual();
  EXPECT_NEAR(c.Vh, V123 + 0.25 * (0.1 / 3 + 0.3), 1e-12);
  EXPECT_NEAR(c.Vx, 11.025, 1e-12);
  EXPECT_NEAR(c.Vc, 11.025 - V123, 1e-12);
  EXPECT_NEAR(c.S, 5.52, 1e-12);
  EXPECT_NEAR(c.Wl, 7850 * (0.0016 * 2.8 + 0.15 * 0.0016 + 0.0008 * 2.25 * 2 + 0.0025 * 2.5 * 2), 1e-9);
  EXPECT_NEAR(c.Wt, 7850 * 0.0005 * 2.8 * 0.8, 1e-9);
  EXPECT_NEAR(e.FOBJ, 2222.524, 1e-6) << "four legs of 555.631 each";
  EXPECT_EQ(PARAMETROS_CIM5.coste, e.FOBJ);
  // The factor is read from the block at each evaluation, so changing it needs no new load: half
  // of 2222.524 is 1111.262.
  PARAMETROS_CIM5.FCOSTE = 0.5;
  EXPECT_NEAR(evalua(d).FOBJ, 1111.262, 1e-6);
}

TEST_F(Legs, PrintCodesChooseTheCostAndTheConstraintListings) {
  lee_cim5();
  struct Case {
    int code;
    bool cost, constraints;
  };
  // Codes 1 and 3 list both parts, 4 lists the cost alone, and 0, 2 and 5 list neither.
  const Case cases[] = {{0, false, false}, {1, true, true}, {2, false, false},
                        {3, true, true},   {4, true, false}, {5, false, false}};
  for (const Case& c : cases) {
    // The results file keeps what earlier cases wrote, so it is emptied or a heading left by code
    // 1 would also be found under code 2.
    empty_results();
    evalua(kPatas, c.code);
    const std::vector<std::string> r = listado();
    EXPECT_EQ(has_part(r, "RESULTADOS CIMENTACION FUSTE-PLACA (CIM5)"), c.cost) << c.code;
    EXPECT_EQ(has_part(r, "ANALISIS CIMENTACION CIM5"), c.constraints) << c.code;
  }
  empty_results();
  // The upright shaft gives the round figures worked out for the cost. The amounts are printed
  // without decimals, so 2222.524 appears as 2223.
  evalua(con({{18, 0.0}, {19, 0.0}, {20, 0.0}}), 4);
  EXPECT_TRUE(in_order(listado(), {"  RESULTADOS CIMENTACION FUSTE-PLACA (CIM5)", "  " + std::string(41, '='),
                                   "  Longitud placa base (a1)                       2.100 m.",
                                   "  Altura fuste        (t3)                       1.800 m.",
                                   "  Area armadura longitudinal fuste            0.001600 m2",
                                   "  Area armadura transversal del fuste         0.000500 m2/m",
                                   "  Angulo fuste (con vertical) en plano yz     0.000000 º sex", "",
                                   "  Volumen de excavación                           11.025 m3.",
                                   "  Metros de anclaje                                2.700 m.",
                                   "  Superficie de encofrado                          5.520 m2.", "",
                                   "  Coste de la excavación                            110. uc.",
                                   "  Coste total (4 apoyos)                           2223. uc.",
                                   "  Coste Total Ponderado                            2223. uc."}));
}

// ---- constraints 1 to 39 ---------------------------------------------------------

TEST_F(Legs, ConstraintsOfSizesCoversAndReinforcementAtTheirEdges) {
  struct Case {
    std::string what;
    // Applied to the block after it is read and before the evaluation; diseno then changes
    // variables of the example design.
    std::function<void(problems::ParametrosCim5&)> datos;
    std::map<int, double> diseno;
    int i;
    double value;
  };
  // Most values have the form 1 - used / limit, so 0 is exactly at the limit and a negative value
  // is a violation. For a1 this gives 1 - 2.1 / 4.0 = 0.475. In sands a depth of 1 + 1 + 3 = 5 m
  // against 4 m gives -0.25; clays have no such limit and give 1. Where steel is the divisor and
  // there is none, the result is either a plain -1 or a large finite number from a floor of 1e-14.
  const Case cases[] = {
      {"a1 at its least", [](auto& p) { p.A1MIN = 2.1; }, {}, 3, 0.0},
      {"a1 below its greatest", [](auto&) {}, {}, 4, 1.0 - 2.1 / 4.0},
      {"a1/b1 at its greatest ratio", [](auto& p) { p.R1MAX = 1.0; }, {}, 11, 0.0},
      {"sands at 5 m", [](auto& p) { p.TIPOT = "ARENAS  "; }, {{3, 1.0}, {6, 1.0}, {9, 3.0}}, 24, -0.25},
      {"clays at any depth", [](auto&) {}, {{3, 1.0}, {6, 1.0}, {9, 3.0}}, 24, 1.0},
      {"no shaft steel against a least ratio", [](auto&) {}, {{10, 0.0}}, 29, -1.0},
      {"no shaft steel and no least ratio", [](auto& p) { p.CGF = 0.0; }, {{10, 0.0}}, 29, 1.0},
      {"the plate's bars at their least ratio", [](auto& p) { p.CGP = 0.0025 / (2.1 * 0.4); }, {}, 25, 0.0},
      {"no bottom bars along a", [](auto&) {}, {{16, 0.0}}, 31, 1.0 - 0.2 * 0.0015 / 1e-14},
      {"bottom bars five to one", [](auto&) {}, {{16, 0.0003}}, 31, 0.0},
      {"no steel, no divisor", [](auto&) {}, {{7, 0.0}}, 30, -1.0},
      {"shaft steel against its concrete", [](auto&) {}, {}, 30,
       1.0 - 0.0016 * (5.1e7 / 1.15) / (0.25 * (2.5e6 / 1.5))},
      {"tmin by the minimum anchorage", [](auto&) {}, {{19, 0.0}, {20, 0.0}}, 23, 1.0 - (1.5 - 0.3 + 0.1) / 2.5},
      {"top bars of the plate under uplift", [](auto&) {}, {{14, 0.0005}}, 36, 1.0 - (1.5 - 12.5 * 0.0005 *
                                                                                     (5.1e7 / 1.15) /
                                                                                     (2.1 * (2.5e6 / 1.5) * 0.4))}};
  for (const Case& c : cases) {
    // Read again for each case, because the previous one may have changed the block.
    lee_cim5();
    c.datos(PARAMETROS_CIM5);
    const problems_test::Evaluacion e = evalua(con(c.diseno));
    // The case without bottom bars has a value near -3e10, where a fixed 1e-9 is finer than a
    // double can hold; there the tolerance grows to about 30.
    EXPECT_NEAR(e.rest(c.i), c.value, 1e-9 * std::max(1.0, std::abs(c.value))) << c.what;
  }
}

TEST_F(Legs, TheLeastTensionSteelFollowsTheSignsOfTheEntries) {
  lee_cim5();
  const problems::ParametrosCim5& p = PARAMETROS_CIM5;
  // Taken from the block, so that the expected figures rest on the same stored numbers as the
  // evaluation.
  const double fcd = p.FCK / p.GAMC, fyd = p.FYK / p.GAMS;
  // Uplift only: the bottom bars need no least steel.
  entradas({{0, 0, 5000, 0, 0, 0}, {100, 0, 8000, 0, 0, 0}});
  empty_results();
  problems_test::Evaluacion e = evalua(con({{16, 0.0}, {17, 0.0}}), 1);
  EXPECT_EQ(e.rest(34), 1.0);
  EXPECT_EQ(e.rest(35), 1.0);
  EXPECT_TRUE(has_part(listado(), "   alfa =  0.000000")) << "alpha listed as 0";
  // Compression: a bar area exactly at 0.04 Uc/fyd is enough, a little
  // less is not.
  entradas({{0, 0, -5000, 0, 0, 0}});
  // Here As * fyd / Uc is 0.04, and 1.5 - 12.5 * 0.04 = 1, the point where the minimum stops being
  // asked for and the constraint reads 1. With nine tenths of the bars the ratio is 0.036, the
  // factor 1.5 - 0.45 = 1.05 and the constraint about -0.05.
  const double at = 0.04 * (2.1 * fcd * 0.4) / fyd;
  e = evalua(con({{16, at}}));
  EXPECT_EQ(e.rest(34), 1.0);
  EXPECT_EQ(e.rest(36), 1.0) << "no uplift: the top bars need no least steel";
  e = evalua(con({{16, 0.9 * at}}));
  EXPECT_NEAR(e.rest(34), 1.0 - (1.5 - 12.5 * 0.9 * at * fyd / (2.1 * fcd * 0.4)), 1e-12);
  EXPECT_LT(e.rest(34), 1.0);
}

TEST_F(Legs, TheConstraintListingShowsEachConstraintWithItsValues) {
  lee_cim5();
  // Removes the echo of the data, so that only text of this evaluation can match.
  empty_results();
  evalua(kPatas, 3);
  const std::vector<std::string> r = listado();
  // The numbering runs on from entry to entry: entry 1 starts at 40, entry 3 at 40 + 2 * 17 = 74
  // and entry 4 ends at 107. Negative Fz is compression and positive Fz uplift, which chooses the
  // titles. The moments of entry 1 come from its horizontal forces at Z0 = 0.1 m: 1200 * 0.1 = 120
  // and -1500 * 0.1 = -150.
  EXPECT_TRUE(in_order(r, {"  ANALISIS CIMENTACION CIM5", "  " + std::string(26, '='),
                           "  R -    1. Condición de no interferencia eje x",
                           "  R -    3. Condición  a1 >= a1mín", "     a1-a1mín =  1.100",
                           "  R -    4. Condición  a1 <= a1máx", "     a1máx - a1 =  1.900",
                           "  R -   11: Condición  a1/b1 <=   1.500", "     a1/b1 =  1.000",
                           "  R -   13: Condición  a2/b2 <=  1.500",
                           "  R -   17: Condición a1min por recubrimiento",
                           "  R -   24: Condición validez teoría arrancamiento (t <= 4 m)", "     t =     2.500 m.",
                           "  R -   29: Cuantía geométrica mínima fuste", "     wg =  0.006400   wg(mín) =  0.004000",
                           "  R -   31: Relación armaduras longitudinales inferiores placa base",
                           "     Aa1i/Ab1i =  1.000000   Ab1i/Aa1i =  1.000000",
                           "  R -   39: Cuantía mínima tracción armadura superior escalón paralela lado b", "",
                           "  Fuerzas y momentos en la peana. Carga  1",
                           "  Fx=    -1500. Kp  Fy=    -1200. Kp   Fz=   -32000. Kp",
                           "  Mx=      120. Kpm My=     -150. Kpm  Mz=        0. Kpm",
                           "  R -   40: Compresión (presiones sin mayorar)",
                           "  R -   41: Restricción excentricidad carga comp.",
                           "          (Excentricidades sin mayorar cargas)",
                           "  R -   42: Restricción Vuelco plano xz. Compresión",
                           "  R -   52: Flexión Escalón (eje x). Compresión     Sección T invertida",
                           "  R -   56: Punzonadura Escalón. Compresión", "",
                           "  Fuerzas y momentos en la peana. Carga  3", "  R -   74: Arrancamiento",
                           "  R -   75: Restricción nucleo central. Arrancamiento",
                           "  R -   86: Flexión Escalón (eje x). Arrancamiento  Sección en T",
                           "  Fuerzas y momentos en la peana. Carga  4", "  R -  107: Punzonadura Escalón. Arrancamiento"}));
}

// ---- the criteria of each entry --------------------------------------------------

TEST_F(Legs, GroupedCriteriaKeepTheSmallestValueOfTheEntries) {
  const std::vector<std::array<double, 6>> rows{
      {0, 0, -30000, 0, 0, 0}, {0, 0, -60000, 0, 0, 0}, {0, 0, -45000, 0, 0, 0}};
  Cim5 apart;
  lee_cim5(apart);
  // The three entries must be put in after the reading, which fills the same table with the file's
  // own loads; the same holds for the grouped evaluation.
  entradas(rows);
  const problems_test::Evaluacion each = evalua(kPatas);
  Cim5 grouped;
  grouped.agrupa = "SI";
  lee_cim5(grouped);
  entradas(rows);
  const problems_test::Evaluacion one = evalua(kPatas);
  for (int j = 1; j <= 17; ++j) {
    // Criterion j of entries 1, 2 and 3 stands at 39 + j, 56 + j and 73 + j, seventeen places
    // apart. The grouped evaluation has only 39 + j.
    const double smallest = std::min({each.rest(39 + j), each.rest(56 + j), each.rest(73 + j)});
    EXPECT_EQ(one.rest(39 + j), smallest) << "criterion " << j;
  }
  EXPECT_LT(each.rest(57), each.rest(40)) << "the heaviest entry bears hardest on the soil";
  // Constraint 57 is the first criterion of the second entry, the one of 60000, and grouping has
  // to bring it down to place 40.
  EXPECT_EQ(one.rest(40), each.rest(57));
}

TEST_F(Legs, UpliftIsResistedByTheWeightsTheEarthAndTheCohesion) {
  lee_cim5();
  entradas({{0, 0, 20000, 0, 0, 0}});
  empty_results();
  const problems_test::Evaluacion e = evalua(kPatas, 1);
  // The working values are computed from the dimensions in the block, so this must follow an
  // evaluation or a call of Dims_CIM5.
  const problems::TrabajoCim5 w = problems::trabajo_cim5(PARAMETROS_CIM5);
  EXPECT_NEAR(e.rest(40), 1.0 - 20000 * 1.5 / w.Fe, 1e-12);
  // The side faces have 2 * (2.1 + 2.1) * 2.5 = 21 m2, and at 2000 for each of them the cohesion
  // gives 42000.
  EXPECT_NEAR(w.Fcoh, 2 * 2000 * (2.1 + 2.1) * 2.5, 1e-9) << "clays";
  EXPECT_EQ(e.rest(41), 1.0) << "no core to keep under uplift";
  const std::vector<std::string> r = listado();
  EXPECT_TRUE(in_order(r, {"  R -   40: Arrancamiento", "  R -   41: Restricción nucleo central. Arrancamiento",
                           "  R -   42: Restricción Vuelco plano xz. Arrancamiento"}));
}

TEST_F(Legs, TheBlockWeightsFollowTheWaterTable) {
  // HT = 2.5: plate 2.1-2.5, step 1.8-2.1, shaft 0-1.8 below ground.
  struct Case {
    std::string nf;
    double P1, P2, P3;  // in units of the volume, per kp/m3
  };
  const double V1 = 2.1 * 2.1 * 0.4, V2 = 1.1 * 1.1 * 0.3, V3 = 0.25 * 1.8, GH = 2500, GHS = 1400;
  // A block cut by the water table weighs GHS below it and GH above it. With the water at 2.2 the
  // plate, from 2.1 to 2.5, has 0.3 m under water and 0.1 m dry. At 0.6 the shaft has 1.2 m under
  // water and 0.6 m dry. At 10.0 the water is below the base and nothing is reduced.
  const Case cases[] = {{"10.0", V1 * GH, V2 * GH, V3 * GH},
                        {"2.2", V1 * (0.3 * GHS + 0.1 * GH) / 0.4, V2 * GH, V3 * GH},
                        {"2.0", V1 * GHS, V2 * (0.1 * GHS + 0.2 * GH) / 0.3, V3 * GH},
                        {"0.6", V1 * GHS, V2 * GHS, V3 * (1.2 * GHS + 0.6 * GH) / 1.8},
                        {"0.0", V1 * GHS, V2 * GHS, V3 * GHS}};
  for (const Case& c : cases) {
    Cim5 d;
    d.freatico = c.nf;
    lee_cim5(d);
    ASSERT_TRUE(problems::Dims_CIM5(kPatas));
    const problems::TrabajoCim5 w = problems::trabajo_cim5(PARAMETROS_CIM5);
    EXPECT_NEAR(w.P1, c.P1, 1e-9) << c.nf;
    EXPECT_NEAR(w.P2, c.P2, 1e-9) << c.nf;
    EXPECT_NEAR(w.P3, c.P3, 1e-9) << c.nf;
    // The part of the shaft above ground and its cap count at the full concrete weight in each
    // case, even with the water at ground level.
    EXPECT_NEAR(w.Pc, w.P1 + w.P2 + w.P3 + GH * 0.25 * (0.1 / 3 + 0.3), 1e-9);
    EXPECT_TRUE(std::isfinite(w.Pt)) << c.nf;
  }
}

TEST_F(Legs, PassiveEarthTakesTheHorizontalForceInProportionOrAtItsCapacity) {
  lee_cim5();
  ASSERT_TRUE(problems::Dims_CIM5(kPatas));
  problems::ParametrosCim5& p = PARAMETROS_CIM5;
  problems::TrabajoCim5 w = problems::trabajo_cim5(p);
  const double capacity = w.EpB[0] + w.EpB[1] + w.EpB[2];
  // FEMP 0.5: capacity/2 holds a small force in proportion.
  problems::EntradaCim5 e = problems::entrada_cim5(p, w, {1000, 0, -30000, 0, 0, 0});
  // The reaction opposes the force and is the force divided by FEMP: 1000 / 0.5 = 2000 in all,
  // shared among the three parts in the ratio of their capacities.
  EXPECT_NEAR(e.RX[0] + e.RX[1] + e.RX[2], -1000 / 0.5, 1e-9);
  EXPECT_NEAR(e.RX[2] / e.RX[0], w.EpB[2] / w.EpB[0], 1e-12);
  // Beyond it, every face at its capacity against the force.
  e = problems::entrada_cim5(p, w, {-10 * capacity, 0, -30000, 0, 0, 0});
  EXPECT_NEAR(e.RX[0], w.EpB[0], 1e-9);
  EXPECT_NEAR(e.RX[1] + e.RX[2], w.EpB[1] + w.EpB[2], 1e-9);
  // With the factor at 0 the earth takes no part, and the division by it must not be reached. Only
  // entrada_cim5 has to run again; w keeps its capacities.
  p.FEMP = 0.0;
  e = problems::entrada_cim5(p, w, {1000, 700, -30000, 0, 0, 0});
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(e.RX[i], 0.0);
    EXPECT_EQ(e.RY[i], 0.0);
  }
}

TEST_F(Legs, ThePressureMethodChoosesLinearOrEffectiveAreaPressures) {
  // A compression with a moment that lifts one side of the base.
  const std::array<double, 6> lifting{0, 0, -20000, 15000, 0, 0}, slight{0, 0, -20000, 1000, 0, 0};
  struct Case {
    std::string metodo;
    std::array<double, 6> f;
    bool effective;
  };
  // NUCLEO stays linear even when a corner goes into tension, and AREAEF uses the effective area
  // even for a slight moment. LINEAL depends on the load: linear for the slight moment, effective
  // area once a side would lift.
  const Case cases[] = {{"NUCLEO", lifting, false}, {"AREAEF", slight, true},
                        {"AREAEF", lifting, true},  {"LINEAL", slight, false},
                        {"LINEAL", lifting, true}};
  for (const Case& c : cases) {
    Cim5 d;
    d.presiones = c.metodo;
    lee_cim5(d);
    ASSERT_TRUE(problems::Dims_CIM5(con({{19, 0.0}, {20, 0.0}})));
    const problems::ParametrosCim5& p = PARAMETROS_CIM5;
    const problems::TrabajoCim5 w = problems::trabajo_cim5(p);
    const problems::EntradaCim5 e = problems::entrada_cim5(p, w, c.f);
    // An effective area carries one uniform pressure, so four equal corners tell it from a linear
    // distribution, which differs between corners when there is a moment.
    const bool equal = e.s[0] == e.s[1] && e.s[1] == e.s[2] && e.s[2] == e.s[3];
    EXPECT_EQ(equal, c.effective) << c.metodo << " " << c.f[3];
    if (c.effective) {
      const double ey = std::abs(e.MX / e.Fz);
      // The side is shortened by twice the eccentricity: an ey of 0.05 would leave 2.0 m of the
      // 2.1 m. The force is the entry's 20000 alone, without the weight of the foundation.
      EXPECT_NEAR(e.s[0], 20000 / (2.1 * (2.1 - 2 * ey)), 1e-9) << c.metodo;
    } else if (c.f == lifting) {
      EXPECT_LT(*std::min_element(e.s, e.s + 4), 0.0) << "NUCLEO keeps the tension corner";
    }
  }
}

TEST_F(Legs, ACentredCompressionPressesTheBaseEvenlyAndSitsInItsCore) {
  Cim5 d;
  d.presiones = "NUCLEO";
  lee_cim5(d);
  // A leaning shaft would add a moment to a centred load, so both angles are set to 0.
  const std::vector<double> upright = con({{19, 0.0}, {20, 0.0}});
  ASSERT_TRUE(problems::Dims_CIM5(upright));
  const problems::EntradaCim5 e =
      problems::entrada_cim5(PARAMETROS_CIM5, problems::trabajo_cim5(PARAMETROS_CIM5), {0, 0, -40000, 0, 0, 0});
  for (double s : e.s) EXPECT_NEAR(s, 40000 / (2.1 * 2.1), 1e-9);
  entradas({{0, 0, -40000, 0, 0, 0}});
  EXPECT_EQ(evalua(upright).rest(41), 1.0);
}

TEST_F(Legs, AnEffectiveAreaThatVanishesBreaksTheSoilsCriterion) {
  lee_cim5();
  // The moment throws the resultant off the base: nothing of it is left.
  for (const std::array<double, 6>& f : {std::array<double, 6>{0, 0, -1000, 90000, 0, 0},
                                         std::array<double, 6>{0, 0, 0, 0, 5000, 0}}) {
    entradas({f});
    const problems_test::Evaluacion e = evalua(kPatas);
    // The lost area has to give a very bad but finite value, with no division by zero and no
    // infinity in the list.
    EXPECT_LT(e.rest(40), -1.0e6) << f[2];
    for (double v : e.REST) EXPECT_TRUE(std::isfinite(v));
  }
}

TEST_F(Legs, TheSectionChecksReceiveTheSectionsOfEachCriterion) {
  lee_cim5();
  graba();
  problems::ParametrosCim5& p = PARAMETROS_CIM5;
  p.FEMP = 0.0;  // no passive earth: the shaft's moments are the entry's
  const double cx = std::cos(3 * kGrado), sx = std::sin(3 * kGrado);
  const double a1 = 2.1, t1 = 0.4, a2 = 1.1, t2 = 0.3, b3 = 0.5, a3 = 0.5, t3 = 1.8;
  const std::array<double, 6> compression{300, -200, -30000, 0, 0, 0}, uplift{300, -200, 20000, 0, 0, 0};
  // The force along the shaft, leaning 3 degrees both ways; negative is compression. For the
  // compression entry it is -30000 * 0.99726 + (300 - 200) * 0.05226, about -29912.6, and the
  // check receives -1.5 times that, about 44869.
  const auto N = [&](const std::array<double, 6>& f) { return f[2] * cx * cx + f[0] * sx * cx + f[1] * sx * cx; };
  // From the level of the loads down to the foot of the shaft: 0.3 + 0.1 + 1.8 = 2.2 m.
  const double h5 = 0.3 + 0.1 + t3;
  const auto MXs = [&](const std::array<double, 6>& f) {
    // The horizontal force acts on the arm h5 and the vertical one on the sideways shift of the
    // leaning shaft. For the compression entry these two terms are 440 and about -3459.
    return -f[1] * p.Z0 + f[2] * p.Y0 - h5 * f[1] + h5 * f[2] * std::tan(3 * kGrado);
  };
  const auto MYs = [&](const std::array<double, 6>& f) {
    return f[0] * p.Z0 - f[2] * p.X0 + h5 * f[0] - h5 * f[2] * std::tan(3 * kGrado);
  };
  const std::vector<double> m = materiales();
  struct Case {
    std::string what;
    std::array<double, 6> f;
    std::map<int, double> diseno;
    int j;
    std::vector<Llamada> calls;
  };
  // The step adds depth only as far as its overhang allows at the slope of 1.0. Here the overhang
  // is (1.1 - 0.5) / 2 = 0.3, the same as t2, so both limits give 0.7.
  const double hT = std::min(t1 + t2, t1 + (1.1 - 0.5) / 2 / 1.0);
  // The tension steel goes before the compression steel, of which half is counted. Compression
  // puts the bottom bars in tension and uplift the top ones, so the two swap places. Variable 5 at
  // 0 removes the step and leaves a rectangle with the plate's own top bars; a step only 0.04 deep
  // is left out of the inverted T. In case 17 the depths on the two sides are about 0.531 and
  // 0.518, and their mean, about 0.525, is passed.
  const Case cases[] = {
      {"5 compression", compression, {}, 5,
       {{"CMFESR", une(une({a3 * cx, b3 * cx, 0.05}, m), {4, 4, 0.0016, -1.5 * N(compression),
                                                          1.5 * MXs(compression), 1.5 * MYs(compression)})}}},
      {"5 uplift", uplift, {}, 5,
       {{"CMFESR", une(une({a3 * cx, b3 * cx, 0.05}, m), {4, 4, 0.0016, 1500.0, 1.5 * MXs(uplift),
                                                          1.5 * MYs(uplift)})}}},
      {"6", compression, {}, 6,
       {{"RCORT_H", une(une({b3 * cx, a3 * cx, 0.05}, m), {0.0005})},
        {"RCORT_H", une(une({a3 * cx, b3 * cx, 0.05}, m), {0.0005})}}},
      {"8 compression", compression, {}, 8, {{"CMFSSR", une(une({a1, t1, 0.05}, m), {0.0015, 0.5 * 0.0010})}}},
      {"8 uplift", uplift, {}, 8, {{"CMFSSR", une(une({a1, t1, 0.05}, m), {0.0010, 0.5 * 0.0015})}}},
      {"10", compression, {}, 10, {{"RCORT_H", une(une({a1, t1, 0.05}, m), {0.0})}}},
      {"12", compression, {}, 12, {{"CMPUNZ", {a1, 2.1, a2, 1.1, t1, 0.05, t1, t1, p.FCK, p.GAMC}}}},
      {"13 T under uplift", uplift, {}, 13,
       {{"CMFSST", une(une({a1, hT, a2, t1, 0.05}, m), {0.0008, 0.5 * 0.0015})}}},
      {"13 rectangle under uplift", uplift, {{5, 0.0}}, 13,
       {{"CMFSST", une(une({a1, t1, a2, t1, 0.05}, m), {0.0010, 0.5 * 0.0015})}}},
      {"13 inverted T", compression, {}, 13,
       {{"CMFSTI", une(une({a1, hT, a2, t1, 0.05}, m), {0.0015, 0.5 * 0.0008})}}},
      {"13 inverted T of the plate alone", compression, {{6, 0.04}}, 13,
       {{"CMFSTI", une(une({a1, t1, a1, t1, 0.05}, m), {0.0015, 0.5 * 0.0010})}}},
      {"14 T under uplift", uplift, {{13, 0.0}}, 14,
       {{"CMFSST", une(une({2.1, hT, 1.1, t1, 0.05}, m), {0.0008, 0.5 * 0.0015})}}},
      {"17 the step's mean depth", compression, {{5, 0.2}, {6, 0.25}}, 17,
       {{"CMPUNZ", {a1, 1.9, a3, b3, (0.4 + 0.25 * a2 / a1 + 0.4 + 0.25 * 0.9 / 1.9) / 2, 0.05, 0.4 + 0.25 * a2 / a1,
                    0.4 + 0.25 * 0.9 / 1.9, p.FCK, p.GAMC}}}}};
  for (const Case& c : cases) {
    llamadas_.clear();
    entradas({c.f});
    // Just one criterion is asked for, so each recorded call belongs to it and both the number and
    // the order of the calls can be checked.
    const problems_test::Evaluacion e = solo(con(c.diseno), {39 + c.j});
    EXPECT_EQ(core::STATUS, 0) << c.what;
    ASSERT_EQ(llamadas_.size(), c.calls.size()) << c.what;
    for (std::size_t k = 0; k < c.calls.size(); ++k) {
      EXPECT_EQ(llamadas_[k].servicio, c.calls[k].servicio) << c.what;
      mismos(llamadas_[k].args, c.calls[k].args, c.what);
    }
    EXPECT_TRUE(std::isfinite(e.rest(39 + c.j))) << c.what;
    EXPECT_EQ(e.rest(39), problems_test::kSinTocar) << "only what is asked for";
  }
}

TEST_F(Legs, AStepNoWiderThanTheShaftNeedsNoStepShearAndBendsAsThePlate) {
  lee_cim5();
  graba();
  entradas({{0, 0, 20000, 0, 0, 0}});
  const std::vector<double> flush = con({{5, 0.0}});  // b2 = b3
  // Criterion 15 is met without any check being called, which the empty list below confirms. The
  // list is still empty for the next request, so it needs no clearing.
  EXPECT_EQ(solo(flush, {39 + 15}).rest(39 + 15), 1.0);
  EXPECT_TRUE(llamadas_.empty());
  solo(flush, {39 + 13});
  ASSERT_EQ(llamadas_.size(), 1u);
  EXPECT_EQ(llamadas_[0].args[1], 0.4) << "the plate's depth alone";
  // Argument 9, counted from 0, is Ast in the call of CMFSST; the entry is an uplift, so it holds
  // the top bars.
  EXPECT_EQ(llamadas_[0].args[9], 0.0010) << "the plate's top bars";
}

TEST_F(Legs, AStrengthOfZeroOrASectionWithoutSteelIsAViolatedCheck) {
  lee_cim5();
  graba();
  entradas({{0, 0, -30000, 0, 0, 0}});
  capacidad_ = 0.0;
  const problems_test::Evaluacion e = evalua(kPatas);
  // Every checked section violated (the shaft's axial strength keeps its
  // floor of 1e-14 and is far below -1); a criterion whose condition fails
  // stays satisfied.
  for (int j : {5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17})
    if (e.rest(39 + j) != 1.0) {
      EXPECT_LE(e.rest(39 + j), -1.0) << "criterion " << j;
    }
  // With no strength to divide by, these criteria give exactly -1.
  for (int j : {6, 8, 12, 13}) EXPECT_EQ(e.rest(39 + j), -1.0) << "criterion " << j;
  // The strength is put back first, so that the -1 below can come only from the missing bars.
  capacidad_ = 1.0e6;
  llamadas_.clear();
  EXPECT_EQ(solo(con({{17, 0.0}}), {39 + 8}).rest(39 + 8), -1.0) << "no bottom bars across b";
  EXPECT_TRUE(llamadas_.empty()) << "no section check of a section without tension steel";
  EXPECT_EQ(core::STATUS, 0);
}

TEST_F(Legs, TheSectionChecksRunInKilopondsWhateverTheProblemsUnits) {
  lee_cim5();
  // Set after the reading, in the place where the section checks look up the units of the problem.
  input::ParamsCP.SISUNI = "mt  ";
  std::vector<std::string> seen;
  problems::SECCIONES_CIM5.CMPUNZ = [&](double a, double b, double ai, double bi, double h, double r, double ha,
                                        double hb, double fck, double cmh, double& Vpu) {
    // Notes the units in force during the call, then passes the arguments to the real check so
    // that the criterion keeps its true value.
    seen.push_back(input::ParamsCP.SISUNI);
    return checks::CMPUNZ(a, b, ai, bi, h, r, ha, hb, fck, cmh, Vpu);
  };
  const problems_test::Evaluacion e = evalua(kPatas);
  // If the check were not called, the loop below would pass without comparing anything.
  ASSERT_FALSE(seen.empty());
  for (const std::string& s : seen) EXPECT_EQ(s, "mkp ");
  // The problem's own units must be back once the evaluation ends.
  EXPECT_EQ(input::ParamsCP.SISUNI, "mt  ");
  EXPECT_GT(e.rest(39 + 12), 0.0);
  EXPECT_EQ(core::STATUS, 0);
}

TEST_F(Legs, TheExamplesDesignIsEvaluatedWithTheRealSectionChecks) {
  lee_cim5();
  const problems_test::Evaluacion e = evalua(kPatas, 0);
  EXPECT_EQ(core::STATUS, 0);
  ASSERT_EQ(e.REST.size(), 107u);
  for (std::size_t i = 0; i < e.REST.size(); ++i) {
    EXPECT_TRUE(std::isfinite(e.REST[i])) << i + 1;
    // An ordinary evaluation has to write each of the 39 + 4 * 17 constraints, so the marker may
    // not be left anywhere.
    EXPECT_NE(e.REST[i], problems_test::kSinTocar) << i + 1;
  }
  // A sound foundation but for its neighbour 1.1 m away and its thin top
  // bars: every criterion of the entries satisfied.
  for (int i = 40; i <= 107; ++i) EXPECT_GT(e.rest(i), 0.0) << i;
  // The plates are 2.1 m wide and the legs stand only 1.1 m apart, so neighbouring foundations
  // overlap along x.
  EXPECT_LT(e.rest(1), 0.0);
  // Top bars of 0.0010 give a steel ratio of about 0.032 and a factor of 1.5 - 12.5 * 0.032, near
  // 1.10, so the constraint is about -0.10.
  EXPECT_LT(e.rest(36), 0.0);
}

}  // namespace
