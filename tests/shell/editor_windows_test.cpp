// The problem's files in editor windows, run as a user runs them: the
// program headless on a script, checked on its transcript and its files.
#include <fstream>

#include "shell_support.hpp"

namespace {

using shell_test::find_line;
using shell_test::lines_of;
using shell_test::read_file;
namespace fs = std::filesystem;

struct Outcome {
  int rc = -1;
  std::vector<std::string> transcript;
};

class EditorWindows : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = shell_test::new_installation("editores");
    fs::create_directories(dir_ / "Datos");
    fs::copy_file(fs::path(VORTANE_SOURCE_DIR) / "examples" / "portico.dvt", dir_ / "Datos" / "portico.dvt");
  }
  void TearDown() override { fs::remove_all(dir_); }

  Outcome run(const std::string& script) const {
    Outcome r;
    r.rc = shell_test::run_installed(dir_, script, "Datos/portico.dvt");
    r.transcript = lines_of(read_file(dir_ / "transcripcion.txt"));
    return r;
  }
  std::string file(const std::string& relative) const { return read_file(dir_ / relative); }
  void write(const std::string& relative, const std::string& text) const {
    std::ofstream(dir_ / relative, std::ios::binary) << text;
  }
  // The lines in order: each found after the one before.
  static void in_order(const std::vector<std::string>& t, const std::vector<std::string>& steps) {
    int at = 0;
    for (const std::string& step : steps) {
      const int next = find_line(t, step, at);
      ASSERT_GE(next, at) << "missing, or out of order: " << step;
      at = next + 1;
    }
  }
  static int count(const std::vector<std::string>& t, const std::string& prefix) {
    return static_cast<int>(std::count_if(t.begin(), t.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
  }

  fs::path dir_;
};

// The model window is window 1 of the layout "M"; the first editor window
// is window 2.
TEST_F(EditorWindows, TheResultsAreASnapshotWhileTheProgramWritesOn) {
  const Outcome r = run("menu 40120\nmenu 40092\nmenu 40092\nmenu 40100\ncerrar 2\nmenu 40092\n");
  ASSERT_EQ(r.rc, 0);
  in_order(r.transcript, {"Ventana: 2 abierta hija 47 55 651 390 \"Editor\"", "Menu: 30003 instalado ventana 2",
                          "Elemento: 40092 ventana 0 inactivo", "Ventana: 2 titulo \"Resultados (v-1)\"",
                          "Editor: 2 abierto \"" + (dir_ / "Temporales" / "DatosyResultados.TMP").string() + "\"",
                          "Guion: menu 40092 inactivo, no se elige", "Ventana: 2 cerrada",
                          "Elemento: 40092 ventana 0 activo", "Ventana: 2 abierta hija 47 55 651 390 \"Editor\""});
  // 40100 wrote the results listing again at the end of the real file.
  const std::string copy = file("Temporales/DatosyResultados.TMP");
  const std::string real = file("Resultados/PORTICO.rst");
  ASSERT_GT(copy.size(), 10000u);
  ASSERT_GT(real.size(), copy.size());
  EXPECT_EQ(real.substr(0, copy.size()), copy);
  EXPECT_EQ(count(r.transcript, "Caja:"), 0);
}

// The warnings item opens only once a notice has been written: a clean
// analysis leaves it disabled.
TEST_F(EditorWindows, EvolutionAndWarningsDisableTheirItemsAndBlankTheirPart) {
  const Outcome r = run("menu 40120\nmenu 4008\nmenu 40082\nmenu 40037\n");
  ASSERT_EQ(r.rc, 0);
  in_order(r.transcript, {"Elemento: 40082 ventana 0 inactivo", "Elemento: 4008 ventana 0 inactivo",
                          "Ventana: 2 titulo \"Evolución (v-1)\"", "Guion: menu 40082 inactivo, no se elige",
                          "Guion: menu 40037 inactivo, no se elige"});
  EXPECT_TRUE(fs::exists(dir_ / "Temporales" / "Evolución.TMP"));
  EXPECT_FALSE(fs::exists(dir_ / "Temporales" / "Avisos.TMP"));
}

TEST_F(EditorWindows, NineFreeWindowsAreRefusedAndAClosedPlaceIsTakenAgain) {
  std::string script;
  for (int k = 1; k <= 9; ++k) {
    write("Datos/f" + std::to_string(k) + ".txt", "archivo " + std::to_string(k) + "\n");
    script += "archivo \"Datos/f" + std::to_string(k) + ".txt\"\nmenu 40073\n";
  }
  script += "cerrar 5\narchivo \"Datos/f9.txt\"\nmenu 40073\narchivo \"Datos/f9.txt\"\nmenu 40073\n";
  const Outcome r = run(script);
  ASSERT_EQ(r.rc, 0);
  const int ninth = find_line(r.transcript, "Caja: [Atención] (exclamation) Número máximo de ventanas de edición abiertas");
  ASSERT_GE(ninth, 0);
  EXPECT_LT(find_line(r.transcript, "Ventana: 10 abierta"), 0);
  // The window closed in the middle (position 4) is opened again at its place.
  const std::string fourth = "Ventana: 5 abierta hija 197 205 651 390 \"Editor\"";
  in_order(r.transcript, {fourth, "Caja: [Atención]", "Ventana: 5 cerrada", fourth,
                          "Editor: 5 abierto \"Datos/f9.txt\"", "Editor: 5 abierto \"Datos/f9.txt\""});
  // Asked again with eight windows open, the file shown reloads in its
  // window: no new window is needed.
  EXPECT_EQ(count(r.transcript, "Ventana: 5 abierta"), 2);
  EXPECT_EQ(count(r.transcript, "Caja:"), 1);
}

// "Actualizar modelo" from the data file's editor saves the text and loads it.
TEST_F(EditorWindows, AnEditedDataFileIsLoadedByTheUpdate) {
  std::string data = file("Datos/portico.dvt");
  const std::string from = "TITU = \"Portico plano de dos vanos\"";
  ASSERT_NE(data.find(from), std::string::npos);
  data.replace(data.find(from), from.size(), "TITU = \"Portico editado\"");
  std::string typed;
  for (char c : data) {
    if (c == '\n') typed += "\\n";
    else if (c == '"') typed += "\\\"";
    else if (c == '\\') typed += "\\\\";
    else typed += c;
  }
  const Outcome r = run("menu 40081\neditor 2 texto \"" + typed + "\"\nmenu 40159 ventana 2\nmenu 20008 ventana 2\n");
  ASSERT_EQ(r.rc, 0);
  in_order(r.transcript, {"Ventana: 2 titulo \"Datos (v-1)\"", "Editor: 2 abierto \"Datos/portico.dvt\"",
                          "Editor: 2 guardado \"Datos/portico.dvt\"",
                          "Ventana: 0 titulo \"PORTICO - Portico editado [Datos/portico.dvt]\"",
                          "Estado: 6 \"Fin de la entrada de datos\"", "Editor: 2 abierto \"Datos/portico.dvt\""});
  EXPECT_EQ(file("Datos/portico.dvt"), data);
  EXPECT_EQ(count(r.transcript, "Caja:"), 0);
}

TEST_F(EditorWindows, TheCommandEditorAnswersItsCommands) {
  // The model window is 1; the command editor is the next child window.
  const Outcome r = run("menu 40120\nmenu 40243\ncomando 2 \"VARS 3 7\"\ncomando 2 \"Ayuda\"\ncomando 2 \"ayud\"\n"
                        "comando 2 \"b\"\ncomando 2 \"n\"\ncomando 2 \"\"\ncomando 2 \"" + std::string(120, 'z') +
                        "\"\ncomando 2 \"salir\"\nmenu 40124\n");
  ASSERT_EQ(r.rc, 0);
  in_order(r.transcript, {"Ventana: 2 abierta hija 204 126 392 170 \"Editor de comandos\"",
                          "Editor: 2 linea de ordenes \"Comando\" \"ayuda\"", "Editor: 2 + \"VARS 3 7\"",
                          "Caja: [Atención] (exclamation) iX1 =     3 iX2 =     7", "Editor: 2 + \"Comando a procesar\"",
                          "Editor: 2 + \"Ayuda\"", "Editor: 2 + \"Comandos:\"", "Editor: 2 + \"ayud\"",
                          "Editor: 2 + \"b\"", "Editor: 2 vaciado", "Editor: 2 + \"n\"", "Elemento: 40131 ventana 1 marcado",
                          "Editor: 2 + \"" + std::string(120, 'z') + "\"", "Editor: 2 + \"salir\"", "Ventana: 2 cerrada"});
  EXPECT_EQ(count(r.transcript, "Caja:"), 1);
}

// The repository's example of the editor windows runs as it says.
TEST_F(EditorWindows, TheExampleScriptOpensResultsAndEvolution) {
  fs::copy_file(fs::path(VORTANE_SOURCE_DIR) / "examples" / "archivos.guion", dir_ / "archivos.guion");
  const Outcome r = run(file("archivos.guion"));
  ASSERT_EQ(r.rc, 0);
  in_order(r.transcript, {"Estado: 6 \"Fin del análisis\"", "Ventana: 2 titulo \"Resultados (v-1)\"",
                          "Ventana: 3 titulo \"Evolución (v-1)\""});
  EXPECT_EQ(count(r.transcript, "Caja:"), 0);
}

}  // namespace
