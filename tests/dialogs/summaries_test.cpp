// The stress-ratio options dialog 109 and the summaries 104 and 122: the
// options' round trip and "Cancelar", the sizes of a model, and the counts
// of a general and of a built-in design problem.
#include "dialogs/summaries.hpp"

#include <gtest/gtest.h>

#include "core/pool.hpp"
#include "tables_fixture.hpp"

namespace {

using namespace tables_test;
namespace d = dialogs;

class Summaries : public Tables {
 protected:
  // The fields and the button of the next showing of the modal dialog 109.
  static void answer(const std::vector<std::pair<int, std::string>>& fields, int button) {
    for (const auto& [field, text] : fields) platform::push_dialog_field_answer(d::kDialogoStressRatio, field, text);
    platform::push_dialog_button_answer(d::kDialogoStressRatio, button);
  }
  struct Opciones {
    std::int32_t nitsr0 = 0, nitsr1 = 0;
    double exprt = 0, expre = 0, exprd = 0, maxvsr = 0;
    bool srdisc = false;
  };
  static Opciones opciones() {
    Opciones o;
    EXPECT_EQ(core::LECMDE_1("NITSR0", o.nitsr0), 0);
    EXPECT_EQ(core::LECMDE_1("NITSR1", o.nitsr1), 0);
    EXPECT_EQ(core::LECMDD_1("EXPRT", o.exprt), 0);
    EXPECT_EQ(core::LECMDD_1("EXPRE", o.expre), 0);
    EXPECT_EQ(core::LECMDD_1("EXPRD", o.exprd), 0);
    EXPECT_EQ(core::LECMDD_1("MAXVSR", o.maxvsr), 0);
    EXPECT_EQ(core::LECMDL_1("SRDISC", o.srdisc), 0);
    return o;
  }
};

TEST_F(Summaries, StressRatioOptionsGoBackAsEditedAndCancelKeepsThem) {
  ASSERT_NO_FATAL_FAILURE(load("cercha.dvt", kCercha, false));
  // A value the field's format rounds stays exactly as it was when left alone.
  ASSERT_EQ(core::ESCMDD_1("EXPRD", 0.123456789012), 0);
  answer({{1058, "3"}, {1059, "2"}, {1063, "1.5"}, {1062, "0.25d0"}, {1066, "0.05"}, {1067, "1"}}, 1068);
  command(40052);
  EXPECT_EQ(core::STATUS, 0);
  Opciones o = opciones();
  EXPECT_EQ(o.nitsr0, 3);
  EXPECT_EQ(o.nitsr1, 2);
  EXPECT_EQ(o.exprt, 1.5);
  EXPECT_EQ(o.expre, 0.25);
  EXPECT_EQ(o.exprd, 0.123456789012);
  EXPECT_EQ(o.maxvsr, 0.05);
  EXPECT_TRUE(o.srdisc);
  EXPECT_FALSE(platform::dialog_loaded(d::kDialogoStressRatio));

  answer({{1058, "9"}, {1063, "7"}, {1067, "0"}}, 2);
  command(40052);
  o = opciones();
  EXPECT_EQ(o.nitsr0, 3);
  EXPECT_EQ(o.exprt, 1.5);
  EXPECT_TRUE(o.srdisc);
  const auto& t = platform::transcript();
  EXPECT_EQ(std::count(t.begin(), t.end(), "Dialogo: 109 mostrado modal \"Par\xC3\xA1metros de Stress-Ratio\""), 2);
}

TEST_F(Summaries, AMissingStressRatioOptionIsAFatalError) {
  ASSERT_NO_FATAL_FAILURE(load("cercha.dvt", kCercha, false));
  ASSERT_EQ(core::BORRA("MAXVSR"), 0);
  command(40052);
  EXPECT_EQ(core::STATUS, 1);
  ASSERT_FALSE(platform::message_boxes().empty());
  EXPECT_NE(boxes().find("dia_ParametrosStressRatio"), std::string::npos) << boxes();
  EXPECT_FALSE(platform::dialog_loaded(d::kDialogoStressRatio));
}

TEST_F(Summaries, TheAnalysisSummaryShowsTheSizesOfTheModel) {
  ASSERT_NO_FATAL_FAILURE(load("portico.dvt", example("portico.dvt"), false));
  ASSERT_TRUE(platform::load_dialog(d::kDialogoResumenAnalisis));
  d::RellenaResumenAnalisis();
  // 6 nodes (all restrained, out of the plane), 1 material, 2 sections, 5 bars in one group, 3
  // simple load states, 2 combinations and 1 envelope.
  const std::vector<std::pair<int, std::string>> expected{
      {1115, "6"}, {1116, "6"}, {1117, "6"}, {1118, "1"}, {1119, "2"}, {1120, "5"}, {1121, "1"},
      {1122, "3"}, {1123, "2"}, {1124, "1"}, {1341, "SI  "}, {10021, "EP_NR_XY"}};
  for (const auto& [field, text] : expected) EXPECT_EQ(platform::field_text(d::kDialogoResumenAnalisis, field), text) << field;
  platform::unload_dialog(d::kDialogoResumenAnalisis);
  command(40157);
  EXPECT_EQ(core::STATUS, 0);
  const auto& t = platform::transcript();
  EXPECT_NE(std::find(t.begin(), t.end(), "Dialogo: 104 cerrado con el boton 1125"), t.end());
}

TEST_F(Summaries, TheDesignSummaryCountsVariablesAndConstraintsOfEachKindOfProblem) {
  struct Caso {
    std::string file;
    std::vector<std::pair<int, std::string>> fields;
  };
  // The ten-bar truss: 10 property variables, 10 stress and 8 displacement
  // constraints; the stepped footing: 7 user variables and 23 + 4 user
  // constraints for each of its two load states.
  const std::vector<Caso> casos{
      {"diez_barras.dvt",
       {{1101, "TOEF"}, {1104, "OPTIM   "}, {1106, "US-B"}, {1107, "PESO"}, {1110, "10"}, {1108, "0"}, {1109, "0"},
        {1342, "0"}, {1111, "10"}, {1112, "0"}, {1113, "8"}, {1114, "0"}}},
      {"zapata_cim2.dvt",
       {{1101, "CIM2"}, {1106, "mkp "}, {1107, "    "}, {1110, "0"}, {1342, "7"}, {1111, "0"}, {1113, "0"}, {1114, "31"}}},
  };
  for (const Caso& c : casos) {
    ASSERT_NO_FATAL_FAILURE(load(c.file, example(c.file), false));
    ASSERT_TRUE(platform::load_dialog(d::kDialogoResumenOptim));
    ASSERT_TRUE(d::RellenaDatosOptim()) << c.file;
    for (const auto& [field, text] : c.fields)
      EXPECT_EQ(platform::field_text(d::kDialogoResumenOptim, field), text) << c.file << " " << field;
    platform::unload_dialog(d::kDialogoResumenOptim);
  }
}

}  // namespace
