// The sizing methods on the ten-bar truss end to end, headless, with the
// example's script: "Stress ratio" (40156), then "Escalado del diseño"
// (40040); "Automático" (40118); "Finalizar proceso actual" (4001)
// while stress ratio runs; and the checks of a steel standard without
// structural types.
#include "shell_support.hpp"

namespace {

using shell_test::find_line;
using shell_test::lines_of;
using shell_test::read_file;

class SizingExample : public shell_test::InstalledExample {
 protected:
  SizingExample() : InstalledExample("diez_barras.dvt") {}
  std::vector<std::string> results() const { return lines_of(read_file(dir_ / "Resultados" / "DIEZBAR.rst")); }
  static int count(const std::vector<std::string>& lines, std::string_view part) {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& l) { return l.find(part) != std::string::npos; }));
  }
};

TEST_F(SizingExample, StressRatioAndDesignScalingWriteTheirFactorTables) {
  ASSERT_EQ(run(read_file(examples() / "optimizar.guion")), 0) << read_file(dir_ / "errores.txt");
  EXPECT_EQ(read_file(dir_ / "Resultados" / "DIEZBAR.err"), "");

  const std::vector<std::string> t = transcript();
  const int sr = find_line(t, "Caja: [Información] (information) Realizadas   5  iteraciones de Stress Ratio");
  EXPECT_GE(sr, 0);
  EXPECT_GT(find_line(t, "Caja: [Información] (information) Se ha obtenido un diseño con violación máxima:", sr), sr);

  const std::vector<std::string> r = results();
  EXPECT_EQ(count(r, " Iteraci\xF3n Stress Ratio n\xFAmero "), 5);
  EXPECT_EQ(count(r, " Factores de Escalado. M\xE9todo: srat Variables continuas"), 5);
  EXPECT_EQ(count(r, " Factores de Escalado. M\xE9todo: esca Variables continuas"), 1);
  EXPECT_EQ(count(r, " kpg   fac_t   fac_e   fac_d  fac_eg   fac_m  fac_rc"), 6);
  EXPECT_EQ(count(r, "   Consideradas    18 restricciones, del total de    18."), 1);
  EXPECT_GE(count(r, " Modulo de comprobacion de restricciones"), 1);
}

TEST_F(SizingExample, TheAutomaticSequenceStartsWithStressRatioAndEndsWithTheDirectMethod) {
  ASSERT_EQ(run("menu 40118\nmenu 40124\n"), 0) << read_file(dir_ / "errores.txt");
  const std::vector<std::string> t = transcript();
  const int checked = find_line(t, "Elemento: 40118 ventana 0 marcado");
  ASSERT_GE(checked, 0);
  const int iterating = find_line(t, "Estado: 3 \"Iter:    1, Fobj =", checked);
  EXPECT_GT(iterating, checked);
  EXPECT_GT(find_line(t, "Elemento: 40118 ventana 0 desmarcado", iterating), iterating);
  EXPECT_EQ(count(results(), " Iteraci\xF3n Stress Ratio n\xFAmero "), 5);
  EXPECT_EQ(read_file(dir_ / "Resultados" / "DIEZBAR.err"), "");
}

// The checks of the steel standard NBE-MV on a model without structural
// types: the stress constraints need no buckling data, so the run goes on;
// the buckling data of the trace lines are left out, told once.
TEST_F(SizingExample, TheStandardsChecksWithoutStructuralTypesTraceWithoutBucklingData) {
  std::string data = read_file(examples() / "diez_barras.dvt");
  const std::string kind = "TIPO = TENSION ELEMENTOS = 1 A 10\n";
  const std::size_t at = data.find(kind);
  ASSERT_NE(at, std::string::npos);
  data.insert(at + kind.size(), "NORMA = NBE-MV\n");
  std::ofstream(dir_ / "Datos" / "diez_nbe.dvt", std::ios::binary) << data;
  ASSERT_EQ(shell_test::run_installed(dir_, "menu 40118\nmenu 40124\n", "Datos/diez_nbe.dvt"), 0)
      << read_file(dir_ / "errores.txt");
  const std::vector<std::string> t = transcript();
  EXPECT_EQ(find_line(t, "Caja: [Error]"), -1);
  EXPECT_EQ(read_file(dir_ / "Resultados" / "DIEZBAR.err"), "");
  const std::string notice = "Sin tipos estructurales: los datos de pandeo no se escriben en la traza";
  EXPECT_EQ(count(lines_of(read_file(dir_ / "Resultados" / "DIEZBAR.avs")), notice), 1);
  const std::vector<std::string> evd = lines_of(read_file(dir_ / "Resultados" / "DIEZBAR.evd"));
  const int compressed = count(evd, " CC: ke= ");
  EXPECT_GT(compressed, 0);
  EXPECT_EQ(count(evd, "     area=  "), compressed);
  EXPECT_EQ(count(evd, " rg1  = "), 0);
  EXPECT_EQ(count(evd, "     omega= "), compressed);
}

TEST_F(SizingExample, AnotherLoadPreparesTheFunctionsAgain) {
  // The second run must not re-evaluate on the arrays of the first problem.
  ASSERT_EQ(run("menu 40156\narchivo \"Datos/diez_barras.dvt\"\nmenu 40145\nmenu 40156\nmenu 40124\n"), 0)
      << read_file(dir_ / "errores.txt");
  const std::vector<std::string> t = transcript();
  const std::string done = "Caja: [Información] (information) Realizadas   5  iteraciones de Stress Ratio";
  const int first = find_line(t, done);
  ASSERT_GE(first, 0);
  EXPECT_GT(find_line(t, done, first + 1), first);
  EXPECT_EQ(read_file(dir_ / "Resultados" / "DIEZBAR.err"), "");
}

TEST_F(SizingExample, FinishingTheProcessStopsStressRatioAtItsNextTest) {
  // The stop arrives during the first analysis, that of the starting design.
  ASSERT_EQ(run("menu 40156\ndurante tras \"An\xC3\xA1lisis\" menu 4001\nmenu 40156\nmenu 40124\n"), 0)
      << read_file(dir_ / "errores.txt");
  const std::vector<std::string> t = transcript();
  const int stopped = find_line(t, "Caja: [Atención] (exclamation) Proceso interrumpido");
  ASSERT_GE(stopped, 0);
  const int first = find_line(t, "Caja: [Información] (information) Realizadas   0  iteraciones de Stress Ratio", stopped);
  EXPECT_GT(first, stopped);
  // The program goes on: the command again runs its five iterations.
  EXPECT_GT(find_line(t, "Caja: [Información] (information) Realizadas   5  iteraciones de Stress Ratio", first), first);
  EXPECT_EQ(count(results(), " Iteraci\xF3n Stress Ratio n\xFAmero    1"), 1);
}

}  // namespace
