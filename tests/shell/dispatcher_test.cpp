// The menu-command dispatcher: the load road and its guards, the model
// update, images and prints, the print options without their dialog, the
// preamble of every command and the way to the result-map selection.
// End-to-end runs of the vortane binary on small data files, and in-process
// runs where a command's state is simpler to read directly.
#include "shell/dispatcher.hpp"

#include <functional>
#include <set>

#include "core/colors.hpp"
#include "shell/menu_state.hpp"
#include "shell/program.hpp"
#include "shell/startup.hpp"
#include "input/problem_control.hpp"
#include "platform/dialogs.hpp"
#include "platform/encoding.hpp"
#include "platform/images.hpp"
#include "platform/menus.hpp"
#include "platform/resources.hpp"
#include "platform/script.hpp"
#include "shell_support.hpp"

namespace {

using namespace core::literals;
using shell_test::find_line;
using shell_test::lines_of;
using shell_test::read_file;
using shell_test::with_prefix;
namespace fs = std::filesystem;

// ---- data files ------------------------------------------------------------------

// A pinned-bar truss of three nodes and three bars, with its control block.
std::string truss(const std::string& tipej = "AMEF", const std::string& tipan = "LINE") {
  return "*CONTROL DEL PROBLEMA\n"
         "IDPR = CELOSIA\n"
         "TITU = \"Celosia de prueba\"\n"
         "IDPU = TOEF\n"
         "TIPEJ = " + tipej + "\n"
         "TIPEST = EE_NA\n"
         "PAEF = ULVO\n"
         "SISUNI = SI\n"
         "*PARAMETROS DE ANALISIS\n"
         ">TIPO DE ANALISIS\n"
         "TIPAN = " + tipan + "\n"
         ">COORDENADAS\n"
         "1 0 0 0\n"
         "2 4 0 0\n"
         "3 2 3 0\n"
         ">RESTRICCIONES\n"
         "1 DX DY DZ\n"
         "2 DY DZ\n"
         "3 DZ\n"
         ">MATERIALES\n"
         "1 2.1E11 0 0.3\n"
         ">PROPIEDADES\n"
         "1 0.001\n"
         ">ELEMENTOS\n"
         "GRUP BNA\n"
         "1 1 2 1 1\n"
         "2 2 3 1 1\n"
         "3 3 1 1 1\n"
         "*FIN\n";
}

// ---- end-to-end runs ---------------------------------------------------------------

struct Outcome {
  int rc = -1;
  std::vector<std::string> transcript;
};

class Dispatcher : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = shell_test::new_installation("dispatcher");
    fs::create_directories(dir_ / "Datos");
    write("Datos/celosia.dvt", truss());
  }
  void TearDown() override { fs::remove_all(dir_); }

  void write(const std::string& relative, const std::string& text) const {
    std::ofstream(dir_ / relative, std::ios::binary) << text;
  }
  std::string file(const std::string& relative) const { return read_file(dir_ / relative); }

  Outcome run(const std::string& script, const std::string& arguments = "") const {
    Outcome r;
    r.rc = shell_test::run_installed(dir_, script, arguments);
    r.transcript = lines_of(read_file(dir_ / "transcripcion.txt"));
    return r;
  }

  fs::path dir_;
};

std::size_t count_of(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The message boxes of a run, their lines joined by " | " and trailing
// blanks of each line removed.
std::vector<std::string> boxes(const Outcome& r) {
  std::vector<std::string> out;
  for (std::string box : with_prefix(r.transcript, "Caja: ")) {
    std::string clean;
    std::size_t from = 0;
    for (;;) {
      const std::size_t bar = box.find(" | ", from);
      std::string part = box.substr(from, bar == std::string::npos ? std::string::npos : bar - from);
      while (!part.empty() && part.back() == ' ') part.pop_back();
      clean += (from == 0 ? "" : " | ") + part;
      if (bar == std::string::npos) break;
      from = bar + 3;
    }
    while (!clean.empty() && clean.back() == ' ') clean.pop_back();
    out.push_back(clean);
  }
  return out;
}

TEST_F(Dispatcher, CommandLineLoadAndTheSameFileAgainFromTheRecentList) {
  const Outcome r = run("menu 40204\n", "Datos/celosia.dvt");
  ASSERT_EQ(r.rc, 0);
  EXPECT_TRUE(boxes(r).empty()) << testing::PrintToString(boxes(r));
  EXPECT_EQ(with_prefix(r.transcript, "Menu: 30001 instalado").size(), 2u);
  // The main window keeps its place and the menu of a loaded model.
  EXPECT_EQ(with_prefix(r.transcript, "Menu: 30006 instalado").size(), 1u);
  EXPECT_EQ(with_prefix(r.transcript, "Ventana: 0 colocada").size(), 1u);
  EXPECT_EQ(with_prefix(r.transcript, "Estado: 6 \"Fin de la entrada de datos\"").size(), 2u);
  EXPECT_GE(find_line(r.transcript, "Ventana: 0 titulo \"CELOSIA - Celosia de prueba [Datos/celosia.dvt]\""), 0);
  EXPECT_GE(find_line(r.transcript, "Menu: 40204 texto: 1 Datos/celosia.dvt"), 0);
  // After a load the model can be analysed; its data and results items wait.
  EXPECT_GE(find_line(r.transcript, "Elemento: 40120 ventana 0 activo"), 0);

  // The output files are named after the problem; nothing went wrong.
  EXPECT_EQ(file("Resultados/CELOSIA.err"), "");
  const std::vector<std::string> rst = lines_of(file("Resultados/CELOSIA.rst"));
  ASSERT_GE(rst.size(), 2u);
  EXPECT_NE(rst[0].find("Página     1"_l1), std::string::npos);
  EXPECT_EQ(rst[1].rfind(" Celosia de prueba", 0), 0u);
  // The work-file table belongs to the problem type once the control block is read.
  EXPECT_TRUE(fs::exists(dir_ / "Temporales" / "TOEFTCF1"));

  // The second load started from a fresh pool: one copy of each array.
  const std::string avs = file("Resultados/CELOSIA.avs");
  EXPECT_EQ(count_of(avs, "######## CABG"), 1u);
  EXPECT_EQ(count_of(avs, "######## REFU"), 1u);
  EXPECT_EQ(count_of(avs, "Ulvo90   COOR"), 1u);
}

TEST_F(Dispatcher, NameThatIsNoDataFileIsRefusedAndThePreviousModelStays) {
  write("Datos/notas.txt", "no es un archivo de datos\n");
  const Outcome r = run("archivo \"Datos/notas.txt\"\nmenu 40145\nmenu 40096\n", "Datos/celosia.dvt");
  ASSERT_EQ(r.rc, 0);
  EXPECT_GE(find_line(r.transcript, "Dialogo: Archivo \"Selección de archivos\""), 0);
  EXPECT_EQ(boxes(r), (std::vector<std::string>{
                          "[Atención] (exclamation) El archivo que se quiere cargar no es de datos |    Datos/notas.txt"}));
  EXPECT_EQ(with_prefix(r.transcript, "Menu: 30001 instalado").size(), 1u);
  // The problem loaded before is still the one whose images are saved.
  EXPECT_TRUE(fs::exists(dir_ / "Imágenes" / "CELOSIA_001.png"));
  EXPECT_GE(find_line(r.transcript, "Menu: 40204 texto: 1 Datos/celosia.dvt"), 0);
  EXPECT_LT(find_line(r.transcript, "Menu: 40204 texto: 1 Datos/notas.txt"), 0);
}

TEST_F(Dispatcher, CancelledFileDialogSaysNothingAndAFailedOneSaysSo) {
  const Outcome r = run("archivo cancelar\nmenu 40145\narchivo \"Datos/no_existe.dvt\"\nmenu 40145\n");
  ASSERT_EQ(r.rc, 0);
  EXPECT_EQ(with_prefix(r.transcript, "Dialogo: Archivo").size(), 2u);
  EXPECT_EQ(boxes(r),
            (std::vector<std::string>{"[Atención] (exclamation) Error al abrir el archivo de datos del modelo"}));
  EXPECT_LT(find_line(r.transcript, "Menu: 30001 instalado"), 0);
  EXPECT_EQ(with_prefix(r.transcript, "Cursor: "), (std::vector<std::string>{"2013", "0", "2013", "0"}));
}

// "Cargar datos" opens its file dialog in the data folder: Datos/ of the
// installation, then the folder "Directorio de trabajo" chose.
TEST_F(Dispatcher, TheFileDialogStartsInTheDataFolder) {
  fs::create_directories(dir_ / "Proyectos");
  const Outcome r = run("archivo cancelar\nmenu 40145\ncarpeta \"" + (dir_ / "Proyectos").string() +
                        "\"\nmenu 20011\narchivo cancelar\nmenu 40145\n");
  ASSERT_EQ(r.rc, 0);
  const std::vector<std::string> shown = with_prefix(r.transcript, "Dialogo: Archivo");
  ASSERT_EQ(shown.size(), 2u);
  for (const auto& [line, folder] : {std::pair{shown[0], dir_ / "Datos"}, std::pair{shown[1], dir_ / "Proyectos"}}) {
    const std::string tail = " desde " + folder.string() + "/";
    EXPECT_TRUE(line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0)
        << line << "\n wanted the end " << tail;
  }
}

TEST_F(Dispatcher, RecentFileThatIsGoneGivesItsNameAndLoadsNothing) {
  shell_test::write_configuration_with_recent(dir_, "/datos/viga.dvt");
  const Outcome r = run("menu 40204\nmenu 40216\n");
  ASSERT_EQ(r.rc, 0);
  EXPECT_EQ(boxes(r),
            (std::vector<std::string>{"[Atención] (exclamation) No existe el archivo de datos más reciente: |    /datos/viga.dvt",
                                      "[Atención] (exclamation) No existe el archivo de datos más reciente: |"}));
  EXPECT_LT(find_line(r.transcript, "Menu: 30001 instalado"), 0);
  EXPECT_LT(find_line(r.transcript, "Dialogo: Archivo"), 0);
}

TEST_F(Dispatcher, SavedImagesAreNumberedPngFilesUntilSalir) {
  const Outcome r = run("menu 40096\nmenu 40096\nmenu 40124\nmenu 40096\n", "Datos/celosia.dvt");
  ASSERT_EQ(r.rc, 0);
  for (const char* name : {"CELOSIA_001.png", "CELOSIA_002.png"}) {
    SCOPED_TRACE(name);
    const fs::path p = dir_ / "Imágenes" / name;
    ASSERT_TRUE(fs::exists(p));
    EXPECT_EQ(file("Imágenes/" + std::string(name)).substr(0, 8), "\x89PNG\r\n\x1a\n");
    platform::Raster image;
    ASSERT_EQ(platform::read_image(p.string(), image), 0);
    EXPECT_GT(image.width, 0);
    EXPECT_GT(image.height, 0);
  }
  // "Salir" ended the program: the third image was never asked for.
  EXPECT_FALSE(fs::exists(dir_ / "Imágenes" / "CELOSIA_003.png"));
  EXPECT_LT(find_line(r.transcript, "Guion: fin"), 0);
  EXPECT_TRUE(boxes(r).empty());
}

TEST_F(Dispatcher, ModelUpdateReadsTheFileAgainWithTheGlobalArrays) {
  const Outcome r = run("menu 40159\n", "Datos/celosia.dvt");
  ASSERT_EQ(r.rc, 0);
  EXPECT_TRUE(boxes(r).empty()) << testing::PrintToString(boxes(r));
  EXPECT_EQ(with_prefix(r.transcript, "Menu: 30001 instalado").size(), 2u);
  EXPECT_EQ(with_prefix(r.transcript, "Estado: 6 \"Fin de la entrada de datos\"").size(), 2u);
  // The arrays that the drawing and the function windows read are there
  // after the update, and the output files keep the problem's name.
  const std::string avs = file("Resultados/CELOSIA.avs");
  EXPECT_EQ(count_of(avs, "######## CABG"), 1u);
  EXPECT_EQ(count_of(avs, "######## REFU"), 1u);
  EXPECT_EQ(file("Resultados/CELOSIA.err"), "");
  EXPECT_NE(file("Resultados/CELOSIA.rst").find(" Celosia de prueba"), std::string::npos);
  EXPECT_TRUE(fs::exists(dir_ / "Temporales" / "TOEFTCF1"));
}

TEST_F(Dispatcher, DesignProblemWithoutVariablesStopsAtTheirNotice) {
  write("Datos/diseno.dvt", truss("OPTIM"));
  const Outcome r = run("menu 40096\n", "Datos/diseno.dvt");
  ASSERT_EQ(r.rc, 0);
  const std::vector<std::string> b = boxes(r);
  ASSERT_FALSE(b.empty());
  EXPECT_EQ(b.front(), "[Atención] (exclamation) No hay informacion de VARIABLES DE DISEÑO");
  EXPECT_GE(find_line(r.transcript, "Estado: 6 \"Cargando datos optimización...\""), 0);
  EXPECT_LT(find_line(r.transcript, "Estado: 6 \"Fin de la entrada de datos\""), 0);
  EXPECT_TRUE(fs::exists(dir_ / "Imágenes" / "CELOSIA_001.png"));
  EXPECT_NE(file("Resultados/CELOSIA.err").find(" ** ERROR ** No hay variables definidas"), std::string::npos);
}

TEST_F(Dispatcher, DesignProblemLoadsItsModelAndTheDesignMenus) {
  std::string data = truss("OPTIM");
  data.replace(data.find("*FIN"), 4,
               "*VARIABLES DE DISEÑO\n1 Area 0.0001 0.001 0.01\n>PROPIEDADES DE DISEÑO\n1 1 TUBV AREA 0.0 1\n"
               "1.0 1 1 1.0\n>FUNCION OBJETIVO\n*FIN");
  write("Datos/diseno.dvt", data);
  const Outcome r = run("", "Datos/diseno.dvt");
  ASSERT_EQ(r.rc, 0);
  // The initial design goes into the model without a notice.
  EXPECT_TRUE(boxes(r).empty()) << testing::PrintToString(boxes(r));
  const int loaded = find_line(r.transcript, "Estado: 6 \"Fin de la entrada de datos\"");
  EXPECT_GT(loaded, find_line(r.transcript, "Estado: 6 \"Cargando datos optimización...\""));
  for (const char* line : {"Elemento: 40118 ventana 0 activo", "Elemento: 40156 ventana 0 activo",
                           "Elemento: 40093 ventana 0 activo", "Elemento: 40122 ventana 0 marcado"})
    EXPECT_GT(find_line(r.transcript, line, loaded), loaded) << line;
  EXPECT_NE(file("Resultados/CELOSIA.rst").find(" INTERFASE OPTIMIZACION/ANALISIS"), std::string::npos);
}

TEST_F(Dispatcher, PrintingWritesThePageBesideTheResults) {
  const Outcome r = run("dialogo 180 boton 2\nmenu 40110\nmenu 40110\nmenu 40110\n", "Datos/celosia.dvt");
  ASSERT_EQ(r.rc, 0);
  if (!platform::find_dialog(shell::kDialogoImpresion)) {
    // Without the options dialog there is nothing to confirm: no page.
    EXPECT_EQ(boxes(r).size(), 3u);
    EXPECT_EQ(boxes(r).front(),
              "[Información] (information) Opciones de impresión: no disponible en esta versión");
    EXPECT_FALSE(fs::exists(dir_ / "Resultados" / "CELOSIA_impresion_001.png"));
    return;
  }
  // A cancelled dialog prints nothing; each confirmed one writes one page.
  EXPECT_TRUE(boxes(r).empty());
  EXPECT_TRUE(fs::exists(dir_ / "Resultados" / "CELOSIA_impresion_001.png"));
  EXPECT_TRUE(fs::exists(dir_ / "Resultados" / "CELOSIA_impresion_002.png"));
  EXPECT_FALSE(fs::exists(dir_ / "Resultados" / "CELOSIA_impresion_003.png"));
}

// ---- in-process runs -------------------------------------------------------------

// A started program with its main window and the model window of layout "M".
class Commands : public shell_test::InstalledFolder {
 protected:
  void SetUp() override {
    InstalledFolder::SetUp();
    clean();
    shell::InstalaEnganches();
    shell::IniVortane();
    shell::PreparaVentanaPrincipal();
    shell::AbreVentanas("TODO");
    platform::clear_transcript();
    platform::clear_message_boxes();
  }
  void TearDown() override {
    clean();
    InstalledFolder::TearDown();
  }
  static void clean() { shell_test::reset_command_state(); }
  static void command(int n) { shell_test::command(n); }

  // What a command must leave alone when it says it is not available.
  static std::string snapshot() {
    const view3d::TipoResul& r = view3d::TIPO_RESUL;
    const view3d::AtribDibujo& a = view3d::ATRIB_DIBUJO;
    const view3d::Interaccion& in = view3d::INTERACCION;
    const core::Estado& e = core::ESTADO;
    std::string s = r.Tipo + a.TipoVista + a.NombreVista + shell::CONTROL_GEN.ConfVent + in.FormaSeleccion +
                    shell::ESTADO_MENUS.NombreArchivo;
    for (int v : {r.CompDesplazamiento, r.CompReaccion, r.CompFuerzaNudo, r.CompEsfuerzo, r.CompTension,
                  a.Cargas, a.Restricciones, a.RangoColores, a.EjesModelo, a.PaletaGrises, a.EstadoCarga,
                  a.DiagColores, a.DiagSolido, a.DiagLineal, a.NumerarNudos, in.ModeloLineal, in.ModeloSolido,
                  in.ModoSeleccion, in.SeleccionVentana, in.SeleccionPuntero, e.CicloDesplazamientos,
                  e.CicloReacciones, e.ContadorImagenes, core::STATUS, platform::installed_menu(),
                  platform::cursor(), shell::ESTADO_MENUS.ModeloCargado ? 1 : 0})
      s += " " + std::to_string(v);
    for (float v : {core::COLORES.rojo[core::kFondoVM], core::COLORES.rojo[core::kNudos]}) s += " " + std::to_string(v);
    return s;
  }
};

TEST_F(Commands, EveryCommandFirstDisablesThePreambleItems) {
  constexpr std::array<int, 6> kPreamble{40039, 40147, 40148, 40150, 40154, 40151};
  std::vector<int> numbers{1355, 0, 3999, 4028, 19999, 20029, 40002, 40337, 99999};
  for (int n = 40003; n <= 40336; ++n) numbers.push_back(n);
  for (int n = 20000; n <= 20028; ++n) numbers.push_back(n);
  for (int n = 4000; n <= 4027; ++n) numbers.push_back(n);
  for (int n : numbers) {
    SCOPED_TRACE(n);
    for (int item : kPreamble) platform::set_item_enabled(platform::kMainWindow, item, true);
    // A dialog that stays up until it is closed finds the close request of
    // an empty script: each command has a script of its own.
    std::string error;
    ASSERT_TRUE(platform::load_script_text("", error)) << error;
    command(n);
    // "Superficies de respuesta" checks its own item while it runs, which
    // enables it again.
    for (int item : kPreamble) {
      if (item != n) {
        EXPECT_FALSE(platform::item_enabled(platform::kMainWindow, item)) << item;
      }
    }
    core::STATUS = 0;
    core::ESTADO.CONTADOR_AVISOS = 0;  // boxes stay allowed
  }
}

TEST_F(Commands, BackgroundAndColourCommands) {
  core::Colores& c = core::COLORES;
  const core::Colores initial = c;
  c.rojo[core::kFondoM] = 0.25f;  // the user's own model background
  const core::Colores chosen = c;
  const auto backgrounds = [](const core::Colores& t) {
    std::vector<float> v;
    for (int role : {core::kFondoVM, core::kFondoM, core::kFondoF, core::kFondoT})
      for (float x : {t.rojo[role], t.verde[role], t.azul[role], static_cast<float>(t.empaquetado[role])}) v.push_back(x);
    return v;
  };
  const float white = static_cast<float>(platform::pack_rgb(255, 255, 255));
  command(40260);
  EXPECT_EQ(backgrounds(c), (std::vector<float>{1, 1, 1, white, 1, 1, 1, white, 1, 1, 1, white, 1, 1, 1, white}));
  EXPECT_EQ(platform::menu_item_text(40260), "Recuperar fondo");
  command(40260);
  EXPECT_EQ(backgrounds(c), backgrounds(chosen));
  EXPECT_EQ(platform::menu_item_text(40260), "Fondo blanco");

  c.rojo[core::kNudos] = 0.5f;
  view3d::ATRIB_DIBUJO.Cargas = 1;
  command(40260);
  command(40305);
  EXPECT_EQ(c.rojo, initial.rojo);
  EXPECT_EQ(c.empaquetado, initial.empaquetado);
  EXPECT_EQ(view3d::ATRIB_DIBUJO.Cargas, view3d::AtribDibujo{}.Cargas);
  EXPECT_EQ(platform::menu_item_text(40260), "Fondo blanco");
  // The next "Fondo blanco" whitens again: nothing stale is brought back.
  command(40260);
  EXPECT_EQ(backgrounds(c)[0], 1.0f);
  EXPECT_TRUE(platform::message_boxes().empty());

}

TEST_F(Commands, NumbersWithoutARoutineGoToTheResultMaps) {
  platform::set_cursor(2006);
  platform::clear_transcript();
  const std::string state = snapshot();
  command(40285);  // "Nudos" of the special selection
  EXPECT_EQ(snapshot(), state);
  EXPECT_TRUE(platform::message_boxes().empty());
  // The result-map selection showed the busy cursor while it refreshed the menus.
  EXPECT_EQ(with_prefix(platform::transcript(), "Cursor: "), (std::vector<std::string>{"2013", "2006"}));

  // A command without an action returns after the preamble.
  platform::clear_transcript();
  command(40019);
  EXPECT_TRUE(with_prefix(platform::transcript(), "Cursor: ").empty());

  // A result-map command chooses its map.
  core::TAMMODELO.HayBNAE = 1;
  analysis::ESTADO_RESULTADOS.HayDesplazamientos = 1;
  command(40248);
  EXPECT_EQ(view3d::TIPO_RESUL.Tipo, "DESP");
  EXPECT_EQ(view3d::TIPO_RESUL.CompDesplazamiento, 0);
  command(40294);
  ASSERT_EQ(platform::message_boxes().size(), 1u);
  EXPECT_EQ(core::trimmed(platform::message_boxes()[0].text), "No hay elementos seleccionados");
}

TEST_F(Commands, StatusWordCommandsHelpAndAbout) {
  command(shell::kComandoFinalizarProceso);
  EXPECT_EQ(core::STATUS, 10);
  ASSERT_EQ(platform::message_boxes().size(), 1u);
  EXPECT_EQ(core::trimmed(platform::message_boxes()[0].text), "Proceso interrumpido");
  core::STATUS = 0;
  command(shell::kComandoSalir);
  EXPECT_EQ(core::STATUS, -1);
  core::STATUS = 0;

  platform::clear_transcript();
  command(20025);
  command(20000);
  command(40003);
  const std::string help = input::CARPETAS.DirAyuda;
  EXPECT_EQ(with_prefix(platform::transcript(), "Documento: "),
            (std::vector<std::string>{
                "\"" + platform::latin1_to_utf8(help) + "Análisis/Introducción_vortane.pdf\"",
                "\"" + platform::latin1_to_utf8(help) + "Optimización/ManualUsuario_vortane-Optimización.pdf\""}));
  EXPECT_GE(find_line(platform::transcript(), "Dialogo: 103 mostrado modal"), 0);
  EXPECT_FALSE(platform::dialog_loaded(103));
  // Before any load there is no model to update.
  platform::clear_transcript();
  command(shell::kComandoActualizarModelo);
  EXPECT_TRUE(platform::transcript().size() <= 6u);
  EXPECT_LT(find_line(platform::transcript(), "Menu: 30001"), 0);
}

TEST_F(Commands, AnalysisEnablesTheStrainEnergyMapOfPinnedBars) {
  core::TAMMODELO.HayBNAE = 1;
  const int model = shell::VENTANAS.ihModelo[0];
  ASSERT_GT(model, 0);
  for (int item : {40131, 4002}) platform::set_item_enabled(model, item, false);
  platform::clear_transcript();
  command(shell::kComandoAnalizar);  // no model in the pool: the analysis fails
  // The analysis offers the map as it starts; failed, it leaves no results
  // to show, and no results command is offered.
  for (int item : {40131, 4002})
    EXPECT_GE(find_line(platform::transcript(), "Elemento: " + std::to_string(item) + " ventana " +
                                                    std::to_string(model) + " activo"),
              0)
        << item;
  EXPECT_FALSE(platform::item_enabled(model, 40131));
  EXPECT_FALSE(platform::item_enabled(platform::kMainWindow, 40100));
  EXPECT_FALSE(platform::item_checked(platform::kMainWindow, shell::kComandoAnalizar));
}

TEST_F(Commands, DrawingModelsFollowTheirTable) {
  core::TAMMODELO.TipoGrupo[0] = 1;  // a bar model: solids with hidden parts and lighting
  const view3d::Interaccion& in = view3d::INTERACCION;
  const view3d::AtribDibujo& a = view3d::ATRIB_DIBUJO;
  // linear, wireframe, points, solid, edges, hidden parts, lighting
  auto state = [&] {
    return std::vector<int>{in.ModeloLineal, in.ModeloAlambrico, in.ModeloPuntos, in.ModeloSolido, a.SolidoBordes,
                            in.OcultarPartes, in.Iluminacion};
  };
  view3d::INTERACCION.OcultarPartes = 0;
  struct Step {
    int command;
    std::vector<int> after;
  };
  for (const Step& s : {Step{40162, {0, 1, 0, 0, 0, 0, 0}},   // wireframe
                        Step{40162, {1, 0, 0, 0, 0, 0, 0}},   // again: linear
                        Step{40152, {0, 0, 1, 0, 0, 0, 0}},   // points
                        Step{40152, {0, 1, 0, 0, 0, 0, 0}},   // again: points off, wireframe
                        Step{40209, {0, 0, 0, 1, 0, 1, 1}},   // solid
                        Step{40237, {0, 0, 0, 1, 1, 1, 1}},   // solid with edges
                        Step{40209, {0, 0, 0, 1, 0, 1, 1}},   // from edges: solid
                        Step{40209, {1, 0, 0, 0, 0, 0, 0}},   // again: off, linear
                        Step{40237, {0, 0, 0, 1, 1, 1, 1}},
                        Step{40237, {1, 0, 0, 0, 0, 1, 1}}}) {  // again: linear
    SCOPED_TRACE(s.command);
    command(s.command);
    EXPECT_EQ(state(), s.after);
  }
  // Linear when linear: nothing to draw.
  platform::clear_transcript();
  command(40163);
  EXPECT_TRUE(with_prefix(platform::transcript(), "Cursor: ").empty());

  command(40078);
  EXPECT_EQ(core::trimmed(a.NombreVista), "VistaXY");
  command(20024);
  EXPECT_EQ(core::trimmed(a.NombreVista), "VistaXYZ4");
  command(4005);
  command(4010);
  EXPECT_EQ(a.EtiquetarNudos, 1);
  EXPECT_EQ(a.NumerarNudos, 0);
  command(4005);
  EXPECT_EQ(a.NumerarNudos, 1);
  EXPECT_EQ(a.EtiquetarNudos, 0);
}

TEST_F(Commands, LayoutCommandsActOnlyOnAChange) {
  ASSERT_EQ(core::trimmed(shell::CONTROL_GEN.ConfVent), "M");
  command(20005);
  for (const std::string& line : platform::transcript()) EXPECT_EQ(line.rfind("Elemento: ", 0), 0u) << line;
  command(4000);
  EXPECT_EQ(core::trimmed(shell::CONTROL_GEN.ConfVent), "MVTM");
  EXPECT_GE(find_line(platform::transcript(), "Ventana: "), 0);
  EXPECT_GT(core::VENTANAS_EDICION.VentanasEdicion[0], 0);
  platform::clear_transcript();
  command(4000);
  for (const std::string& line : platform::transcript()) EXPECT_EQ(line.rfind("Elemento: ", 0), 0u) << line;
  command(20007);  // the initial layout "M"
  EXPECT_EQ(core::trimmed(shell::CONTROL_GEN.ConfVent), "M");
}

TEST_F(Commands, ColourDialogsReplaceTheRoleColourOnlyWhenChosen) {
  const float before = core::COLORES.rojo[core::kNudos];
  platform::push_colour_answer(std::nullopt);
  command(20027);
  EXPECT_EQ(core::COLORES.rojo[core::kNudos], before);
  platform::push_colour_answer(platform::Rgb{51, 102, 255});
  command(20027);
  EXPECT_FLOAT_EQ(core::COLORES.rojo[core::kNudos], 0.2f);
  EXPECT_FLOAT_EQ(core::COLORES.verde[core::kNudos], 0.4f);
  EXPECT_FLOAT_EQ(core::COLORES.azul[core::kNudos], 1.0f);
  EXPECT_EQ(core::COLORES.empaquetado[core::kNudos], platform::pack_rgb(51, 102, 255));
  EXPECT_GE(find_line(platform::transcript(), "Dialogo: Color \"Color de los nudos\""), 0);
  platform::push_colour_answer(platform::Rgb{255, 255, 255});
  command(40089);
  EXPECT_FLOAT_EQ(core::COLORES.verde[core::kFondoM], 1.0f);
}

}  // namespace
