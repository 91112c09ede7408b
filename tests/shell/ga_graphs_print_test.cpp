// The genetic algorithm's graphs in the function windows of a run on the
// ten-bar truss, and "Imprimir gráfica maximizada" (40012) printing one of
// them as a page beside the results.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/toolkit.hpp"
#include "shell/dispatcher.hpp"
#include "shell_support.hpp"

namespace {

using shell_test::find_line;
using shell_test::InstalledExample;
using shell_test::read_file;
namespace fs = std::filesystem;

const fs::path kExamples = fs::path(VORTANE_SOURCE_DIR) / "examples";

class GaGraphsPrint : public InstalledExample {
 protected:
  GaGraphsPrint() : InstalledExample("diez_barras_ag.dvt") {}
};

TEST_F(GaGraphsPrint, TheRunTitlesItsWindowsAndAFunctionWindowPrintsAsAPage) {
  const std::string script = read_file(kExamples / "diez_barras_ag.guion") + "menu 40012\n";
  ASSERT_EQ(run(script), 0) << read_file(dir_ / "errores.txt");
  const std::vector<std::string> t = transcript();
  EXPECT_EQ(find_line(t, "Guion: menu 40012 inactivo"), -1);
  const bool titled = std::any_of(t.begin(), t.end(), [](const std::string& l) {
    return l.find("titulo \"Datos Poblaci\xC3\xB3n\"") != std::string::npos;
  });
  EXPECT_TRUE(titled);
  EXPECT_TRUE(fs::exists(dir_ / "Resultados" / "DIEZAG_impresion_001.png"));
}

}  // namespace
