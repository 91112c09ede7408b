// The materials block: values with G or Nu derived, sets, numbering with
// gaps and repeats, the value checks, and materials from a database file.
#include "model_input/materials.hpp"

#include <gtest/gtest.h>

#include <cstring>

#include "reader_test_support.hpp"

namespace {

using namespace core::literals;

// Adds two database files to the reader fixture, so a material can be given by its values or by a
// file and quality. The tests then look at the tables PROM and MATS that MLPROM leaves.
class Materials : public reader_test::ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    // This file has all eight properties, with a line of units under the names. Its columns run in
    // the order of the PROM columns, which lets a row be compared directly with a line of the
    // file.
    database("Materiales/ACERO.BDM",
             {"! steel qualities", "CALI  E       G       Nu    Rho     Alfa    SigE    SigC    SigP",
              "      N/m2    N/m2    adim  N/m3    adim    N/m2    N/m2    N/m2",
              "S275  2.1E11  8.1E10  0.3   78500   1.2E-5  2.75E8  2.6E8   2.5E8",
              "S355  2.1E11  8.1E10  0.3   78500   1.2E-5  3.55E8  3.55E8  3.55E8"});
    // No G column: that property reads 0 with a notice.
    database("Materiales/HORMIGON.BDM", {"CALI E Nu Rho Alfa SigE SigC SigP",
                                         "kN/m2 adim N/m3 adim N/m2 N/m2 N/m2",
                                         "HA25 2.7E7 0.2 25000 1.0E-5 2.5E7 2.5E7 2.5E7"});
  }
  void read(const std::vector<std::string>& lines) {
    std::vector<std::string> file{">MATERIALES"};
    file.insert(file.end(), lines.begin(), lines.end());
    // The header of the next block closes the materials, so the reader meets a normal end.
    file.push_back(">PROPIEDADES");
    load(file);
    model_input::MLPROM();
  }
  // Material and property both count from 1; property 1 is the longitudinal modulus and 6 to 8 are
  // the three stress limits.
  static double prom(int m, int p) { return at(doubles("PROM"), "PROM", m, p); }
  static std::vector<double> row(int m) {
    std::vector<double> r;
    for (int p = 1; p <= 8; ++p) r.push_back(prom(m, p));
    return r;
  }
};

TEST_F(Materials, ValuesWithDerivedModuli) {
  // The lines cover the ways to leave a modulus out. Without the second value it is E / (2 (1 +
  // Nu)), here 2.1E7 * 0.5 / 1.3; without the third it is E / (2 G) - 1; with neither, both stay
  // 0. The braces give three materials the same values.
  read({"1 2.1E7 0 0.3 7.85 1.2E-5 2600", "2 2.1E7 8.1E6 0", "3 1.0E6 0 0", "{4 5 6} 3.0E6 0 0.2 2.5"});
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(core::TAMMODELO.NumMateriales, 6);
  EXPECT_EQ(core::TAMMODELO.NumPropsMat, 8);
  // A single limit of 2600 fills all three limit columns.
  EXPECT_EQ(row(1), (std::vector<double>{2.1E7, 2.1E7 * 0.5 / 1.3, 0.3, 7.85, 1.2E-5, 2600, 2600, 2600}));
  EXPECT_EQ(row(2), (std::vector<double>{2.1E7, 8.1E6, 2.1E7 * 0.5 / 8.1E6 - 1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(row(3), (std::vector<double>{1.0E6, 0, 0, 0, 0, 0, 0, 0}));
  for (int m : {4, 5, 6}) EXPECT_EQ(row(m), (std::vector<double>{3.0E6, 3.0E6 * 0.5 / 1.2, 0.2, 2.5, 0, 0, 0, 0}));
  const auto mats = texts("MATS", 12);
  // MATS has a name and a quality for each of the six materials. Both are a dash when the values
  // were typed in, which sets such a material apart from a number that was never defined.
  EXPECT_EQ(mats, std::vector<std::string>(12, "-"));
  EXPECT_FALSE(has_part(warnings(), "AVISO"));
}

TEST_F(Materials, ArraysAreSharedAndThePrefixIsRestored) {
  read({"1 2.1E7"});
  std::string h1(4, ' '), h2(4, ' ');
  core::COGPREF(h1, h2);
  EXPECT_EQ(h1 + h2, "Ulvo90  ");
  // Seen from another data set, both tables must still be found, as they are shared.
  core::PONPREF("Vort", "ane ");
  EXPECT_TRUE(exists("PROM"));
  EXPECT_TRUE(exists("MATS"));
}

// Every defined number keeps its row: a gap leaves a zero row that names no
// material and gives the numbering notice.
TEST_F(Materials, GapsKeepEveryNumber) {
  // The MODI line shifts the numbers that follow by 2, so the second "1" defines material 3 and
  // number 2 is left as a gap.
  read({"1 1.0", "MODI MATE 2", "1 3.5"});
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(core::TAMMODELO.NumMateriales, 3);
  EXPECT_EQ(shape("PROM").nf, 3);
  EXPECT_EQ(prom(1, 1), 1.0);
  EXPECT_EQ(prom(3, 1), 3.5);
  EXPECT_TRUE(model_input::MaterialDefinido(3));
  // Number 2 has a row but no name, and 4 lies beyond the table; both count as undefined.
  EXPECT_FALSE(model_input::MaterialDefinido(2));
  EXPECT_FALSE(model_input::MaterialDefinido(4));
  const auto w = warnings();
  EXPECT_TRUE(has(w, "*AVISO* Núm. materiales definidos:   2, núm. más alto definido:   3"_l1));
}

// The check of a material number keeps where it found the table only
// while the pool and the prefix stay as they were.
TEST_F(Materials, TheCheckOfAMaterialFollowsItsTable) {
  read({"1 1.0", "MODI MATE 2", "1 3.5"});
  ASSERT_EQ(core::STATUS, 0);
  // These first calls let the check remember where the table is, so that the changes below can
  // show whether it notices the move.
  EXPECT_FALSE(model_input::MaterialDefinido(2));
  EXPECT_TRUE(model_input::MaterialDefinido(3));
  // A table of other numbers in another place.
  std::string h1(4, ' '), h2(4, ' ');
  core::COGPREF(h1, h2);
  core::PONPREF("Ulvo", "90  ");
  int pos = 0;
  // The new array, the deletion and the new creation put MATS at another place with other
  // contents, so a remembered position would give the old answers.
  ASSERT_EQ(core::CREA("OTRA", "D", 500, 1, 1, pos), 0);  // MATS moves up
  ASSERT_EQ(core::BORRA("MATS"), 0);
  ASSERT_EQ(core::CREA("MATS", "A12", 3, 2, 1, pos), 0);
  // Writes a dash, padded to the 12 characters of a cell, as the name in row 2. Only material 2 is
  // now defined, the reverse of the table that was read.
  std::memcpy(core::CHA12(pos + 1), "-           ", 12);
  EXPECT_TRUE(model_input::MaterialDefinido(2));
  EXPECT_FALSE(model_input::MaterialDefinido(3));
  // Under a prefix that does not see it there is none.
  core::PONPREF("Otro", "    ");
  EXPECT_FALSE(model_input::MaterialDefinido(2));
  core::PONPREF(h1, h2);
}

TEST_F(Materials, RepeatedNumberGivesTheNumberingNotice) {
  // The second line replaces the values of the first, but both are counted: 2 defined against a
  // highest number of 1 brings the notice.
  read({"1 1.0", "1 2.0"});
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(core::TAMMODELO.NumMateriales, 1);
  EXPECT_EQ(prom(1, 1), 2.0);
  const auto w = warnings();
  EXPECT_TRUE(has(w, "*AVISO* Núm. materiales definidos:   2, núm. más alto definido:   1"_l1));
  EXPECT_TRUE(has(w, "Numeración no válida"_l1));
}

// A line with one fault, the notice it must give, and the STATUS it leaves: 1 when the fault ends
// the block, 0 when the line is only passed over.
struct ValueFault {
  std::string line;
  std::string notice;
  int status;
};

class MaterialFaults : public Materials, public testing::WithParamInterface<ValueFault> {};

TEST_P(MaterialFaults, AreShownAndStopTheLoad) {
  const ValueFault& f = GetParam();
  // Lowers the capacity to five so that material 6 is already too many.
  model_input::CAPMODELO.MaxMatProp = 5;
  // The faulty line stands between two good ones. Whether material 2 gets defined shows if reading
  // stopped at the fault or went on.
  read({"1 2.1E7", f.line, "2 1.0"});
  EXPECT_EQ(core::STATUS, f.status);
  const auto w = warnings();
  EXPECT_TRUE(has(w, f.notice)) << f.notice;
  EXPECT_EQ(has(w, "** ERROR ** En lectura de Propiedades de Materiales"), f.status == 1);
  EXPECT_EQ(core::TAMMODELO.NumMateriales, f.status == 1 ? 1 : 2) << "a fault ends the block";
}

// In the second case the -1 is the sixth value, a lone limit that also serves as the buckling
// limit named in the notice. The capacity applies to typed and database materials alike. Only the
// number 2.5 leaves STATUS at 0.
INSTANTIATE_TEST_SUITE_P(
    Lines, MaterialFaults,
    testing::Values(ValueFault{"3 -5", std::string("El módulo de elasticidad longitudinal debe ser >= 0.0"_l1), 1},
                    ValueFault{"3 1 0 0 0 0 -1", std::string("El límite elástico para pandeo debe ser >= 0.0"_l1), 1},
                    ValueFault{"0 1", std::string("El número de materiales debe ser > 0"_l1), 1},
                    ValueFault{"6 1", "Memoria insuficiente para materiales.", 1},
                    ValueFault{"6 ACERO S275", "Memoria insuficiente para materiales.", 1},
                    ValueFault{"2.5 1", std::string("El número del material debe ser entero"_l1), 0}));

TEST_F(Materials, FromTheDatabase) {
  // File and quality may be separated by a blank or an underscore. Materials 4 and 5 name files
  // that can't be used; they get zero rows and a notice, and the load goes on.
  read({"1 ACERO S275", "2 ACERO_S355", "3 HORMIGON HA25", "4 NOEXISTE X", "5 ../ACERO S275", "6 1.0"});
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(warnings()) << testing::PrintToString(errors());
  EXPECT_EQ(row(1), (std::vector<double>{2.1E11, 8.1E10, 0.3, 78500, 1.2E-5, 2.75E8, 2.6E8, 2.5E8}));
  EXPECT_EQ(prom(2, 6), 3.55E8);
  // The file gives this modulus in kN/m2, so 2.7E7 is multiplied by 1000 on reading.
  EXPECT_DOUBLE_EQ(prom(3, 1), 2.7E10);  // kN/m2 in the file, N/m2 in the problem's system
  EXPECT_EQ(prom(3, 2), 0.0);
  EXPECT_EQ(prom(3, 3), 0.2);
  EXPECT_EQ(row(4), std::vector<double>(8, 0.0));
  EXPECT_EQ(row(5), std::vector<double>(8, 0.0));
  const auto mats = texts("MATS", 12);  // names of rows 1..6, then qualities
  // MATS is stored by columns: six names first, then six qualities. The names of materials 4 and 5
  // are kept although no values were found for them.
  EXPECT_EQ(mats, (std::vector<std::string>{"ACERO", "ACERO", "HORMIGON", "NOEXISTE", "../ACERO", "-", "S275", "S355",
                                            "HA25", "X", "S275", "-"}));
  const auto w = warnings();
  EXPECT_TRUE(has(w, "** No existe la propiedad: G"));
  EXPECT_TRUE(has(w, "de la calidad: HA25, del material: HORMIGON"));
  EXPECT_TRUE(has(w, "* ATENCION * No existe el archivo del material: NOEXISTE"));
  EXPECT_TRUE(has_part(w, "* ATENCION * Nombre no válido de archivo"_l1));  // a name is never a path
}

TEST_F(Materials, QualityMissingFromItsFileFailsAfterTheBlock) {
  // Unlike a missing file, a missing quality is an error, but the block is still read to its end
  // and material 2 gets its values.
  read({"1 ACERO S999", "2 1.0"});
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_EQ(core::TAMMODELO.NumMateriales, 2);
  EXPECT_EQ(prom(2, 1), 1.0);
}

TEST_F(Materials, MissingBlockIsNoFault) {
  // The file goes straight to the next block. The reader gives a notice, creates no table and
  // still reports its end on the status bar.
  load({">PROPIEDADES"});
  model_input::MLPROM();
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_FALSE(exists("PROM"));
  EXPECT_TRUE(has(warnings(), "No se ha localizado la instrucción >MATERIALES"_l1));
  EXPECT_EQ(status_bar_.back(), "Fin de lectura de Propiedades de materiales");
}

TEST(SepGamaComp, SplitsAtTheFirstUnderscore) {
  std::string a, b;
  model_input::SepGamaComp("IPE_300", a, b);
  // The two parts come back padded with blanks to 8 and 12 characters.
  EXPECT_EQ(a, "IPE     ");
  EXPECT_EQ(b, "300         ");
  // Only the first underscore separates; later ones stay in the second part, so VIGA_TR_1 gives
  // TR_1.
  model_input::SepGamaComp("VIGA_TR_1", a, b);
  EXPECT_EQ(core::trimmed(b), "TR_1");
}

}  // namespace
