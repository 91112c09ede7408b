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

  // The data file replaced by an example or by one of the tests' own.
  void use_example(const std::string& name) {
    fs::remove(dir_ / "Datos" / example_);
    example_ = name;
    fs::copy_file(examples() / name, dir_ / "Datos" / name);
  }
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
  // The example's method options taken out, so that the run takes the
  // defaults (no scaling of the start, the default move limits).
  void default_options() {
    replace(">PROGRAMACION MATEMATICA\nACC = 1.0E-6\nCOOS = NO\n>CONTROL DE LA OPTIMIZACION\nESCV = SI\n"
            "TIPL = VMAX\nMAXISU = 100\n",
            "");
  }
  std::string output(const std::string& name) const { return read_file(dir_ / "Resultados" / name); }
  // The boxes of the transcript.
  std::vector<std::string> boxes() const {
    std::vector<std::string> out;
    for (const std::string& l : transcript())
      if (l.rfind("Caja: [", 0) == 0) out.push_back(l);
    return out;
  }

};

// Without the stress-ratio start the first design listed by the method is
// the start evaluated by the preparation of "Automático": its constraints
// are those that "Opt. Variables continuas" lists, not zeros.
TEST_F(OptimisationRuns, AutomaticWithoutStressRatioListsTheStartAsEvaluated) {
  default_options();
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

// Latin-1 lines of the program's files.
constexpr std::string_view kParada = " * ATENCION * Proceso interrumpido por el usuario en la iteraci\xF3n    3";

// "Automático" stopped at iteration 3: the results step still lists the
// last design the run accepted (the last one listed in the evolution
// file), and both files then say where the run was stopped.
TEST_F(OptimisationRuns, AStoppedAutomaticRunListsItsLastAcceptedDesignAndTheStop) {
  default_options();
  ASSERT_EQ(run("menu 40118\ndurante tras \"Iter:    3\" menu 4001\nmenu 40124\n"), 0)
      << read_file(dir_ / "errores.txt");
  EXPECT_EQ(boxes(), (std::vector<std::string>{"Caja: [Atenci\xC3\xB3n] (exclamation) Proceso interrumpido  "}));
  const std::vector<std::string> evd = lines_of(output("DIEZBAR.evd"));
  int last = -1;
  for (int k = find_line(evd, " Variables de Dise\xF1o:"); k >= 0; k = find_line(evd, " Variables de Dise\xF1o:", k + 1))
    last = k;
  ASSERT_GE(last, 0);
  EXPECT_EQ(evd[static_cast<std::size_t>(last + 2)].substr(0, 27), "   1 A-1       0.228908E+02");
  EXPECT_GT(find_line(evd, std::string(kParada), last), last);

  const std::vector<std::string> rst = lines_of(output("DIEZBAR.rst"));
  const int control = find_line(rst, " I N F O R M A C I \xD3 N   D E   C O N T R O L");
  ASSERT_GE(control, 0);
  const int properties = find_line(rst, " P R O P I E D A D E S   G E O M E T R I C A S", control);
  ASSERT_GT(properties, control);
  EXPECT_EQ(rst[static_cast<std::size_t>(properties + 8)].substr(0, 25), " -           1 2.2891E+01");
  EXPECT_GT(find_line(rst, std::string(kParada), properties), properties);
}

// "Opt. Variables continuas" stopped at iteration 3: its files end with
// the stop, after the last design listed.
TEST_F(OptimisationRuns, AStoppedContinuousRunSaysWhereItStopped) {
  ASSERT_EQ(run("menu 40042\ndurante tras \"Iter:    3\" menu 4001\nmenu 40124\n"), 0)
      << read_file(dir_ / "errores.txt");
  for (const std::string name : {"DIEZBAR.rst", "DIEZBAR.evd"}) {
    const std::vector<std::string> lines = lines_of(output(name));
    const int note = find_line(lines, std::string(kParada));
    ASSERT_GE(note, 0) << name;
    EXPECT_LT(find_line(lines, " Variables de Dise\xF1o:", note), 0) << name;
  }
}

// The girder with a method the preparation refuses: its box is the only one,
// and the results step does not report the failure as its own.
TEST_F(OptimisationRuns, AFailedBuiltInRunGivesOneBox) {
  use_example("viga_va10.dvt");
  replace("TRSV = OM1T\n", "TRSV = OM1T\n>METODO DE OPTIMIZACION\nMETODO = DUEX\n");
  ASSERT_EQ(run("menu 40118\nmenu 40124\n"), 0) << read_file(dir_ / "errores.txt");
  EXPECT_EQ(boxes(), (std::vector<std::string>{"Caja: [Error] (stop) M\xC3\xA9todo de optimizaci\xC3\xB3n: DUEX no v\xC3\xA1lido  "}));
  EXPECT_EQ(output("VIGA.err").find("MP_RESU"), std::string::npos);
}

// "Finalizar proceso actual" during "Automático" on the girder, whose
// evaluations run no analysis: the stop is served within the run, which
// ends at its next test, and the results say so.
TEST_F(OptimisationRuns, AStopDuringABuiltInRunIsServedWithinTheRun) {
  use_example("viga_va10.dvt");
  ASSERT_EQ(run("menu 40118\ndurante 3 menu 4001\nmenu 40124\n"), 0) << read_file(dir_ / "errores.txt");
  const std::vector<std::string> t = transcript();
  const int stopped = find_line(t, "Caja: [Atenci\xC3\xB3n] (exclamation) Proceso interrumpido");
  ASSERT_GE(stopped, 0);
  EXPECT_LT(find_line(t, "Estado: 3 \"Iter:    4"), 0);
  EXPECT_LT(find_line(t, "Caja: [Vortane]"), 0);  // no question of the iteration limit
  const std::string rst = output("VIGA.rst");
  EXPECT_NE(rst.find(" * ATENCION * Proceso interrumpido por el usuario en la iteraci\xF3n"), std::string::npos);
}

// The first analysis of a mechanism fails: each command ends with a box
// that says so, and the model keeps its start design.
TEST_F(OptimisationRuns, AFailedFirstAnalysisEndsWithABox) {
  replace("5 DX DY DZ\n", "5 DZ\n");
  for (const int command : {40118, 40156, 40042}) {
    ASSERT_EQ(run("menu " + std::to_string(command) + "\nmenu 40124\n"), 0) << read_file(dir_ / "errores.txt");
    EXPECT_EQ(boxes(), (std::vector<std::string>{
                           "Caja: [Error] (stop) La optimizaci\xC3\xB3n no ha podido seguir (ver Avisos).            | "
                           "El modelo conserva el dise\xC3\xB1o inicial.                       "}))
        << command;
  }
}

// Stress ratio leaves a node of the truss loose at its second iteration:
// the run ends with a box, and the model takes back the last design that
// analysed (the areas of the start, not those of the loose design), as
// the data listing asked afterwards shows.
TEST_F(OptimisationRuns, AMechanismInTheMiddleOfARunPutsBackTheLastDesignThatAnalysed) {
  use_fixture("celosia_mecanismo.dvt");
  ASSERT_EQ(run("menu 40156\nmenu 40072\nmenu 40124\n"), 0) << read_file(dir_ / "errores.txt");
  EXPECT_EQ(boxes(), (std::vector<std::string>{
                         "Caja: [Error] (stop) La optimizaci\xC3\xB3n no ha podido seguir (ver Avisos).            | "
                         "Se repone el \xC3\xBAltimo dise\xC3\xB1o analizado.                       "}));
  const std::vector<std::string> rst = lines_of(output("MECANIS.rst"));
  int last = -1;
  for (int k = find_line(rst, " P R O P I E D A D E S   G E O M E T R I C A S"); k >= 0;
       k = find_line(rst, " P R O P I E D A D E S   G E O M E T R I C A S", k + 1))
    last = k;
  ASSERT_GE(last, 0);
  for (int row = 8; row <= 14; row += 2)
    EXPECT_EQ(rst[static_cast<std::size_t>(last + row)].substr(15, 10), "1.0000E+01") << row;
}

}  // namespace
