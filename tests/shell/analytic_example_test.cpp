// Opt. Variables continuas on the 25-bar tower with analytic derivatives,
// headless with the example's optimisation script: NLPQL reaches the
// tower's published optimum weight, each derivative stage reports the
// method the automatic choice weighed, and nothing goes to the errors file.
#include <cstdlib>
#include <string>

#include "shell_support.hpp"

namespace {

using shell_test::lines_of;
using shell_test::read_file;

class AnalyticExample : public shell_test::InstalledExample {
 protected:
  AnalyticExample() : InstalledExample("torre_analitica.dvt") {}
};

TEST_F(AnalyticExample, TheTowerReachesItsOptimumWithAnalyticDerivatives) {
  ASSERT_EQ(run(read_file(examples() / "optimizar_torre_analitica.guion")), 0) << read_file(dir_ / "errores.txt");
  EXPECT_EQ(read_file(dir_ / "Resultados" / "TORRE25A.err"), "");
  // The last objective on the status bar: 545 lb, as the literature gives it.
  double last = 0.0;
  for (const std::string& l : transcript())
    if (const auto at = l.find("Fobj ="); at != std::string::npos) last = std::atof(l.c_str() + at + 6);
  EXPECT_NEAR(last, 545.0, 0.01 * 545.0);
  const std::vector<std::string> r = lines_of(read_file(dir_ / "Resultados" / "TORRE25A.rst"));
  EXPECT_NE(std::find(r.begin(), r.end(), " Datos para derivadas analiticas"), r.end());
}

}  // namespace
