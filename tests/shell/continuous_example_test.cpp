// "Opt. Variables continuas" (40042) on the ten-bar truss end to end,
// headless: the direct method runs to the optimum with its progress strip
// and status bar, and "Finalizar proceso actual" (4001) during the run
// stops it with the strip closed; the joint-cost objective of a tower and
// its foundations ends a run with its refusal; and the stepped footing of
// the examples reaches its least cost by the methods that can reach it.
#include <algorithm>
#include <fstream>
#include <sstream>

#include "shell_support.hpp"

namespace {

using shell_test::find_line;
using shell_test::lines_of;
using shell_test::read_file;

class ContinuousExample : public shell_test::InstalledExample {
 protected:
  ContinuousExample() : InstalledExample("diez_barras.dvt") {}
};

TEST_F(ContinuousExample, TheDirectMethodShowsItsIterationsAndClosesItsStrip) {
  ASSERT_EQ(run("menu 40042\nmenu 40124\n"), 0) << read_file(dir_ / "errores.txt");
  const std::vector<std::string> t = transcript();
  const int shown = find_line(t, "Dialogo: 148 mostrado no modal");
  ASSERT_GE(shown, 0);
  const int clock = find_line(t, "Estado: 1 \"T-CPU: ", shown);
  EXPECT_GT(clock, shown);
  const int first = find_line(t, "Estado: 3 \"Iter:    1, Fobj =", shown);
  EXPECT_GT(first, shown);
  EXPECT_GT(find_line(t, "Dialogo: 148 descargado", first), first);
  EXPECT_EQ(read_file(dir_ / "Resultados" / "DIEZBAR.err"), "");
}

TEST_F(ContinuousExample, FinishingTheProcessStopsTheRunAndClosesTheStrip) {
  // The stop arrives at the first message pump of the run after iteration 3 is shown.
  ASSERT_EQ(run("menu 40042\ndurante tras \"Iter:    3\" menu 4001\nmenu 40124\n"), 0)
      << read_file(dir_ / "errores.txt");
  const std::vector<std::string> t = transcript();
  const int stopped = find_line(t, "Caja: [Atención] (exclamation) Proceso interrumpido");
  ASSERT_GE(stopped, 0);
  EXPECT_GT(find_line(t, "Dialogo: 148 descargado", stopped), stopped);
  EXPECT_LT(find_line(t, "Estado: 3 \"Iter:    5"), 0);  // the run ends at its next test
}

// The joint cost of a tower and its foundations ("COSC") is refused by the
// evaluation of the objective: the run ends with its report at the first
// evaluation, and the program goes on to its next command.
TEST_F(ContinuousExample, TheJointCostOfATowerAndItsFoundationsIsRefusedAtItsFirstEvaluation) {
  std::string data = read_file(dir_ / "Datos" / example_);
  const auto replace = [&data](std::string_view from, std::string_view to) {
    const std::size_t k = data.find(from);
    ASSERT_NE(k, std::string::npos) << from;
    data.replace(k, from.size(), to);
  };
  replace("TIPF = PESO", "TIPF = COSC\nFACTORES DE COSTE\n1 A 10 CPUP 1.0");
  replace(">PROPIEDADES DE DISE", ">SENSIBILIDADES DEL DISE\xC3\x91O\nTIPDFO = DFC\nTIPDRE = DFC\n>PROPIEDADES DE DISE");
  { std::ofstream(dir_ / "Datos" / example_, std::ios::binary) << data; }

  ASSERT_EQ(run("menu 40042\nmenu 40042\nmenu 40124\n"), 0) << read_file(dir_ / "errores.txt");
  const std::vector<std::string> errors = lines_of(read_file(dir_ / "Resultados" / "DIEZBAR.err"));
  const auto count = [&errors](std::string_view text) {
    return std::count_if(errors.begin(), errors.end(),
                         [text](const std::string& l) { return l.find(text) != std::string::npos; });
  };
  // Each run ends at its first evaluation: no perturbed analysis is made.
  EXPECT_EQ(count("Funcion objetivo COSC, no implementada"), 2) << read_file(dir_ / "Resultados" / "DIEZBAR.err");
  EXPECT_EQ(count("Detectado en: MFOBJ"), 2);
  EXPECT_EQ(count("DREACS"), 0);
  const std::vector<std::string> t = transcript();
  // The fatal-error box, and the progress strip closed after it.
  const int shown = find_line(t, "Dialogo: 148 mostrado no modal");
  ASSERT_GE(shown, 0);
  const int box = find_line(t, "Caja: [Error] (stop) ** ERROR ** irrecuperable", shown);
  EXPECT_GT(box, shown);
  EXPECT_GT(find_line(t, "Dialogo: 148 descargado", box), box);
}

}  // namespace

namespace {

// The stepped footing of the examples optimised by each method under the
// option lines it ships and those a user adds: the direct method by either
// solver and the primal approximations "SLA" without move limits (the
// example's own approximation lines) reach the same least cost
// with every constraint met; the methods that do not reach it end with the
// failure of their sub-problem, never with a report of the variables' own
// services (a built-in problem's variables have no link to a property or a
// coordinate).
class FootingExample : public shell_test::InstalledExample {
 protected:
  FootingExample() : InstalledExample("zapata_cim2.dvt") {}

  // The example (or the data given) with its approximation lines
  // replaced by others (when given) and the option lines before its end,
  // run by 40042.
  void optimise(const std::string& options, const std::string& approximation = {}, std::string data = {}) {
    if (data.empty()) data = read_file(examples() / example_);
    if (!approximation.empty()) {
      const std::size_t k = data.find(kAproximacion);
      ASSERT_NE(k, std::string::npos);
      data.replace(k, kAproximacion.size(), approximation);
    }
    const std::size_t end = data.rfind("*FIN");
    ASSERT_NE(end, std::string::npos);
    data.insert(end, options);
    std::ofstream(dir_ / "Datos" / example_, std::ios::binary) << data;
    std::filesystem::remove_all(dir_ / "Resultados");  // each run's files on their own
    ASSERT_EQ(run("menu 40042\nmenu 40124\n"), 0) << read_file(dir_ / "errores.txt");
  }

  // The approximation lines the example ships, which the direct method
  // does not read.
  static constexpr std::string_view kAproximacion = "APRO = SLA\nLIMOV = NO\n";
};

const std::string kDiap = ">METODO DE OPTIMIZACION\nMETODO = DIAP\n";
const std::string kDuap = ">METODO DE OPTIMIZACION\nMETODO = DUAP\n";

// The notice of a design scaling asked on a built-in problem.
const std::string kSinEscalado =
    "Caja: [Atención] (exclamation) Escalado de Diseño: el problema no tiene propiedades de diseño";

struct FootingMethod {
  const char* name;
  std::string options;        // added at the end
  std::string approximation;  // in place of the shipped approximation lines, when not empty
  bool optimum;               // reaches the least cost; otherwise ends at its sub-problem's failure
  bool scaling = false;       // asks for design scaling, which a built-in problem answers with its notice
};

TEST_F(FootingExample, EachMethodReachesTheLeastCostOrEndsAtItsOwnFailure) {
  const std::string nlpq = ">PROGRAMACION MATEMATICA\nALGO = NLPQ\n", vf13 = ">PROGRAMACION MATEMATICA\nALGO = VF13\n";
  const std::string escalado = std::string(kAproximacion) + "ESCV = SI\n";
  const FootingMethod methods[] = {
      {"DIEX NLPQL", nlpq, "", true},
      {"DIEX VF13", vf13, "", true},
      {"DIAP SLA NLPQL", kDiap + nlpq, "", true},
      {"DIAP SLA VF13", kDiap + vf13, "", true},
      {"DIAP SHA NLPQL", kDiap, "APRO = SHA\nLIMOV = SI\n", false},
      {"DUAP MMA VF13", kDuap + vf13, "APRO = MMA\nLIMOV = SI\n", false},
      {"DIEX NLPQL ESCV", nlpq, escalado, true, true},
      {"DIAP SLA ESCV", kDiap, escalado, true, true},
      {"DIAP SHA ESCV", kDiap, "APRO = SHA\nLIMOV = SI\nESCV = SI\n", false, true},
  };
  for (const FootingMethod& m : methods) {
    SCOPED_TRACE(m.name);
    optimise(m.options + "\n", m.approximation);
    const std::string errors = read_file(dir_ / "Resultados" / "ZAPATA.err");
    const std::vector<std::string> evd = lines_of(read_file(dir_ / "Resultados" / "ZAPATA.evd"));
    if (m.scaling) {
      EXPECT_GE(find_line(transcript(), kSinEscalado), 0);
    }
    if (!m.optimum) {
      // The run gets to its first sub-problem and ends there, with the
      // program going on to its next command.
      EXPECT_GE(find_line(evd, " Subproblema    1"), 0);
      for (const char* service : {"INF_VARS", "LIMVAR", "MESCV"})
        EXPECT_EQ(errors.find(service), std::string::npos) << errors;
      continue;
    }
    int notices = 0;
    for (const std::string& line : transcript()) {
      if (line.rfind("Caja: ", 0) != 0) continue;
      EXPECT_TRUE(m.scaling) << line;
      EXPECT_EQ(line.rfind(kSinEscalado, 0), 0u) << line;
      ++notices;
    }
    if (m.scaling) {
      EXPECT_GE(notices, 1);
    }
    EXPECT_EQ(errors, "");
    // The last design of the evolution file: its cost and its constraints.
    double cost = 0.0, worst = 1.0e30;
    int last = -1;
    for (int k = 0; k < static_cast<int>(evd.size()); ++k)
      if (evd[static_cast<std::size_t>(k)].rfind(" Funcion Objetivo:", 0) == 0) last = k;
    ASSERT_GE(last, 0);
    cost = std::stod(evd[static_cast<std::size_t>(last)].substr(18));
    const int block = find_line(evd, " Restricciones:", last);
    ASSERT_GT(block, last);
    int values = 0;
    for (std::size_t k = static_cast<std::size_t>(block) + 2; k < evd.size() && !evd[k].empty(); ++k) {
      std::istringstream in(evd[k]);
      int n = 0;
      double g = 0.0;
      while (in >> n >> g) worst = std::min(worst, g), ++values;
    }
    EXPECT_EQ(values, 31);
    EXPECT_NEAR(cost, 610.26, 0.5);
    EXPECT_GE(worst, -1.0e-3);
  }
}

}  // namespace

namespace {

// The footing under the small tower moments of its first data (d/t cannot
// reach 5 within HMIN, so that no design meets every constraint): the
// direct method ends with its solver's failure in a box by either solver,
// NLPQL after its restarts and VF13 at its inconsistent constraints.
TEST_F(FootingExample, TheDirectMethodTellsTheFailureOfEachSolverWhenNoDesignIsFeasible) {
  std::string data = read_file(examples() / example_);
  for (const auto& [from, to] : {std::pair{"-20000.0  0.0     24000.0", "-20000.0  0.0     1500.0"},
                                 std::pair{"10000.0  24000.0", "10000.0  1500.0"}}) {
    const std::size_t k = data.find(from);
    ASSERT_NE(k, std::string::npos) << from;
    data.replace(k, std::string_view(from).size(), to);
  }
  const struct {
    const char* algo;
    const char* box;
    const char* record;  // in the errors file, Latin-1
  } solvers[] = {
      {"NLPQ", "Caja: [Vortane] (exclamation, si/no)   Realizado el número máximo de iteraciones",
       "    Realizado el n\xFAmero m\xE1ximo de iteraciones"},
      {"VF13", "Caja: [Atención] (exclamation) **ERROR** En alg. de optimizacion VF13",
       " Error *           5 * en algoritmo de optimizacion VF13"},
  };
  for (const auto& s : solvers) {
    SCOPED_TRACE(s.algo);
    optimise(std::string(">PROGRAMACION MATEMATICA\nALGO = ") + s.algo + "\n", {}, data);
    EXPECT_GE(find_line(transcript(), s.box), 0);
    EXPECT_NE(read_file(dir_ / "Resultados" / "ZAPATA.err").find(s.record), std::string::npos)
        << read_file(dir_ / "Resultados" / "ZAPATA.err");
  }
}

}  // namespace
