// The memory plan: in core or in blocks, the element block, its failures and
// its once-per-run report in the evolution file.
#include "analysis/memory_plan.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/analysis_state.hpp"
#include "core/format.hpp"
#include "driver_fixture.hpp"

namespace {

using namespace core::literals;
using driver_test::EngineTest;
using driver_test::kErr;
using driver_test::kEvd;

std::string S(std::string_view v) { return std::string(v); }
std::string I(long v, int w) {
  std::string s = std::to_string(v);
  return std::string(static_cast<std::size_t>(std::max(0, w - static_cast<int>(s.size()))), ' ') + s;
}
std::string rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}
std::string list(std::initializer_list<core::FmtArg> items) { return rtrim(core::list_directed(items)); }

// A model reduced to what the plan reads: its groups (kind, nodes per
// element), sizes and load table.
struct Sizes {
  std::vector<std::int32_t> igru;  // 4 per group
  int NGE = 1, NU = 11, NEQ = 60, NR = 6, NECS = 1, NE = 10, MAXELGR = 10, NBANDA = 12;
  std::int64_t NFREE = 1'000'000;
  std::vector<std::int32_t> tica = std::vector<std::int32_t>(6, 0);
};

class MemoryPlan : public EngineTest {
 protected:
  int plan(const Sizes& s, analysis::PlanMemoria& p) {
    int r = -1;
    under_ulvo([&] {
      r = analysis::MEMOAN(kEvd, kErr, s.igru, s.NGE, s.NU, 6, s.NEQ, s.NR, 3, s.NECS, s.tica, s.NE, s.MAXELGR,
                           s.NFREE, s.NBANDA, p);
    });
    return r;
  }
  static Sizes truss(int NEQ, int NE) {
    Sizes s;
    s.igru = {1, NE, 0, 2};
    s.NEQ = NEQ;
    s.NE = s.MAXELGR = NE;
    return s;
  }
};

TEST_F(MemoryPlan, SmallSystemStaysInCoreAndIsReportedOnce) {
  const Sizes s = truss(60, 10);
  analysis::PlanMemoria p;
  ASSERT_EQ(plan(s, p), 0);
  EXPECT_EQ(p.NBLOQS, 1);
  EXPECT_EQ(p.NEQB, 60);
  EXPECT_EQ(p.NBLOX, 10);
  EXPECT_EQ(p.NFILML, 6);
  EXPECT_EQ(p.NFILRIG, 21);

  const std::vector<std::string> e = evd();
  ASSERT_GE(e.size(), 4u);
  EXPECT_EQ(e[0], "");
  EXPECT_EQ(e[1], list({std::string(38, '*')}));
  EXPECT_EQ(e[2], list({"MEMORIA PARA EL PROCESADOR DE ANALISIS"}));
  EXPECT_EQ(e[3], list({std::string(38, '*')}));
  // After the pool's summary:
  const std::string available = list({"Memoria disponible: ", 1000000});
  const auto at = std::find(e.begin(), e.end(), available);
  ASSERT_NE(at, e.end());
  const std::vector<std::string> tail(at - 1, e.end());
  const std::vector<std::string> expected{
      "",
      available,
      "",
      list({"Maximo NBLOX permitido:"}),
      list({"  por maximo de elementos en un grupo (nblox1) : ", 10}),
      list({"  para calcular matrices de elementos (nblox2) : ", 7936}),
      list({"  para calcular esfuerzos en elementos (nblox3): ", 6390}),
      list({"  para calcular esfuerzos en nudos (nblox4)    : ", 7223}),
      list({"  para calcular fuerzas en nudos (nblox5)      : ", 6920}),
      "",
      list({"Valor maximo de NBLOX para poder ejecutar todos los modulos:", 10}),
      list({"   Maximo NEQB permitido:"}),
      list({"     para ensamblar la matriz de rigidez  :", 60}),
      list({"     para triangularizar                  :", 998621}),
      list({"     para calcular desplazamientos        :", 999749}),
      S("    Ocupación total de memoria:"_l1),
      "      para calcular matrices de elementos  :" + I(1260, 11),
      "      para ensamblar la matriz de rigidez  :" + I(5, 11),
      "      para triangularizar                  :" + I(1511, 11),
      "      para calcular desplazamientos        :" + I(120, 11),
      "      para calcular esfuerzos en elementos :" + I(80, 11),
      "      para calcular esfuerzos en nudos     :" + I(200, 11),
      "      para calcular fuerzas en nudos       :" + I(144, 11),
      "    Parametros de memoria asignados:",
      S("      Número de ecuaciones                 :"_l1) + I(60, 11),
      S("      Número de bloques de la matriz       :"_l1) + I(1, 11),
      S("      Número de ecuaciones por bloque      :"_l1) + I(60, 11),
      "      Ancho de banda                       :" + I(12, 11),
      S("      Número de elementos por bloque       :"_l1) + I(10, 11),
      " " + std::string(51, '*'),
  };
  EXPECT_EQ(tail, expected);

  // A second plan in the same program run reports nothing, not even a
  // module short of memory.
  Sizes tight = s;
  tight.NFREE = 3100;
  ASSERT_EQ(plan(tight, p), 0);
  EXPECT_EQ(evd().size(), e.size());
}

TEST_F(MemoryPlan, ModuleShortOfMemoryIsNotedAndFallsBackToTheLargestGroup) {
  Sizes s = truss(60, 10);
  s.NFREE = 3100;  // below what the element forces need
  analysis::PlanMemoria p;
  ASSERT_EQ(plan(s, p), 0);
  EXPECT_EQ(p.NBLOX, 10);
  EXPECT_EQ(p.NBLOQS, 1);
  const std::vector<std::string> e = evd();
  ASSERT_GE(e.size(), 3u);
  // The module name keeps its first 30 characters.
  EXPECT_EQ(e[0], " * ATENCION * No hay memoria para calcular esfuerzos en elemento");
  EXPECT_EQ(e[1], "              Disponible  =" + I(0, 11));
  EXPECT_EQ(e[2], "              Necesaria   =" + I(30, 11));
  EXPECT_EQ(std::count_if(e.begin(), e.end(), [](const std::string& l) { return l.find("ATENCION") != std::string::npos; }),
            1);
}

TEST_F(MemoryPlan, EarlierResultsInThePoolAreNotCountedAgain) {
  put_doubles("DE01", 60, 1, std::vector<double>(60, 0.0));
  analysis::PlanMemoria p;
  ASSERT_EQ(plan(truss(60, 10), p), 0);
  const std::vector<std::string> e = evd();
  EXPECT_NE(std::find(e.begin(), e.end(), "      para calcular desplazamientos        :" + I(0, 11)), e.end());
}

TEST_F(MemoryPlan, BlocksOfFortyPercentOutOfCoreWithTheMemoryCapped) {
  struct Case {
    std::int64_t bytes, words;
    int neqb, nbloqs, nblox;
  };
  // 48 equations of band 12: the band of 48*12*8 bytes stays in core within
  // 80 % of AV; a capped AV gives blocks of 40 %; a capped pool gives the
  // displacements' share S = NFREE - 11 - 96 - 96 as the block.
  for (const Case& c : {Case{0, 0, 48, 1, 16}, Case{3900, 0, 16, 3, 1}, Case{1500, 0, 6, 8, 1},
                        Case{0, 227, 24, 2, 1}}) {
    SCOPED_TRACE(c.bytes + c.words);
    analysis::LIMITE_MEMORIA = {c.bytes, c.words};
    Sizes s = truss(48, 16);
    s.NU = 20;
    s.NR = 72;
    s.NFREE = analysis::palabras_libres(1'000'000);
    analysis::PlanMemoria p;
    ASSERT_EQ(plan(s, p), 0);
    EXPECT_EQ(p.NEQB, c.neqb);
    EXPECT_EQ(p.NBLOQS, c.nbloqs);
    EXPECT_EQ(p.NBLOX, c.nblox);
  }
}

TEST_F(MemoryPlan, SystemMemoryIsFixedUpToAMillionBandTerms) {
  EXPECT_EQ(analysis::memoria_sistema(1000, 1000), 10'001'000);
  EXPECT_EQ(analysis::memoria_sistema(0, 2), 10'001'000);
  analysis::LIMITE_MEMORIA.MaxBytes = 10'001'001;  // the probe is capped, the fixed figure is not raised
  EXPECT_EQ(analysis::memoria_sistema(1000, 1000), 10'001'000);
  EXPECT_EQ(analysis::memoria_sistema(1000, 1001), 10'001'001);
  analysis::LIMITE_MEMORIA = {};
  const std::int64_t probed = analysis::memoria_sistema(1000, 1001);
  EXPECT_GT(probed, 0);
  EXPECT_LE(probed, 1'000'000'000);
}

TEST_F(MemoryPlan, OutOfCoreTheElementBlockShrinksToItsFloor) {
  // 30000 equations of band 100 with 16e6 bytes: 8000 equations per block;
  // the element block comes down to nbmi = NE/10 (at least 100, at most NE).
  analysis::LIMITE_MEMORIA.MaxBytes = 16'000'000;
  for (const auto& [ne, nblox] : {std::pair{5000, 500}, {500, 100}, {50, 50}}) {
    SCOPED_TRACE(ne);
    Sizes s;
    s.igru = {2, ne, 0, 2};
    s.NU = ne + 1;
    s.NEQ = 30000;
    s.NBANDA = 100;
    s.NE = s.MAXELGR = ne;
    s.NFREE = 28'000'000;
    analysis::PlanMemoria p;
    ASSERT_EQ(plan(s, p), 0);
    EXPECT_EQ(p.NEQB, 8000);
    EXPECT_EQ(p.NBLOQS, 4);
    EXPECT_EQ(p.NBLOX, nblox);
    EXPECT_EQ(p.NFILML, 12);
    EXPECT_EQ(p.NFILRIG, 78);
  }
}

TEST_F(MemoryPlan, FailuresGiveTheirNotices) {
  analysis::PlanMemoria p;
  Sizes s = truss(60, 10);
  s.NFREE = 100;  // less than one pinned bar's 126 words
  EXPECT_EQ(plan(s, p), 1);
  std::vector<std::string> w = avs();
  ASSERT_EQ(w.size(), 4u);
  EXPECT_EQ(w[0], " ** ERROR ** en analisis");
  // Lines are shown in 60 characters.
  EXPECT_EQ(w[1], " " + S("   No hay memoria suficiente para calcular matrices de elementos").substr(0, 60));
  EXPECT_EQ(w[2], "    Memoria disponible:      " + I(100, 11));
  EXPECT_EQ(w[3], S("    Memoria mínima necesaria:"_l1) + I(126, 11));

  // A kind of ten or more prints as one asterisk.
  s = truss(60, 10);
  s.igru = {1, 5, 0, 2, 12, 5, 0, 2};
  s.NGE = 2;
  EXPECT_EQ(plan(s, p), 1);
  w = avs();
  ASSERT_EQ(w.size(), 7u);
  EXPECT_EQ(w[4], " ** ERROR ** en analisis");
  EXPECT_EQ(w[5], "    Elementos de tipo desconocido (*)");
  EXPECT_EQ(w[6], "    para el grupo de elementos (2)");
}

}  // namespace
