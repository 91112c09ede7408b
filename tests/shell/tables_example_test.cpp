// The tables example run as a user runs it: examples/tablas.guion on
// examples/portico.dvt analyses the portal, saves every results table and
// every model data table as HTML, and the reduced stiffness matrix; the
// files, the notices that name them and a transcript that stays short.
#include <regex>

#include "shell_support.hpp"

namespace {

using shell_test::lines_of;
using shell_test::read_file;
namespace fs = std::filesystem;

class TablesExample : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = shell_test::new_installation("tablas");
    fs::create_directories(dir_ / "Datos");
    const fs::path examples = fs::path(VORTANE_SOURCE_DIR) / "examples";
    fs::copy_file(examples / "portico.dvt", dir_ / "Datos" / "portico.dvt");
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(TablesExample, SavesEveryTableAsHtmlAndTheReducedStiffness) {
  const std::string script = read_file(fs::path(VORTANE_SOURCE_DIR) / "examples" / "tablas.guion");
  ASSERT_EQ(shell_test::run_installed(dir_, script, "Datos/portico.dvt"), 0) << read_file(dir_ / "errores.txt");
  const std::vector<std::string> t = lines_of(read_file(dir_ / "transcripcion.txt"));
  const fs::path out = dir_ / "Resultados";
  const std::vector<std::string> avs = lines_of(read_file(out / "PORTICO.avs"));
  const std::vector<std::string> names{"Desplazamientos", "FuerzasNudos", "Reacciones", "FuerzasElementos",
                                       "LeyesEsfuerzos", "LeyesTensiones", "Nudos", "Elementos", "Materiales",
                                       "PropiedadesG", "Pandeo", "MRE"};
  for (const std::string& n : names) {
    SCOPED_TRACE(n);
    const fs::path file = out / ("PORTICO_" + n + ".html");
    ASSERT_TRUE(fs::exists(file));
    const std::string html = read_file(file);
    EXPECT_NE(html.find("<meta charset=\"ISO-8859-1\">"), std::string::npos);
    EXPECT_NE(html.find("</table>"), std::string::npos);
  }
  // Every notice is kept in the warnings file; the first ten were boxes as well.
  EXPECT_EQ(std::count_if(avs.begin(), avs.end(), [&](const std::string& l) {
              return l.rfind(" Guardado en: " + out.string(), 0) == 0;
            }),
            12);
  EXPECT_EQ(std::count_if(t.begin(), t.end(), [](const std::string& l) { return l.find(") Guardado en: ") != std::string::npos; }),
            10);
  // Only the reduced stiffness of the matrices; the rows of the force laws:
  // 6 load states x 5 bars x 21 points, and the headings.
  EXPECT_FALSE(fs::exists(out / "PORTICO_kij.html"));
  const std::string laws = read_file(out / "PORTICO_LeyesEsfuerzos.html");
  std::ptrdiff_t rows = 0;
  for (std::size_t at = laws.find("<tr>"); at != std::string::npos; at = laws.find("<tr>", at + 1)) ++rows;
  EXPECT_EQ(rows, 1 + 6 * 5 * 21);
  // The transcript tells the shape, the headings and the visible rows of a
  // table, not all its 2520 rows.
  const auto told = std::count_if(t.begin(), t.end(), [](const std::string& l) { return l.rfind("Rejilla: 118 1356 ", 0) == 0; });
  EXPECT_EQ(told, 0) << "the stress laws' page is never shown";
  const auto shown = std::count_if(t.begin(), t.end(), [](const std::string& l) { return l.rfind("Rejilla: 131 1210 ", 0) == 0; });
  EXPECT_LE(shown, 2 + 17);
  EXPECT_NE(std::find(t.begin(), t.end(), "Dialogo: 166 descargado"), t.end());
}

// A working folder whose path puts the end of a saved table's name at the
// 80th character of its notice: the notice keeps the whole text, in the
// warnings file as in the box.
TEST_F(TablesExample, ANoticeKeepsTheWholeNameOfTheFileSaved) {
  // "Guardado en: " + DIR + "/Resultados/PORTICO_Reacciones.html" is 48
  // characters longer than DIR: its last one is the 80th of a piece of 80.
  std::size_t length = 32;
  while (length < dir_.string().size()) length += 80;
  const fs::path longer = dir_.string() + std::string(length - dir_.string().size(), 'x');
  fs::remove_all(longer);
  fs::rename(dir_, longer);
  dir_ = longer;
  const std::string script = read_file(fs::path(VORTANE_SOURCE_DIR) / "examples" / "tablas.guion");
  ASSERT_EQ(shell_test::run_installed(dir_, script, "Datos/portico.dvt"), 0) << read_file(dir_ / "errores.txt");
  const std::string saved = "Guardado en: " + (dir_ / "Resultados" / "PORTICO_Reacciones.html").string();
  ASSERT_TRUE(fs::exists(dir_ / "Resultados" / "PORTICO_Reacciones.html"));
  // The records of the warnings file, each after its blank, joined.
  std::string avs;
  for (const std::string& line : lines_of(read_file(dir_ / "Resultados" / "PORTICO.avs")))
    avs += line.substr(std::min<std::size_t>(1, line.size()));
  EXPECT_NE(avs.find(saved + " "), std::string::npos);
  // The box: its lines (" | " between them in the transcript) joined.
  std::string boxes = read_file(dir_ / "transcripcion.txt");
  for (std::size_t at; (at = boxes.find(" | ")) != std::string::npos;) boxes.erase(at, 3);
  EXPECT_NE(boxes.find(saved), std::string::npos);
}

}  // namespace
