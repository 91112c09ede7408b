// The objective and the constraints of a general design problem: the sums
// of the objective kinds, the families of the constraint vector and their
// slots, the checks of bars, and the families of the member checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "checks/steel_global_buckling.hpp"
#include "checks/steel_local_buckling.hpp"
#include "checks/steel_members.hpp"
#include "core/text.hpp"
#include "evaluation_fixture.hpp"
#include "optimisation/bar_checks.hpp"
#include "optimisation/constraints.hpp"
#include "optimisation/objective.hpp"
#include "problems/footing_evaluation.hpp"
#include "problems/girder_evaluation.hpp"
#include "problems/problem_frame.hpp"
#include "results/force_info.hpp"

namespace {

using namespace core::literals;
using evaluation_test::EvaluationTest;

// Replaces the line that begins with `from` (the first one) by the lines given.
std::vector<std::string> con(std::vector<std::string> data, std::string_view from, std::vector<std::string> lines) {
  const auto at = std::find_if(data.begin(), data.end(), [&](const std::string& l) { return l.starts_with(from); });
  EXPECT_NE(at, data.end()) << from;
  if (at == data.end()) return data;
  const auto pos = data.erase(at);
  data.insert(pos, lines.begin(), lines.end());
  return data;
}

class Functions : public EvaluationTest {
 protected:
  // The objective of the kind for the current design.
  double objetivo(std::string_view kind) {
    core::ESCMDA("TFUN", core::padded(kind, 4), 4);
    evalua({"FOBD", "BORR"});
    EXPECT_EQ(core::STATUS, 0) << kind << testing::PrintToString(errors());
    return D("FOBJ", 1);
  }
};

// ---- the objective --------------------------------------------------------------------

TEST_F(Functions, TheObjectiveKindsOfATruss) {
  const std::vector<std::string> triangle{
      "*CONTROL DEL PROBLEMA", "IDPR = TRES", "IDPU = TOEF", "TIPEJ = OPTIM", "TIPEST = EE_NA", "SISUNI = SI",
      "*PARAMETROS DE ANALISIS", ">TIPO DE ANALISIS", "TIPAN = LINE", ">COORDENADAS", "1 0 0 0", "2 4 0 0",
      "3 2 3 0", ">RESTRICCIONES", "TODO GX GY GZ DZ", "1 DX DY", "2 DY", ">MATERIALES", "1 2.1E11 0 0.3 78500",
      ">PROPIEDADES", "1 0.001", "2 0.002", ">ELEMENTOS", "GRUP BNA", "1 1 2 1 1", "2 2 3 1 2", "3 3 1 1 2",
      "*VARIABLES DE DISEÑO", "1 Ar 0.0005 0.001 0.002", ">FUNCION OBJETIVO", "TIPF = COST", "FACTORES DE COSTE",
      "1 CPUP 1.0", "2 CPUL 3.0", "*FIN"};
  prepara(triangle);
  const double d = std::sqrt(13.0);
  const double lengths = 4.0 + 2 * d, areas = 0.001 + 2 * 0.002, volume = 4.0 * 0.001 + 2 * d * 0.002;
  // Property 1 costs its weight, property 2 three per metre.
  EXPECT_NEAR(objetivo("COST"), 4.0 * 0.001 * 78500 + 3.0 * 2 * d, 1e-9);
  EXPECT_NEAR(objetivo("LONG"), lengths, 1e-12);
  EXPECT_NEAR(objetivo("SUPE"), areas, 1e-15);  // the section areas, not a surface
  EXPECT_NEAR(objetivo("VOLU"), volume, 1e-15);
  EXPECT_NEAR(objetivo("PESO"), volume * 78500, 1e-9);

  // "COSC" is summed like "COST" and then refused.
  core::ESCMDA("TFUN", "COSC", 4);
  evalua({"FOBD", "BORR"});
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(has(errors(), "Funcion objetivo COSC, no implementada"));
}

TEST_F(Functions, TheObjectiveKindsOfAPlate) {
  // The cantilever plate of the examples (8 x 4 elements, 4 x 1 m, 10 mm)
  // as a design problem.
  std::vector<std::string> data = con(example("placa.dvt"), "TIPEJ", {"TIPEJ = OPTIM"});
  data = con(data, "*FIN", {"*VARIABLES DE DISEÑO", "1 T 0.005 0.01 0.02", ">FUNCION OBJETIVO", "TIPF = PESO", "*FIN"});
  prepara(data);
  EXPECT_NEAR(objetivo("PESO"), 4.0 * 1.0 * 0.01 * 78500, 1e-9);
  EXPECT_NEAR(objetivo("LONG"), 32 * 0.01, 1e-12);  // a plane element adds its thickness
  EXPECT_NEAR(objetivo("SUPE"), 4.0, 1e-12);        // and its area
  EXPECT_NEAR(objetivo("VOLU"), 0.04, 1e-14);
}

TEST_F(Functions, TheInterfaceOrders) {
  prepara(example("diez_barras.dvt"));
  core::PONPREF("Vort", "ane ");
  // "FUND" alone: the objective and nothing else; "BORR" alone asks nothing
  // and empties the table.
  for (std::string_view order : {"FUND", "BORR"}) {
    int pos = 0;
    ASSERT_EQ(core::BUSCA("OIAO", pos), 0);
    core::put_field(core::CHA(pos), 4, order);
    int objective = -1, constraints = -1;
    optimisation::OintAO(objective, constraints);
    EXPECT_EQ(objective, order == "FUND" ? 1 : 0);
    EXPECT_EQ(constraints, 0);
    EXPECT_EQ(texts("OIAO", 4).at(0), order == "FUND" ? "FUND" : "****");
  }
  EXPECT_EQ(core::STATUS, 0);
}

// ---- the constraint vector ------------------------------------------------------------

TEST_F(Functions, AReducedStressFamilyKeepsTheWorstOfEachPropertyInEachState) {
  // The 25-bar tower: evaluated row by row, then reduced to its 8 properties
  // in each of the 2 states.
  std::vector<std::string> data = example("torre_25_barras.dvt");
  prepara(data);
  evalua({"RESD", "BORR"});
  ASSERT_EQ(core::STATUS, 0);
  const std::vector<double> rows = doubles("REST");
  const std::vector<int> props{1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 5, 5, 6, 6, 6, 6, 7, 7, 7, 7, 8, 8, 8, 8};

  prepara(con(data, ">RESTRICCIONES DE TENSION", {">RESTRICCIONES DE TENSION", "ARESTT SI"}));
  ASSERT_EQ(I("NREST", 1), 8 * 2 + 36);
  evalua({"RESD", "BORR"});
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  for (int h = 1; h <= 2; ++h)
    for (int p = 1; p <= 8; ++p) {
      double worst = 1e300;
      int governing = 0;
      for (int e = 1; e <= 25; ++e)
        if (props[static_cast<std::size_t>(e - 1)] == p && rows[static_cast<std::size_t>(25 * (h - 1) + e - 1)] < worst)
          worst = rows[static_cast<std::size_t>(25 * (h - 1) + e - 1)], governing = e;
      const int k = 8 * (h - 1) + p;
      EXPECT_DOUBLE_EQ(D("REST", k), worst) << p << " " << h;
      EXPECT_EQ((std::vector<int>{I2("I_REST", k, 1), I2("I_REST", k, 2), I2("I_REST", k, 3)}),
                (std::vector<int>{1, p, h}));
      EXPECT_EQ(I2("IRED", p, h), governing) << p << " " << h;
    }
  // The displacements follow in the slots after the family's 16.
  EXPECT_DOUBLE_EQ(D("REST", 17), rows[50]);
}

TEST_F(Functions, SlotsTheFamiliesDoNotFillStopTheEvaluation) {
  prepara(example("torre_25_barras.dvt"));
  // State 2 taken out of the stress family after the load: its 25 rows take no slot.
  int pos = 0;
  ASSERT_EQ(core::BUSCA("ESTC_RTP", pos), 0);
  core::IA(pos)[1] = 0;
  evalua({"RESD", "BORR"});
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(has_part(errors(), "Numero de restricciones calculadas (          61 ) distinto del numero"))
      << testing::PrintToString(errors());
  EXPECT_TRUE(has_part(errors(), "ERESTS"));
}

TEST_F(Functions, TensionAndCompressionHaveTheirOwnAllowableStress) {
  // Compression allowed 15 ksi, tension 25 ksi.
  prepara(con(example("diez_barras.dvt"), "1 A 10 25000.0", {"1 A 10 25000.0 15000.0 25000.0"}));
  evalua({"RESD", "BORR"});
  ASSERT_EQ(core::STATUS, 0);
  int tension = 0, compression = 0;
  for (int e = 1; e <= 10; ++e) {
    std::array<double, 2> f{};
    int count = 0;
    ASSERT_EQ(results::inf_esfs(e, 1, "FX1 ", count, f), 0);
    const double N = -f[0];  // a pinned bar stores -N, N tension positive
    const double expected = N > 0 ? 1.0 - N / 10.0 / 25000.0 : 1.0 - std::fabs(N) / 10.0 / 15000.0;
    EXPECT_NEAR(D("REST", e), expected, 1e-12) << e;
    (N > 0 ? tension : compression) += 1;
  }
  EXPECT_GT(tension, 0);
  EXPECT_GT(compression, 0);
}

TEST_F(Functions, SpaceFrameBarsCombineTheirBendingBySection) {
  // Two cantilevers 2 m long, fixed at x = 0: a round tube and an IPE, each
  // pulled and bent at its tip (state 1), or only pulled (state 2).
  const std::vector<std::string> data{
      "*CONTROL DEL PROBLEMA", "IDPR = MENSULA", "IDPU = TOEF", "TIPEJ = OPTIM", "TIPEST = EE_NR", "SISUNI = SI",
      "*PARAMETROS DE ANALISIS", ">TIPO DE ANALISIS", "TIPAN = LINE", ">COORDENADAS", "1 0 0 0", "2 2 0 0",
      "3 0 5 0", "4 2 5 0", ">RESTRICCIONES", "1 DX DY DZ GX GY GZ", "3 DX DY DZ GX GY GZ", ">MATERIALES",
      "1 2.1E11 8.1E10 0.3 78500", ">PROPIEDADES", "1 0.001 0 0 1.0E-7 1.0E-7 1.0E-7",
      "2 0.003 0 0 1.0E-7 1.0E-6 1.0E-7", ">ELEMENTOS", "GRUP BNR", "1 1 2 1 1 0 0", "2 3 4 1 2 0 0", ">CARGAS",
      "ESTADO \"Flexion\"", "CARGAS EN NUDOS", "2 1000 200 300", "4 1000 200 300", "ESTADO \"Traccion\"",
      "CARGAS EN NUDOS", "2 1000 0 0", "4 1000 0 0", ">CARACTERISTICAS DE DISEÑO", "TENSIONES MAXIMAS",
      "1 A 2 2.6E8 2.0E8 2.6E8", "*VARIABLES DE DISEÑO", "1 A1 0.0005 0.001 0.002", "2 A2 0.002 0.003 0.004",
      ">PROPIEDADES DE DISEÑO", "1 1 TUBV AREA 0.0 1", "1.0 1 1 1.0", "2 2 IPE AREA 0.0 1", "1.0 1 2 1.0",
      ">FUNCION OBJETIVO", "TIPF = PESO", ">RESTRICCIONES DE TENSION", "ELEMENTOS RESTRINGIDOS",
      "TIPO = TENSION ELEMENTOS = 1 2", "*FIN"};
  prepara(data);
  evalua({"RESD", "BORR"});
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  const auto force = [](int e, int h, std::string_view order) {
    std::array<double, 12> f{};
    int count = 0;
    EXPECT_EQ(results::inf_esfs(e, h, order, count, f), 0);
    return f[0];
  };
  for (int e = 1; e <= 2; ++e) {
    // A bar in tension stores -N at its first end; the fixed end carries the
    // tip's moments, the tip none.
    EXPECT_NEAR(force(e, 1, "FX1 "), -1000.0, 1e-6);
    std::vector<double> m{std::fabs(force(e, 1, "MY1 ")), std::fabs(force(e, 1, "MZ1 "))};
    std::vector<double> sorted = m;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_NEAR(sorted[0], 400.0, 1e-6);
    EXPECT_NEAR(sorted[1], 600.0, 1e-6);
    EXPECT_NEAR(force(e, 1, "MY2 "), 0.0, 1e-6);
    const double A = D2("PROE", e, 1), Wy = D2("PROE", e, 9), Wz = D2("PROE", e, 10);
    const double by = m[0] / Wy, bz = m[1] / Wz;
    const double bending = e == 1 ? std::sqrt(by * by + bz * bz) : by + bz;
    EXPECT_NEAR(D("REST", e), 1.0 - (bending + 1000.0 / A) / 2.6e8, 1e-9) << e;
    EXPECT_NEAR(D("REST", 2 + e), 1.0 - 1000.0 / A / 2.6e8, 1e-12) << e;
  }

  // A section of no area is refused; a modulus of 0 counts only under no moment.
  core::PONPREF("Vort", "ane ");
  int pos = 0;
  ASSERT_EQ(core::BUSCA("PROE", pos), 0);
  const int np = shape("PROE").nf;
  double value = 0.0;
  core::DA(pos)[8 * np] = 0.0;  // Wy of property 1
  core::DA(pos)[9 * np] = 0.0;  // Wz of property 1
  EXPECT_EQ(optimisation::TENRIE(1, 2, "TENS", "PANO", value), 0);
  EXPECT_NEAR(value, 1.0 - 1000.0 / D2("PROE", 1, 1) / 2.6e8, 1e-12);
  EXPECT_EQ(optimisation::TENRIE(1, 1, "TENS", "PANO", value), 1);
  EXPECT_TRUE(has(errors(), "Modulo resistente Wy nulo en el elemento            1"));
  core::STATUS = 0;
  core::DA(pos)[1] = 0.0;  // A of property 2
  EXPECT_EQ(optimisation::TENRIE(2, 2, "TENS", "PANO", value), 1);
  EXPECT_TRUE(has(errors(), "Area nulo en el elemento            2"));
}

TEST_F(Functions, SlendernessTakesTheLimitOfTheBarsTensionOrCompression) {
  // Every bar stores -N at its first end (the bars pulled above store
  // -1000): a negative stored force is tension, a positive one compression.
  struct Case {
    double fx1, limit;
  };
  for (const Case& c : {Case{-1000.0, 300.0}, Case{1000.0, 200.0}, Case{-1.0e-7, 300.0}, Case{1.0e-7, 300.0},
                        Case{2.0e-6, 200.0}})
    EXPECT_EQ(optimisation::limite_esbeltez(c.fx1, 300.0, 200.0), c.limit) << c.fx1;
}

// ---- the member checks ----------------------------------------------------------------

// A beam-column of two rigid-jointed bars along X (one buckling
// macro-element, 6000 mm), fixed at node 1, in kN and mm: 100 kN of
// compression in state 1, 50 kN of tension and 1 kN across the tip in state
// 2.  Its section is a doubly symmetric I whose four dimensions are the
// design variables (h 300, b 150, tf 10, tw 7), and the problem asks for
// the stress of the bars (structural type 11111) by the NBE-MV rules and for the element and local
// buckling of the macro-element in both states.
std::vector<std::string> pilar_perfil() {
  std::vector<std::string> lines{
      "*CONTROL DEL PROBLEMA", "IDPR = PILAR", "IDPU = TOEF", "TIPEJ = OPTIM", "TIPEST = EE_NR", "SISUNI = mmkN",
      "*PARAMETROS DE ANALISIS", ">TIPO DE ANALISIS", "TIPAN = LINE", ">COORDENADAS", "1 0 0 0", "2 3000 0 0",
      "3 6000 0 0", ">RESTRICCIONES", "TODO DZ GX GY", "1 DX DY GZ", ">MATERIALES", "1 210 81 0.3 7.85E-8 1.2E-5 0.275",
      ">PROPIEDADES", "1 5030 0 0 133157 77326917 5633289", ">ELEMENTOS", "GRUP BNR", "1 1 2 1 1 0 1",
      "2 2 3 1 1 0 1", ">CARGAS", "ESTADO \"Compresion\"", "CARGAS EN NUDOS", "3 -100 0 0",
      "ESTADO \"Traccion y flexion\"", "CARGAS EN NUDOS", "3 50 -1 0", ">CARACTERISTICAS DE DISEÑO",
      "MACROELEMENTOS DE PANDEO", "1 2 1 2", "TIPOS ESTRUCTURALES", "1 11111", "TENSIONES MAXIMAS", "1 0.30 0.20 0.275", "*VARIABLES DE DISEÑO",
      "1 h 200 300 400", "2 b 100 150 200", "3 tf 5 10 20", "4 tw 4 7 12", ">PROPIEDADES DE DISEÑO",
      "1 1 DTDS VL_M 0.0 8"};
  // Dimension j of the profile is its two terms: 1 * V_j and 0 * V_j.
  for (int v = 1; v <= 4; ++v)
    for (std::string_view f : {"1.0", "0.0"}) lines.push_back(std::string(f) + " 1 " + std::to_string(v) + " 1.0");
  for (std::string_view l : {">FUNCION OBJETIVO", "TIPF = PESO", ">RESTRICCIONES DE TENSION",
                             "ELEMENTOS RESTRINGIDOS", "NORMA= NBE-MV", "TIPO = TENSION ELEMENTOS = 1 2",
                             ">RESTRICCIONES DE PANDEO DE ELEMENTOS", "ELEMENTOS RESTRINGIDOS",
                             "TIPO= N_MV_103 MACROELEMS= 1", ">RESTRICCIONES DE PANDEO LOCAL",
                             "ELEMENTOS RESTRINGIDOS", "TIPO= N_MV_103 MACROELEMS= 1", "*FIN"})
    lines.emplace_back(l);
  return lines;
}

TEST_F(Functions, TheStressAndBucklingFamiliesTakeTheirValuesFromTheMemberChecks) {
  prepara(pilar_perfil());
  ASSERT_EQ(I("NREST", 1), 4 + 2 + 2);
  evalua({"RESD", "BORR"});
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());

  // The design's section reached the model before the analysis: the area of
  // the profile's mid-line walls.
  EXPECT_NEAR(D2("PROE", 1, 1), 2 * 150.0 * 10 + 290.0 * 7, 1e-9);

  // Stress, state by state: the NBE-MV check of each bar.
  for (int h = 1; h <= 2; ++h)
    for (int e = 1; e <= 2; ++e) {
      double value = -7.0;
      checks::REST_PM_TP(e, h, "TENS", value);
      const int k = 2 * (h - 1) + e;
      EXPECT_EQ(D("REST", k), value) << e << " " << h;
      EXPECT_EQ(I2("I_REST", k, 3), h);
    }

  EXPECT_NEAR(D("REST", 1), 1.0 - 100.0 / D2("PROE", 1, 1) / static_cast<double>(0.20f), 1e-9)
      << "compression in state 1";
  // The element and local buckling of the macro-element, in the slots after
  // the stress ones, as the checks give them on the same analysis.
  std::vector<double> rest(4, 0.0);
  std::vector<std::int32_t> i_rest(16, 0);
  int nc = 0;
  checks::MRESTPG_V(rest, i_rest, 4, 2, nc);
  checks::mrestpl_v(rest, i_rest, 4, 2, nc);
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  ASSERT_EQ(nc, 4);
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(D("REST", 4 + k), rest[static_cast<std::size_t>(k - 1)]) << k;
    EXPECT_EQ(I2("I_REST", 4 + k, 1), 5) << k;
    EXPECT_EQ(I2("I_REST", 4 + k, 3), k == 1 || k == 3 ? 1 : 2) << k;
  }
  // In compression the member buckles; in tension its element-buckling
  // value is 1 and its plates are checked under the bending.
  EXPECT_LT(D("REST", 5), 1.0);
  EXPECT_EQ(D("REST", 6), 1.0);
  EXPECT_LT(D("REST", 8), 1.0);
  EXPECT_GT(D("REST", 8), 0.0);
  // Every slot got its value: none was turned into "sin valor".
  for (double v : doubles("REST")) EXPECT_NE(v, optimisation::kSinValor);
}

TEST_F(Functions, TheStabilityConstraintNeedsAnIncrementalAnalysis) {
  prepara(con(example("diez_barras.dvt"), ">FUNCION OBJETIVO",
              {">RESTRICCIONES DE ESTABILIDAD GLOBAL", "ESTADOS 1", ">FUNCION OBJETIVO"}));
  ASSERT_EQ(I("NREG", 1), 1);
  evalua({"RESD", "BORR"});
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(has_part(errors(), "de un análisis no lineal (TIPAN = NOLI)"_l1)) << testing::PrintToString(errors());
  EXPECT_TRUE(has_part(errors(), "MREST_EG"));
}

// The built-in problems evaluated through the processor give what their
// evaluation routines give for the design read, every constraint valued.
TEST_F(Functions, BuiltInProblemsAreEvaluatedByTheirOwnRoutines) {
  design::HOOKS.Datos_PU = [] { problems::Datos_PU(); };
  struct Case {
    std::string file;
    void (*routine)(int, std::span<const double>, int, int, double&, int, std::span<double>,
                    std::span<const std::int32_t>, std::span<double>, std::span<std::int32_t>, std::span<double>,
                    std::span<std::int32_t>, int, int, int, int, int, int, int);
  };
  for (const Case& c : {Case{"zapata_cim2.dvt", problems::Efda_CIM2}, Case{"viga_va10.dvt", problems::Efda_VA10}}) {
    prepara(example(c.file));
    evalua({"FOBD", "RESD", "BORR"});
    ASSERT_EQ(core::STATUS, 0) << c.file << testing::PrintToString(errors());
    const std::vector<double> vdis = doubles("VDIS");
    const int n = I("ICPD", 1);
    ASSERT_GT(n, 0);
    std::vector<double> rest(static_cast<std::size_t>(n), -1.0), none;
    std::vector<std::int32_t> ires(static_cast<std::size_t>(n), 1), flags;
    double fobj = 0.0;
    c.routine(static_cast<int>(vdis.size()), vdis, n, 0, fobj, 1, rest, ires, none, flags, none, flags, 1, 1, 0, 0,
              0, 0, -1);
    EXPECT_EQ(D("FOBJ", 1), fobj) << c.file;
    EXPECT_GT(fobj, 0.0) << c.file;
    const std::vector<double> got = doubles("REST");
    for (int i = 1; i <= n; ++i)
      EXPECT_EQ(got.at(static_cast<std::size_t>(i - 1)), rest[static_cast<std::size_t>(i - 1)]) << c.file << " " << i;
    EXPECT_FALSE(has_part(notices(), "sin valor")) << c.file;
  }
  design::HOOKS = {};
}

TEST_F(Functions, TheSeparateLegsGoToTheirEvaluatorWhenInstalled) {
  prepara(example("diez_barras.dvt"));
  input::ParamsCP.IDPU = "CIM5";
  evalua({"FOBD", "RESD", "BORR"});
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(has(notices(), std::string("Efda_CIM5: no disponible en esta versión"_l1)));

  // An evaluator installed gets the design, its arrays and what to compute.
  core::STATUS = 0;
  optimisation::EvaluacionPredefinida seen;
  optimisation::EVALUADORES.Efda_CIM5 = [&](const optimisation::EvaluacionPredefinida& e) {
    seen = e;
    *e.FOBJ = 12.5;
    for (std::size_t i = 0; i < e.IRESV.size(); ++i) e.IRESV[i] = 1;
  };
  evalua({"FOBD", "RESD", "BORR"});
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_TRUE(seen.objective && seen.constraints && !seen.objective_derivatives);
  EXPECT_EQ(seen.VDIS.size(), 10u);
  EXPECT_EQ(seen.nrest, 18);
  EXPECT_TRUE(seen.DRES.empty()) << "no reduction has made the constraint derivatives";
  EXPECT_EQ(D("FOBJ", 1), 12.5);

  input::ParamsCP.IDPU = "CIM3";
  evalua({"FOBD", "BORR"});
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(has(errors(), std::string("** ERROR **  Cimentación CIM3 no válida"_l1)));
}

}  // namespace
