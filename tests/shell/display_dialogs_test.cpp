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

}  // namespace
