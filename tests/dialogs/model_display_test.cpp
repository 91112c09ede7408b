// The model display dialogs run on scripts over the analysed plane frame
// of the examples: the deformed-shape trackbar, the result and data
// diagrams, the selection lists, the model options, the numbering lists
// and the display attributes.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <regex>
#include <sstream>

#include "core/pool.hpp"
#include "dialogs/genetic_replay.hpp"
#include "dialogs/model_display.hpp"
#include "genetic/ga/param_ag.hpp"
#include "tables_fixture.hpp"
#include "view3d/labels.hpp"
#include "view3d/model_view.hpp"
#include "view3d/selection.hpp"
#include "view3d/view_state.hpp"

namespace {

using tables_test::Tables;
using view3d::ATRIB_DIBUJO;
using view3d::TIPO_RESUL;

std::string example(const std::string& name) {
  std::ifstream in(std::filesystem::path(VORTANE_SOURCE_DIR) / "examples" / name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The numbers of a pool list; empty when it does not exist.
std::vector<int> pool_list(std::string_view name) {
  int flag = 0;
  if (core::EXISTE(name, flag) != 0 || flag != 1) return {};
  int nf = 0, nc = 0, np = 0, len = 0, pos = 0;
  std::string type;
  if (core::TAMANO(name, nf, nc, np, type, len) != 0 || core::BUSCA(name, pos) != 0) return {};
  const std::int32_t* v = core::IA(pos);
  return {v, v + nf};
}

// The answers of the next showing of a modal dialog, written as the
// script's lines that come before its command: "dialogo D campo F "TEXT""
// and "dialogo D boton B".
void answers(const std::string& lines) {
  std::istringstream in(lines);
  std::string line;
  const std::regex field(R"re(dialogo (\d+) campo (\d+) "(.*)")re"),
      button(R"re(dialogo (\d+) boton (\d+))re");
  std::smatch m;
  while (std::getline(in, line)) {
    if (std::regex_match(line, m, field))
      platform::push_dialog_field_answer(std::stoi(m[1]), std::stoi(m[2]), m[3]);
    else if (std::regex_match(line, m, button))
      platform::push_dialog_button_answer(std::stoi(m[1]), std::stoi(m[2]));
    else
      ADD_FAILURE() << "not an answer: " << line;
  }
}

class ModelDisplay : public Tables {
 protected:
  void SetUp() override {
    Tables::SetUp();
    load("portico.dvt", example("portico.dvt"));
  }
  static std::vector<std::uint8_t> picture() {
    return platform::window_raster(shell::VENTANAS.ihModelo[0]).rgba;
  }
  void modal(int n, const std::string& lines) {
    answers(lines);
    command(n);
  }
};

TEST_F(ModelDisplay, TrackbarRedrawsAtEachMoveAndCancelPutsThePictureBack) {
  TIPO_RESUL.FactorDeformada = 0.0f;
  ATRIB_DIBUJO.EscalaPerfiles = 1.0f;
  view3d::RefrescarModelo();
  const auto before = picture();
  struct Shot {
    float factor;
    int spin;
    std::vector<std::uint8_t> pixels;
  };
  std::vector<Shot> shots;
  run(40116,
      "dialogo 124 cambia 1017 \"50\"\nrepintar 0\ndialogo 124 cambia 1017 \"100\"\nrepintar 0\n"
      "dialogo 124 cambia 1015 \"20\"\nrepintar 0\ndialogo 124 boton 2\n",
      [&] {
        shots.push_back({TIPO_RESUL.FactorDeformada, platform::field_integer(dialogs::kDialogoDeformada,
                                                                              dialogs::kCampoFactorDeformada),
                         picture()});
      });
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_EQ(shots[0].factor, 50.0f);
  EXPECT_EQ(shots[0].spin, 50);
  EXPECT_EQ(shots[1].factor, 100.0f);
  EXPECT_EQ(shots[1].spin, 100);
  EXPECT_NE(shots[0].pixels, before);
  EXPECT_NE(shots[1].pixels, shots[0].pixels);
  // The spin typed moves the trackbar the other way.
  EXPECT_EQ(shots[2].factor, 20.0f);
  EXPECT_EQ(TIPO_RESUL.FactorDeformada, 0.0f);
  EXPECT_EQ(ATRIB_DIBUJO.EscalaPerfiles, 1.0f);
  EXPECT_EQ(picture(), before);
  EXPECT_FALSE(platform::dialog_loaded(dialogs::kDialogoDeformada));
}

TEST_F(ModelDisplay, AcceptKeepsTheFactorOfTheMode) {
  TIPO_RESUL.FactorDeformada = 0.0f;
  ATRIB_DIBUJO.EscalaPerfiles = 1.0f;
  std::string error;
  ASSERT_TRUE(platform::load_script_text("dialogo 124 cambia 1017 \"7\"\ndialogo 124 boton 1352\n", error));
  dialogs::dia_Deformada("PERF", 0, 10);
  EXPECT_EQ(ATRIB_DIBUJO.EscalaPerfiles, 7.0f);
  EXPECT_EQ(TIPO_RESUL.FactorDeformada, 0.0f);
  ASSERT_TRUE(platform::load_script_text("dialogo 124 cambia 1017 \"3\"\ndialogo 124 boton 1352\n", error));
  dialogs::dia_Deformada("TODO", 0, 10);
  EXPECT_EQ(ATRIB_DIBUJO.EscalaPerfiles, 3.0f);
  EXPECT_EQ(TIPO_RESUL.FactorDeformada, 3.0f);
}

TEST_F(ModelDisplay, ResultDiagramTakesTheKindStateAndComponent) {
  modal(20014,
      "dialogo 205 campo 10002 \"1\"\ndialogo 205 campo 10009 \"2\"\ndialogo 205 campo 10011 \"Mz\"\n"
      "dialogo 205 boton 10004\n");
  EXPECT_EQ(TIPO_RESUL.Tipo, "ESFU");
  EXPECT_EQ(TIPO_RESUL.CompEsfuerzo, 6);
  EXPECT_EQ(ATRIB_DIBUJO.EstadoCarga, 2);
  EXPECT_NE(ATRIB_DIBUJO.DiagLineal + ATRIB_DIBUJO.DiagSolido + ATRIB_DIBUJO.DiagColores, 0);
  EXPECT_TRUE(box_texts().empty()) << boxes();

  // A state the model does not have (kept from elsewhere) gives the notice
  // and the view keeps drawing state 2.
  dialogs::OPCIONES_VISTA.Estado[1] = 9;
  modal(20014, "dialogo 205 campo 10002 \"1\"\ndialogo 205 boton 10004\n");
  EXPECT_EQ(ATRIB_DIBUJO.EstadoCarga, 2);
  EXPECT_EQ(dialogs::OPCIONES_VISTA.Estado[1], 2);
  ASSERT_EQ(box_texts().size(), 1u);
  EXPECT_EQ(box_texts()[0], "Estado de cargas (   9) no definido.");
}

TEST_F(ModelDisplay, ResultDiagramRadiosGiveTheKindShown) {
  const struct {
    int radio;
    const char* tipo;
  } cases[] = {{10001, "DESP"}, {10002, "ESFU"}, {10003, "TENS"}};
  for (const auto& c : cases) {
    modal(20014, "dialogo 205 campo " + std::to_string(c.radio) + " \"1\"\ndialogo 205 boton 10004\n");
    EXPECT_EQ(TIPO_RESUL.Tipo, c.tipo);
    // Opened again and accepted untouched, the radio of the kind is the one set.
    modal(20014, "dialogo 205 boton 10004\n");
    EXPECT_EQ(TIPO_RESUL.Tipo, c.tipo);
  }
  // "Cancelar" changes nothing.
  modal(20014, "dialogo 205 campo 10001 \"1\"\ndialogo 205 boton 10005\n");
  EXPECT_EQ(TIPO_RESUL.Tipo, "TENS");
}

TEST_F(ModelDisplay, ResultDiagramCombosFollowTheElementType) {
  // An entry a model's combo does not offer leaves the component as it was.
  const struct {
    std::string file;
    std::string text;
    std::string entry;  // of the stress combo
    int tension;        // the stress component after accepting it
    std::string desp;   // of the displacement combo
    int desplazamiento;
  } cases[] = {
      {"cercha.dvt", tables_test::kCercha, "Sigma y", 1, "DZ", 3},
      {"cercha.dvt", tables_test::kCercha, "Sigma x", 1, "GX", 1},
      {"portico.dvt", example("portico.dvt"), "TEVM", 6, "GZ", 6},
      {"placa.dvt", example("placa.dvt"), "VonMises", 9, "DZ", 1},
  };
  for (const auto& c : cases) {
    load(c.file, c.text);
    TIPO_RESUL.CompTension = 1;
    TIPO_RESUL.CompDesplazamiento = 1;
    modal(20014, "dialogo 205 campo 10014 \"" + c.entry + "\"\ndialogo 205 campo 10008 \"" + c.desp +
                   "\"\ndialogo 205 boton 10004\n");
    EXPECT_EQ(TIPO_RESUL.CompTension, c.tension) << c.file << " " << c.entry;
    EXPECT_EQ(TIPO_RESUL.CompDesplazamiento, c.desplazamiento) << c.file << " " << c.desp;
  }
}

TEST_F(ModelDisplay, DataDiagramRadiosAndCombos) {
  const struct {
    int radio;
    const char* tipo;
  } cases[] = {{1075, "GEOM"}, {1076, "MATE"}, {1077, "PROP"}, {1099, "REST"}};
  for (const auto& c : cases) {
    modal(20018, "dialogo 202 campo " + std::to_string(c.radio) +
                   " \"1\"\ndialogo 202 campo 1083 \"Rho\"\ndialogo 202 campo 1079 \"Iz\"\ndialogo 202 boton 1081\n");
    EXPECT_EQ(TIPO_RESUL.Tipo, c.tipo);
    EXPECT_EQ(ATRIB_DIBUJO.PropiedadMaterial, 4);
    EXPECT_EQ(ATRIB_DIBUJO.PropiedadSeccion, 6);
  }
  EXPECT_NE(std::find(platform::transcript().begin(), platform::transcript().end(),
                      "Dialogo: 202 mostrado modal \"Opciones de mostrar datos del modelo\" en 50 200"),
            platform::transcript().end());
}

TEST_F(ModelDisplay, SelectionListsFillAndRemoveTheirArrays) {
  modal(40244, "dialogo 115 campo 1327 \"1 a 3\"\ndialogo 115 campo 1344 \"\"\ndialogo 115 boton 1346\n");
  EXPECT_EQ(pool_list("NudosS"), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(dialogs::OPCIONES_VISTA.TextosSeleccion[0], "1 a 3");
  // A blank property list reads as "0": no property array.
  EXPECT_EQ(dialogs::OPCIONES_VISTA.TextosSeleccion[2], "0");
  EXPECT_TRUE(pool_list("PropsS").empty());
  EXPECT_FALSE(pool_list("ElemsS").empty());
  EXPECT_TRUE(view3d::NudoSeleccionado(2, "Seleccion"));
  EXPECT_FALSE(view3d::NudoSeleccionado(4, "Seleccion"));

  // The texts are kept between openings; "0" removes the node array.
  modal(40244, "dialogo 115 campo 1327 \"0\"\ndialogo 115 boton 1346\n");
  EXPECT_TRUE(pool_list("NudosS").empty());
  EXPECT_EQ(dialogs::OPCIONES_VISTA.TextosSeleccion[2], "0");
}

TEST_F(ModelDisplay, SelectionStartsFromTheWholeModel) {
  modal(40244, "dialogo 115 boton 2\n");
  EXPECT_EQ(dialogs::OPCIONES_VISTA.TextosSeleccion[0], "1 a " + std::string(5 - std::to_string(core::TAMMODELO.NumNudos).size(), ' ') +
                                                             std::to_string(core::TAMMODELO.NumNudos));
  EXPECT_EQ(static_cast<int>(pool_list("NudosS").size()), core::TAMMODELO.NumNudos);
}

TEST_F(ModelDisplay, PartChosenThenCancelledKeepsPartOnlyIfTheFocusPassedSelection) {
  const struct {
    std::string script;
    int solo;
  } cases[] = {
      {"dialogo 117 cambia 1029\ndialogo 117 boton 2\n", 0},
      {"dialogo 117 cambia 1029\ndialogo 117 foco 1027\ndialogo 117 boton 2\n", 1},
  };
  for (const auto& c : cases) {
    view3d::INTERACCION.SoloSeleccionados = 0;
    run(40061, c.script);
    EXPECT_EQ(view3d::INTERACCION.SoloSeleccionados, c.solo) << c.script;
    EXPECT_FALSE(platform::dialog_loaded(dialogs::kDialogoOpcionesModelos));
  }
  // "Aceptar" takes the node boxes.
  run(40061, "dialogo 117 cambia 1030\ndialogo 117 boton 1018\n");
  EXPECT_EQ(ATRIB_DIBUJO.NumerarNudos, 1);
}

TEST_F(ModelDisplay, NumberingListsAreReadWholeAndStopAtTen) {
  platform::push_dialog_field_answer(dialogs::kDialogoNumerarModelos, dialogs::kRadioNudosLista, "1");
  platform::push_dialog_field_answer(dialogs::kDialogoNumerarModelos, dialogs::kCampoListaNudos, "{1,2,3,4}");
  platform::push_dialog_button_answer(dialogs::kDialogoNumerarModelos, dialogs::kBotonAceptarNumerar);
  dialogs::dia_NumerarModelos();
  EXPECT_EQ(pool_list("LIPUNU01"), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(ATRIB_DIBUJO.Textos[view3d::kNumerosNudos].Conjuntos, 1);
  EXPECT_EQ(ATRIB_DIBUJO.Textos[view3d::kNumerosElementos].Conjuntos, 1);
  EXPECT_TRUE(box_texts().empty()) << boxes();

  ATRIB_DIBUJO.Textos[view3d::kNumerosNudos].Conjuntos = 10;
  ATRIB_DIBUJO.Textos[view3d::kNumerosElementos].Conjuntos = 10;
  platform::push_dialog_button_answer(dialogs::kDialogoNumerarModelos, dialogs::kBotonAceptarNumerar);
  dialogs::dia_NumerarModelos();
  // The nodes' notice goes on without a box; the elements' one asks for attention.
  EXPECT_EQ(box_texts(), (std::vector<std::string>{"Demasiadas listas de elementos a numerar"}));
  EXPECT_EQ(ATRIB_DIBUJO.Textos[view3d::kNumerosNudos].Conjuntos, 10);
}

TEST_F(ModelDisplay, AttributesApplyThenCancelRestoresWhatWasFoundOnOpening) {
  ATRIB_DIBUJO.MallaElementos = 0;
  ATRIB_DIBUJO.SolidoBordes = 0;
  ATRIB_DIBUJO.TamanoTexto = 12;
  std::vector<std::array<int, 3>> shots;
  run(40335,
      "pestana 168 171\ndialogo 171 cambia 1453\ndialogo 168 cambia 1427 \"20\"\ndialogo 168 boton 1430\n"
      "repintar 0\ndialogo 168 boton 1428\nrepintar 0\ndialogo 168 boton 1429\n",
      [&] { shots.push_back({ATRIB_DIBUJO.MallaElementos, ATRIB_DIBUJO.SolidoBordes, ATRIB_DIBUJO.TamanoTexto}); });
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(shots[0], (std::array<int, 3>{1, 1, 20}));
  EXPECT_EQ(shots[1], (std::array<int, 3>{0, 0, 12}));
  EXPECT_FALSE(platform::dialog_loaded(dialogs::kDialogoAtributos));
}

TEST_F(ModelDisplay, AttributesProfilePageChoosesThePropertyShown) {
  run(40335,
      "pestana 168 156\ndialogo 156 cambia 1434\ndialogo 156 cambia 1437 \"Iz\"\ndialogo 168 boton 1430\n"
      "dialogo 168 boton 1429\n");
  EXPECT_EQ(ATRIB_DIBUJO.TipoVista, "PROP");
  EXPECT_EQ(TIPO_RESUL.Tipo, "PROP");
  EXPECT_EQ(ATRIB_DIBUJO.PropiedadSeccion, 6);
  // The close box puts the attributes back and closes.
  run(40335, "pestana 168 153\ndialogo 153 cambia 1419\ndialogo 168 boton 2\n");
  EXPECT_EQ(ATRIB_DIBUJO.TipoVista, "PROP");
}

// The replay after a run of the genetic algorithm on the ten-bar truss (2
// generations of 2 individuals): each individual shown is put on the model,
// evaluated again and told by its notice.
TEST_F(Tables, GeneticReplayEvaluatesEachStoredIndividualAgain) {
  std::string data = example("diez_barras_ag.dvt");
  const std::size_t at = data.find("NPOPSIZ = 20, MAXGEN = 8");
  ASSERT_NE(at, std::string::npos);
  data.replace(at, 24, "NPOPSIZ = 2, MAXGEN = 2");
  load("diez_ag.dvt", data, false);
  command(40121);
  ASSERT_EQ(core::STATUS, 0) << boxes();
  const genetic::ParamAG& p = genetic::PARAM_AG;
  ASSERT_EQ(p.MAXGEN, 2);
  ASSERT_EQ(p.NPOPSIZ, 2);
  // The individuals the replay showed, from their notices.
  const auto shown = [] {
    std::vector<std::array<int, 2>> v;
    const std::regex line(R"re(Editor: \d+ \+ "g=\s*(\d+) i=\s*(\d+) Fo=.* Fp=.*")re");
    std::smatch m;
    for (const std::string& l : platform::transcript())
      if (std::regex_match(l, m, line)) v.push_back({std::stoi(m[1]), std::stoi(m[2])});
    return v;
  };
  platform::clear_transcript();
  run(40008, "dialogo 113 boton 1337\ndialogo 113 boton 1336\n");
  EXPECT_EQ(shown(), (std::vector<std::array<int, 2>>{{1, 1}, {1, 2}, {2, 1}, {2, 2}})) << boxes();
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_FALSE(platform::dialog_loaded(dialogs::kDialogoModelosAG));
  // From generation 2 on; the generation counter is as the run left it.
  platform::clear_transcript();
  run(40008, "dialogo 113 cambia 1332 \"2\"\ndialogo 113 boton 1337\ndialogo 113 boton 1336\n");
  EXPECT_EQ(shown(), (std::vector<std::array<int, 2>>{{2, 1}, {2, 2}})) << boxes();
  EXPECT_EQ(p.IGEN, 3);
}

// The dialog's own polling between the individuals shown (the display of
// one individual stands still here): "Parar" during the first individual
// holds it until "Continuar"; "Salir" during the second ends it at once.
TEST_F(Tables, GeneticReplayStopsContinuesAndLeaves) {
  genetic::PARAM_AG.MAXGEN = 2;
  genetic::PARAM_AG.NPOPSIZ = 2;
  std::vector<std::array<int, 2>> shown;
  std::vector<double> pauses;
  const auto real = dialogs::MostrarIndividuosAG;
  dialogs::MostrarIndividuosAG = [&](int g, int g2, int i, int i2, double pause) {
    EXPECT_EQ(g, g2);
    EXPECT_EQ(i, i2);
    shown.push_back({g, i});
    pauses.push_back(pause);
  };
  run(40008,
      "dialogo 113 cambia 1338 \"5\"\ndialogo 113 boton 1337\ndurante dialogo 113 boton 1339\n"
      "dialogo 113 boton 1340\ndurante dialogo 113 boton 1336\n");
  EXPECT_EQ(shown, (std::vector<std::array<int, 2>>{{1, 1}, {1, 2}}));
  EXPECT_EQ(pauses.front(), 0.5);
  EXPECT_FALSE(platform::dialog_loaded(dialogs::kDialogoModelosAG));
  dialogs::MostrarIndividuosAG = real;
  genetic::PARAM_AG = {};
}

}  // namespace
