// The analysis data reader driver (the order of the readers, the final
// checks, the steps after the blocks, the owner prefix) and the
// analysis-type block.
#include "model_input/reader.hpp"

#include <gtest/gtest.h>

#include "model_input/analysis_type.hpp"
#include "reader_test_support.hpp"

namespace {

using namespace core::literals;

class Driver : public reader_test::ReaderTest {
 protected:
  // The hooks must be set after the base set-up, which clears them all. They only count their
  // calls, so the tests can tell which of the final steps were reached.
  void SetUp() override {
    ReaderTest::SetUp();
    core::HOOKS.MCI_ULVT = [this] { ++conversions_; };
    core::HOOKS.RefrescarModelo = [this] { ++redraws_; };
    core::HOOKS.RENUME = [this](int report) {
      ++renumberings_;
      renumbering_report_ = report;
    };
  }
  // Loads the file as "Cargar datos" does: the pool under "####", the flag set.
  void cargar(const std::vector<std::string>& lines, int pending = 1, int report = 0) {
    load(lines);
    // load() leaves the analysis data set's prefix in force, so the caller's prefix has to be set
    // after it.
    core::PONPREF("####", "####");
    core::ORDENES.LecturaPendiente = pending;
    model_input::LECDAT(report);
  }
  // Both halves of the prefix in force as one text of 8 characters; "########" means that the
  // caller's prefix is back.
  static std::string prefix() {
    std::string h1(4, ' '), h2(4, ' ');
    core::COGPREF(h1, h2);
    return h1 + h2;
  }
  // Looks for an array under the analysis data set's prefix. Afterwards it sets "####" whatever
  // was in force before, so it suits only tests that work under that prefix.
  static bool exists_in_analysis(std::string_view name) {
    core::PONPREF("Ulvo", "90  ");
    const bool e = exists(name);
    core::PONPREF("####", "####");
    return e;
  }
  // The last n warnings, or all of them when there are fewer.
  std::vector<std::string> tail(std::size_t n) {
    const auto w = warnings();
    return {w.end() - static_cast<std::ptrdiff_t>(std::min(n, w.size())), w.end()};
  }

  // -1 marks that the renumbering was never called, since 0 and 1 are both real values of the
  // switch.
  int conversions_ = 0, redraws_ = 0, renumberings_ = 0, renumbering_report_ = -1;
};

// Final notices for a model with nothing but nodes, in the order in which they must close the
// warnings file.
const std::vector<std::string> kMissingAfterNodes{
    "No se han definido restricciones de gdl de Puntos Nodales", "No se han definido Elementos",
    std::string("No se han definido Propiedades Geométricas de Elementos"_l1), "No se han definido Materiales",
    "No se han definido Estados de Carga Simples"};

// Blocks that are missing lead to notices, not to a failure. A successful load clears the pending
// flag, then converts and redraws once each; the renumbering stays out because the file does not
// ask for it.
TEST_F(Driver, ModelWithOnlyNodesLoadsWithTheFinalNotices) {
  cargar({"*TITULO", ">COORDENADAS", "1 0 0 0", "2 1 0 0", "*FIN"});
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(tail(5), kMissingAfterNodes);
  EXPECT_EQ(core::ORDENES.LecturaPendiente, 0);
  EXPECT_EQ(prefix(), "########");
  EXPECT_TRUE(exists_in_analysis("COOR"));
  EXPECT_FALSE(exists("COOR")) << "the nodes belong to the analysis data set";
  EXPECT_EQ(conversions_, 1);
  EXPECT_EQ(redraws_, 1);
  EXPECT_EQ(renumberings_, 0);
  EXPECT_EQ(core::ESTADO.ModeloNuevo, 1);
  ASSERT_FALSE(status_bar_.empty());
  EXPECT_EQ(status_bar_.back(), "Fin de la entrada de datos");
  EXPECT_EQ(core::ORDENES.ListarDatos, 0);
}

// Node number 2.5 is the fault. The blocks after the coordinates are all present in the file, but
// none of their arrays may be made. The pending flag stays at 1 and the conversion is not reached.
TEST_F(Driver, CoordinatesFaultStopsTheLoadAfterCoorAndNudi) {
  cargar({">COORDENADAS", "1 0 0 0", "2.5 0 0 0", ">RESTRICCIONES", "1 DX", ">MATERIALES", "1 2.1E7",
          ">PROPIEDADES", "1 0.1"});
  EXPECT_EQ(core::STATUS, 1);
  // The notice of the block reader comes first, then that of the driver.
  EXPECT_EQ(tail(2), (std::vector<std::string>{"** ERROR ** En Lectura de coordenadas de Puntos Nodales (LCOOR)",
                                               std::string("** ERROR ** En la lectura de datos de análisis"_l1)}));
  EXPECT_TRUE(exists_in_analysis("COOR"));
  EXPECT_TRUE(exists_in_analysis("NUDI"));
  for (std::string_view later : {"NUDR", "IGDR", "PROM", "MATS", "PROE"}) EXPECT_FALSE(exists_in_analysis(later)) << later;
  EXPECT_EQ(core::ORDENES.LecturaPendiente, 1);
  EXPECT_EQ(prefix(), "########") << "the caller's prefix comes back after a failure too";
  EXPECT_EQ(conversions_, 0);
}

// With the flag at 0 the blocks are not read, so COOR is missing although the file has
// coordinates, while the renumbering and the listing order in the same file are still obeyed. The
// final checks run as well: with no nodes there are six notices instead of five, and the one about
// nodes comes first.
TEST_F(Driver, WithoutPendingReadOnlyTheStepsAfterTheBlocksRun) {
  cargar({">COORDENADAS", "1 0 0 0", ">RENUMERACION", ">ESCRITURA DATOS"}, 0);
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_FALSE(exists_in_analysis("COOR"));
  EXPECT_EQ(renumberings_, 1);
  EXPECT_EQ(conversions_, 1);
  EXPECT_EQ(core::ORDENES.ListarDatos, 1);
  EXPECT_EQ(core::ORDENES.ListarResultados, 0);
  EXPECT_EQ(tail(6).front(), "No se han definido Puntos Nodales");
}

// The reader's report switch reaches the renumbering, which reports the
// band widths when it is on.
TEST_F(Driver, TheReportSwitchReachesTheRenumbering) {
  // Running 1 before 0 shows that the second load passes its own value: the 0 has to replace the 1
  // left by the first.
  for (const int report : {1, 0}) {
    cargar({">COORDENADAS", "1 0 0 0", ">RENUMERACION"}, 1, report);
    EXPECT_EQ(renumbering_report_, report);
  }
}

// This hook replaces the counting one and reports its failure through STATUS. The load must stop
// before the conversion and still give the caller's prefix back.
TEST_F(Driver, FailedRenumberingFailsTheLoad) {
  core::HOOKS.RENUME = [](int) { core::STATUS = 1; };
  cargar({">COORDENADAS", "1 0 0 0", ">RENUMERACION", ">ESCRITURA RESULTADOS"});
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_EQ(conversions_, 0);
  EXPECT_EQ(prefix(), "########");
}

// A failure in the conversion is not a failure of the load: STATUS is 0 again at the end. The
// redraw is skipped, but the order to list the results remains set.
TEST_F(Driver, FailedConversionOnlyLeavesItsNotices) {
  core::HOOKS.MCI_ULVT = [] { core::STATUS = 1; };
  cargar({">COORDENADAS", "1 0 0 0", ">ESCRITURA RESULTADOS"});
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(redraws_, 0);
  EXPECT_EQ(core::ORDENES.ListarResultados, 1);
}

// ---- the analysis-type block ---------------------------------------------------

class AnalysisType : public reader_test::ReaderTest {
 protected:
  // Places the values in the sub-block under its main heading, with another main heading to end
  // it.
  void read(const std::vector<std::string>& values) {
    std::vector<std::string> file{"*PARAMETROS DE ANALISIS", ">TIPO DE ANALISIS"};
    file.insert(file.end(), values.begin(), values.end());
    file.push_back("*COORDENADAS");
    load(file);
    model_input::MLTIPO();
  }
};

// The equals sign is optional, so the lines mix both forms.
TEST_F(AnalysisType, ReadsEveryIdentifier) {
  read({"TIPAN = NOLI", "METAN INC1", "NINC = 20", "NEC 2", "TOLC = 0.01", "FACM 2.5", "GD = SI", "GFA MRGF"});
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  const input::RegistroAnalisis& p = input::ParamsAnalisis;
  EXPECT_EQ(p.TIPAN, "NOLI");
  EXPECT_EQ(p.METAN, "INC1");
  EXPECT_EQ(p.NINC, 20);
  EXPECT_EQ(p.NEC, 2);
  // Compared in single precision, because 0.01 has no exact binary form; 2.5 has one and can be
  // compared exactly.
  EXPECT_FLOAT_EQ(static_cast<float>(p.TOLC), 0.01f);
  EXPECT_EQ(p.FACM, 2.5);
  EXPECT_EQ(core::trimmed(p.GD), "SI");
  EXPECT_EQ(p.GFA, "MRGF");
  EXPECT_FALSE(exists("BLOQUE"));
}

// Checks two ways of being absent: no main block at all, and a main block with a different
// sub-block. In the second, TIPAN = NOLI stands under >OTRO and must not be picked up. Neither
// case fails, and the first leaves no warning either.
TEST_F(AnalysisType, AbsentBlockKeepsTheConfiguredValues) {
  input::ParamsAnalisis.NINC = 7;
  load({">COORDENADAS", "1 0 0 0"});
  model_input::MLTIPO();
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(input::ParamsAnalisis.NINC, 7);
  EXPECT_EQ(input::ParamsAnalisis.TIPAN, "LINE");
  EXPECT_TRUE(warnings().empty());
  EXPECT_EQ(status_bar_.back(), std::string("Tipo de análisis ..."_l1));

  load({"*PARAMETROS DE ANALISIS", ">OTRO", "TIPAN = NOLI"});  // no sub-block
  model_input::MLTIPO();
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(input::ParamsAnalisis.TIPAN, "LINE");
}

// Values for the block, and the start of the notice that refuses them.
struct Refusal {
  std::vector<std::string> values;
  std::string notice;  // empty: accepted
};

class AnalysisTypeChecks : public AnalysisType, public testing::WithParamInterface<Refusal> {};

// Accepted values must leave the warnings file empty. Refused ones must leave exactly two lines,
// the reason and then the reader's own error line.
TEST_P(AnalysisTypeChecks, RefuseWhatTheAnalysisCannotRun) {
  read(GetParam().values);
  const auto w = warnings();
  if (GetParam().notice.empty()) {
    EXPECT_EQ(core::STATUS, 0);
    EXPECT_TRUE(w.empty()) << testing::PrintToString(w);
    return;
  }
  EXPECT_EQ(core::STATUS, 1);
  ASSERT_EQ(w.size(), 2u) << testing::PrintToString(w);
  // Only the beginning is compared, so a case can leave out the rest of the line, such as the
  // offending number.
  EXPECT_EQ(w[0].substr(0, GetParam().notice.size()), GetParam().notice);
  EXPECT_EQ(w[1], "** ERROR ** En MLTIPO");
}

// The method is checked only for a nonlinear analysis: INC3 is refused with NOLI but accepted with
// LINE. Identifiers are case sensitive, so "line" is refused. Zero increments pass, while a
// negative number is refused even under the default linear type.
INSTANTIATE_TEST_SUITE_P(
    Values, AnalysisTypeChecks,
    testing::Values(
        Refusal{{"TIPAN NOLI", "METAN INC3"}, std::string("Método de análisis No Lineal:INC3* no válido"_l1)},
        Refusal{{"TIPAN line"}, std::string("Tipo de análisis:line* no válido"_l1)},
        Refusal{{"TIPAN LINE", "METAN INC3"}, ""},
        Refusal{{"TIPAN NOLI", "NINC 0"}, ""},
        Refusal{{"NINC -2"}, std::string("Número de incrementos de carga:"_l1)}));

// Covers what the prefix comparison above leaves out: the value itself and the text after it.
TEST_F(AnalysisType, NegativeIncrementsNoticeNamesTheValue) {
  read({"NINC -2"});
  const auto w = warnings();
  ASSERT_FALSE(w.empty());
  EXPECT_NE(w[0].find("-2"), std::string::npos);
  EXPECT_NE(w[0].find(", no válido"_l1), std::string::npos);
}

}  // namespace
