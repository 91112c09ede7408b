// "Superficies de respuesta" (40039) end to end, headless: the command runs
// the response-surface stage of the driver, which on the ten-bar truss,
// whose variables are all areas, finds no geometric variable to optimise.
// Every command's preamble leaves the menu item disabled, so the script
// sends the command as its toolbar button does.
#include "shell_support.hpp"

namespace {

using shell_test::find_line;
using shell_test::read_file;

class ResponseSurfaceCommand : public shell_test::InstalledExample {
 protected:
  ResponseSurfaceCommand() : InstalledExample("diez_barras.dvt") {}
};

TEST_F(ResponseSurfaceCommand, RunsTheStageOfTheDriver) {
  ASSERT_EQ(run("boton 40039\nmenu 40124\n"), 0) << read_file(dir_ / "errores.txt");
  const std::vector<std::string> t = transcript();
  const int checked = find_line(t, "Elemento: 40039 ventana 0 marcado");
  ASSERT_GE(checked, 0) << testing::PrintToString(t);
  const int notice =
      find_line(t, "Caja: [Atención] (exclamation) Superficies de respuesta: el problema no tiene variables geométricas",
                checked);
  EXPECT_GT(notice, checked);
  EXPECT_GT(find_line(t, "Elemento: 40039 ventana 0 desmarcado", notice), notice);
  EXPECT_LT(find_line(t, "no disponible"), 0);
}

}  // namespace
