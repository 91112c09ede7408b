// Resizing against answers found by hand on a statically determinate
// truss, whose bar forces do not depend on the areas: a bar of force N
// needs A >= |N| / sigma, so each property ends at the smallest profile of
// the catalogue at or above that area.  The catalogue is the test's own.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/notices.hpp"
#include "core/text.hpp"
#include "evaluation_fixture.hpp"
#include "optimisation/discrete_profiles.hpp"
#include "optimisation/methods.hpp"
#include "optimisation/normalisation.hpp"
#include "optimisation/resizing.hpp"
#include "design/reader_support.hpp"
#include "design/transformation.hpp"

namespace {

using evaluation_test::EvaluationTest;
using namespace core::literals;

// The triangle of the sizing tests with P = 120 kN: bar 1-2 needs
// A1* = P/3/sigma = 4.0 cm2, bars 2-3 and 3-1 need P sqrt(13)/6/sigma =
// 7.2111 cm2.  The catalogue "L" (cm2):
//   2.0 3.0 3.95 3.99 4.01 5.0 7.0 7.25 9.0 12.0
// 3.95 and 3.99 fall short of A1* (g = -0.0127 and -0.0025, both below
// -2 ACC with ACC 0.001), 4.01 is the first that meets it, 0.5 % above
// 3.99; 7.0 falls short of 7.2111 and 7.25 meets it.
const std::vector<double> kCatalogo{2.0, 3.0, 3.95, 3.99, 4.01, 5.0, 7.0, 7.25, 9.0, 12.0};
constexpr double kCm2 = 1.0e-4;

struct Problema {
  std::string tipej = "OPTIM";
  std::string lo = "1.0E-4", start = "2.0E-4", hi = "1.0E-3";
  std::string displacement = "";  // a limit on node 3's vertical movement, m
  // The areas' variables inactive and Young's modulus the one active variable.
  bool modulus_only = false;
  // A second load state, P 1.2 times as large, and the lines of a
  // ">REDIMENSIONADO" block.
  bool second_state = false;
  std::vector<std::string> resizing = {};
};

std::vector<std::string> datos(const Problema& p) {
  std::vector<std::string> d{
      "*CONTROL DEL PROBLEMA", "IDPR = TRES", "IDPU = TOEF", "TIPEJ = " + p.tipej, "TIPEST = EE_NA", "SISUNI = SI",
      "*PARAMETROS DE ANALISIS", ">TIPO DE ANALISIS", "TIPAN = LINE", ">COORDENADAS", "1 0 0 0", "2 4 0 0",
      "3 2 3 0", ">RESTRICCIONES", "TODO GX GY GZ DZ", "1 DX DY", "2 DY", ">MATERIALES", "1 2.1E11 0 0.3 78500",
      ">PROPIEDADES", "{1 A 3} " + p.start, ">ELEMENTOS", "GRUP BNA", "1 1 2 1 1", "2 2 3 1 2", "3 3 1 1 3",
      ">CARGAS", "ESTADO \"P\"", "CARGAS EN NUDOS", "3 0 -120000 0"};
  if (p.second_state)
    for (const char* l : {"ESTADO \"Q\"", "CARGAS EN NUDOS", "3 0 -144000 0"}) d.push_back(l);
  for (const std::string& l : {std::string(">CARACTERISTICAS DE DISEÑO"),
      std::string("TENSIONES MAXIMAS"), std::string("1 A 3 1.0E8 1.0E8 1.0E8"), std::string("*VARIABLES DE DISEÑO"),
      "1 A 3 A " + p.lo + " " + p.start + " " + p.hi + (p.modulus_only ? " INACTIVA" : ""),
      std::string(">PROPIEDADES DE DISEÑO")})
    d.push_back(l);
  if (p.modulus_only) d.insert(d.end() - 1, "4 A 4 E 1.0E11 2.1E11 3.0E11");
  for (int k = 1; k <= 3; ++k) {
    d.push_back(std::to_string(k) + " " + std::to_string(k) + " LS00 AREA 0.0 1");
    d.push_back("1.0 1 " + std::to_string(k) + " 1.0");
  }
  if (p.modulus_only)
    for (const char* l : {">MATERIALES DE DISEÑO", "0 E 0.0 1", "1.0 1 4 1.0"}) d.push_back(l);
  for (const char* l : {">REDUCCION DEL PROBLEMA DE DISEÑO", "VMAXRO = 1.0", "NMINRO = 1", "NMAXRO = 3",
                        ">TRANSFORMACION DE VARIABLES", "TRSV = OM1T", ">FUNCION OBJETIVO", "TIPF = PESO",
                        ">RESTRICCIONES DE TENSION", "ELEMENTOS RESTRINGIDOS", "TIPO = TENSION ELEMENTOS = 1 A 3"})
    d.push_back(l);
  if (!p.displacement.empty())
    for (const std::string& l : {std::string(">RESTRICCIONES DE DESPLAZAMIENTO"), std::string("ESTADOS 1"),
                                 "3 2 " + p.displacement + " " + p.displacement})
      d.push_back(l);
  d.insert(d.end(), p.resizing.begin(), p.resizing.end());
  d.push_back("*FIN");
  return d;
}

class Resizing : public EvaluationTest {
 protected:
  void SetUp() override {
    EvaluationTest::SetUp();
    std::vector<std::string> c{"! catalogo de prueba", "PERF  A    Iy   Iz   Wy   Wz   Im   In",
                               "      cm2  cm4  cm4  cm3  cm3  cm4  cm4"};
    for (double a : kCatalogo)
      c.push_back("L" + std::to_string(std::lround(a * 100)) + " " + std::to_string(a) + " 1 1 1 1 1 1");
    database("Perfiles/L.PER", c);
  }
  void carga_problema(const Problema& p) {
    prepara(datos(p));
    core::ESTADO_OPTIM.Iteracion = 7;  // the caller's count, which the run gives back
  }
  std::vector<double> areas() {
    std::vector<double> v = doubles("VDIS");
    v.resize(3);
    for (double& a : v) a /= kCm2;
    return v;
  }
  static void near_each(const std::vector<double>& got, const std::vector<double>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << i;
  }
  // VOPT in line with VDIS: the transformation run again changes nothing.
  static void vopt_in_line() {
    const std::vector<double> before = doubles("VOPT");
    design::MTRSDX("VDIS", "VOPT", 4, 4);
    const std::vector<double> after = doubles("VOPT");
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_NEAR(before[i], after[i], 1e-12 * std::fabs(after[i]));
  }
  static bool discrete() {
    bool discp = true;
    core::LECMDL_1("DISCP", discp);
    return discp;
  }
  // The texts of the boxes shown, each line without its trailing blanks, the lines joined by " | ".
  static std::vector<std::string> boxes() {
    std::vector<std::string> out;
    for (const platform::MessageBoxRecord& b : platform::message_boxes()) {
      std::string joined;
      for (std::size_t from = 0; from <= b.text.size();) {
        const std::size_t end = std::min(b.text.find("\r\n", from), b.text.size());
        joined += (joined.empty() ? "" : " | ") + std::string(core::trimmed(b.text.substr(from, end - from)));
        from = end + 2;
      }
      out.push_back(joined);
    }
    return out;
  }
};

TEST_F(Resizing, EachPropertyEndsAtTheSmallestProfileMeetingItsLimits) {
  // An "OPTIM" problem: the profile search data are made by the run.
  carga_problema({});
  ASSERT_FALSE(design::existe("GAMAD"));
  platform::clear_message_boxes();
  optimisation::MREDIM(1, 1, 1);
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  // 4.01, not 5.0: each growth step takes the next profile, not two.
  near_each(areas(), {4.01, 7.25, 7.25});
  vopt_in_line();
  EXPECT_FALSE(discrete());
  EXPECT_EQ(core::ESTADO_OPTIM.Iteracion, 7);
  EXPECT_TRUE(boxes().empty()) << testing::PrintToString(boxes());

  // The first feasible cycle is kept although the starting design (2 cm2
  // everywhere) was lighter; the second finds the same weight and ends.
  const std::vector<std::string> r = results();
  EXPECT_TRUE(in_order(r, {"REDIMENSIONADO. Iteracion numero    1", std::string(37, '*'),
                           "kpg  kpd        Perfil        area", std::string(34, '='),
                           "1    1  L401         0.40100E-03", "2    2  L725         0.72500E-03",
                           "3    3  L725         0.72500E-03", "REDIMENSIONADO. Iteracion numero    2"}))
      << testing::PrintToString(r);
  EXPECT_FALSE(has(r, "REDIMENSIONADO. Iteracion numero    3"));
  EXPECT_EQ(texts("IDPERF", 12), (std::vector<std::string>{"L401", "L725", "L725"}));
}

// State 2 (P x 1.2) needs A1* = 4.8 and A2* = A3* = 8.6533 cm2: 5.0 and
// 9.0; state 1 alone gives the areas of the test above.
struct EstadosRedimensionado {
  const char* name;
  std::vector<std::string> block;
  std::vector<double> areas;
};
class ResizingStates : public Resizing, public testing::WithParamInterface<EstadosRedimensionado> {};

TEST_P(ResizingStates, TheStatesOfItsBlockAreThoseItSizesFor) {
  carga_problema({.second_state = true, .resizing = GetParam().block});
  platform::clear_message_boxes();
  optimisation::MREDIM(1, 0, 1);
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  near_each(areas(), GetParam().areas);
  EXPECT_TRUE(boxes().empty()) << testing::PrintToString(boxes());
}

const EstadosRedimensionado kEstados[] = {
    {"NoBlock", {}, {5.0, 9.0, 9.0}},
    {"BothStates", {">REDIMENSIONADO", "REDIM= SI", "ESTADOS 1 2"}, {5.0, 9.0, 9.0}},
    {"FirstState", {">REDIMENSIONADO", "REDIM= SI", "ESTADOS 1"}, {4.01, 7.25, 7.25}},
    {"SecondState", {">REDIMENSIONADO", "REDIM= SI", "ESTADOS 2"}, {5.0, 9.0, 9.0}},
};
INSTANTIATE_TEST_SUITE_P(Resizing, ResizingStates, testing::ValuesIn(kEstados),
                         [](const testing::TestParamInfo<EstadosRedimensionado>& i) { return std::string(i.param.name); });

TEST_F(Resizing, TheStartTakesTheLowerBoundsAndAGrowthStepTheNextProfiles) {
  // From the lower bounds (1 cm2: the 2.0 profile), one growth step on the
  // constraints of the starting design moves every violated property one
  // profile up; a second from there another.
  carga_problema({});
  optimisation::asegura_perfiles_discretos();
  optimisation::MTRSVO();
  int change = 0;
  EXPECT_EQ(optimisation::MPROPS_V(change, 1), 0);
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  near_each(areas(), {2.0, 2.0, 2.0});
  for (const std::vector<double>& next : {std::vector<double>{3.0, 3.0, 3.0}, std::vector<double>{3.95, 3.95, 3.95}}) {
    evalua({"FOBD", "RESD", "BORR"});
    ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
    EXPECT_EQ(optimisation::MPROPS_V(change, 0), 3);
    EXPECT_EQ(change, 1);
    near_each(areas(), next);
  }
  EXPECT_FALSE(design::existe("INDPV"));
}

TEST_F(Resizing, AProfilePastTheUpperBoundStopsTheRun) {
  // Bars 2 and 3 must reach 7.25 cm2, above their bound of 7.1.
  carga_problema({.hi = "7.1E-4"});
  optimisation::MREDIM(1, 0, 1);
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(in_order(errors(), {"** ERROR ** en Redimensionado", "La propiedad            2",
                                  "asociada a la variable            2",
                                  "con valor    7.2500000000000006E-004",
                                  "excede el valor maximo   7.1000000000000002E-004",
                                  "Detectado en: EPROPS_V"}))
      << testing::PrintToString(errors());
  EXPECT_FALSE(discrete());
  EXPECT_EQ(core::ESTADO_OPTIM.Iteracion, 7);
}

TEST_F(Resizing, WithoutActivePropertyVariablesOnlyTheWarningIsGiven) {
  carga_problema({.modulus_only = true});
  const std::vector<double> before = doubles("VDIS");
  platform::clear_message_boxes();
  optimisation::MREDIM(1, 1, 1);
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(doubles("VDIS"), before);
  EXPECT_EQ(boxes(), (std::vector<std::string>{
                         "** AVISO ** en mredim |    No hay variables de propiedades |    asociadas a variables activas"}));
  EXPECT_FALSE(has(results(), "REDIMENSIONADO. Iteracion numero    1"));
}

TEST_F(Resizing, AViolatedDisplacementMakesResizingInvalid) {
  // Node 3 moves about 1.6 mm under the starting design: 0.1 mm is far off.
  carga_problema({.displacement = "1.0E-4"});
  optimisation::MREDIM(1, 0, 1);
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(in_order(errors(), {"** ERROR **", "Hay restricciones de desplazamiento", "REDIMENSIONADO no valido",
                                  "Detectado en: EPROPS_V"}))
      << testing::PrintToString(errors());
  EXPECT_FALSE(discrete());
}

TEST_F(Resizing, CyclesThatRepeatAViolatedDesignEndAtTheBound) {
  // With ACC 0.01 the growth stops at 3.95 for bar 1 (g = -0.0127 is above
  // -2 ACC) while the check finds it violated (below -ACC): every cycle
  // reaches the same design.  The bound is the ten profiles of the series
  // and the confirming cycle.
  carga_problema({});
  ASSERT_EQ(core::ESCMDD_1("ACC", 0.01), 0);
  platform::clear_message_boxes();
  optimisation::MREDIM(1, 0, 1);
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  EXPECT_EQ(boxes(), (std::vector<std::string>{std::string(
                         "** AVISO ** en mredim |    Alcanzado el número máximo de ciclos   11 |    No se ha obtenido "
                         "un diseño factible"_l1)}));
  near_each(areas(), {3.95, 7.25, 7.25});
  EXPECT_EQ(core::ESTADO_OPTIM.Iteracion, 7);
  EXPECT_FALSE(discrete());
}

TEST_F(Resizing, AStopPutsBackTheBestDesignMet) {
  // The stop arrives during the evaluation of the first cycle's design,
  // before any cycle ended feasible: the starting design comes back (its
  // profiles, 2 cm2), VOPT with it, and the stop stays.
  carga_problema({});
  int analyses = 0;
  core::HOOKS.EscBarraEstado = [&](int, std::string_view, std::string_view text, int) {
    if (core::trimmed(text) == "Fin de IntAO" && ++analyses == 2) core::STATUS = 10;
  };
  optimisation::MREDIM(1, 1, 1);
  EXPECT_EQ(core::STATUS, 10);
  EXPECT_EQ(analyses, 2);
  near_each(areas(), {2.0, 2.0, 2.0});
  vopt_in_line();
  EXPECT_FALSE(discrete());
  EXPECT_EQ(core::ESTADO_OPTIM.Iteracion, 7);
  core::STATUS = 0;
}

}  // namespace
