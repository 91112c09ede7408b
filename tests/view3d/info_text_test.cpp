// The information lines of the model window for each kind shown, and the
// redraw of a design step by the problem identifier.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/nonlinear.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "input/problem_control.hpp"
#include "input/units_systems.hpp"
#include "platform/message_box.hpp"
#include "results/pool_arrays.hpp"
#include "test_support.hpp"
#include "view3d/layers.hpp"
#include "view3d/model_view.hpp"
#include "view3d/view_state.hpp"

namespace {

using namespace core::literals;

// Checks the text that TextoInfoModel builds and the redraw that RepMF decides, both driven
// through global state. SetUp puts those globals in a known condition, a test then changes the few
// fields its case depends on, and lines() runs the text builder and returns its rows for
// comparison. The constraint test also fills pool arrays through the PoolArrays base, since that
// kind reads its label from them. The redraw test replaces the drawing hook with a counter, so it
// needs no window.
class InfoText : public testing::Test, protected results_test::PoolArrays {
 protected:
  void SetUp() override {
    core::FICHSES = {};
    core::STATUS = 0;
    core::INIMD();
    core::PONPREF("####", "####");
    platform::clear_message_boxes();
    input::ParamsCP = {};
    input::ParamsAnalisis = {};
    input::ParamsCP.SISUNI = "SI  ";
    input::EtiquetasUnidades();
    view3d::IniEstadoDibujo();
    view3d::TIPO_RESUL = {};
    analysis::ESTADO_NL = {};
    core::TAMMODELO = {};
    // Load states are numbered in one run across the three groups: 1 to 3 are simple, 4 and 5
    // combined, 6 the envelope.
    core::TAMMODELO.NumEstadosSimples = 3;
    core::TAMMODELO.NumEstadosCombinados = 2;
    core::TAMMODELO.NumEnvolventes = 1;
    core::TAMMODELO.HayBNRE = 1;
  }
  void TearDown() override {
    core::STATUS = 0;
    core::TAMMODELO = {};
    input::ParamsCP = {};
    input::ParamsAnalisis = {};
    analysis::ESTADO_NL = {};
    view3d::IniEstadoDibujo();
    view3d::TIPO_RESUL = {};
    // The redraw test installs a hook that captures a local counter by reference; left in place it
    // would outlive that counter.
    view3d::HOOKS = {};
    core::INIMD();
  }
  // The lines of the text, blanks dropped, up to the first empty one.
  static std::vector<std::string> lines(std::string_view kind) {
    view3d::TextoInfoModel(kind);
    std::vector<std::string> out;
    // Only trailing empty rows are removed below, so an empty row between two filled ones stays in
    // the result and makes an exact comparison fail.
    for (const std::string& l : view3d::TEXTOS_MODELO.Lineas) out.emplace_back(core::trimmed(l));
    while (!out.empty() && out.back().empty()) out.pop_back();
    return out;
  }
};

TEST_F(InfoText, EachKindHasItsLines) {
  view3d::ATRIB_DIBUJO.EstadoCarga = 3;
  view3d::ATRIB_DIBUJO.Cargas = 0;
  EXPECT_EQ(lines("GEOM"), (std::vector<std::string>{"EC Simple 3", std::string("Geometría (m)"_l1)}));
  // A kind without a line of its own leaves no gap.
  EXPECT_EQ(lines("XXXX"), (std::vector<std::string>{"EC Simple 3"}));

  struct Case {
    std::string_view kind;
    int state;
    int component;
    std::string line;  // the last line
  };
  // The component picks both the quantity and its unit: for "DESP", 0 gives the modulus in metres
  // and 5 a rotation in radians. The load state differs between rows, but only the last line is
  // compared, so the state's own line is not checked here.
  const std::vector<Case> cases{
      {"DESP", 4, 0, "Desplazamientos |D| (m)"},
      {"DESP", 4, 5, "Giros eje Y (rad)"},
      {"FUNU", 1, 3, "Fuerzas en nudos: Fuerzas eje Z (N)"},
      {"REAC", 1, 6, "Reacciones: Momentos eje Z (N*m)"},
      {"ESFU", 6, 1, std::string("Esfuerzos axiales (N, tracción +)"_l1)},
      {"ESFU", 6, 12, "Momentos flectores eje local z (N*m)"},
      {"TENS", 2, 6, "Tensiones equiv. VM (N/m2)"},
      {"MATE", 2, 1, std::string("Módulos de elasticidad longitudinal (N/m2)"_l1)},
      {"PROP", 2, 14, std::string("Cantos de la sección (m)"_l1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.component));
    view3d::ATRIB_DIBUJO.EstadoCarga = c.state;
    // The result kinds each have their own component field; giving them the same number lets one
    // loop serve the whole table.
    view3d::TIPO_RESUL.CompDesplazamiento = view3d::TIPO_RESUL.CompFuerzaNudo = view3d::TIPO_RESUL.CompReaccion =
        view3d::TIPO_RESUL.CompEsfuerzo = view3d::TIPO_RESUL.CompTension = c.component;
    view3d::ATRIB_DIBUJO.PropiedadMaterial = view3d::ATRIB_DIBUJO.PropiedadSeccion = c.component;
    const std::vector<std::string> l = lines(c.kind);
    // back() on an empty vector is undefined, so the test has to stop here if no line came out.
    ASSERT_FALSE(l.empty());
    EXPECT_EQ(l.back(), c.line);
  }
  // The states beyond the simple ones.
  view3d::ATRIB_DIBUJO.EstadoCarga = 5;
  // The number shown is the position in the whole run, not within the group: the second combined
  // state reads 5, not 2.
  EXPECT_EQ(lines("GEOM").front(), "EC Combinado 5");
  view3d::ATRIB_DIBUJO.EstadoCarga = 6;
  EXPECT_EQ(lines("GEOM").front(), "EC Envolvente 6");
}

TEST_F(InfoText, PinnedBarsShowTheirStrainEnergyAndPlaneElementsTheirStresses) {
  view3d::ATRIB_DIBUJO.EstadoCarga = 1;
  view3d::ATRIB_DIBUJO.Cargas = 0;
  // With HayBNRE cleared and HayBNAE set, component 2 of "ESFU" is labelled as strain energy
  // density.
  core::TAMMODELO.HayBNRE = 0;
  core::TAMMODELO.HayBNAE = 1;
  view3d::TIPO_RESUL.CompEsfuerzo = 2;
  EXPECT_EQ(lines("ESFU").back(), std::string("Densidad de energía de deformación (N/m2)"_l1));
  core::TAMMODELO.HayEPTP = 1;
  // The same "TENS" kind that gives the von Mises stress for component 6 gives the deformation
  // energy for 10.
  view3d::TIPO_RESUL.CompTension = 10;
  EXPECT_EQ(lines("TENS").back(), "Ener.Def (N/m2)");
}

TEST_F(InfoText, LoadsNonlinearStepsAndTheDeformationFactorAddTheirLines) {
  view3d::ATRIB_DIBUJO.EstadoCarga = 2;
  input::ParamsAnalisis.TIPAN = "NOLI";
  input::ParamsAnalisis.NINC = 10;
  analysis::ESTADO_NL.Incrementos = 3;
  analysis::ESTADO_NL.Paso = 4;
  analysis::ESTADO_NL.Lambda = 0.3;
  // The factor is cut to its integer part, not rounded: 25.7 is shown as 25.
  view3d::TIPO_RESUL.FactorDeformada = 25.7f;
  const std::vector<std::string> l = lines("GEOM");
  // The rows are load state, nonlinear step, kind, loads and deformation factor. Cargas is not set
  // here, so the loads row depends on the value IniEstadoDibujo leaves. An assertion is used
  // because the checks below index up to l[4].
  ASSERT_EQ(l.size(), 5u);
  EXPECT_EQ(l[1], std::string("Análisis No Lineal, incremento de carga:   3/  10, iteración:   4, factor de carga "
                              "acumulado:  0.300000"_l1));
  EXPECT_EQ(l[2], std::string("Geometría (m)"_l1));
  EXPECT_EQ(l[3], "Cargas aplicadas (N, m, N*m)");
  EXPECT_EQ(l[4], std::string("Factor de amplificación de desplazamientos:   25"_l1));
  // An envelope carries no loads.
  view3d::ATRIB_DIBUJO.EstadoCarga = 6;
  // Only the loads row goes, 5 - 1 = 4; the nonlinear and factor rows stay because their settings
  // are unchanged.
  EXPECT_EQ(lines("GEOM").size(), 4u);
}

TEST_F(InfoText, TheConstraintKindComesFromTheDesignProblem) {
  view3d::ATRIB_DIBUJO.EstadoCarga = 1;
  view3d::ATRIB_DIBUJO.Cargas = 0;
  // Without the constraint tables the service fails: a notice, STATUS 1.
  lines("REST");
  EXPECT_EQ(core::STATUS, 1);
  ASSERT_FALSE(platform::message_boxes().empty());
  EXPECT_EQ(core::trimmed(platform::message_boxes().back().text), "En TextoInfoModel");
  // STATUS is cleared by hand so that the check at the end of the test speaks only for the calls
  // made with the tables present.
  core::STATUS = 0;
  // Eight integers for a 2 x 4 x 1 array, of which only the first differs from the rest. Selecting
  // component 2 below changes the label from the combined stress and buckling one to stress alone.
  put_ints(results_test::kVort, "I_REST", 2, 4, 1, {21, 1, 1, 1, 1, 1, 1, 1});
  put_doubles(results_test::kVort, "REST", 2, 1, 1, {0.5, 0.2});
  put_ints(results_test::kVort, "IRES", 2, 1, 1, {1, 1});
  EXPECT_EQ(lines("REST").back(), std::string("Restricciones de tensión/pandeo"_l1));
  view3d::TIPO_RESUL.CompRestriccion = 2;
  EXPECT_EQ(lines("REST").back(), std::string("Restricciones de tensión"_l1));
  EXPECT_EQ(core::STATUS, 0);
}

TEST_F(InfoText, TheRedrawOfADesignStepFollowsTheProblemIdentifier) {
  int drawn = 0;
  view3d::HOOKS.DibFunciones = [&drawn] { ++drawn; };
  for (std::string_view id : {"CIM2", "VA10"}) {
    SCOPED_TRACE(id);
    // Set again on each pass, so that finding "GEOM" afterwards proves this very call of RepMF
    // switched the kind.
    view3d::TIPO_RESUL.Tipo = "ESFU";
    input::ParamsCP.IDPU = std::string(id);
    view3d::RepMF();
    EXPECT_EQ(view3d::TIPO_RESUL.Tipo, "GEOM");
  }
  EXPECT_EQ(drawn, 2);
  // "INIC" draws nothing and reports nothing.
  input::ParamsCP.IDPU = "INIC";
  // "ESFU" must survive this time: "INIC" leaves the shown kind alone as well as skipping the
  // drawing.
  view3d::TIPO_RESUL.Tipo = "ESFU";
  view3d::RepMF();
  EXPECT_EQ(drawn, 2);
  EXPECT_EQ(view3d::TIPO_RESUL.Tipo, "ESFU");
  EXPECT_TRUE(platform::message_boxes().empty());
  // An unknown one: the two lines on the errors file and the fatal report.
  testsupport::TempDir dir;
  const std::string errors = dir.file("errores.err");
  ASSERT_EQ(core::open_unit(81, errors, core::OpenStatus::Replace, core::Form::Formatted), 0);
  // The unit has to be open and assigned before RepMF runs, or the report would not reach this
  // file.
  core::FICHSES.IFERR = 81;
  input::ParamsCP.IDPU = "ZZZZ";
  view3d::RepMF();
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_EQ(drawn, 2);
  // IFERR is detached before the unit is closed, so no later report is sent to a closed unit. The
  // file is closed before it is read back, so that its text is complete.
  core::FICHSES.IFERR = -1;
  core::close_unit(81);
  std::ifstream in(errors);
  std::stringstream read;
  read << in.rdbuf();
  const std::string text = read.str();
  // The file is searched rather than compared whole, because the fatal report naming RepMF is
  // written to it too.
  EXPECT_NE(text.find(" **ERROR**\n Identificativo ZZZZ no valido\n"), std::string::npos) << text;
  EXPECT_NE(text.find("RepMF"), std::string::npos) << text;
}

}  // namespace
