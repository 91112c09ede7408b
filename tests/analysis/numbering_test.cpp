// Equation numbering, band width and the parameters of the equation system.
#include "analysis/numbering.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/analysis_state.hpp"
#include "driver_fixture.hpp"

namespace {

using namespace core::literals;
using driver_test::EngineTest;
using driver_test::kErr;

// Copies a string view into a std::string, so that literals with the _l1 suffix can be joined with
// + and compared with the recorded lines.
std::string S(std::string_view v) { return std::string(v); }

// An integer right-aligned in w columns.
std::string I(long v, int w) {
  std::string s = std::to_string(v);
  // The clamp at zero matters: a number wider than w would otherwise give a negative count, which
  // turns into a huge size_t. Such a number comes back whole, while I(12, 8) is six blanks and
  // "12".
  return std::string(static_cast<std::size_t>(std::max(0, w - static_cast<int>(s.size()))), ' ') + s;
}

class Numbering : public EngineTest {};

TEST_F(Numbering, NumbersFreeDegreesNodeByNodeAndRestrainedOnesNegative) {
  // Node 1 fixed, node 3 with its translations fixed, node 2 free.
  const std::vector<std::int32_t> nudr{1, 3};
  // Six codes per restrained node, in the order of NUDR: node 1 has all six fixed, node 3 only the
  // first three.
  const std::vector<std::int32_t> igdr{1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0};
  const std::vector<std::int32_t> nudi{1, 2, 3};
  std::vector<std::int32_t> necu(18, 0);
  int neq = -1, nr = -1;
  ASSERT_EQ(analysis::ECNECU(kErr, nudr, igdr, 2, 6, nudi, 3, necu, 3, neq, nr), 0);
  EXPECT_EQ(neq, 9);
  EXPECT_EQ(nr, 9);
  // NECU(n, k) at (k - 1)*NU + (n - 1).
  const std::vector<std::int32_t> expected{-1, 1, -7, -2, 2, -8, -3, 3, -9,
                                           -4, 4, 7,  -5, 5, 8,  -6, 6, 9};
  // Free and restrained degrees have separate counters, both running node by node. Node 1 takes
  // -1..-6, node 2 takes 1..6, and node 3 goes on with -7..-9 for its translations and 7..9 for
  // its rotations. The table is stored by degree of freedom, so its first three entries are the
  // first degree of nodes 1, 2 and 3: -1, 1, -7.
  EXPECT_EQ(necu, expected);

  // Without restraints every degree of freedom is an equation.
  std::vector<std::int32_t> all(18, 0);
  ASSERT_EQ(analysis::ECNECU(kErr, {}, {}, 0, 6, nudi, 3, all, 3, neq, nr), 0);
  EXPECT_EQ(neq, 18);
  EXPECT_EQ(nr, 0);
  // With six equations per node, the third degree of node 2 (n = 1, k = 2) is equation 9, found at
  // slot 2*3 + 1 = 7.
  for (int k = 0; k < 6; ++k)
    for (int n = 0; n < 3; ++n) EXPECT_EQ(all[static_cast<std::size_t>(k * 3 + n)], n * 6 + k + 1);
}

TEST_F(Numbering, RestraintErrorsStopTheNumberingWithTheirLines) {
  const std::string head = " ** ERROR ** En datos para analisis";
  struct Case {
    const char* what;
    std::vector<std::int32_t> nudr, igdr, nudi;
    int nnr, nu;
    std::vector<std::string> lines;
  };
  // NUDR holds node numbers and NUDI turns them into internal indices, 0 marking a number not in
  // use. Each case breaks one link of that chain. In the first, node 3 also lies beyond the two
  // entries of NUDI, yet only the count is reported, so the count is checked first and the first
  // error ends the numbering.
  const std::vector<Case> cases{
      {"more restrained nodes than nodes", {1, 2, 3}, std::vector<std::int32_t>(18, 1), {1, 2}, 3, 2,
       {head, std::string("    Existen más nudos restringidos ("_l1) + I(3, 11) + ")", "    que nudos (" + I(2, 11) + ")"}},
      {"node above the highest number", {7}, std::vector<std::int32_t>(6, 1), {1, 2}, 1, 2,
       {head, "    Existe un nudo restringido (" + I(7, 11) + ") fuera de rango"}},
      {"node number not in use", {2}, std::vector<std::int32_t>(6, 1), {1, 0}, 1, 2,
       {head, "    Existe un nudo restringido (" + I(2, 11) + ") fuera de rango"}},
      {"internal index out of range", {2}, std::vector<std::int32_t>(6, 1), {1, 5}, 1, 2,
       {head, "    Existe un nudo restringido (" + I(2, 11) + ")",
        "    con numeracion interna fuera de rango (" + I(5, 11) + ")"}},
      {"restraint code 2", {2}, {1, 0, 2, 0, 0, 1}, {1, 2}, 1, 2,
       {head, "    Existe un nudo restringido (" + I(2, 11) + ")", "    con restricciones fuera de rango:",
        "    " + I(1, 11) + I(0, 11) + I(2, 11) + I(0, 11) + I(0, 11) + I(1, 11)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The error lines pile up over the cases, so each case compares only those written after this
    // count.
    const std::size_t before = err().size();
    std::vector<std::int32_t> necu(static_cast<std::size_t>(6 * c.nu), 0);
    int neq = -1, nr = -1;
    EXPECT_EQ(analysis::ECNECU(kErr, c.nudr, c.igdr, c.nnr, 6, c.nudi, static_cast<int>(c.nudi.size()), necu, c.nu,
                               neq, nr),
              1);
    // It started at -1, so the zero shows that a refused numbering still sets the equation count.
    EXPECT_EQ(neq, 0);
    const std::vector<std::string> all = err();
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()), c.lines);
  }
}

TEST_F(Numbering, McnecuNeedsTheRestraintArraysAndSetsTheModelCounters) {
  nodes({{0, 0, 0}, {1, 0, 0}});
  under_ulvo([] { analysis::MCNECU(); });
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_EQ(core::ESTADO_MODELO.HayNumeracion, 0);
  const std::vector<std::string> w = avs();
  // Both missing arrays are named before the step gives up, followed by one line naming the step
  // itself.
  ASSERT_EQ(w.size(), 3u);
  EXPECT_EQ(w[0], " No hay información de nudos con restricciones (NUDR)"_l1);
  EXPECT_EQ(w[1], " No hay información de gdl restringidos (IGDR)"_l1);
  EXPECT_EQ(w[2], " En cálculo de números de ecuaciones (MCNECU)"_l1);
  EXPECT_EQ(status_.front(), "Cálculo números de ecuaciones ..."_l1);

  // The failed run left STATUS at 1; it is cleared so that the next check speaks for the second
  // run alone.
  core::STATUS = 0;
  restraints({{1, {1, 1, 1, 1, 1, 1}}, {2, {0, 1, 1, 1, 1, 1}}});
  under_ulvo([] { analysis::MCNECU(); });
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(core::ESTADO_MODELO.HayNumeracion, 1);
  EXPECT_EQ(core::TAMMODELO.NumEcuaciones, 1);
  EXPECT_EQ(core::TAMMODELO.NumGdlRestringidos, 11);
  // Pairs of node 1 and node 2 for each degree of freedom. Node 1 uses up -1..-6, so the five
  // fixed degrees of node 2 follow as -7..-11 and its single free one is equation 1.
  EXPECT_EQ(ints("NECU"), (std::vector<std::int32_t>{-1, 1, -2, -7, -3, -8, -4, -9, -5, -10, -6, -11}));
}

// Band widths of small chains of bars: NECU as numbered, then MANCHOBANDA.
class Band : public EngineTest {
 protected:
  // Numbers the model and returns MANCHOBANDA's result and NBANDA.
  std::pair<int, int> band() {
    // The numbering has to come first: MANCHOBANDA reads the NECU table and the equation count
    // that it leaves behind. Calling it every time also lets a changed NUDI take effect.
    under_ulvo([] { analysis::MCNECU(); });
    EXPECT_EQ(core::STATUS, 0);
    int result = -1, nb = -1, ne = 0;
    under_ulvo([&] {
      const std::vector<std::int32_t> necu = ints("NECU"), nudi = ints("NUDI"), igru = ints("IGRU");
      const core::TamModelo& t = core::TAMMODELO;
      result = analysis::MANCHOBANDA(kErr, igru, t.NumGrupos, necu, t.NumNudos, 6, nudi, t.MaxNumNudo, ne, nb,
                                     t.NumEcuaciones, t.NumElementos);
    });
    return {result, nb};
  }
  std::vector<std::string> new_err(std::size_t before) {
    const std::vector<std::string> all = err();
    return {all.begin() + static_cast<long>(before), all.end()};
  }
};

// The band of a bar runs from its lowest to its highest equation, both included, and restrained
// degrees do not count: equations 1..6 give 6. A model without equations is not refused; its band
// comes out as 2.
TEST_F(Band, EdgeCasesOfTheBandWidth) {
  struct Case {
    const char* what;
    std::array<int, 6> free_of_2;  // restraint codes of node 2 (node 1 fixed)
    int neq, nbanda;
  };
  // One bar 1-2 with node 1 fixed: node 2's free degrees of freedom decide.
  for (const Case& c : {Case{"fully restrained", {1, 1, 1, 1, 1, 1}, 0, 2},
                        Case{"one equation", {0, 1, 1, 1, 1, 1}, 1, 1},
                        Case{"two equations", {0, 0, 1, 1, 1, 1}, 2, 2},
                        Case{"six equations", {0, 0, 0, 0, 0, 0}, 6, 6}}) {
    SCOPED_TRACE(c.what);
    nodes({{0, 0, 0}, {1, 0, 0}});
    restraints({{1, {1, 1, 1, 1, 1, 1}}, {2, c.free_of_2}});
    groups({{1, 2, {{1, 2}}}});
    const auto [r, nb] = band();
    EXPECT_EQ(r, 0);
    EXPECT_EQ(core::TAMMODELO.NumEcuaciones, c.neq);
    EXPECT_EQ(nb, c.nbanda);
  }
}

TEST_F(Band, InternalNodeOrderDecidesTheBand) {
  // The chain 1-3-2-4, node 1 fixed: in the internal order of the node
  // numbers the bar 2-4 spans nodes 2 and 4 (equations 1..6 and 13..18);
  // with NUDI putting the chain in order every bar joins neighbours.
  nodes({{0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {3, 0, 0}});
  restraints({{1, {1, 1, 1, 1, 1, 1}}});
  groups({{1, 2, {{1, 3}, {3, 2}, {2, 4}}}});
  EXPECT_EQ(band(), (std::pair<int, int>{0, 18}));
  // Node 3 becomes internal 2 and node 2 becomes internal 3. Bar 3-2 then covers equations 1..12
  // and bar 2-4 covers 7..18, twelve each, where bar 2-4 covered 1..18 before.
  put_ints("NUDI", 4, 1, {1, 3, 2, 4});
  EXPECT_EQ(band(), (std::pair<int, int>{0, 12}));
}

TEST_F(Band, GroupErrorsGiveTheirLines) {
  const std::string head = " ** ERROR ** en datos para analisis";
  nodes({{0, 0, 0}, {1, 0, 0}});
  restraints({{1, {1, 1, 1, 1, 1, 1}}});
  struct Case {
    const char* what;
    std::function<void()> set;
    std::vector<std::string> lines;
  };
  // Each setup starts with groups(), which replaces what the previous case damaged, and then
  // spoils one thing. In IGRU the second value is the group's element count and the fourth its
  // nodes per element. The last case connects node 9, which has no internal index, so the message
  // shows 0 and not 9.
  const std::vector<Case> cases{
      {"no group", [&] { groups({}); core::TAMMODELO.NumGrupos = 0; },
       {head, "    Ancho de banda fuera de rango (" + I(0, 11) + ")"}},
      {"elements of a group", [&] { groups({{1, 2, {{1, 2}}}}); put_ints("IGRU", 4, 1, {1, 3, 0, 2}); },
       {head, "    Hay un numero elemento  fuera de rango (" + I(3, 11) + ")", "    para el grupo" + I(1, 11)}},
      {"nodes per element", [&] { groups({{1, 2, {{1, 2}}}}); put_ints("IGRU", 4, 1, {1, 1, 0, 1}); },
       {head, "    Hay un tipo de elementos con numero de nudos fuera de rango (" + I(1, 11) + ")",
        "    para el grupo" + I(1, 11)}},
      {"missing IE01",
       [&] {
         groups({{1, 2, {{1, 2}}}});
         // Only the connectivity goes; IGRU still announces the group, and that contradiction is
         // what gets reported.
         under_ulvo([] { core::BORRA("IE01"); });
       },
       {head, "    Falta informacion de los elementos del grupo" + I(1, 11)}},
      {"node of an element", [&] { groups({{1, 2, {{1, 9}}}}); },
       {head, "    Hay un nudo conectado al elemento" + I(1, 11),
        "    cuya numeracion interna esta fuera de  rango (" + I(0, 11) + ")"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.set();
    // Counted after the setup, so that only lines written by band() are compared.
    const std::size_t before = err().size();
    EXPECT_EQ(band().first, 1);
    EXPECT_EQ(new_err(before), c.lines);
  }
}

TEST_F(Band, MparigReportsAMissingArrayAndSummarisesALargeSystemOnce) {
  nodes({{0, 0, 0}, {1, 0, 0}});
  restraints({{1, {1, 1, 1, 1, 1, 1}}});
  groups({{1, 2, {{1, 2}}}});
  under_ulvo([] { analysis::MCNECU(); });
  int r = -1;
  under_ulvo([&] { r = analysis::MPARIG(1); });
  EXPECT_EQ(r, 1);  // no TICA
  const std::vector<std::string> e = err();
  ASSERT_GE(e.size(), 2u);
  EXPECT_EQ(e[e.size() - 2], " ** ERROR ** En Parámetros matriz de rigidez"_l1);
  EXPECT_EQ(e.back(), "    Falta informacion de tipos de cargas");

  // Chains of n nodes, node 1 fixed, band 12: 3000 equations stay quiet,
  // 3006 are summarised, and only once in the program run.
  for (const auto& [n, shown_lines] : {std::pair<int, std::size_t>{501, 0}, {502, 7}, {502, 0}}) {
    // The order of the sizes matters: the first run with 502 nodes prints the summary, and the
    // second, equally large, must stay silent because it has already been shown.
    SCOPED_TRACE(n);
    std::vector<std::array<double, 3>> xyz;
    std::vector<std::vector<int>> bars;
    for (int i = 0; i < n; ++i) xyz.push_back({double(i), 0, 0});
    for (int i = 1; i < n; ++i) bars.push_back({i, i + 1});
    nodes(xyz);
    restraints({{1, {1, 1, 1, 1, 1, 1}}});
    groups({{1, 2, bars}});
    load_cases(1);
    under_ulvo([] { analysis::MCNECU(); });
    // Taken after the numbering, so that only notices from MPARIG are counted; the progress
    // messages are cleared next for the same reason.
    const std::size_t before = avs().size();
    status_.clear();
    under_ulvo([&] { r = analysis::MPARIG(1); });
    ASSERT_EQ(r, 0);
    EXPECT_EQ(status_, (std::vector<std::string>{S("Calculo párámetros matriz rigidez ..."_l1),
                                                 S("Fin cálculo parámetros matriz rigidez"_l1)}));
    // Every bar joins consecutive nodes, so the band is two nodes of six equations. The whole
    // system fits in one block, which therefore holds all 6*(n - 1) equations and all n - 1 bars.
    EXPECT_EQ(analysis::SISTEMA.NBANDA, 12);
    EXPECT_EQ(analysis::SISTEMA.NBLOQS, 1);
    EXPECT_EQ(analysis::SISTEMA.NEQB, 6 * (n - 1));
    EXPECT_EQ(analysis::SISTEMA.NBLOX, n - 1);
    const std::vector<std::string> w = avs();
    const std::vector<std::string> shown(w.begin() + static_cast<long>(before), w.end());
    ASSERT_EQ(shown.size(), shown_lines);
    // The lines below carry the figures of the 502-node chain, 501 bars and 6*501 = 3006
    // equations, so the silent runs stop here.
    if (shown_lines == 0) continue;
    const std::vector<std::string> expected{
        S(" ** Información del sistema de ecuaciones"_l1),
        S(" ") + S("   Número de ecuaciones           :"_l1) + I(3006, 8),
        "    Ancho de banda                 :" + I(12, 8),
        S(" ") + S("   Número de bloques de la matriz :"_l1) + I(1, 8),
        S(" ") + S("   Número de ecuaciones por bloque:"_l1) + I(3006, 8),
        S(" ") + S("   Número de elementos            :"_l1) + I(501, 8),
        S(" ") + S("   Número de elementos por bloque :"_l1) + I(501, 8),
    };
    EXPECT_EQ(shown, expected);
  }
}

}  // namespace
