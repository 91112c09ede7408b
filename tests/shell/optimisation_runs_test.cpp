// Runs of the optimisation commands end to end, headless, on the ten-bar
// truss and its variants: what the first listing of "Automático" shows,
// the move limits of a problem with a fixed variable and a coordinate
// variable, and how a stopped or failed run ends.
#include <algorithm>
#include <fstream>

#include "shell_support.hpp"

namespace {

using shell_test::find_line;
using shell_test::lines_of;
using shell_test::read_file;
namespace fs = std::filesystem;

class OptimisationRuns : public shell_test::InstalledExample {
 protected:
  OptimisationRuns() : InstalledExample("diez_barras.dvt") {}

  // The data file replaced by one of the tests' own.
  void use_fixture(const std::string& name) {
    fs::remove(dir_ / "Datos" / example_);
    example_ = name;
    fs::copy_file(fs::path(VORTANE_SOURCE_DIR) / "tests" / "shell" / name, dir_ / "Datos" / name);
  }
  // One text of the data file replaced by another.
  void replace(std::string_view from, std::string_view to) {
    std::string data = read_file(dir_ / "Datos" / example_);
    const std::size_t k = data.find(from);
    ASSERT_NE(k, std::string::npos) << from;
    data.replace(k, from.size(), to);
    std::ofstream(dir_ / "Datos" / example_, std::ios::binary) << data;
  }
  std::string output(const std::string& name) const { return read_file(dir_ / "Resultados" / name); }

};

// Without the stress-ratio start the first design listed by the method is
// the start evaluated by the preparation of "Automático": its constraints
// are those that "Opt. Variables continuas" lists, not zeros.
TEST_F(OptimisationRuns, AutomaticWithoutStressRatioListsTheStartAsEvaluated) {
  replace("NITSR0 = 5", "NITSR0 = 0");
  for (const int command : {40118, 40042}) {
    ASSERT_EQ(run("menu " + std::to_string(command) + "\nmenu 40124\n"), 0) << read_file(dir_ / "errores.txt");
    const std::vector<std::string> t = transcript();
    const int first = find_line(t, "Estado: 4 \" rmv =");
    ASSERT_GE(first, 0) << command;
    EXPECT_EQ(t[static_cast<std::size_t>(first)], "Estado: 4 \" rmv =       -0.969787\"") << command;
    const std::vector<std::string> evd = lines_of(output("DIEZBAR.evd"));
    const int listed = find_line(evd, " Restricciones:");
    ASSERT_GE(listed, 0) << command;
    EXPECT_EQ(evd[static_cast<std::size_t>(listed + 2)],
              "     1  0.218540E+00     2  0.839501E+00     3  0.181460E+00     4  0.760499E+00")
        << command;
  }
}

// A fixed area ahead of the height of the upper nodes: each row of the
// table of move limits takes the rule and the label of its own design
// variable, the height the geometric one (0.5 of its range of 1/3).
TEST_F(OptimisationRuns, MoveLimitsFollowTheDesignVariableOfEachRow) {
  use_fixture("diez_barras_altura.dvt");
  ASSERT_EQ(run("menu 40042\ncaja no\nmenu 40124\n"), 0) << read_file(dir_ / "errores.txt");
  const std::vector<std::string> rst = lines_of(output("DIEZALT.rst"));
  const int table = find_line(rst, " Limites de las variables de optimizacion");
  ASSERT_GE(table, 0);
  const int rows = find_line(rst, " ----", table) + 1;
  ASSERT_GT(rows, table);
  EXPECT_EQ(rst[static_cast<std::size_t>(rows)].substr(0, 19), "    1 A-2          ");
  EXPECT_EQ(rst[static_cast<std::size_t>(rows + 8)].substr(0, 19), "    9 A-10         ");
  EXPECT_EQ(rst[static_cast<std::size_t>(rows + 9)],
            "   10 H            0.166667     0.833333     1.000000     1.166667");
}

// Without the reduction sub-block the stress constraints of two bars of
// their own properties, both of which must be retained, are retained: the
// run reaches its end.
TEST_F(OptimisationRuns, WithoutTheReductionSubBlockEveryConstraintMayBeRetained) {
  replace(">REDUCCION DEL PROBLEMA DE DISEÑO\nVMAXRO = 1.0\nNMINRO = 1\nNMAXRO = 18\n", "");
  replace("TIPO = TENSION ELEMENTOS = 1 A 10", "TIPO = TENSION ELEMENTOS = 1 A 2");
  replace(">RESTRICCIONES DE DESPLAZAMIENTO\n1 1 2.0 2.0\n1 2 2.0 2.0\n2 1 2.0 2.0\n2 2 2.0 2.0\n"
          "3 1 2.0 2.0\n3 2 2.0 2.0\n4 1 2.0 2.0\n4 2 2.0 2.0\n",
          "");
  ASSERT_EQ(run("menu 40042\nmenu 40124\n"), 0) << read_file(dir_ / "errores.txt");
  const std::string errors = output("DIEZBAR.err");
  EXPECT_EQ(errors.find("REDRES"), std::string::npos) << errors;
  const std::vector<std::string> t = transcript();
  EXPECT_LT(find_line(t, "Caja: [Error]"), 0);
  EXPECT_GE(find_line(t, "Estado: 3 \"Iter:    2"), 0);
  EXPECT_NE(output("DIEZBAR.rst").find("Consideradas     2 restricciones, del total de     2."), std::string::npos);
}

}  // namespace
