// File selection and the editor windows of the problem's files: the
// dialogs by kind, the snapshots of the output files, the menu items while
// a file is shown, the free windows and the text panes.
#include "dialogs/editors.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "core/editor_windows.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "dialogs/file_selection.hpp"
#include "input/files.hpp"
#include "input/installation_fixture.hpp"
#include "platform/dialogs.hpp"
#include "platform/editor.hpp"
#include "platform/encoding.hpp"
#include "platform/message_box.hpp"
#include "platform/toolkit.hpp"
#include "view3d/view_state.hpp"

namespace {

using namespace core::literals;
namespace fs = std::filesystem;

std::string read(const std::string& program_path) {
  std::ifstream in(core::host_path(program_path), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// An installation with its standard files open, a main window with a
// status bar, and the editor windows' state at its start.
class Editors : public input_test::InstallationTest {
 protected:
  Editors() : InstallationTest("vortane_editores") {}
  void reset_more() override {
    platform::reset_toolkit();
    core::VENTANAS_EDICION = {};
    dialogs::reset_editores();
    core::HOOKS.EscBarraEstado = [](int part, std::string_view, std::string_view text, int) {
      platform::set_status_text(part, text);
    };
  }
  void SetUp() override {
    InstallationTest::SetUp();
    input::iniFichsES("FEnt");
    platform::open_main_window(128);
    platform::place_main_window(128, 51, 1024, 819, 0, 167);
    const std::array<int, 6> parts{999, 1636, 1636, 1454, 2454, 1820};
    platform::define_status_bar(parts);
    view3d::IniTextosModelo();
  }
  void TearDown() override {
    core::HOOKS.EscBarraEstado = nullptr;
    InstallationTest::TearDown();
  }

  static std::string name(std::string core::Fichses::*file) { return std::string(core::trimmed(core::FICHSES.*file)); }
  static std::vector<std::string> boxes() {
    std::vector<std::string> out;
    for (const auto& b : platform::message_boxes()) out.emplace_back(core::trimmed(b.text));
    return out;
  }
  static bool enabled(int item) { return platform::item_enabled(platform::kMainWindow, item); }
  // The close of an editor window as the program's window handling does it.
  static void close(int h) {
    platform::close_window(h);
    core::EdicionVentanas& e = core::VENTANAS_EDICION;
    dialogs::EditorVentana(e.NumVentanasEdicion, "", "CERRAR", h);
    for (int& slot : e.VentanasEdicion)
      if (slot == h) {
        slot = -1;
        --e.NumVentanasEdicion;
      }
  }
  std::string file(const std::string& leaf, const std::string& text) const {
    const std::string path = work_ + leaf;
    std::ofstream(core::host_path(path), std::ios::binary) << text;
    return path;
  }
};

TEST_F(Editors, TheFileDialogStartsByKind) {
  struct Case {
    std::string kind, filter, folder;
  };
  const input::Carpetas& c = input::CARPETAS;
  const std::vector<Case> cases{
      {"DISE", "Datos Vortane (*.dvt)|*.dvt||", c.DirDatos},
      {"ANAL", "Datos Ulvo (*.ulv)|*.ulv||", c.DirDatosAnalisis},
      {"GRAF", std::string("Datos gráficos (*.grf)|*.grf||"_l1), c.DirResultados},
      {"GRAFICOS", std::string("Datos gráficos (*.grf)|*.grf||"_l1), c.DirResultados},
      // Every other kind starts in the data folder ("Directorio de trabajo" chooses it).
      {"TODO", "Todos los archivos (*.*)|*.*|Datos Vortane (*.dvt)|*.dvt|Datos Ulvo (*.ulv)|*.ulv||", c.DirDatos},
      {"xx", "Todos los archivos (*.*)|*.*|Datos Vortane (*.dvt)|*.dvt|Datos Ulvo (*.ulv)|*.ulv||", c.DirDatos},
  };
  for (const Case& k : cases) {
    const dialogs::TipoArchivos t = dialogs::FiltroArchivos(k.kind);
    EXPECT_EQ(t.filtro, k.filter) << k.kind;
    EXPECT_EQ(t.carpeta, k.folder) << k.kind;
  }
  std::string path = "antes";
  dialogs::SeleccionArchivos("ANAL", path);
  ASSERT_FALSE(platform::transcript().empty());
  EXPECT_EQ(platform::transcript().back(), "Dialogo: Archivo \"Selección de archivos\" filtro \"Datos Ulvo (*.ulv)|*.ulv||\" desde " +
                                               platform::latin1_to_utf8(c.DirDatosAnalisis));
}

// The dialog's exit as the status word: a failure is no cancel.
TEST_F(Editors, TheDialogsExitIsTheStatus) {
  const std::string data = file("a.dvt", "x");
  struct Case {
    std::optional<std::string> answer;
    int status;
    std::string path;
  };
  for (const Case& c : {Case{data, 0, data}, Case{std::nullopt, 2, ""}, Case{work_ + "no.dvt", 1, ""}}) {
    platform::push_file_answer(c.answer);
    std::string path = "antes";
    dialogs::SeleccionArchivos("TODO", path);
    EXPECT_EQ(core::STATUS, c.status);
    EXPECT_EQ(path, c.path);
  }
  // The folder dialog gives the whole path back, however long.
  const std::string deep = work_ + std::string(60, 'a') + "/" + std::string(60, 'b');
  fs::create_directories(core::host_path(deep));
  platform::push_folder_answer(deep);
  std::string folder = work_;
  dialogs::SeleccionDirectorio(folder, "Directorio de trabajo");
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(folder, deep);
  std::string cancelled = work_;
  dialogs::SeleccionDirectorio(cancelled, "Directorio de trabajo");
  EXPECT_EQ(core::STATUS, 2);
  EXPECT_EQ(cancelled, "");
}

// The user reads a snapshot while the program writes on at the end of the
// real file; the item stays disabled until the window closes.
TEST_F(Editors, AnOutputFileIsShownAsASnapshot) {
  core::write_record(core::FICHSES.IFSAL, "listado");
  dialogs::EditarArchivo(name(&core::Fichses::NFSAL), 0);
  ASSERT_EQ(core::STATUS, 0);
  const int h = core::VENTANAS_EDICION.VentanasEdicion[0];
  ASSERT_GT(h, 0);
  EXPECT_EQ(platform::window_title(h), "Resultados (v 0)");
  const std::string copy = input::CARPETAS.DirTemporales + "DatosyResultados.TMP";
  EXPECT_EQ(platform::editor_file(h), copy);
  EXPECT_EQ(platform::editor_text(h), "listado\n");
  EXPECT_EQ(platform::editor_options(h), dialogs::kOpcionesEditor);
  EXPECT_FALSE(enabled(40092));
  EXPECT_FALSE(platform::item_enabled(h, 40092));

  ASSERT_EQ(core::unit_of_file(name(&core::Fichses::NFSAL)), core::FICHSES.IFSAL);
  core::write_record(core::FICHSES.IFSAL, "y mas");
  core::flush_unit(core::FICHSES.IFSAL);
  EXPECT_EQ(read(name(&core::Fichses::NFSAL)).substr(0, 14), "listado\ny mas\n");
  EXPECT_EQ(read(copy), "listado\n");

  close(h);
  EXPECT_TRUE(enabled(40092));
}

TEST_F(Editors, EachOutputFileHasItsCopyItemsAndStatusPart) {
  platform::set_status_text(2, "CPU");
  platform::set_status_text(3, "algo");
  struct Case {
    std::string core::Fichses::*file;
    std::string title, copy;
    std::vector<int> items;
    int blank_part;
  };
  const std::vector<Case> cases{
      {&core::Fichses::NFEVD, std::string("Evolución (v 0)"_l1), std::string("Evolución.TMP"_l1), {40082, 4008}, 0},
      {&core::Fichses::NFERR, "Errores (v 0)", "Errores.TMP", {40158}, 3},
      {&core::Fichses::NFAVS, "Avisos (v 0)", "Avisos.TMP", {40037}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    dialogs::EditarArchivo(name(c.file), 0);
    const int h = platform::current_window();
    EXPECT_EQ(platform::window_title(h), c.title);
    EXPECT_TRUE(fs::exists(core::host_path(input::CARPETAS.DirTemporales + c.copy)));
    for (int item : c.items) EXPECT_FALSE(enabled(item)) << item;
    if (c.blank_part > 0) {
      EXPECT_EQ(platform::status_text(c.blank_part), " ");
    }
    close(h);
    for (int item : c.items) EXPECT_TRUE(enabled(item)) << item;
  }
}

TEST_F(Editors, MissingFilesAreNoticedAndANewModelOpensEmpty) {
  dialogs::EditarArchivo(work_ + "no_esta.dvt", 0);
  EXPECT_EQ(core::STATUS, 1);
  core::STATUS = 0;
  dialogs::EditarArchivo("teclado", 0);
  EXPECT_EQ(core::STATUS, 1);
  core::STATUS = 0;
  EXPECT_EQ(boxes(), (std::vector<std::string>{"No existe el archivo de datos: " + work_ + "no_esta.dvt",
                                               std::string("No hay archivo de datos del modelo más reciente"_l1)}));
  // The windows opened for them went again.
  EXPECT_EQ(core::VENTANAS_EDICION.NumVentanasEdicion, 0);
  for (int h : core::VENTANAS_EDICION.VentanasEdicion) EXPECT_EQ(h, -1);

  dialogs::EditarArchivo("Nuevo", 0);
  EXPECT_EQ(core::STATUS, 0);
  const int h = core::VENTANAS_EDICION.VentanasEdicion[0];
  EXPECT_EQ(platform::window_title(h), "Edición (v 0)"_l1);
  EXPECT_EQ(platform::editor_options(h), dialogs::kOpcionesEditor | platform::kEditorNewFile);
  EXPECT_EQ(platform::editor_text(h), "");
  EXPECT_EQ(platform::message_boxes().size(), 2u);
}

// Eight free windows at most; a closed window's place is taken again and no
// window is lost; a file already shown is shown again in its window.
TEST_F(Editors, FreeWindowsCascadeUpToEightAndReuseTheirPlaces) {
  std::vector<std::string> files;
  for (int k = 1; k <= 9; ++k) files.push_back(file("f" + std::to_string(k) + ".txt", "texto " + std::to_string(k)));
  for (int k = 0; k < 8; ++k) dialogs::EditarArchivo(files[static_cast<std::size_t>(k)], 0);
  const core::EdicionVentanas& e = core::VENTANAS_EDICION;
  EXPECT_EQ(e.NumVentanasEdicion, 8);
  for (int n = 1; n <= 8; ++n) {
    const dialogs::Lugar at = dialogs::LugarVentanaEdicion(n);
    const platform::PixelRect r = platform::client_rect(e.VentanasEdicion[static_cast<std::size_t>(n - 1)]);
    EXPECT_EQ(r.x - 4, at.x) << n;
    EXPECT_EQ(r.y - 26, at.y) << n;
  }
  EXPECT_EQ((dialogs::LugarVentanaEdicion(1).x), 43);
  EXPECT_EQ((dialogs::LugarVentanaEdicion(5).y), 54);

  dialogs::EditarArchivo(files[8], 0);
  EXPECT_EQ(boxes(), (std::vector<std::string>{std::string("Número máximo de ventanas de edición abiertas"_l1)}));
  EXPECT_EQ(e.NumVentanasEdicion, 8);

  const int middle = e.VentanasEdicion[2];
  close(middle);
  dialogs::EditarArchivo(files[8], 0);
  EXPECT_EQ(e.NumVentanasEdicion, 8);
  const int again = e.VentanasEdicion[2];
  EXPECT_GT(again, 0);
  EXPECT_EQ(platform::editor_text(again), "texto 9");
  EXPECT_EQ(platform::client_rect(again).x - 4, dialogs::LugarVentanaEdicion(3).x);
  std::set<int> handles(e.VentanasEdicion.begin(), e.VentanasEdicion.end());
  EXPECT_EQ(handles.size(), 8u);
  for (int h : handles) EXPECT_TRUE(platform::window_exists(h)) << h;
  EXPECT_LE(e.NumArchivosEdicion, core::kMaxArchivosEdicion);

  // Closing them all and opening more never passes the nine names.
  for (int h : handles) close(h);
  for (int round = 0; round < 3; ++round)
    for (int k = 0; k < 9; ++k) {
      dialogs::EditarArchivo(files[static_cast<std::size_t>(k)], 0);
      if (k % 2 == 0) close(platform::current_window());
    }
  EXPECT_LE(e.NumArchivosEdicion, core::kMaxArchivosEdicion);

  // Asking again for a shown file shows it again in its own window.
  const int before = e.NumVentanasEdicion;
  const int shown = e.VentanasEdicion[0];
  std::ofstream(core::host_path(platform::editor_file(shown)), std::ios::binary) << "cambiado";
  dialogs::EditarArchivo(platform::editor_file(shown), 0);
  EXPECT_EQ(e.NumVentanasEdicion, before);
  EXPECT_EQ(platform::current_window(), shown);
  EXPECT_EQ(platform::editor_text(shown), "cambiado");
}

// The panes of a split layout: each problem file has its pane, and a
// refresh shows again the file of the pane.
TEST_F(Editors, TheTextPanesOfALayoutShowTheirFiles) {
  core::EdicionVentanas& e = core::VENTANAS_EDICION;
  int first = -1, second = -1;
  platform::split_window(platform::kMainWindow, false, 5000, 32, 32, first, second);
  e.VentanasEdicion[0] = first;
  e.VentanasEdicion[1] = second;
  e.NumVentanasEdicion = 2;
  e.PanelesEdicion = 1;
  const std::string data = file("modelo.dvt", "*FIN\n");
  core::FICHSES.NFENT = input::name_field(data);

  // Before any file is asked for, a refresh shows the data file.
  dialogs::EditarArchivo("Refresco", second);
  EXPECT_EQ(platform::editor_file(second), data);
  EXPECT_EQ(platform::window_title(second), "Datos (v" + std::to_string(second).insert(0, 2 - std::to_string(second).size(), ' ') + ")");

  core::write_record(core::FICHSES.IFSAL, "resultados");
  dialogs::EditarArchivo(name(&core::Fichses::NFSAL), 0);  // no window named: its pane
  EXPECT_EQ(platform::editor_text(second), "resultados\n");
  // A file without a pane of its own among two (the errors) goes to the
  // first: a split layout opens no window.
  dialogs::EditarArchivo(name(&core::Fichses::NFERR), 0);
  EXPECT_EQ(e.NumVentanasEdicion, 2);
  EXPECT_EQ(platform::current_window(), first);
  EXPECT_EQ(platform::window_title(first), "Errores (v 0)");
  EXPECT_TRUE(boxes().empty());

  core::write_record(core::FICHSES.IFSAL, "mas");
  dialogs::EditarArchivo("Refresco", second);
  EXPECT_EQ(platform::editor_text(second), "resultados\nmas\n");
  dialogs::EditarArchivo("Refresco", first);
  EXPECT_EQ(platform::editor_file(first), data);
}

}  // namespace
