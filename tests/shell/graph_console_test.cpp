// The graph console run as a user runs it: examples/consola.guion on the
// ten-bar truss opens "Representación de superficies ...", lists the
// commands, chooses the parameter study examples/estudio_ag.grf in the
// tree, draws its optimum values in 3-D and 2-D and closes the console;
// and a console left through the main window's close box.
#include "shell_support.hpp"

namespace {

using shell_test::lines_of;
using shell_test::read_file;
namespace fs = std::filesystem;

class GraphConsole : public shell_test::InstalledExample {
 protected:
  GraphConsole() : InstalledExample("diez_barras_ag.dvt") {}
  void SetUp() override {
    InstalledExample::SetUp();
    fs::create_directories(dir_ / "examples");
    fs::copy_file(examples() / "estudio_ag.grf", dir_ / "examples" / "estudio_ag.grf");
  }
  bool has(const std::string& line) const {
    const std::vector<std::string> t = transcript();
    return std::find(t.begin(), t.end(), line) != t.end();
  }
  std::vector<std::string> from(const std::string& prefix) const {
    return shell_test::with_prefix(transcript(), prefix);
  }
};

TEST_F(GraphConsole, TheExampleChoosesTheStudyAndClosesTheConsole) {
  ASSERT_EQ(run(read_file(examples() / "consola.guion")), 0) << read_file(dir_ / "errores.txt");
  EXPECT_TRUE(from("Caja: ").empty()) << testing::PrintToString(from("Caja: "));
  EXPECT_TRUE(has("Ventana: 2 abierta hija 107 101 798 673 \"Gr\xC3\xA1" "ficos\""));
  EXPECT_TRUE(has("Arbol: 116 1355 menu 30004"));
  EXPECT_TRUE(has("Arbol: 116 1355 elegido 40316 \"Seleccionar archivo de datos\""));
  EXPECT_TRUE(has("Editor: 6 linea de ordenes \"Comando: \" \"\""));
  // Opening reads the tree (nothing chosen yet); the study's file is
  // "FVOpt", and so is the current graph that "a" and the repaint draw.
  EXPECT_EQ(from("Estado: 1 "), (std::vector<std::string>{"\"Funci\xC3\xB3n: Pasa\"", "\"Funci\xC3\xB3n: FVOpt\""}));
  // The command list once, below its "?".
  const std::vector<std::string> editor = from("Editor: 6 + ");
  ASSERT_GE(editor.size(), 26u);
  EXPECT_EQ(editor[0], "\"?\"");
  EXPECT_EQ(editor[1], "\"Comandos:\"");
  EXPECT_EQ(editor[24], "\"\tsalir/s\tSalir del editor de comandos\"");
  EXPECT_EQ(std::count(editor.begin(), editor.end(), "\"Comandos:\""), 1);
  EXPECT_EQ(std::vector<std::string>(editor.begin() + 25, editor.end()),
            (std::vector<std::string>{"\"ang0\"", "\"incangrot 15\"", "\"gvp 1\"", "\"a\"", "\"g2d\"", "\"a\"", "\"ba\"",
                                      "\"s\""}));
  EXPECT_TRUE(has("Editor: 6 vaciado"));
  EXPECT_TRUE(has("Ventana: 2 cerrada"));
  EXPECT_TRUE(has("Dialogo: 116 descargado"));
  // The surface window holds both pictures of the study.
  EXPECT_FALSE(has("Imagen: ventana 7 no existe"));
  EXPECT_TRUE(fs::exists(dir_ / "Resultados" / "consola_3d.png"));
  EXPECT_TRUE(fs::exists(dir_ / "Resultados" / "consola_2d.png"));
}

TEST_F(GraphConsole, TheMainWindowsCloseBoxEndsConsoleAndProgram) {
  ASSERT_EQ(run("menu 1355\ncomando 6 \"filz 0 10\"\ncomando 6 \"fil0 0\"\ncerrar 0\nmenu 40003\n"), 0)
      << read_file(dir_ / "errores.txt");
  const std::vector<std::string> t = transcript();
  const int closed = shell_test::find_line(t, "Ventana: 2 cerrada");
  ASSERT_GE(closed, 0);
  // The wrong item count is refused; nothing after the close box runs.
  EXPECT_TRUE(has("Editor: 6 + \"Comando desconocido\""));
  EXPECT_LT(shell_test::find_line(t, "Guion: fin"), 0);
  EXPECT_TRUE(from("Dialogo: 103").empty());
}

}  // namespace
