// The tools example run as a user runs it: examples/herramientas.guion on
// examples/portico.dvt prices the portal by profile and by element, shows
// the steel and the concrete of the materials database and evaluates an
// expression, without a notice.
#include "shell_support.hpp"

namespace {

using shell_test::lines_of;
using shell_test::read_file;
namespace fs = std::filesystem;

TEST(ToolsExample, BudgetMaterialsAndCalculatorOnThePortal) {
  const fs::path dir = shell_test::new_installation("herramientas");
  fs::create_directories(dir / "Datos");
  fs::create_directories(dir / "Materiales");
  const fs::path source(VORTANE_SOURCE_DIR);
  fs::copy_file(source / "examples" / "portico.dvt", dir / "Datos" / "portico.dvt");
  for (const char* name : {"ACERO.BDM", "HORMIG\xC3\x93N.BDM"})
    fs::copy_file(source / "Materiales" / name, dir / "Materiales" / name);
  const std::string script = read_file(source / "examples" / "herramientas.guion");
  ASSERT_EQ(shell_test::run_installed(dir, script, "Datos/portico.dvt"), 0) << read_file(dir / "errores.txt");
  const std::vector<std::string> t = lines_of(read_file(dir / "transcripcion.txt"));
  const auto has = [&](const std::string& line) { return std::find(t.begin(), t.end(), line) != t.end(); };
  EXPECT_TRUE(std::none_of(t.begin(), t.end(), [](const std::string& l) { return l.rfind("Caja:", 0) == 0; }));
  // Two profiles (the columns and the beams), then the five bars.
  EXPECT_TRUE(has("Rejilla: 210 10022 2 filas, 10 columnas"));
  EXPECT_TRUE(has("Rejilla: 210 10022 5 filas, 10 columnas"));
  EXPECT_TRUE(has("Rejilla: 207 1002 3 filas, 10 columnas"));
  EXPECT_TRUE(has("Rejilla: 207 1002 6 filas, 10 columnas"));
  EXPECT_TRUE(has("Lista: 207 1004 \"HORMIG\xC3\x93N\""));
  for (int dialog : {210, 207, 136}) EXPECT_TRUE(has("Dialogo: " + std::to_string(dialog) + " descargado")) << dialog;
  fs::remove_all(dir);
}

}  // namespace
