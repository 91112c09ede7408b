// The function windows of an optimisation method, the eight plot areas of
// a window, and when a redraw draws at all.
#include "graphs/function_windows.hpp"

#include <array>
#include <string>
#include <vector>

#include "function_fixture.hpp"

namespace {

using function_test::FunctionTest;
using graphs::VENTANAS_FUNCIONES;

class FunctionWindows : public FunctionTest {
 protected:
  void SetUp() override {
    FunctionTest::SetUp();
    graphs::HOOKS.ConfVent = [this](std::string_view code) { layout_ = std::string(code); };
  }
  std::vector<int> slots13() const {
    return {VENTANAS_FUNCIONES.Graficos.begin(), VENTANAS_FUNCIONES.Graficos.begin() + 13};
  }
  std::string layout_;
};

TEST_F(FunctionWindows, EightAreasOfAWindow) {
  graphs::PosVentanasFunciones(1000, 803);
  using A = std::array<float, 4>;
  const std::array<A, 8> expected{A{0, 490, 603, 803}, A{0, 490, 403, 603}, A{0, 490, 203, 403}, A{0, 490, 0, 203},
                                  A{490, 980, 603, 803}, A{490, 980, 403, 603}, A{490, 980, 203, 403},
                                  A{490, 980, 0, 203}};
  EXPECT_EQ(graphs::AREAS_FUNCIONES.area, expected);
}

TEST_F(FunctionWindows, WindowsAndGraphSlotsOfEachMethod) {
  graphs::DefVentanasFunciones("PMNL");
  EXPECT_EQ(VENTANAS_FUNCIONES.NumVentanas, 1);
  EXPECT_EQ(layout_, "OPT_PMNL");
  graphs::DefVentanasFunciones("ISO ");
  EXPECT_EQ(VENTANAS_FUNCIONES.NumVentanas, 11);
  EXPECT_EQ(layout_, "OPT_ISO");
  // The genetic algorithm's word outside a genetic-algorithm problem: one window.
  graphs::DefVentanasFunciones("AG  ");
  EXPECT_EQ(VENTANAS_FUNCIONES.NumVentanas, 1);

  // A general problem with property variables, stress and slenderness
  // constraints, no geometry variables or displacement constraints.
  input::ParamsCP.TIPEJ = "OPT_AG  ";
  input::ParamsCP.IDPU = "TOEF";
  for (auto [name, value] : {std::pair<std::string_view, int>{"NVP", 4}, {"NVG", 0}, {"NRT", 6}, {"NRE", 6}, {"NRD", 0}})
    put_int(name, value);
  graphs::DefVentanasFunciones("AG  ");
  EXPECT_EQ(VENTANAS_FUNCIONES.NumVentanas, 11);
  EXPECT_EQ(layout_, "OPT_AG");
  EXPECT_EQ(slots13(), (std::vector<int>{1, 2, -1, -1, 3, 4, -1, 5, 6, 7, 8, 9, -1}));
  // A penalty setting gives the penalty graph the window after the others.
  graphs::HOOKS.PenalizacionesAG = [] { return true; };
  graphs::DefVentanasFunciones("AG  ");
  EXPECT_EQ(VENTANAS_FUNCIONES.Graficos[12], 10);
  // Every family present: slots 11 and 12 in windows 9 and 10.
  put_int("NVG", 2);
  put_int("NRD", 3);
  graphs::DefVentanasFunciones("AG  ");
  EXPECT_EQ(slots13(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 9, 10, 11}));

  // A built-in problem with constraints and user variables.
  input::ParamsCP.IDPU = "CIM2";
  int pos = 0;
  ASSERT_EQ(core::CREA_C("ICPD", "E", 6, 1, 1, pos), 0);
  core::IA(pos)[0] = 27;
  core::IA(pos)[2] = 7;
  graphs::HOOKS.PenalizacionesAG = nullptr;
  graphs::DefVentanasFunciones("AG  ");
  EXPECT_EQ(slots13(), (std::vector<int>{1, 2, -1, -1, 3, -1, -1, 4, 5, 6, 7, 8, -1}));

  // Counts that cannot be read: the fatal report, the windows left.
  ASSERT_EQ(core::BORRA("ICPD"), 0);
  graphs::DefVentanasFunciones("AG  ");
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_EQ(VENTANAS_FUNCIONES.NumVentanas, 11);
}

TEST_F(FunctionWindows, ARedrawDrawsOnlyWhileAMethodRuns) {
  put_doubles("FOBJ", {1.0});
  int pos = 0;
  ASSERT_EQ(core::BUSCA("REFU", pos), 0);
  std::copy_n("IVF ", 4, core::CHA(pos));
  VENTANAS_FUNCIONES.NumVentanas = 1;
  // Switched off; then on without a running method.
  graphs::DibFunciones();
  VENTANAS_FUNCIONES.Activas = 1;
  graphs::DibFunciones();
  EXPECT_TRUE(calls_.empty());
  EXPECT_EQ(core::ESTADO.FuncionesDibujadas, 0);
  // The genetic algorithm's runs go to its report.
  VENTANAS_FUNCIONES.Ejecutando[3] = 1;
  input::ParamsCP.TIPEJ = "OPT_AG  ";
  graphs::DibFunciones();
  EXPECT_EQ(core::ESTADO.FuncionesDibujadas, 0);
  // Without the objective there is nothing to draw.
  input::ParamsCP.TIPEJ = "OPTIM   ";
  ASSERT_EQ(core::BORRA("FOBJ"), 0);
  graphs::DibFunciones();
  EXPECT_EQ(core::ESTADO.FuncionesDibujadas, 0);
  EXPECT_EQ(core::STATUS, 0);
}

}  // namespace
