// The view example run as a user runs it: the plane frame analysed, the
// deformed shape set to 50 on the trackbar of its dialog and the Mz diagram
// of load state 2 chosen, the picture saved.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>

#include "shell_support.hpp"

namespace {

namespace fs = std::filesystem;
using shell_test::find_line;
using shell_test::lines_of;
using shell_test::read_file;

TEST(ViewExample, DeformedShapeAndDiagramDialogsRunFromTheScript) {
  const fs::path dir = shell_test::new_folder("vista");
  const fs::path examples = fs::path(VORTANE_SOURCE_DIR) / "examples";
  fs::copy_file(VORTANE_BINARY, dir / "vortane");
  fs::permissions(dir / "vortane", fs::perms::owner_all, fs::perm_options::add);
  shell_test::write_parameter_file(dir);
  fs::create_directories(dir / "Datos");
  fs::copy_file(examples / "portico.dvt", dir / "Datos" / "portico.dvt");
  fs::copy_file(examples / "vista.guion", dir / "vista.guion");
  const std::string command = "cd '" + dir.string() +
                              "' && ./vortane --guion vista.guion --transcripcion transcripcion.txt "
                              "Datos/portico.dvt > salida.txt 2> errores.txt";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << read_file(dir / "errores.txt");
  const std::vector<std::string> t = lines_of(read_file(dir / "transcripcion.txt"));
  const int shown = find_line(t, "Dialogo: 124 mostrado no modal \"Deformada de la estructura\"");
  ASSERT_GE(shown, 0);
  const int closed = find_line(t, "Dialogo: 124 descargado", shown);
  EXPECT_GT(closed, shown);
  const int diagram = find_line(t, "Dialogo: 205 mostrado modal", closed);
  ASSERT_GT(diagram, closed);
  EXPECT_TRUE(t[static_cast<std::size_t>(diagram)].ends_with("\" en 50 200")) << t[static_cast<std::size_t>(diagram)];
  EXPECT_GT(find_line(t, "Dialogo: 205 cerrado con el boton 10004", diagram), diagram);
  EXPECT_TRUE(fs::exists(dir / "Resultados" / "PORTICO_vista_deformada_mz.png"));
  for (const std::string& line : t) EXPECT_EQ(line.rfind("Caja:", 0), std::string::npos) << line;
  fs::remove_all(dir);
}

// While the options of models (117) or the deformed shape (124) run their
// loops, the main menu's commands wait: "Analizar" chosen under dialog 117
// runs only once it has closed, and a second 40116 opens no second 124
// inside the first.
class DialogLoops : public shell_test::InstalledExample {
 protected:
  DialogLoops() : InstalledExample("portico.dvt") {}
  // The lines of the transcript after the splash has gone.
  std::vector<std::string> after_start() const {
    const std::vector<std::string> t = transcript();
    const int at = find_line(t, "Dialogo: 201 descargado");
    return {t.begin() + std::max(at, 0), t.end()};
  }
};

TEST_F(DialogLoops, AnalizarWaitsForTheOptionsOfModels) {
  ASSERT_EQ(run("menu 40061\nmenu 40120\ndialogo 117 boton 1018\nmenu 40120\n"), 0) << read_file(dir_ / "errores.txt");
  const std::vector<std::string> t = after_start();
  const int shown = find_line(t, "Dialogo: 117 mostrado no modal \"Opciones de modelos\"");
  ASSERT_GE(shown, 0);
  const int closed = find_line(t, "Dialogo: 117 descargado", shown);
  ASSERT_GT(closed, shown);
  for (int k = shown; k < closed; ++k) EXPECT_NE(t[static_cast<std::size_t>(k)], "Estado: 6 \"Fin del an\xC3\xA1lisis\"") << k;
  EXPECT_GT(find_line(t, "Estado: 6 \"Fin del an\xC3\xA1lisis\"", closed), closed);
}

TEST_F(DialogLoops, TheDeformedShapeOpensOnceAtATime) {
  ASSERT_EQ(run("menu 40120\nmenu 40116\nmenu 40116\ndialogo 124 boton 1352\nmenu 40061\ndialogo 117 boton 1018\n"), 0)
      << read_file(dir_ / "errores.txt");
  const std::vector<std::string> t = after_start();
  const int shown = find_line(t, "Dialogo: 124 mostrado no modal \"Deformada de la estructura\"");
  ASSERT_GE(shown, 0);
  const int closed = find_line(t, "Dialogo: 124 descargado", shown);
  ASSERT_GT(closed, shown);
  EXPECT_LT(find_line(t, "Dialogo: 124 mostrado no modal \"Deformada de la estructura\"", shown + 1), 0);
  // The options of models chosen afterwards open and close in turn.
  const int options = find_line(t, "Dialogo: 117 mostrado no modal \"Opciones de modelos\"", closed);
  EXPECT_GT(options, closed);
  EXPECT_GT(find_line(t, "Dialogo: 117 descargado", options), options);
}

}  // namespace
