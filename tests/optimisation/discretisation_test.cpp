// Profile discretisation on a plane truss of three angle bars (L series):
// the raising order of the properties, the passes of the iterative form
// with the real optimiser and with stand-ins for the continuous stages and
// resizing, the round-up form, the bound on the passes and the stress-ratio
// options given back on every way out, and the profile data made for a
// continuous problem.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <filesystem>
#include <string>
#include <vector>

#include "core/text.hpp"
#include "evaluation_fixture.hpp"
#include "input/files.hpp"
#include "input/problem_control.hpp"
#include "optimisation/discretisation.hpp"
#include "optimisation/driver.hpp"
#include "optimisation/functions.hpp"
#include "optimisation/methods.hpp"

namespace {

using namespace core::literals;

// A Latin-1 text as a string, for the lists of expected lines.
std::string s(std::string_view v) { return std::string(v); }

TEST(RaisingOrder, TheCheapestFirstAndTiesInSweepOrder) {
  struct Case {
    std::vector<double> cost;
    std::vector<std::int32_t> before, after;
  };
  for (const Case& c : {// Property 2 first, 3 later in the same sweep, 1 in the next.
                        Case{{5, 3, 3}, {0, 0, 0}, {3, 1, 2}}, Case{{2, 1, 2}, {0, 0, 0}, {3, 1, 2}},
                        // A property already on a profile keeps its number; the count goes on.
                        Case{{4, 9, 2}, {0, 1, 0}, {3, 1, 2}}, Case{{1, 1}, {0, 0}, {1, 2}}}) {
    std::vector<std::int32_t> indpd = c.before;
    int count = static_cast<int>(std::count_if(indpd.begin(), indpd.end(), [](int i) { return i > 0; }));
    const std::vector<int> raised = optimisation::orden_subida(c.cost, indpd, count);
    EXPECT_EQ(indpd, c.after) << testing::PrintToString(c.cost);
    EXPECT_EQ(count, static_cast<int>(c.after.size()));
    for (std::size_t j = 0; j < raised.size(); ++j)
      EXPECT_EQ(indpd[static_cast<std::size_t>(raised[j] - 1)], static_cast<int>(c.after.size() - raised.size() + j + 1));
  }
}

// Areas of the L series (m2) that the truss meets.
constexpr double kL20x3 = 1.12314e-4, kL30x3 = 1.73683e-4, kL25x4 = 1.85314e-4;

class Discretisation : public evaluation_test::EvaluationTest {
 protected:
  void SetUp() override {
    EvaluationTest::SetUp();
    input::CARPETAS.DirPerfiles = (std::filesystem::path(VORTANE_SOURCE_DIR) / "Perfiles").string() + "/";
    optimisation::PASOS_DISCRETIZACION = {};
    optimisation::PASOS_DISCRETIZACION.redimensiona = [this](int, int, int) { ++resizings_; };
  }
  void TearDown() override {
    optimisation::PASOS_DISCRETIZACION = {};
    EvaluationTest::TearDown();
  }
  // The truss with the execution kind given; with height, the height of
  // the top node is a fourth design variable.
  void carga_celosia(std::string_view tipej = "VDISC", bool height = false) {
    std::vector<std::string> lines;
    std::ifstream in(std::filesystem::path(VORTANE_SOURCE_DIR) / "tests" / "optimisation" / "celosia_angulares.dvt");
    for (std::string l; std::getline(in, l);) {
      if (height && l.starts_with(">FUNCION OBJETIVO"))
        for (const char* c : {">COORDENADAS DE DISEÑO", "1 0.0 1", "1.0 1 4 1.0", "COORDENADAS DIRECTAS", "3 Y 1"})
          lines.emplace_back(c);
      lines.push_back(l.starts_with("TIPEJ") ? "TIPEJ = " + std::string(tipej) : l);
      if (height && l.starts_with("1 A 3 G")) lines.emplace_back("4 H 2.0 3.0 4.0");
    }
    prepara(lines);
  }
  // A stand-in for the continuous optimisation: the design put at x and
  // the functions prepared there.
  static void continua_en(std::vector<double> x) {
    optimisation::PASOS_DISCRETIZACION.continua = [x] {
      ASSERT_EQ(core::ESCMDD("VDIS", x), 0);
      optimisation::M_FUNCS(1);
    };
  }
  // The stress-ratio options the iterative form suspends.
  static void opciones(int nitsr0, int nitsr1, bool srdisc) {
    ASSERT_EQ(core::ESCMDE_1("NITSR0", nitsr0), 0);
    ASSERT_EQ(core::ESCMDE_1("NITSR1", nitsr1), 0);
    ASSERT_EQ(core::ESCMDL_1("SRDISC", srdisc), 0);
  }
  void opciones_devueltas(int nitsr0, int nitsr1, bool srdisc) {
    EXPECT_EQ(I("NITSR0", 1), nitsr0);
    EXPECT_EQ(I("NITSR1", 1), nitsr1);
    bool v = !srdisc;
    core::LECMDL_1("SRDISC", v);
    EXPECT_EQ(v, srdisc);
    for (const char* name : {"FCONT", "VCONT", "INDPD", "NUMDIS", "DATSC", "SOLDI", "SOLDS", "VINC", "NVDISC"})
      EXPECT_FALSE(exists(name)) << name;
  }
  std::vector<std::string> evolution() { return stripped(reader_test::kEvd); }
  static void near_all(const std::vector<double>& got, const std::vector<double>& want) {
    ASSERT_GE(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-6 * want[i]) << i;
  }

  int resizings_ = 0;
};

TEST_F(Discretisation, TheOptimumIsRaisedToProfilesWhichTheNextOptimisationKeeps) {
  // The real optimiser both times: 1.0 and 1.803 cm2 lie between profiles
  // (the first below the smallest one), so the first pass raises every bar
  // and the second finds the re-optimised design on the profiles it fixed.
  carga_celosia();
  opciones(2, 3, true);
  optimisation::MVDISC(0);
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors()) << testing::PrintToString(notices());
  near_all(doubles("VDIS"), {kL20x3, kL25x4, kL25x4});
  near_all(doubles("DMIN"), {kL20x3, kL25x4, kL25x4});
  EXPECT_EQ(core::ESTADO_OPTIM.PasadaDiscretizacion, 2);
  EXPECT_EQ(resizings_, 1);
  EXPECT_EQ(texts("IDPERF", 12), (std::vector<std::string>{"20.3", "25.4", "25.4"}));
  EXPECT_EQ(ints("PROPD"), (std::vector<int>{2, 2, 2}));
  EXPECT_NEAR(D("FOBJ", 1), 7850.0 * (4.0 * kL20x3 + 2.0 * std::sqrt(13.0) * kL25x4), 1e-6);
  opciones_devueltas(2, 3, true);

  const std::vector<std::string> r = results();
  EXPECT_TRUE(in_order(r, {s("Discretización:    1"_l1), "=====================", "Soluciones continuas y discretas",
                           s("Función objetivo"_l1), "v_cont.        v_act.       v_disc. % inc_f",
                           "Numero minimo de propiedades a discretizar      3",
                           "Numero de propiedades discretas                 3",
                           "kpd        v_cont.        v_act.       v_disc. % inc_p   % inc_f    estado no. nd.",
                           "Obtenida una posible solucion discreta", s("Discretización:    2"_l1)}));
  EXPECT_FALSE(has_part(r, "Geometría"_l1));
  // The first bar of the first pass: its continuous area, the profile it
  // was raised to, 12.43 % more, and the order of its raise (last: its
  // estimated cost is the highest).
  const auto row = std::find_if(r.begin(), r.end(), [](const std::string& l) { return l.starts_with("1  0.9989"); });
  ASSERT_NE(row, r.end()) << testing::PrintToString(r);
  EXPECT_NE(row->find("0.112314E-03  12.430     2.922  discreta   3   1"), std::string::npos) << *row;
}

TEST_F(Discretisation, AnOptimumOnProfilesEndsAfterOnePass) {
  // Within a relative 1e-6 of a profile counts as on it, and moves onto it.
  // The height of the top node, a geometric variable, gets its own table.
  carga_celosia("VDISC", true);
  continua_en({kL20x3 * (1.0 + 5e-7), kL25x4, kL25x4, 3.5});
  int reoptimisations = 0;
  optimisation::PASOS_DISCRETIZACION.reoptimiza = [&] { ++reoptimisations; };
  optimisation::MVDISC(0);
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors()) << testing::PrintToString(notices());
  EXPECT_EQ(core::ESTADO_OPTIM.PasadaDiscretizacion, 1);
  EXPECT_EQ(reoptimisations, 0);
  EXPECT_EQ(resizings_, 1);
  near_all(doubles("VDIS"), {kL20x3, kL25x4, kL25x4});
  EXPECT_DOUBLE_EQ(doubles("VDIS")[0], doubles("DMIN")[0]);
  const std::vector<std::string> r = results();
  EXPECT_TRUE(has(r, "Obtenida una posible solucion discreta"));
  EXPECT_FALSE(has_part(r, "Discretización:    2"_l1));
  EXPECT_TRUE(in_order(r, {s("Incremento estimado de la función objetivo                    0.000"_l1), "",
                           s("Geometría"_l1), "---------", "kvg        v_cont.        v_act.       v_disc. % inc_v",
                           std::string(54, '-'), "4  0.350000E+01  0.350000E+01  0.350000E+01   0.000"}));
  EXPECT_TRUE(has(evolution(), "Obtenida una posible solucion discreta"));
}

TEST_F(Discretisation, AViolatedDiscreteDesignIsResizedAndFixedThere) {
  // The inclined bars on 30x3 (1.737 cm2) are overstressed: the discrete
  // design is resized (here: every bar one profile up) and fixed there.
  carga_celosia();
  continua_en({kL20x3, kL30x3, kL30x3});
  optimisation::PASOS_DISCRETIZACION.redimensiona = [this](int, int, int) {
    if (++resizings_ == 1) return;
    std::vector<double> x = doubles("VDIS");
    for (double& v : x) v *= 1.001;
    ASSERT_EQ(core::ESCMDD("VDIS", x), 0);
    optimisation::M_VDISC(0);
    optimisation::M_FUNCS(0);
  };
  optimisation::MVDISC(0);
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors()) << testing::PrintToString(notices());
  EXPECT_EQ(resizings_, 2);
  near_all(doubles("VDIS"), {1.42314e-4, kL25x4, kL25x4});
  EXPECT_EQ(doubles("DMIN"), doubles("VDIS"));
  EXPECT_TRUE(in_order(results(), {"Obtenida una posible solucion discreta",
                                   s("* ATENCION * El diseño discreto viola restricciones"_l1), s("Discretización:    1"_l1)}));
}

TEST_F(Discretisation, AResizingThatCannotMendTheDesignEndsTheMethod) {
  // Without this end the check would repeat on the same design for ever.
  carga_celosia();
  continua_en({kL20x3, kL30x3, kL30x3});
  opciones(1, 1, false);
  optimisation::MVDISC(0);
  EXPECT_EQ(core::STATUS, 10);
  EXPECT_EQ(resizings_, 2);
  EXPECT_TRUE(has_part(notices(), "El redimensionado no corrige las restricciones violadas"));
  opciones_devueltas(1, 1, false);
}

TEST_F(Discretisation, FivePassesWithoutADiscreteDesignEndTheMethod) {
  // Each re-optimisation leaves every bar just above the profile it was
  // raised to.
  carga_celosia();
  continua_en({1.0e-4, 1.8e-4, 1.8e-4});
  int reoptimisations = 0;
  optimisation::PASOS_DISCRETIZACION.reoptimiza = [&] {
    ++reoptimisations;
    std::vector<double> x = doubles("VDIS");
    for (double& v : x) v *= 1.0001;
    ASSERT_EQ(core::ESCMDD("VDIS", x), 0);
  };
  opciones(2, 3, true);
  optimisation::MVDISC(0);
  EXPECT_EQ(core::STATUS, 10);
  EXPECT_EQ(reoptimisations, optimisation::kPasadasDiscretizacion);
  EXPECT_EQ(core::ESTADO_OPTIM.PasadaDiscretizacion, optimisation::kPasadasDiscretizacion);
  EXPECT_TRUE(has(notices(), "Número máximo (5) de iteraciones de discretización."_l1)) << testing::PrintToString(notices());
  EXPECT_TRUE(has_part(results(), "Discretización:    5"_l1));
  opciones_devueltas(2, 3, true);
  // Every bar was raised once per pass; the bounds follow the last raise.
  for (double v : doubles("DMIN")) EXPECT_GT(v, kL25x4);
}

TEST_F(Discretisation, TheRoundUpFormTakesTheProfilesAboveAndListsTheLabels) {
  carga_celosia("VDISC_RU");
  continua_en({1.0e-4, 1.8e-4, 1.8e-4});
  opciones(2, 3, true);
  optimisation::MVDISC(1);
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors()) << testing::PrintToString(notices());
  near_all(doubles("VDIS"), {kL20x3, kL25x4, kL25x4});
  EXPECT_EQ(resizings_, 0);
  const std::vector<std::string> e = evolution();
  EXPECT_TRUE(in_order(e, {std::string(36, '*'), s("Discretización de Perfiles (RoundUp)"_l1), std::string(36, '*')}))
      << testing::PrintToString(e);
  const auto banner = std::find(e.begin(), e.end(), "Discretización de Perfiles (RoundUp)"_l1);
  EXPECT_TRUE(std::any_of(banner, e.end(), [](const std::string& l) { return l.find("25.4") != std::string::npos; }))
      << testing::PrintToString(e);
  EXPECT_FALSE(has_part(results(), "Discretización:"_l1));
  opciones_devueltas(2, 3, true);
}

TEST_F(Discretisation, AContinuousProblemGetsItsProfileDataOnFirstUse) {
  // "OPTIM" loads no profile data; the discrete design applied makes them.
  carga_celosia("OPTIM");
  ASSERT_FALSE(exists("GAMAD"));
  optimisation::M_FUNCS(1);
  optimisation::MP_OPTIM("DISC");
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors()) << testing::PrintToString(notices());
  EXPECT_EQ(texts("GAMAD", 8), (std::vector<std::string>{"L", "L", "L"}));
  EXPECT_EQ(texts("IDPERF", 12)[0], "50.6");
  EXPECT_GE(doubles("VDIS")[0], 5.0e-4);
}

}  // namespace
