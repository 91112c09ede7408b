// The load-vector step: the insertion rule of the loaded-bar lists, the
// vectors of every case, the copy VCnnA and the step's own refusals.
#include "analysis/load_vectors.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "analysis/bar_loads.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "loads_fixture.hpp"

namespace {

using namespace core::literals;
using analysis::Insercion;
using loads_test::Barra;
using loads_test::CargaBarra;
using loads_test::has_line;

TEST(LoadedBarList, InsertionKeepsTheListAscendingWithItsColumns) {
  struct Step {
    int e;
    int position;
    std::vector<int> list;  // after the step
  };
  const std::vector<Step> steps{
      {5, 1, {5}},           // empty list
      {7, 2, {5, 7}},        // appended
      {7, 2, {5, 7}},        // found: nothing inserted
      {3, 1, {3, 5, 7}},     // before the first
      {6, 3, {3, 5, 6, 7}},  // between two
      {9, 5, {3, 5, 6, 7, 9}},
  };
  std::array<std::int32_t, 6> L{};
  std::array<double, 12> F{};  // two values per column
  int m = 0;
  for (const Step& s : steps) {
    int p = 0;
    ASSERT_EQ(analysis::inserta_barra(L, F, 2, m, s.e, p), Insercion::Hecha) << s.e;
    EXPECT_EQ(p, s.position);
    ASSERT_EQ(m, static_cast<int>(s.list.size()));
    for (int k = 0; k < m; ++k) EXPECT_EQ(L[static_cast<std::size_t>(k)], s.list[static_cast<std::size_t>(k)]);
    // Each column carries its element's forces: e and -e added into it.
    F[static_cast<std::size_t>(2 * (p - 1))] += s.e;
    F[static_cast<std::size_t>(2 * (p - 1) + 1)] -= s.e;
  }
  const std::vector<double> expected{3, -3, 5, -5, 6, -6, 14, -14, 9, -9};
  for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(F[k], expected[k]) << k;

  int p = 0;
  EXPECT_EQ(analysis::inserta_barra(L, F, 2, m, 4, p), Insercion::Hecha);
  EXPECT_EQ(analysis::inserta_barra(L, F, 2, m, 8, p), Insercion::Llena);  // six entries at most
  EXPECT_EQ(analysis::inserta_barra(L, F, 2, m, 6, p), Insercion::Hecha);  // a listed bar still fits
}

class LoadVectors : public loads_test::LoadModel {
 protected:
  // One node with `free` free degrees of freedom, a pinned bar to a fixed node.
  void model(int free, int nbanda, int ncases = 1) {
    nodes({{0, 0, 0}, {1, 0, 0}});
    for (int d = free + 1; d <= 6; ++d) restrain(1, {d});
    restrain(2, {1, 2, 3, 4, 5, 6});
    number(nbanda);
    materials({{2e8, 8e7, 0.3, 78.5, 1.2e-5}});
    properties({{0.01, 0, 0, 0, 0, 0}});
    group(1, {Barra{}});
    cases(ncases);
  }
};

TEST_F(LoadVectors, EveryCaseGetsItsVectorAndTheCopyFollowsTheLimit) {
  struct Case {
    int free, nbanda;
    bool copy;
  };
  for (const Case& c : {Case{1, 60000, true}, Case{1, 60001, false}, Case{6, 10000, true}, Case{6, 10001, false},
                        Case{0, 2, true}}) {
    SCOPED_TRACE(c.nbanda);
    TearDown();
    SetUp();
    model(c.free, c.nbanda, 2);
    point_loads(2, {{1, {4, 0, 0, 0, 0, 0}}});
    ASSERT_EQ(analysis::MCVCAR(), 0);
    const std::size_t size = c.free == 0 ? 1 : static_cast<std::size_t>(c.free);
    EXPECT_EQ(VC(1), std::vector<double>(size, 0.0));
    std::vector<double> second(size, 0.0);
    if (c.free > 0) second[0] = 4.0;
    EXPECT_EQ(VC(2), second);
    EXPECT_EQ(exists("VC01A"), c.copy);
    if (c.copy) {
      EXPECT_EQ(read_doubles("VC02A"), second);
    }
  }
  EXPECT_EQ(status_texts_, (std::vector<std::string>{std::string("Cálculo vectores de carga ..."_l1),
                                                     std::string("Fin cálculo vectores de carga"_l1)}));
  EXPECT_EQ(pumps_, 1);
}

TEST_F(LoadVectors, ARerunRebuildsTheVectorsAndDropsAStaleCopy) {
  model(1, 2);
  point_loads(1, {{1, {4, 0, 0, 0, 0, 0}}});
  ASSERT_EQ(analysis::MCVCAR(), 0);
  ASSERT_EQ(analysis::MCVCAR(), 0);
  EXPECT_EQ(VC(1), std::vector<double>{4.0});  // cleared, then built again
  EXPECT_TRUE(exists("VC01A"));
  analysis::SISTEMA.NBANDA = 60001;
  ASSERT_EQ(analysis::MCVCAR(), 0);
  EXPECT_FALSE(exists("VC01A"));
}

TEST_F(LoadVectors, AnInterruptionOrAMissingTableStopsTheStep) {
  model(1, 1);
  core::HOOKS.ProcesarMensaje = [] { core::STATUS = 10; };
  EXPECT_EQ(analysis::MCVCAR(), 0);
  EXPECT_FALSE(exists("VC01"));
  EXPECT_TRUE(status_texts_.empty());

  core::STATUS = 0;
  core::HOOKS.ProcesarMensaje = {};
  ASSERT_EQ(core::BORRA("NECU"), 0);
  EXPECT_EQ(analysis::MCVCAR(), 1);
  EXPECT_TRUE(has_line(errors(), " ** ERROR ** En datos para analisis"));
  EXPECT_TRUE(has_line(errors(), "    Falta informacion de numeros de ecuaciones"));
}

TEST_F(LoadVectors, MoreLoadedBarsThanTheCaseDeclaresAreRefused) {
  // TICA says one bar load while the arrays hold two, on two bars: the
  // lists made for one bar must not be overrun.
  nodes({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  number();
  materials({{2e8, 8e7, 0.3, 78.5, 1.2e-5}});
  properties({{0.01, 0, 0, 0, 0, 0}});
  group(1, {Barra{1, 2}, Barra{2, 3}});
  cases(1);
  bar_loads(1, {CargaBarra{1, analysis::kFEMP, {1}}, CargaBarra{2, analysis::kFEMP, {1}}});
  tica(3, 1, 1);
  EXPECT_EQ(analysis::MCVCAR(), 1);
  EXPECT_TRUE(has_line(errors(), "    Numero de barras articuladas cargadas fuera de rango (2)"));
  EXPECT_TRUE(has_line(errors(), "    Para el estado 1 (con 1 cargas)"));
}

// A case whose bars are no longer loaded keeps no loaded-bar list from an
// earlier analysis: its fixed-end forces would be added to the new results.
TEST_F(LoadVectors, ListsOfAnEarlierAnalysisGoWhenNoBarIsLoaded) {
  nodes({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  number();
  materials({{2e8, 8e7, 0.3, 78.5, 1.2e-5}});
  properties({{0.01, 0, 0, 0, 0, 0}});
  group(1, {Barra{1, 2}, Barra{2, 3}});
  cases(1);
  bar_loads(1, {CargaBarra{1, analysis::kFEMP, {1}}});
  ASSERT_EQ(analysis::MCVCAR(), 0);
  ASSERT_TRUE(exists("NA01"));
  tica(3, 1, 0);  // the case has no bar loads any more
  ASSERT_EQ(analysis::MCVCAR(), 0);
  EXPECT_FALSE(exists("NA01"));
  EXPECT_FALSE(exists("FA01"));
}

}  // namespace
