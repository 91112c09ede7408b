// The oscillation control: the runs of swings it counts, and what it
// decides in automatic mode and asks in interactive mode, on the ten-bar
// truss of the examples.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text.hpp"
#include "evaluation_fixture.hpp"
#include "optimisation/functions.hpp"
#include "optimisation/method_state.hpp"
#include "optimisation/oscillation.hpp"
#include "platform/message_box.hpp"

namespace {

using evaluation_test::EvaluationTest;

TEST(OscillationCount, ARunOfSwingsLastsOnceItPassesTheLimit) {
  optimisation::IniEstadoMetodos();
  const optimisation::RegistrosOscilacion none{};
  // From a zero history: 1, 2 start the run, every later value swings.
  // With L 4 the fifth swing in a row lasts; a repeated value ends the run.
  const std::vector<double> f{1, 2, 1, 2, 1, 2, 1, 2, 2, 1, 2};
  const std::vector<int> lasting{0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0};
  for (std::size_t k = 0; k < f.size(); ++k) {
    int objective = -1, variable = -1, constraint = -1;
    optimisation::OSCILA(f[k], {}, {}, none, 4, objective, variable, constraint);
    EXPECT_EQ(objective, lasting[k]) << k;
    EXPECT_EQ(variable + constraint, 0);
  }
  EXPECT_EQ(optimisation::ESTADO_METODOS.OscilacionesObjetivo, 1);
}

TEST(OscillationCount, VariablesAndConstraintsHaveTheirOwnRuns) {
  optimisation::IniEstadoMetodos();
  std::vector<std::int32_t> osvd(2), osrd(3), rd_old(3);
  std::vector<double> vd_old(4);
  const optimisation::RegistrosOscilacion r{.nvd = 2, .nrd = 3, .OSVD = osvd, .VD_OLD = vd_old, .ld_vd = 2,
                                            .OSRD = osrd, .RD_OLD = rd_old};
  // Variable 1 swings, variable 2 stays; constraints 1 and 3 change state
  // at every call, 2 never: the largest index above the limit is named.
  int objective = 0, variable = 0, constraint = 0;
  for (int k = 0; k < 4; ++k) {
    const double v1 = k % 2 == 0 ? 3.0 : 1.0;
    const std::vector<double> vd{v1, 2.0};
    const std::vector<std::int32_t> rd{k % 2, 0, -(k % 2)};
    optimisation::OSCILA(5.0, vd, rd, r, 1, objective, variable, constraint);
  }
  EXPECT_EQ(objective, 0);
  EXPECT_EQ(variable, 1);
  EXPECT_EQ(constraint, 3);
  EXPECT_EQ(osvd, (std::vector<std::int32_t>{3, 0}));
  EXPECT_EQ(osrd, (std::vector<std::int32_t>{3, 0, 3}));
}

class Oscillation : public EvaluationTest {
 protected:
  // The ten-bar truss prepared, constraint 1 violated, the objective left
  // to the test.
  void prepara_violado(int maxos, std::string_view mode) {
    prepara(example("diez_barras.dvt"));
    optimisation::M_FUNCS(1);
    ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
    // The control on, as by default (the example's options switch it off).
    core::ESCMDA("COOS", "SI  ", 4);
    core::ESCMDE_1("MAXOS", maxos);
    core::ESCMDA("MCOOS", core::padded(mode, 4), 4);
    int pos = 0;
    ASSERT_EQ(core::BUSCA("REST", pos), 0);
    core::DA(pos)[0] = -1.0;
    int code = -1;
    optimisation::MOSCILA(1, 4, code);
    EXPECT_EQ(code, 0);
    platform::clear_message_boxes();
  }
  // One cycle call with the objective f; its code.
  int ciclo(double f) {
    core::ESCMDD_1("FOBJ", f);
    int code = -1;
    optimisation::MOSCILA(0, 0, code);
    EXPECT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
    return code;
  }
};

TEST_F(Oscillation, AutomaticModeGrantsMaxosContinuationsOnAViolatedDesign) {
  // MAXOS 3: a run lasts after four swings; three continuations, then the
  // stop.
  prepara_violado(3, "AUTO");
  std::vector<int> codes;
  for (double f : {1.0, 2.0, 1.0, 2.0, 1.0, 2.0, 1.0, 2.0, 1.0}) codes.push_back(ciclo(f));
  EXPECT_EQ(codes, (std::vector<int>{0, 0, 0, 0, 0, 12, 12, 12, 13}));
  ASSERT_EQ(platform::message_boxes().size(), 4u);
  std::string t = platform::message_boxes().back().text;
  EXPECT_EQ(t, core::padded("Oscilaciones en Func. Objetivo", 35) + "\r\n" + core::padded("Diseno NO valido. (Maxv=   -1.0000)", 35) +
                   "\r\n" + core::padded("         Fin del proceso", 35));
  // Another load starts the count of continuations again.
  prepara_violado(3, "AUTO");
  codes.clear();
  for (double f : {1.0, 2.0, 1.0, 2.0, 1.0, 2.0}) codes.push_back(ciclo(f));
  EXPECT_EQ(codes.back(), 12);
}

TEST_F(Oscillation, InteractiveModeAsksWhetherToFinish) {
  prepara_violado(-1, "intE");
  // The default limit of the caller, 4: the fifth swing asks.
  for (double f : {1.0, 2.0, 1.0, 2.0, 1.0, 2.0}) EXPECT_EQ(ciclo(f), 0);
  platform::push_box_answer(false);
  EXPECT_EQ(ciclo(1.0), 2);
  platform::push_box_answer(true);
  EXPECT_EQ(ciclo(2.0), 22);
  ASSERT_EQ(platform::message_boxes().size(), 2u);
  EXPECT_EQ(platform::message_boxes()[0].text.substr(0, 32), "Oscilaciones en Funcion Objetivo");
  EXPECT_NE(platform::message_boxes()[0].text.find("Fin de proceso Si/No?"), std::string::npos);
}

}  // namespace
