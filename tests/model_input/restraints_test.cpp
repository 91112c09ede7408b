// The restraints block: single nodes, TODO, lists, generation, words that
// are no freedom, nodes without coordinates and the capacity.
#include "model_input/restraints.hpp"

#include <gtest/gtest.h>

#include <array>
#include <map>

#include "model_input/coordinates.hpp"
#include "reader_test_support.hpp"

namespace {

using namespace core::literals;

class Restraints : public reader_test::ReaderTest {
 protected:
  // Reads a coordinates block of the given nodes (at the origin) and then a
  // restraints block of the given lines.
  void read(const std::vector<int>& nodes, const std::vector<std::string>& lines) {
    std::vector<std::string> file{">COORDENADAS"};
    for (int n : nodes) file.push_back(std::to_string(n) + " 0 0 0");
    file.push_back(">RESTRICCIONES");
    file.insert(file.end(), lines.begin(), lines.end());
    file.push_back(">MATERIALES");
    load(file);
    model_input::MLCOOR();
    ASSERT_EQ(core::STATUS, 0);
    model_input::MLREST();
  }
  // NUDR in order, and the freedoms of each node as a word "DX DZ ...".
  static std::vector<int> nudr() { return exists("NUDR") ? ints("NUDR") : std::vector<int>{}; }
  static std::map<int, std::string> freedoms() {
    static constexpr std::array<const char*, 6> kNames{"DX", "DY", "DZ", "GX", "GY", "GZ"};
    std::map<int, std::string> out;
    const std::vector<int> n = nudr();
    if (n.empty()) return out;
    const std::vector<int> g = ints("IGDR");
    for (std::size_t r = 0; r < n.size(); ++r) {
      std::string w;
      for (std::size_t k = 0; k < 6; ++k)
        if (g[r * 6 + k] == 1) w += std::string(w.empty() ? "" : " ") + kNames[k];
      out[n[r]] = w;
    }
    return out;
  }
};

TEST_F(Restraints, FlagsOfOneNodeAccumulate) {
  read({1, 3}, {"3 DX DY DZ", "3 GZ"});
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(core::TAMMODELO.NumNudosRest, 1);
  EXPECT_EQ(shape("IGDR").nc, 1);
  EXPECT_EQ(freedoms(), (std::map<int, std::string>{{3, "DX DY DZ GZ"}}));
}

TEST_F(Restraints, EveryNodeKeepsEarlierColumns) {
  read({1, 2, 5}, {"5 DX", "TODO DZ GX GY"});
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(nudr(), (std::vector<int>{5, 1, 2}));
  EXPECT_EQ(freedoms(), (std::map<int, std::string>{{1, "DZ GX GY"}, {2, "DZ GX GY"}, {5, "DX DZ GX GY"}}));
}

TEST_F(Restraints, EveryNodeBeforeAnyNodeStopsTheLoad) {
  load({">RESTRICCIONES", "TODO DX", ">FIN"});
  model_input::MLREST();
  EXPECT_EQ(core::STATUS, 1);
  const auto w = warnings();
  EXPECT_TRUE(has(w, "Opcion TODO no valida antes de definir nudos"));
  EXPECT_TRUE(has(w, "** ERROR ** En LREST"));
  EXPECT_FALSE(exists("NUDR"));
}

TEST_F(Restraints, LinearAndPlanarGeneration) {
  std::vector<int> nodes;
  for (int base : {0, 100, 200})
    for (int n = 1; n <= 9; n += 2) nodes.push_back(base + n);
  read(nodes, {"1 DX DY L 5 2", "P 3 100"});
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(nudr(), (std::vector<int>{1, 101, 201, 3, 103, 203, 5, 105, 205, 7, 107, 207, 9, 109, 209}));
  for (const auto& [n, w] : freedoms()) EXPECT_EQ(w, "DX DY") << n;
}

TEST_F(Restraints, SpatialLineWithoutPlanarLineIsSkipped) {
  read({1, 2, 101}, {"1 DZ L 2 1", "E 2 100", "MODI NUDO 100", "1 GX"});
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(freedoms(), (std::map<int, std::string>{{1, "DZ"}, {2, "DZ"}, {101, "GX"}}));
}

TEST_F(Restraints, WordsThatAreNoFreedom) {
  read({1, 2, 4}, {"1 DXY", "2 DX 5 GY", "4 L 3 1"});
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(freedoms(), (std::map<int, std::string>{{1, ""}, {2, "DX GY"}}));
  const auto e = errors();
  EXPECT_TRUE(has(e, "* ATENCION * El dato DXY  no corresponde a una restriccion de nudo"));
  EXPECT_TRUE(has(e, "* ATENCION * El tipo del dato número  3 no es válido"_l1));
  EXPECT_TRUE(has(e, "En LREST: 2 DX 5 GY"));
  EXPECT_TRUE(has(e, "* ATENCION * No existe ninguna restricción valida antes de generar"_l1));
}

// Only nodes with coordinates are restrained: numbers go through NUDI, so a
// gap in the numbering is no node.
TEST_F(Restraints, NodesWithoutCoordinatesAreLeftOut) {
  read({10, 3, 7}, {"10 DX", "4 DY", "{3 4 7 50} DZ", "3 GX L 3 2"});
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(nudr(), (std::vector<int>{10, 3, 7}));
  EXPECT_EQ(freedoms(), (std::map<int, std::string>{{3, "DZ GX"}, {7, "DZ GX"}, {10, "DX"}}));
  EXPECT_TRUE(has(errors(), "* ATENCION * El nudo        4 no tiene coordenadas. Se ignora su restricción"_l1));
}

TEST_F(Restraints, LineFaultsStopTheLoad) {
  for (const std::string line : {"2.5 DX", "0 DX"}) {
    read({1}, {"1 DX", line});
    EXPECT_EQ(core::STATUS, 1) << line;
    EXPECT_TRUE(has(warnings(), "** ERROR ** En LREST"));
    EXPECT_EQ(nudr(), std::vector<int>{1}) << "the nodes read before the fault stay";
    core::STATUS = 0;
  }
}

TEST_F(Restraints, NoRestrainedNodeLeavesNoArray) {
  read({1}, {"MODI NUDO 2", "MODI NUDO", "1"});
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_FALSE(exists("NUDR"));
  EXPECT_FALSE(exists("IGDR"));
  EXPECT_TRUE(has(errors(), "* ATENCION * Faltan datos para MODIFICAR NUDOS. Se ignora"));
}

TEST_F(Restraints, MoreNodesThanFitStopTheLoadAfterTheBlock) {
  load({">COORDENADAS", "1 0 0 0", "2 0 0 0", "3 0 0 0", ">RESTRICCIONES", "TODO DX", "1 DY", ">FIN"});
  model_input::MLCOOR();
  model_input::CAPMODELO.MaxNudos = 2;  // room for the nodes, not for every restrained one
  model_input::MLREST();
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_EQ(freedoms(), (std::map<int, std::string>{{1, "DX DY"}, {2, "DX"}}));
  const auto e = errors();
  EXPECT_TRUE(has(e, "Memoria insuficiente para almacenar           3 nudos restringidos"));
  EXPECT_TRUE(has(e, "Numero maximo de nudos admisible=           2"));
  EXPECT_TRUE(has(warnings(), "En SREST"));
}

TEST_F(Restraints, MissingBlockIsNoFault) {
  load({">COORDENADAS", "1 0 0 0", ">MATERIALES"});
  model_input::MLCOOR();
  model_input::MLREST();
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_TRUE(has(warnings(), "No se ha encontrado la instrucción >RESTRICCIONES"_l1));
}

}  // namespace

// A stored list named in lower case is found by its name as written: the
// reader's upper-casing of the line's words leaves list names alone.
TEST_F(Restraints, LowerCaseListNames) {
  read({1, 2, 3}, {"apoyos = {1 3}", "apoyos DX DY"});
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(freedoms(), (std::map<int, std::string>{{1, "DX DY"}, {3, "DX DY"}}));
}

// A MODI offset that carries a listed node number past the 32-bit range
// names a node the model does not have, left out as any such node is, and
// is not wrapped round to another number.
TEST_F(Restraints, OffsetBeyondTheIntegerRangeNamesNoNode) {
  read({1}, {"MODI NUDO 2147483000", "{1000} DX", "MODI NUDO 0", "1 DY"});
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(freedoms(), (std::map<int, std::string>{{1, "DY"}}));
}
