// The drawing requests of an optimisation run through DibFunciones on the
// synthetic arrays of a built-in problem: the rows recorded, the plots
// drawn with their titles, the clamps, the choice of the user constraint,
// the derivative ranges, the range view of the user variables, the 101st
// iteration, a repaint, and a second problem after a load.
#include "graphs/iteration_histories.hpp"

#include <array>
#include <string>
#include <vector>

#include "function_fixture.hpp"
#include "graphs/progress_plots.hpp"

namespace {

using function_test::FunctionTest;
using graphs::GRAFICOS_PROGRESO;
using Tipo = graphs::PrimitivaF::Tipo;

// A built-in problem of three user variables and four user constraints.
class Histories : public FunctionTest {
 protected:
  void SetUp() override {
    FunctionTest::SetUp();
    problem({1, 1, 1}, {100, 100, 100});
    graphs::VENTANAS_FUNCIONES.NumVentanas = 1;
    graphs::VENTANAS_FUNCIONES.Activas = 1;
    graphs::VENTANAS_FUNCIONES.Ejecutando[3] = 1;
  }
  static void problem(std::vector<double> dmin, std::vector<double> dmax) {
    input::ParamsCP.IDPU = "CIM2";
    input::ParamsCP.TIPEJ = "OPTIM   ";
    put_doubles("VDIS", {10, 20, 30});
    put_doubles("DMIN", dmin);
    put_doubles("DMAX", dmax);
    put_doubles("VOPT", {0, 0, 0});
    put_doubles("FOBJ", {50});
    put_doubles("DFOB", {1, 2, 3});
    put_doubles("DF", {1, 2, 3});
    put_doubles("REST", {0.5, 0.2, 0.3, 0.4});
    put_doubles("DRES", {0});
    put_doubles("DG", {0});
    for (auto [name, value] : {std::pair<std::string_view, int>{"NREST", 4}, {"NRGU", 4}, {"NVGU", 3}, {"NREG", 0},
                               {"NRD", 0}, {"NVP", 0}, {"NVG", 0}})
      put_int(name, value);
  }
  static void set(std::string_view name, std::vector<double> v) {
    int pos = 0;
    ASSERT_EQ(core::BUSCA(name, pos), 0);
    std::copy(v.begin(), v.end(), core::DA(pos));
  }
  // One drawing request with the design of the moment.
  void step(std::string_view refu, std::vector<double> vdis = {}, double fobj = 0) {
    int pos = 0;
    ASSERT_EQ(core::BUSCA("REFU", pos), 0);
    std::copy_n(std::string(refu).data(), 4, core::CHA(pos));
    if (!vdis.empty()) set("VDIS", vdis);
    if (fobj != 0) set("FOBJ", {fobj});
    calls_.clear();
    graphs::DibFunciones();
  }
  // Row n of a history of 100 rows.
  static std::vector<float> row(std::string_view name, int n) {
    const std::vector<float> all = reals(name);
    std::vector<float> out;
    for (std::size_t i = static_cast<std::size_t>(n - 1); i < all.size(); i += 100) out.push_back(all[i]);
    return out;
  }
  int counter() const { return graphs::ContadorIteraciones(); }
  int backgrounds() const {
    int n = 0;
    for (const graphs::PrimitivaF& p : of(Tipo::Poligono)) n += p.color == core::kFondoF ? 1 : 0;
    return n;
  }
};

TEST_F(Histories, RequestsAdvanceRecordAndDraw) {
  // A blank request (as after a load) records and draws nothing.
  step("    ");
  EXPECT_EQ(counter(), 0);
  EXPECT_TRUE(calls_.empty());

  step("IVF ", {10, 20, 30}, 50);
  EXPECT_EQ(counter(), 1);
  EXPECT_EQ(row("EVVARS", 1), (std::vector<float>{10, 20, 30}));
  for (std::string_view t : {"Vars. de Usuario", "Funcion Objetivo", "Rests. Usuario", "Iteraciones", "Funcion",
                             "Variables", "Rango", "Restricciones"})
    EXPECT_TRUE(drew_text(t)) << t;
  EXPECT_FALSE(drew_text("Sensibilidades F.O."));
  EXPECT_EQ(core::ESTADO.FuncionesDibujadas, 1);

  step("IVF ", {11, 21, 31}, 48);
  step("   S", {12, 22, 32}, 47);
  // No "I": row 2 again with the values of the moment, and every plot, since
  // "S" brings back the remembered choices.
  EXPECT_EQ(counter(), 2);
  EXPECT_EQ(row("EVVARS", 2), (std::vector<float>{12, 22, 32}));
  EXPECT_EQ(row("EVFOBJ", 2), (std::vector<float>{47}));
  for (std::string_view t : {"Sensibilidades F.O.", "Funcion Objetivo", "Vars. de Usuario", "Rests. Usuario"})
    EXPECT_TRUE(drew_text(t)) << t;

  step(" VF ", {13, 23, 33}, 46);
  EXPECT_EQ(counter(), 2);
  EXPECT_EQ(row("EVVARS", 2), (std::vector<float>{13, 23, 33}));
  // "REDI" draws what was last chosen; a repaint with "I" still in force
  // records a further iteration.
  step("REDI");
  EXPECT_TRUE(drew_text("Sensibilidades F.O."));
  EXPECT_EQ(counter(), 2);
  step("IVF ");
  step("IVF ");
  EXPECT_EQ(counter(), 4);
  EXPECT_EQ(row("EVVARS", 4), (std::vector<float>{13, 23, 33}));
  EXPECT_EQ(core::STATUS, 0);
}

TEST_F(Histories, OneRedrawOfSeveralWindowsIsOneIteration) {
  const int second = platform::open_child_window_pixels(0, 0, 0, 508, 430, "");
  graphs::HOOKS.VentanaFunciones = [this, second](int k) { return k == 1 ? win_ : k == 2 ? second : -1; };
  graphs::VENTANAS_FUNCIONES.NumVentanas = 2;
  step("IVF ", {10, 20, 30}, 50);
  step("IVF ", {11, 21, 31}, 51);
  EXPECT_EQ(counter(), 2);
  EXPECT_EQ(row("EVVARS", 3), (std::vector<float>{0, 0, 0}));
  // Both windows drew the objective of row 2.
  int titles = 0;
  for (const std::string& t : texts()) titles += t == "Funcion Objetivo" ? 1 : 0;
  EXPECT_EQ(titles, 2);
}

TEST_F(Histories, TheNextIterationDrawsOverThePictureUntilItsRangesChange) {
  step("IVF ", {10, 20, 30}, 50);
  EXPECT_GT(backgrounds(), 0);
  // Within the ranges of iteration 1: nothing is cleared.
  step("IVF ", {10.5, 20.5, 30.5}, 49);
  EXPECT_EQ(backgrounds(), 0);
  EXPECT_TRUE(drew_text("Funcion Objetivo"));
  // An objective beyond 1.2 times the first widens its range: its area only.
  step("IVF ", {10.5, 20.5, 30.5}, 70);
  EXPECT_EQ(backgrounds(), 1);
}

TEST_F(Histories, ConstraintsAreClampedAndTheLeastUserConstraintIsDrawn) {
  set("REST", {3.7, -12, -12, 0.3});
  step("IVF ");
  EXPECT_EQ(row("EVRESGU", 1), (std::vector<float>{1, -1, -1, 0.3f}));
  // The first of the equal least values.
  EXPECT_EQ(ints("LIFUN")[0], 2);
  set("REST", {3.7, -12, -13, 0.3});
  step("IVF ");
  EXPECT_EQ(ints("LIFUN")[0], 3);
  // The constraint plots keep their scale.
  EXPECT_EQ(GRAFICOS_PROGRESO.usuarioRest.enviado, (std::array<float, 4>{1, 10, -1.01f, 1.01f}));
}

TEST_F(Histories, DerivativeRanges) {
  // All zero: no derivative plot.
  set("DFOB", {0, 0, 0});
  step("IVFS");
  EXPECT_FALSE(drew_text("Sensibilidades F.O."));
  // Derivatives too small for the plot's reals: the range 0..10, taken
  // again at the next call.
  set("DFOB", {1e-50, 0, 0});
  step("IVFS");
  EXPECT_TRUE(drew_text("Sensibilidades F.O."));
  EXPECT_EQ(GRAFICOS_PROGRESO.derivadas.enviado, (std::array<float, 4>{1, 10, 0, 10}));
  EXPECT_NE(core::ESTADO.DibujoFunciones[2], 1);
  set("DFOB", {1, -2, 3});
  step("IVFS");
  EXPECT_EQ(core::ESTADO.DibujoFunciones[2], 1);
  EXPECT_FLOAT_EQ(GRAFICOS_PROGRESO.yDerivadas[0], -1.6f);
  EXPECT_FLOAT_EQ(GRAFICOS_PROGRESO.yDerivadas[1], 3.6f);
  // The bars of the current iteration, one per variable, in area 8 (no
  // stability constraints), green inside cyan.
  int bars = 0;
  for (const graphs::PrimitivaF& p : of(Tipo::Poligono)) bars += p.color == core::kVerdeM ? 1 : 0;
  EXPECT_EQ(bars, 3);
}

TEST_F(Histories, TheRangeViewOfTheUserVariables) {
  step("IVF ", {10, 20, 30});
  // Positive bounds: the lower limit stays at 0.
  EXPECT_EQ(GRAFICOS_PROGRESO.usuario.rango.enviado, (std::array<float, 4>{0, 4, 0, 104.95f}));
  step("IVF ", {5, 40, 30});
  const std::vector<float> livars = reals("LIVARS");
  // Bounds, least and largest values reached, the current value twice.
  EXPECT_EQ(livars, (std::vector<float>{1, 1, 1, 100, 100, 100, 5, 20, 30, 10, 40, 30, 5, 40, 30, 5, 40, 30}));

  // Another problem after a load starts its range view afresh.
  core::INIMD();
  core::PONPREF("####", "####");
  int pos = 0;
  ASSERT_EQ(core::CREA_C("REFU", "A", 1, 1, 1, pos), 0);
  core::PONPREF("Vort", "ane ");
  core::ESTADO = {};
  problem({10, 10, 10}, {20, 20, 20});
  step("IVF ", {15, 15, 15});
  EXPECT_EQ(counter(), 1);
  EXPECT_EQ(GRAFICOS_PROGRESO.usuario.rango.enviado, (std::array<float, 4>{0, 4, 9.5f, 20.5f}));
  EXPECT_EQ(reals("LIVARS")[0], 10.0f);
}

TEST_F(Histories, TheHundredAndFirstIterationOverwritesTheLastRow) {
  for (int i = 1; i <= 100; ++i) step("IVF ", {10, 20, static_cast<double>(i)});
  EXPECT_EQ(counter(), 100);
  EXPECT_EQ(graphs::HISTORIAL_F.NX, 105);
  step("IVF ", {10, 20, 101});
  EXPECT_EQ(counter(), 100);
  EXPECT_EQ(row("EVVARS", 100), (std::vector<float>{10, 20, 101}));
  EXPECT_EQ(row("EVVARS", 99), (std::vector<float>{10, 20, 99}));
  EXPECT_EQ(graphs::HISTORIAL_F.NX, 105);
  // While the solver marks a trial point the counter stays.
  core::ESTADO_OPTIM.EVPRUEBA = 1;
  core::ESTADO.DibujoFunciones[1] = 7;
  step("IVF ", {1, 2, 3});
  EXPECT_EQ(counter(), 7);
  EXPECT_EQ(row("EVVARS", 7), (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(core::STATUS, 0);
}

}  // namespace
