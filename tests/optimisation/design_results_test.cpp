// The design results: the listing of a design on the evolution file, and
// the final results of the general model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text.hpp"
#include "evaluation_fixture.hpp"
#include "optimisation/design_results.hpp"

namespace {

using namespace core::literals;
using evaluation_test::EvaluationTest;
using Lines = std::vector<std::string>;

// The tests here run no analysis for the listing of a design: design() builds by hand the tables
// that MP_RESD reads, orders() writes the list of orders into ORDA, and the test compares the
// records that reach the evolution file. design() has to come before orders(), because it creates
// ORDA. The last test is apart: it loads a whole example and looks at the results file.
class DesignResults : public EvaluationTest {
 protected:
  void SetUp() override {
    EvaluationTest::SetUp();
    core::PONPREF("####", "####");
    core::HOOKS.EscBarraEstado = [this](int part, std::string_view, std::string_view text, int) {
      // The text arrives as a view, so a copy is kept for the comparison after the call.
      if (part == 4) part4_.emplace_back(text);
    };
  }
  // A design of nvd variables V-1.. (value i) and the constraints, method meto.
  void design(int nvd, const std::vector<double>& rest, std::string_view meto = "DIEX", int nri = 0) {
    const int n = static_cast<int>(rest.size());
    // Only ICPD carries nri; ICON gets 0 in that place. With nri = 1 the order REST is refused.
    put_ints("ICPD", {n, nri, nvd, 0, 0, 0});
    put_ints("ICON", {n, 0, nvd, 0, 0, 0});
    std::vector<double> v, dfob;
    std::string names;
    for (int i = 1; i <= nvd; ++i) {
      // Each value tells its position: variable 3 is 3.0 and its derivative -1.5, so a shifted or
      // repeated column shows in the listing.
      v.push_back(i), dfob.push_back(-0.5 * i);
      // Every name fills exactly 8 characters, the width of a TXVD field; without the padding the
      // second name would start inside the first field.
      names += core::padded("V-" + std::to_string(i), 8);
    }
    put_doubles("VDIS", v);
    put_doubles("DFOB", dfob);
    // With no constraints the table still holds one value, while the count n in ICPD and ICON
    // stays 0.
    put_doubles("REST", rest.empty() ? std::vector<double>{0.0} : rest);
    put_doubles("FOBJ", {1234.5});
    int pos = 0;
    ASSERT_EQ(core::CREA_C("TXVD", "A8", nvd, 1, 1, pos), 0);
    core::ESCMDA("TXVD", names, 8);
    ASSERT_EQ(core::CREA_C("METO", "A", 1, 1, 1, pos), 0);
    core::put_field(core::CHA(pos), 4, meto);
    ASSERT_EQ(core::CREA_C("ORDA", "A", 15, 1, 1, pos), 0);
    // "****" marks a free entry; a table that has been emptied reads as 15 of them.
    for (int i = 0; i < 15; ++i) core::put_field(core::CHA(pos + i), 4, "****");
  }
  static void orders(const std::vector<std::string>& words) {
    int pos = 0;
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(core::BUSCA("ORDA", pos), 0);
    // Entries past the given words keep what they held, so a shorter list needs a table just
    // emptied or created again. More than 15 words would run past its end.
    for (std::size_t i = 0; i < words.size(); ++i) core::put_field(core::CHA(pos + static_cast<int>(i)), 4, words[i]);
  }
  static void put_doubles(std::string_view name, const std::vector<double>& v) {
    int pos = 0;
    ASSERT_EQ(core::CREA_C(name, "D", static_cast<int>(v.size()), 1, 1, pos), 0);
    core::ESCMDD(name, std::span<const double>(v.data(), v.size()));
  }
  static void put_ints(std::string_view name, const std::vector<int>& v) {
    int pos = 0;
    ASSERT_EQ(core::CREA_C(name, "E", static_cast<int>(v.size()), 1, 1, pos), 0);
    core::ESCMDE(name, std::span<const std::int32_t>(v.data(), v.size()));
  }
  // The evolution file from its first line after the page header's title.
  Lines evd() { return records(reader_test::kEvd); }

  std::vector<std::string> part4_;
};

TEST_F(DesignResults, TheLayoutOfADesign) {
  design(7, {0.2, -0.05, 0.7, 0.1, 0.3, 0.4, 0.5, 0.6, 0.9});
  core::ESTADO_OPTIM.Iteracion = 3;
  // CABE stands fifth, yet the heading is expected above the variables. BORR is what empties the
  // table at the end.
  orders({"VDIS", "FOBJ", "REST", "DFOB", "CABE", "BORR"});
  optimisation::MP_RESD();
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  const Lines l = evd();
  EXPECT_TRUE(in_order(l, {"", "", std::string(" Resultados de diseño. Problema TOEF"_l1), " " + std::string(35, '*'), "",
                           " Iteracion:   3", " ==========", "", "", std::string(" Variables de Diseño:"_l1),
                           " ====================",
                           "   1 V-1       0.100000E+01   2 V-2       0.200000E+01   3 V-3       0.300000E+01",
                           "   4 V-4       0.400000E+01   5 V-5       0.500000E+01   6 V-6       0.600000E+01",
                           "   7 V-7       0.700000E+01", "", "", " Funcion Objetivo:  0.12345000E+04",
                           " =================", "", "", " Restricciones:", " ==============",
                           "     1  0.200000E+00     2 -0.500000E-01     3  0.700000E+00     4  0.100000E+00",
                           "     5  0.300000E+00     6  0.400000E+00     7  0.500000E+00     8  0.600000E+00",
                           "     9  0.900000E+00", "", std::string("  Restricción más violada -0.500000E-01"_l1), "",
                           "", " Derivadas Funcion Objetivo:", " " + std::string(27, '='),
                           "     -0.500000E+00   -0.100000E+01   -0.150000E+01   -0.200000E+01",
                           "     -0.250000E+01   -0.300000E+01   -0.350000E+01"}))
      << testing::PrintToString(l);
  // The most violated constraint is the smallest value, here -0.05 among nine, and it also goes to
  // part 4 of the status bar.
  EXPECT_EQ(part4_, (std::vector<std::string>{" rmv = " + core::fmt("(F15.6)", {-0.05})}));
  // The table was emptied.
  EXPECT_EQ(texts("ORDA", 4), Lines(15, "****"));
}

TEST_F(DesignResults, OrdersTheTableMayHold) {
  // An approximation method heads with its sub-problem; without DRES its
  // order writes nothing; without "BORR" the table stays.
  design(2, {0.5}, "DIAP");
  core::ESTADO_OPTIM.ITERSUB = 12;
  orders({"CABE", "DRES"});
  optimisation::MP_RESD();
  EXPECT_TRUE(has(evd(), " Subproblema:  12"));
  // The rule is as long as the label "Subproblema:", 12 characters, without the number.
  EXPECT_TRUE(has(evd(), " " + std::string(12, '=')));
  EXPECT_FALSE(has(evd(), " Derivadas Restricciones:"));
  EXPECT_EQ(texts("ORDA", 4).at(1), "DRES");

  // The console's choice reads as its answer "0": nothing, the table emptied.
  const std::size_t before = evd().size();
  orders({"Oint", "VDIS"});
  optimisation::MP_RESD();
  EXPECT_EQ(evd().size(), before);
  EXPECT_EQ(texts("ORDA", 4), Lines(15, "****"));
  // An empty table: the record and nothing written.
  optimisation::MP_RESD();
  EXPECT_TRUE(in_order(errors(), {"** ERROR **", "No hay ninguna orden"}));
  // An empty table leaves an error record but STATUS stays 0, unlike the fatal cases below.
  EXPECT_EQ(core::STATUS, 0);

  // An unknown order, "VCOS" and equality constraints are fatal.
  orders({"XXXX"});
  optimisation::MP_RESD();
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(has(errors(), "Oper.            1  *XXXX* no definida"));
  // STATUS is cleared by hand before each case; otherwise the 1 of the previous one would satisfy
  // the next check.
  core::STATUS = 0;
  orders({"VCOS"});
  optimisation::MP_RESD();
  EXPECT_EQ(core::STATUS, 1);
  core::STATUS = 0;
  design(2, {0.5, 0.6}, "DIEX", 1);
  orders({"REST"});
  optimisation::MP_RESD();
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(has(errors(), "Existen            1  restricciones de igualdad."));
}

TEST_F(DesignResults, ConstraintDerivativesAndNoConstraints) {
  design(2, {});
  put_ints("ICPD", {0, 0, 2, 0, 0, 0});
  // ICPD says 0 constraints and ICON says 2: REST finds nothing to list, while DRES still writes
  // two rows.
  put_ints("ICON", {2, 0, 2, 0, 0, 0});
  // Stored by columns: constraint 1 takes the first and third values, 1 and 3, and constraint 2
  // takes 2 and 4.
  put_doubles("DRES", {1.0, 2.0, 3.0, 4.0});  // 2 x 2: DRES(i, j)
  orders({"REST", "DRES"});
  optimisation::MP_RESD();
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_TRUE(in_order(evd(), {" Derivadas Restricciones:", "  Rest.:    1", "      0.100000E+01    0.300000E+01",
                               "  Rest.:    2", "      0.200000E+01    0.400000E+01"}))
      << testing::PrintToString(evd());
  // Without constraints the most violated one is the largest number.
  EXPECT_TRUE(has_part(evd(), "Restricción más violada  0.179769+309"_l1)) << testing::PrintToString(evd());
}

TEST_F(DesignResults, TheFinalResultsOfTheGeneralModel) {
  for (int analysis_only : {1, 0}) {
    prepara(example("diez_barras.dvt"));
    // Counted after prepara, so that only what MP_RESU adds is examined.
    const std::size_t before = results().size();
    optimisation::MP_RESU(analysis_only);
    ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
    const Lines after = results();
    ASSERT_GT(after.size(), before);
    // The data listing always, the element forces only with the results listing.
    EXPECT_TRUE(has_part(Lines(after.begin() + static_cast<std::ptrdiff_t>(before), after.end()), "Coordenadas"));
    // Comparing the two truth values checks both passes: the forces must be absent with 1 and
    // present with 0.
    EXPECT_EQ(has_part(Lines(after.begin() + static_cast<std::ptrdiff_t>(before), after.end()), "Elementos Barra de Nudos Articulados"),
              analysis_only == 0)
        << analysis_only;
  }
}

}  // namespace
