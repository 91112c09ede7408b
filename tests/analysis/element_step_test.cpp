// The element stiffness step: storage in core or on IERI, the records of
// IERI, and the step's own errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/element_matrices.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/work_files.hpp"
#include "element_fixture.hpp"

namespace {

using namespace core::literals;

class ElementStep : public elk::ElementFixture {
 protected:
  void SetUp() override {
    elk::ElementFixture::SetUp();
    status.clear();
    core::HOOKS.EscBarraEstado = [this](int part, std::string_view, std::string_view text, int) {
      if (part == 6) status.emplace_back(text);
    };
  }
  void TearDown() override {
    core::HOOKS.EscBarraEstado = nullptr;
    elk::ElementFixture::TearDown();
  }
  // A row of n pinned bars along X.
  void truss_row(int n) {
    for (int k = 0; k <= n; ++k) node(k, 0.5 * k, 0);
    material(2.0, 1.0);
    property(1.5);
    elk::Grupo g{1, 0, 2, {}, {}, {}};
    for (int k = 1; k <= n; ++k) g.rows.push_back({k, k + 1, 1, 1});
    groups.push_back(g);
  }
  bool ieri_exists() {
    int answer = 0;
    return core::EXISTF("IERI", answer) == 0 && answer == 1;
  }
  // Every record of IERI for groups of the given kinds (one entry per record).
  std::vector<analysis::BloqueIERI> records(const std::vector<int>& kinds, int nb) {
    int unit = 0;
    EXPECT_EQ(core::ABRE("IERI", "U", unit), 0);
    core::rewind_unit(unit);
    std::vector<analysis::BloqueIERI> out;
    for (int kind : kinds) {
      analysis::BloqueIERI b;
      EXPECT_EQ(analysis::lee_bloque_IERI(unit, kind, 2, nb, b), 0);
      out.push_back(b);
    }
    analysis::BloqueIERI extra;
    EXPECT_EQ(analysis::lee_bloque_IERI(unit, 1, 2, nb, extra), -1);  // end of the file
    core::CIERRA("IERI");
    return out;
  }
  std::vector<std::string> status;
};

TEST_F(ElementStep, OneGroupThatFitsStaysInCore) {
  truss_row(3);
  build();
  ASSERT_EQ(analysis::mrELEMS(), 0);
  EXPECT_FALSE(ieri_exists());
  for (auto name : {"ML", "RIG", "RIL", "ST", "STRI"}) EXPECT_TRUE(exists(name)) << name;
  ASSERT_GE(status.size(), 2u);
  EXPECT_EQ(status.front(), "Cálculo matrices rigidez elementos ..."_l1);
  EXPECT_EQ(status.back(), "Fin cálculo matrices rigidez elementos"_l1);
}

// 2·nb + 1 elements in blocks of nb: three records of full length, the
// third with one element and zero slots; the values are those computed in core.
TEST_F(ElementStep, BlocksOfAGroupGoToFullLengthRecords) {
  truss_row(5);
  build();
  ASSERT_EQ(analysis::mrELEMS(), 0);
  const auto rig = doubles("RIG"), stri = doubles("STRI"), st = doubles("ST"), ril = doubles("RIL");
  const auto ml = ints("ML");

  analysis::SISTEMA.NBLOX = 2;
  ASSERT_EQ(analysis::mrELEMS(), 0);
  EXPECT_TRUE(ieri_exists());
  for (auto name : {"ML", "RIG", "RIL", "ST", "STRI"}) EXPECT_FALSE(exists(name)) << name;
  const auto recs = records({1, 1, 1}, 2);
  ASSERT_EQ(recs.size(), 3u);
  const int counts[3] = {2, 2, 1}, lasts[3] = {2, 4, 5};
  for (int r = 0; r < 3; ++r) {
    const auto& b = recs[static_cast<std::size_t>(r)];
    EXPECT_EQ(b.c, counts[r]);
    EXPECT_EQ(b.last, lasts[r]);
    EXPECT_EQ(b.m, 6);
    EXPECT_EQ(b.mm, 21);
    ASSERT_EQ(b.RIG.size(), 42u);
    ASSERT_EQ(b.quinta.size(), 42u);
    for (int k = 0; k < 2; ++k) {
      const int e = b.first() + k;
      for (int i = 0; i < 21; ++i) {
        const double want = k < b.c ? rig[static_cast<std::size_t>(21 * (e - 1) + i)] : 0.0;
        EXPECT_EQ(b.RIG[static_cast<std::size_t>(21 * k + i)], want);
        EXPECT_EQ(b.quinta[static_cast<std::size_t>(21 * k + i)], k < b.c ? ril[static_cast<std::size_t>(21 * (e - 1) + i)] : 0.0);
      }
      for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(b.ML[static_cast<std::size_t>(6 * k + i)], k < b.c ? ml[static_cast<std::size_t>(6 * (e - 1) + i)] : 0);
        EXPECT_EQ(b.tercera[static_cast<std::size_t>(6 * k + i)], k < b.c ? stri[static_cast<std::size_t>(6 * (e - 1) + i)] : 0.0);
        EXPECT_EQ(b.cuarta[static_cast<std::size_t>(6 * k + i)], k < b.c ? st[static_cast<std::size_t>(6 * (e - 1) + i)] : 0.0);
      }
    }
  }
}

// Two groups of one element each use the file; an empty group writes
// nothing; the fields of each kind come in their order.
TEST_F(ElementStep, SeveralGroupsUseTheFile) {
  node(0, 0, 0);
  node(2, 0, 0);
  material(1.0, 0.5);
  property(1, 0, 0, 1, 1, 1);
  groups.push_back({1, 0, 2, {{1, 2, 1, 1}}, {}, {}});
  groups.push_back({1, 0, 2, {}, {}, {}});  // read without elements
  groups.push_back({2, 0, 2, {{1, 2, 1, 1, 0}}, {{0, 1, 0}}, {}});
  build();
  ASSERT_EQ(analysis::mrELEMS(), 0);
  const auto recs = records({1, 2}, 2);
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_EQ(recs[0].c, 1);
  EXPECT_EQ(recs[0].last, 1);
  EXPECT_DOUBLE_EQ(recs[0].RIG[0], 0.5);
  EXPECT_EQ(recs[1].c, 1);
  EXPECT_EQ(recs[1].last, 2);
  EXPECT_EQ(recs[1].m, 12);
  EXPECT_EQ(recs[1].mm, 78);
  EXPECT_EQ(recs[1].tercera.size(), 288u);  // STRI 12 x 12 per slot
  EXPECT_DOUBLE_EQ(recs[1].tercera[0], 0.5);
  EXPECT_EQ(recs[1].cuarta[0], 1.0);        // ST: R = I
  EXPECT_DOUBLE_EQ(recs[1].quinta[0], 0.5); // RIL
  EXPECT_FALSE(exists("RIG"));
}

TEST_F(ElementStep, MissingArraysAndUnknownKinds) {
  truss_row(1);
  build();
  ASSERT_EQ(core::BORRA("COOR"), 0);
  EXPECT_EQ(analysis::mrELEMS(), 1);
  EXPECT_NE(errors().find("** ERROR ** En datos para analisis\n"), std::string::npos);
  EXPECT_NE(errors().find("   Falta informacion de               coordenadas"), std::string::npos);
  EXPECT_EQ(status.back(), "Error (1) en cálculo matrices rigidez elementos"_l1);

  TearDown();
  SetUp();
  truss_row(1);
  groups[0].kind = 4;
  build();
  EXPECT_EQ(analysis::mrELEMS(), 1);
  EXPECT_NE(errors().find("    Tipo de elementos desconocido (          4)"), std::string::npos);
  EXPECT_NE(errors().find("    Para el grupo          1"), std::string::npos);
  EXPECT_EQ(status.back(), "Error (2) en cálculo matrices rigidez elementos"_l1);

  TearDown();
  SetUp();
  truss_row(2);
  build();
  ASSERT_EQ(core::BORRA("IE01"), 0);
  EXPECT_EQ(analysis::mrELEMS(), 1);
  EXPECT_NE(errors().find("    Falta informacion de los elementos del grupo          1"), std::string::npos);
}

TEST_F(ElementStep, GeometricStiffnessWithoutAccumulatedForces) {
  truss_row(1);
  build();
  core::TAMMODELO.NumGrupos = 2;  // as if there were two groups: the file is written
  ASSERT_EQ(analysis::mrELEMS(), 0);
  ASSERT_TRUE(ieri_exists());
  core::TAMMODELO.NumGrupos = 1;
  input::ParamsAnalisis.TIPAN = "NOLI";
  input::ParamsAnalisis.GFA = "FEST";
  EXPECT_EQ(analysis::mrELEMS(), 0);
  EXPECT_FALSE(ieri_exists());  // the old file is gone
  EXPECT_FALSE(exists("RIG"));  // and no new matrices
  const std::string w = warnings();
  EXPECT_NE(w.find(" *** ATENCION en análisis"_l1), std::string::npos);
  EXPECT_NE(w.find("    Falta información de esfuerzos acumulados"_l1), std::string::npos);
  EXPECT_NE(w.find("    para cálculo de metrices de rigidez geométricas"_l1), std::string::npos);
}

}  // namespace
