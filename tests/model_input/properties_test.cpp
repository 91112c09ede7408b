// The properties block: values with labels, profiles of a series file with
// Beta turning the section, the value checks, gaps in the numbering and a
// missing series file.
#include "model_input/properties.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "reader_test_support.hpp"

namespace {

using namespace core::literals;

class Properties : public reader_test::ReaderTest {
 protected:
  // The base set-up must run first, as it creates the Perfiles folder this series file is written
  // into. The 19 columns and the two relations give 21 properties; Beta is the 22nd.
  void SetUp() override {
    ReaderTest::SetUp();
    // 19 columns and two zero relations, the area in cm2 (the problem's
    // system is SI); profile 300's row runs over two lines.
    database("Perfiles/IPE.PER",
             {"PERF  A    Ay     Az     It     Iy      Iz      Wy      Wz      Im      In   &",
              "      cm2  m2     m2     m4     m4      m4      m3      m3      m4      m4",
              "b    h    De   et      h1      e1      e       e2      ez",
              "m    m    m    m       m       m       m       m       m",
              "RELA Iyz = 0  Wx = 0",
              "270  45.9 0.0022 0.0021 1.6E-7 5.79E-5 4.2E-6 4.29E-4 6.2E-5 5.79E-5 4.2E-6",
              "     0.135 0.27 0 0.0066 0.2196 0.0102 0.0066 0.0102 0",
              "300  53.8 0.0025 0.0023 2.0E-7 8.36E-5 6.04E-6 5.57E-4 8.05E-5 8.36E-5 6.04E-6",
              "! second line of the row",
              "     0.15 0.30 0 0.0071 0.2486 0.0107 0.0071 0.0107 0"});
  }
  // Encloses the lines between the block's own heading and the next one, which marks its end, and
  // runs the block reader on them.
  void read(const std::vector<std::string>& lines) {
    std::vector<std::string> file{">PROPIEDADES"};
    file.insert(file.end(), lines.begin(), lines.end());
    file.push_back(">ELEMENTOS");
    load(file);
    model_input::MLPROE();
  }
  // Value of property p in set s, both counted from 1. The whole array is read from the pool at
  // each call, so it shows the current state.
  static double proe(int s, int p) { return at(doubles("PROE"), "PROE", s, p); }
  // EPRE holds two labels of 8 characters per set, stored column by column: all first labels, then
  // all second ones. With 5 sets, the labels of set 2 are texts 1 and 6. The set number must lie
  // between 1 and the number of rows.
  static std::pair<std::string, std::string> labels(int s) {
    const auto t = texts("EPRE", 8);
    const auto rows = static_cast<std::size_t>(shape("EPRE").nf);
    return {t[static_cast<std::size_t>(s - 1)], t[rows + static_cast<std::size_t>(s - 1)]};
  }
  using Labels = std::pair<std::string, std::string>;
};

// The first six values fill columns 1 to 6, and the seventh goes on at column 13, because the
// columns between are not typed in by hand: in set 2, 0.3 lands in column 13 and 0.5 in column 14.
// A single label takes the second place and leaves "-" in the first; two words, or one word with
// an underscore, fill both.
TEST_F(Properties, ValuesAndLabels) {
  read({"1 0.01 0 0 1.0E-6 2.0E-5 8.0E-6", "2 0.2 0 0 0 0 0 0.3 0.5 \"VIGA\"",
        "3 0.1 0 0 0 0 0 P1 TRAMO", "{4 5} 0.1 0 0 0 0 0 0.2 0.4 0.05 0.01 99 PILAR_P2"});
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(warnings());
  EXPECT_EQ(core::TAMMODELO.NumPropiedades, 5);
  EXPECT_EQ(core::TAMMODELO.NumPropsElem, 22);
  EXPECT_EQ(proe(1, 1), 0.01);
  EXPECT_EQ(proe(1, 2), 0.0);
  EXPECT_EQ(proe(1, 4), 1.0E-6);
  EXPECT_EQ(proe(1, 5), 2.0E-5);
  EXPECT_EQ(proe(1, 6), 8.0E-6);
  EXPECT_EQ(proe(1, 13), 0.0);
  EXPECT_EQ(labels(1), Labels("-", "-"));
  EXPECT_EQ(proe(2, 13), 0.3);
  EXPECT_EQ(proe(2, 14), 0.5);
  EXPECT_EQ(labels(2), Labels("-", "VIGA"));
  EXPECT_EQ(labels(3), Labels("P1", "TRAMO"));
  // A braced list gives each of its sets the same values and labels.
  for (int s : {4, 5}) {
    EXPECT_EQ(proe(s, 15), 0.05);
    EXPECT_EQ(proe(s, 16), 0.01);  // the value after "et" is left out
    EXPECT_EQ(labels(s), Labels("PILAR", "P2"));
  }
}

// A line may name a profile instead of giving values, with Beta as an optional last number. The
// series and the profile may also be joined by an underscore, as in IPE_270.
TEST_F(Properties, ProfilesOfASeriesFile) {
  read({"4 IPE 300", "5 IPE 300 90", "6 IPE_270", "7 IPE 300 -90"});
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(warnings());
  // The file gives the area in cm2, so 53.8 is stored as 53.8E-4 m2. It is the one converted
  // column, hence the comparison with a tolerance; the others must come through unchanged.
  EXPECT_DOUBLE_EQ(proe(4, 1), 53.8E-4);
  EXPECT_EQ(proe(4, 2), 0.0025);
  EXPECT_EQ(proe(4, 5), 8.36E-5);
  EXPECT_EQ(proe(4, 7), 0.0);   // Iyz related to zero
  EXPECT_EQ(proe(4, 9), 5.57E-4);
  EXPECT_EQ(proe(4, 14), 0.30);
  EXPECT_EQ(proe(4, 21), 0.0);
  EXPECT_EQ(proe(4, 22), 0.0);
  EXPECT_EQ(labels(4), Labels("IPE", "300"));
  // A quarter turn swaps columns 2 with 3, 5 with 6, 9 with 10 and 11 with 12, and leaves the
  // torsion constant in column 4 alone. The direction makes no difference to these values; only
  // the stored Beta keeps its sign.
  for (int s : {5, 7}) {  // the section turned: y and z values swap
    EXPECT_EQ(proe(s, 2), 0.0023);
    EXPECT_EQ(proe(s, 3), 0.0025);
    EXPECT_EQ(proe(s, 5), 6.04E-6);
    EXPECT_EQ(proe(s, 6), 8.36E-5);
    EXPECT_EQ(proe(s, 9), 8.05E-5);
    EXPECT_EQ(proe(s, 10), 5.57E-4);
    EXPECT_EQ(proe(s, 11), 6.04E-6);
    EXPECT_EQ(proe(s, 12), 8.36E-5);
    EXPECT_EQ(proe(s, 4), proe(4, 4));
  }
  EXPECT_EQ(proe(5, 22), 90.0);
  EXPECT_EQ(proe(7, 22), -90.0);
  EXPECT_EQ(proe(6, 14), 0.27);
  EXPECT_EQ(labels(6), Labels("IPE", "270"));
}

// Every defined number keeps its row, so the elements may name set 3.
TEST_F(Properties, GapsKeepEveryNumber) {
  // MODI PROP 2 shifts the numbers after it by 2, so the last line defines set 1+2 = 3 and leaves
  // 2 undefined. The model size is the highest number, 3, while the notices count the 2 sets
  // really defined. A gap is reported in both files but does not fail the load.
  read({"1 0.01", "MODI PROP 2", "1 0.03"});
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(core::TAMMODELO.NumPropiedades, 3);
  EXPECT_EQ(proe(3, 1), 0.03);
  EXPECT_TRUE(model_input::PropiedadDefinida(3));
  EXPECT_FALSE(model_input::PropiedadDefinida(2));
  EXPECT_TRUE(has(errors(), "Se han definido    2 conjuntos de propiedades geometricas,"));
  EXPECT_TRUE(has(warnings(), "* ATENCION * se han definido    2 conjuntos de propiedades"));
}

struct LineFault {
  std::string line;
  std::string notice;
};

class PropertyFaults : public Properties, public testing::WithParamInterface<LineFault> {};

// The fault stands between two good lines. Set 1 stays counted, and the line for set 9 must not be
// read: the size would otherwise become 9.
TEST_P(PropertyFaults, StopTheLoadAtOnce) {
  read({"1 0.01", GetParam().line, "9 0.02"});
  EXPECT_EQ(core::STATUS, 1);
  const auto w = warnings();
  EXPECT_TRUE(has(w, GetParam().notice)) << testing::PrintToString(w);
  EXPECT_TRUE(has(w, "** ERROR ** En lectura de Propiedades de Elementos"));
  EXPECT_EQ(core::TAMMODELO.NumPropiedades, 1);
}

// The message names the property at fault, so the position matters: in the first case -1 is the
// fifth value after the set number, and in the fourth it is the ninth, which belongs to De. A word
// in the place of the second value is an error, not a label.
INSTANTIATE_TEST_SUITE_P(
    Lines, PropertyFaults,
    testing::Values(LineFault{"2 0.1 0 0 0 -1", "La inercia segun el eje y no puede ser negativa"},
                    LineFault{"2 -0.1", "El area de la seccion recta (o el espesor) debe ser positiva"},
                    LineFault{"2 0.1 abc 0 5", "El area a cortante segun el eje y debe ser real"},
                    LineFault{"2 0.1 0 0 0 0 0 0.2 0.3 -1", std::string("La dimensión De no puede ser negativa"_l1)},
                    LineFault{"2 IPE 300 45", std::string("Beta debe ser 0 o +90º o -90º"_l1)},
                    LineFault{"0 0.1", "El numero del elemento debe ser positivo"},
                    LineFault{"2.5 0.1", std::string("El número del elemento debe ser entero"_l1)}));

// Unlike a faulty line, a series that cannot be found does not stop the reading at once. The rest
// of the block is read and set 1 still counts, but the load ends as failed.
TEST_F(Properties, MissingSeriesFailsAfterTheBlock) {
  read({"1 NOEXISTE 100", "2 0.02"});
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_EQ(core::TAMMODELO.NumPropiedades, 2);
  EXPECT_EQ(proe(2, 1), 0.02);  // the lines after it were read
  EXPECT_TRUE(has(warnings(), "* ATENCION * No existe el archivo de la gama de perfiles: NOEXISTE"));
}

// A series file that is there but cannot be used is told by its whole
// name and what is wrong with it, never as a missing file.
TEST_F(Properties, AnUnusableSeriesFileSaysWhatIsWrong) {
  struct Case {
    std::string series;
    std::function<void(const std::filesystem::path&)> make;
    std::string reason;
  };
  // Each case makes the file unusable in its own way: no content, an end right after the header
  // line, three units for a single column name, and a folder bearing the file's name.
  const std::vector<Case> cases{
      {"VACIA", [](const std::filesystem::path& p) { std::ofstream{p}; }, std::string("El archivo está vacío"_l1)},
      {"CORTA",
       [](const std::filesystem::path& p) { std::ofstream(p) << "PERF  A    Ay\n"; },
       std::string("El archivo se acaba antes de tiempo, tras la línea 1"_l1)},
      {"MALA",
       [](const std::filesystem::path& p) { std::ofstream(p) << "PERF  A\n      cm2  m2  m3\n"; },
       std::string("Formato no válido en la línea 2"_l1)},
      {"CARPETA", [](const std::filesystem::path& p) { std::filesystem::create_directories(p); },
       "Es una carpeta, no un archivo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.series);
    // Starts each case afresh by hand, with a new folder, empty output files and STATUS back to 0.
    // Otherwise the messages and the failure of an earlier case could satisfy the checks of the
    // next. The path has to be formed after SetUp, which changes dir_.
    TearDown();
    SetUp();
    const std::filesystem::path file = dir_ / "Perfiles" / (c.series + ".PER");
    c.make(file);
    read({"1 " + c.series + " 100"});
    EXPECT_EQ(core::STATUS, 1);
    const auto w = warnings();
    EXPECT_TRUE(has(w, "* ATENCION * No se puede usar el archivo de la gama de perfiles: " + c.series))
        << testing::PrintToString(w);
    EXPECT_FALSE(has_part(w, "No existe")) << testing::PrintToString(w);
    EXPECT_TRUE(has(w, file.string())) << testing::PrintToString(w);
    EXPECT_TRUE(has(w, c.reason)) << testing::PrintToString(w);
  }
}

// Without the block the reader leaves a warning and makes no PROE array, yet it still reaches its
// closing status-bar text and STATUS stays 0.
TEST_F(Properties, MissingBlockIsNoFault) {
  load({">ELEMENTOS"});
  model_input::MLPROE();
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_FALSE(exists("PROE"));
  EXPECT_TRUE(has(warnings(), "No se ha encontrado la instrucción >PROPIEDADES"_l1));
  EXPECT_EQ(status_bar_.back(), std::string("Fin de lectura de Propiedades Geométricas"_l1));
}

}  // namespace
