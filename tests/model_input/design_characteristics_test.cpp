// The design-characteristics block: the initial contents, each sub-block
// with its results-file table, the sub-blocks' messages, the numbers that
// fall outside their arrays and the owner prefix on every way out.
#include "model_input/design_characteristics.hpp"

#include <gtest/gtest.h>

#include "core/units.hpp"
#include "reader_test_support.hpp"

namespace {

using namespace core::literals;

using reader_test::kRes;

// Runs the reader of the design-characteristics block on small data files and checks the arrays it
// stores, the tables it prints and the messages it leaves. A test first calls model, which sets
// the global sizes and creates the element lengths, then read, which loads the lines and calls
// ECARDI; model must come first because it leaves the prefix that the checks expect to find again.
// Faulty input mostly goes through one parameterised test fed by a table of Fault values. Stored
// matrices are compared column by column.
std::string S(std::string_view latin1) { return std::string(latin1); }

class Design : public reader_test::ResultsReaderTest {
 protected:
  // A model of ne elements (bars unless plane) of lengths 1, 2, ... and
  // nprop property sets, as the analysis data reader leaves it.
  static void model(int ne, int nprop = 1, bool plane = false) {
    core::TamModelo& t = core::TAMMODELO;
    t.NumElementos = ne;
    t.NumPropiedades = nprop;
    (plane ? t.HayEPTP : t.HayBNAE) = 1;
    // Length e for element e gives each element its own value, so a misplaced length would show
    // when LMEP is compared with LONG.
    std::vector<double> lengths;
    for (int e = 1; e <= ne; ++e) lengths.push_back(e);
    // LONG is created and filled under the #### prefix, and only then is the prefix changed. The
    // block reader thus starts under a prefix other than that of LONG, and the tests can tell
    // whether the caller's prefix is put back.
    core::PONPREF("####", "####");
    int pos = 0;
    ASSERT_EQ(core::CREA("LONG", "D", ne, 1, 1, pos), 0);
    core::ESCMDD("LONG", lengths);
    core::PONPREF("Ulvo", "90  ");
  }
  // The data file of the lines, then the block reader under the analysis
  // data set's prefix.
  void read(const std::vector<std::string>& lines) {
    load(lines);
    model_input::ECARDI();
  }
  // The buffer is sized from the three dimensions of the stored matrix before the read. Values lie
  // column by column: with 3 rows and 2 columns, indices 0 to 2 are column 1 and 3 to 5 are column
  // 2.
  static std::vector<float> reals(std::string_view name) {
    const Shape s = shape(name);
    std::vector<float> v(static_cast<std::size_t>(s.nf) * s.nc * s.np);
    core::LECMDR(name, v);
    return v;
  }
  // Both halves are sized to four blanks before COGPREF gets them, and the joined text keeps its
  // trailing blanks, so the comparison is on all eight characters.
  static std::string prefix() {
    std::string h1(4, ' '), h2(4, ' ');
    core::COGPREF(h1, h2);
    return h1 + h2;
  }
  std::vector<std::string> results() { return records(kRes); }
  // The messages of a faulty sub-block come last in the warnings file, so only the end is
  // compared. The min keeps the start inside the vector when fewer than n lines were written; the
  // comparison then fails on size.
  std::vector<std::string> tail(std::size_t n) {
    const auto w = warnings();
    return {w.end() - static_cast<std::ptrdiff_t>(std::min(n, w.size())), w.end()};
  }
  static std::vector<std::string> banner() {
    return {"", std::string(" Características de diseño"_l1), " *************************"};
  }
  // Starts from -1, which no test expects, so a value left untouched could not pass for a stored
  // 0.
  static std::int32_t nmep() {
    std::int32_t v = -1;
    core::LECMDE_1("NMEP", v);
    return v;
  }
};

const std::string kHeader = ">CARACTERISTICAS DE DISEÑO";

// PLANOSP, BETA and ESBM have one row per element and two columns, hence 1, 1, 1 and then 2, 2, 2
// for three elements. NMEP stays 0 and LMEP is absent because the steps at the end of the block
// are not run when there is no block.
TEST_F(Design, WithoutTheBlockEveryElementKeepsTheDefaults) {
  model(3);
  read({">COORDENADAS", "1 0 0 0", "*FIN"});
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(ints("PLANOSP"), (std::vector<int>{1, 1, 1, 2, 2, 2}));
  EXPECT_EQ(reals("BETA"), (std::vector<float>(6, 1.0f)));
  EXPECT_EQ(reals("ESBM"), (std::vector<float>{300, 300, 300, 200, 200, 200}));
  EXPECT_EQ(ints("IMEP"), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(nmep(), 0);
  for (std::string_view a : {"SIGM", "I_CARD", "TIPTOR", "LMEP"}) EXPECT_FALSE(exists(a)) << a;
  EXPECT_TRUE(results().empty());
  EXPECT_EQ(prefix(), "Ulvo90  ");
  core::PONPREF("Vort", "ane ");
  EXPECT_TRUE(exists("PLANOSP")) << "the block's arrays are seen from every data set";
}

// One range line serves ten elements. PPXY is stored as 1 and PPXZ as 2; with ten rows, the second
// plane and second beta of index e sit at e + 10. The line ahead of the header does not keep the
// block from being found.
TEST_F(Design, PlanesAndBetasOfARangeOfElements) {
  model(10);
  read({"*TITULO", kHeader, "PLANOS Y COEFICIENTES DE PANDEO", "1 A 10 PPXY 0.7 PPXZ 1.0", "*FIN"});
  ASSERT_EQ(core::STATUS, 0);
  const std::vector<int> planes = ints("PLANOSP");
  const std::vector<float> beta = reals("BETA");
  for (int e = 0; e < 10; ++e) {
    EXPECT_EQ(planes[e], 1);
    EXPECT_EQ(planes[e + 10], 2);
    EXPECT_FLOAT_EQ(beta[e], 0.7f);
    EXPECT_FLOAT_EQ(beta[e + 10], 1.0f);
  }
  std::vector<std::string> expected = banner();
  for (std::string l : {"", " Planos y coeficientes de pandeo BETA", " ====================================",
                        "  Elem   Plano1   Beta   Plano2   Beta", " -------------------------------------"})
    expected.push_back(l);
  for (std::string e : {"    1", "    2", "    3", "    4", "    5", "    6", "    7", "    8", "    9", "   10"})
    expected.push_back(" " + e + "     PPXY  0.700     PPXZ  1.000");
  EXPECT_EQ(results(), expected);
  // The end of the block: the macro-element slots and lengths.
  EXPECT_EQ(nmep(), 10);
  EXPECT_EQ(doubles("LMEP"), doubles("LONG"));
  EXPECT_EQ(prefix(), "Ulvo90  ");
}

// A title followed at once by another title is accepted, and the table shows the initial values.
// Giving some elements but not all, such as 10 of 12, is refused in the fault table below.
TEST_F(Design, TitleWithoutLinesListsTheInitialContents) {
  model(2);
  read({kHeader, "PLANOS Y COEFICIENTES DE PANDEO", "TIPOS ESTRUCTURALES", "1 4", "*FIN"});
  ASSERT_EQ(core::STATUS, 0);
  const std::vector<std::string> r = results();
  EXPECT_TRUE(has(r, "     1     PPXY  1.000     PPXZ  1.000"));
  EXPECT_TRUE(has(r, "     2     PPXY  1.000     PPXZ  1.000"));
  EXPECT_EQ(ints("I_CARD"), (std::vector<int>{4})) << "the next sub-block is read";
}

// SIGM has a row per property set, not per element, and three columns in the order of the data
// line: tension, compression, buckling. Set 3 therefore supplies the 3rd, 6th and 9th values:
// 2100, 2000 and 1800.
TEST_F(Design, MaximumStressesOfEveryPropertySet) {
  model(2, 3);
  read({kHeader, "TENSIONES MAXIMAS", "1 A 2 2600. 2600. 2400.", "3 2100. 2000. 1800.", "*FIN"});
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(reals("SIGM"), (std::vector<float>{2600, 2600, 2100, 2600, 2600, 2000, 2400, 2400, 1800}));
  std::vector<std::string> expected = banner();
  for (std::string l : {"", "", " Tensiones maximas", " =================",
                        " Grupo             Tension Maxima        Limite elastico",
                        " Propdes.      Traccion       Compresion      Pandeo",
                        " --------------------------------------------------------",
                        "      1    0.26000000E+04  0.26000000E+04  0.24000000E+04",
                        "      2    0.26000000E+04  0.26000000E+04  0.24000000E+04",
                        "      3    0.21000000E+04  0.20000000E+04  0.18000000E+04"})
    expected.push_back(l);
  EXPECT_EQ(results(), expected);
}

// Two sub-blocks are read in one pass, with the banner printed once ahead of both tables. I_CARD
// has a row for each of the two types, whatever the number of elements, while ESBM has one row per
// element and its defaults are overwritten.
TEST_F(Design, StructuralTypesAndSlenderness) {
  model(3);
  read({kHeader, "TIPOS ESTRUCTURALES", "1 5", "2 7", "ESBELTECES MAXIMAS", "1 A 2 250. 150.", "3 300. 180.",
        "*FIN"});
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(ints("I_CARD"), (std::vector<int>{5, 7}));
  EXPECT_EQ(shape("I_CARD").nf, 2);
  EXPECT_TRUE(exists("TIPTOR"));
  EXPECT_EQ(reals("ESBM"), (std::vector<float>{250, 250, 300, 150, 150, 180}));
  std::vector<std::string> expected = banner();
  for (std::string l :
       {"", "", "", " Tipos estructurales", " ===================", " Num.    Tipest", " --------------",
        "    1         5", "    2         7", "", "", " Grupo             Esbeltez Maxima",
        " Prop.       Traccion     Compresion", " -----------------------------------",
        "     1 0.25000000E+03 0.15000000E+03", "     2 0.25000000E+03 0.15000000E+03",
        "     3 0.30000000E+03 0.18000000E+03"})
    expected.push_back(l);
  EXPECT_EQ(results(), expected);
}

// Titles are matched with their case. An unknown one ends the block without a fault: its data line
// is not used, SIGM is not created, and the end-of-block step still sets NMEP to the 2 elements.
TEST_F(Design, TitleInMixedCaseEndsTheBlock) {
  model(2, 2);
  read({kHeader, "Tensiones Maximas", "1 A 2 2600. 2600. 2400.", "*FIN"});
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_FALSE(exists("SIGM"));
  EXPECT_EQ(nmep(), 2);
  EXPECT_EQ(results(), banner());
}

// A faulty sub-block: its messages, then the reading ends there (the
// macro-element slots and lengths of the block's end are not set) with the
// caller's prefix back.
struct Fault {
  // Also becomes part of the generated test's name, so it must be unique and hold only letters,
  // digits or underscores.
  std::string name;
  int ne, nprop;
  bool plane;
  std::vector<std::string> lines;
  std::vector<std::string> messages;  // the last lines of the warnings file
};

// GoogleTest finds this overload through the argument's namespace and prints the case name;
// without it a failure would show the bytes of the struct.
void PrintTo(const Fault& f, std::ostream* os) { *os << f.name; }

class DesignFaults : public Design, public ::testing::WithParamInterface<Fault> {};

// The header and the closing line are added here, so a case holds only the lines that matter to
// it. For good input NMEP ends as the number of elements; a value still at 0 shows that the
// end-of-block step was not reached.
TEST_P(DesignFaults, EndTheReadingWithTheSubBlocksMessages) {
  const Fault& f = GetParam();
  model(f.ne, f.nprop, f.plane);
  std::vector<std::string> file{kHeader};
  file.insert(file.end(), f.lines.begin(), f.lines.end());
  file.push_back("*FIN");
  read(file);
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_EQ(tail(f.messages.size()), f.messages);
  EXPECT_FALSE(exists("LMEP"));
  if (!f.plane) {
    EXPECT_EQ(nmep(), 0);
  }
  EXPECT_EQ(prefix(), "Ulvo90  ");
}

// These lines close the messages of a sub-block, after those that give the cause. Planes in a
// model without bars give the closing line alone.
const std::string kPlanos = "PLANOS Y COEFICIENTES DE PANDEO";
const std::string kErrPlanos = "En lectura de Planos y Coeficientes de Pandeo";
const std::string kErrTens = S("**ERROR** en lectura de Tensiones Máximas"_l1);
const std::string kErrEsbe = "** ERROR ** En LEsbeltecesMaximas";
const std::string kErrTipo = "** ERROR ** En LTipoEstructural";

// The upper limit differs: the elements for planes and slenderness, the property sets for
// stresses, a fixed 100 for structural types. Plane data are counted as entered, not by distinct
// element: 1 to 6 and 5 to 10 make 6 + 6 = 12, above 10. Structural types may leave no gap: 1 and
// 3 are two entries where the highest number calls for 3. A stress of 2600 without its decimal
// point is refused as not real.
INSTANTIATE_TEST_SUITE_P(
    SubBlocks, DesignFaults,
    ::testing::Values(
        Fault{"PlanesForTooFewElements", 12, 1, false, {kPlanos, "1 A 10 PPXY 0.7 PPXZ 1.0"},
              {"Faltan datos de planos de pandeo y coefs. beta", "Introducidos  10, necesarios  12", kErrPlanos}},
        Fault{"PlaneWordInLowerCase", 10, 1, false, {kPlanos, "1 A 10 ppxy 0.7 PPXZ 1.0"},
              {S("Plano de pandeo 1: ppxy no válido"_l1), kErrPlanos}},
        Fault{"SecondPlaneWord", 10, 1, false, {kPlanos, "1 A 10 PPXY 0.7 PLXZ 1.0"},
              {S("Plano de pandeo 2: PLXZ no válido"_l1), kErrPlanos}},
        Fault{"TooManyPlaneEntries", 10, 1, false, {kPlanos, "1 A 6 PPXY 1. PPXY 1.", "5 A 10 PPXY 1. PPXY 1."},
              {S("Número de datos de pandeo excesivo"_l1), S("Definidos:   12,núm. máximo:  10"_l1), kErrPlanos}},
        Fault{"PlaneElementAboveTheModel", 10, 1, false, {kPlanos, "11 PPXY 1. PPXY 1."},
              {S("Número de elemento:  11,no válido (máximo:  10"_l1), kErrPlanos}},
        Fault{"PlanesInAModelWithoutBars", 4, 1, true, {kPlanos, "1 A 4 PPXY 1. PPXY 1."}, {kErrPlanos}},
        Fault{"StressWithoutPoint", 2, 3, false, {"TENSIONES MAXIMAS", "1 A 3 2600 2600. 2400."},
              {"Las TENSIONES MAXIMAS deben ser reales", S("Número propiedad:   1"_l1), kErrTens}},
        Fault{"StressPropertySetAboveTheModel", 2, 3, false, {"TENSIONES MAXIMAS", "1 A 4 2600. 2600. 2400."},
              {S("Número de TENSIONES MAXIMAS no válido"_l1), S("Número actual:   4, número máximo:   3"_l1), kErrTens}},
        Fault{"StressPropertySetBelowOne", 2, 3, false, {"TENSIONES MAXIMAS", "0 A 2 2600. 2600. 2400."},
              {S("Número de TENSIONES MAXIMAS no válido"_l1), S("Número actual:   0, número máximo:   3"_l1), kErrTens}},
        Fault{"StressesMissing", 2, 3, false, {"TENSIONES MAXIMAS", "1 A 2 2600. 2600. 2400."},
              {"Faltan datos de TENSIONES MAXIMAS", "Introducidos:   2, necesarios:   3", kErrTens}},
        Fault{"SlendernessMissing", 10, 1, false, {"ESBELTECES MAXIMAS", "1 A 9 300. 200."},
              {"Faltan datos de ESBELTECES MAXIMAS", "Introducidos:   9, necesarios:  10", kErrEsbe}},
        Fault{"SlendernessElementZero", 10, 1, false, {"ESBELTECES MAXIMAS", "0 300. 200."},
              {S("Número de elemento:   0,no válido (máximo:  10"_l1), kErrEsbe}},
        Fault{"SlendernessElementAboveTheModel", 10, 1, false, {"ESBELTECES MAXIMAS", "1 A 11 300. 200."},
              {S("Número de elemento:  11,no válido (máximo:  10"_l1), kErrEsbe}},
        Fault{"StructuralTypesMissing", 2, 1, false, {"TIPOS ESTRUCTURALES", "1 5", "3 7"},
              {"Faltan datos de TIPOS ESTRUCTURALES", "Introducidos:   2, necesarios:   3", kErrTipo}},
        Fault{"StructuralTypeAboveTheTable", 2, 1, false, {"TIPOS ESTRUCTURALES", "101 5"},
              {S("Número de tipo estructural: 101,no válido (máximo: 100"_l1), kErrTipo}},
        Fault{"StructuralTypeZero", 2, 1, false, {"TIPOS ESTRUCTURALES", "0 5"},
              {S("Número de tipo estructural:   0,no válido (máximo: 100"_l1), kErrTipo}}),
    [](const ::testing::TestParamInfo<Fault>& info) { return info.param.name; });

// The fault does not undo the line before it: type 1 stays stored, and I_CARD keeps a single row
// because 250 is above the 100 types allowed.
TEST_F(Design, StructuralTypeOutsideTheTableWritesNothing) {
  model(2);
  read({kHeader, "TIPOS ESTRUCTURALES", "1 5", "250 9", "*FIN"});
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_EQ(ints("I_CARD"), (std::vector<int>{5}));
}

// The range is refused as a whole. Elements 1 and 2 exist in the model, yet they keep 300 and 200
// because the start at -1 stops the line before any element is stored.
TEST_F(Design, SlendernessBelowOneWritesNothing) {
  model(3);
  read({kHeader, "ESBELTECES MAXIMAS", "-1 A 2 100. 100.", "*FIN"});
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_EQ(reals("ESBM"), (std::vector<float>{300, 300, 300, 200, 200, 200}));
}

}  // namespace
