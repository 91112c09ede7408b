// The conversion between the analysis data set and the program's model: a
// model of pinned bars, rigid-jointed bars and a plane element whose node
// numbers have gaps and whose internal order was renumbered, its results
// per load state, the copy back of moved nodes, a model that changes shape
// between two conversions, and the failures.
#include "results/conversion.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "model/info_services.hpp"
#include "pool_arrays.hpp"
#include "standard_files.hpp"

namespace {

using namespace core::literals;

// The units the error, warning and evd files are opened on; the fixture's StandardFiles and the
// readers avs() and err() must use the same numbers, or the tests would read a file nothing was
// written to.
constexpr int kErr = 71, kAvs = 72, kEvd = 73;

std::string S(std::string_view v) { return std::string(v); }

using results_test::kComun;
using results_test::kUlvo;
using results_test::kVort;
using results_test::Set;

// One element group as the reader leaves it (rows of IEgg, CAgg, LNgg).
struct Group {
  // Each IE row has K + 4 items: the K node numbers first, then four further items. A bar with K =
  // 2 therefore has 6 items and the plane element with K = 4 has 8.
  int kind = 1, plane = 0, K = 2;
  std::vector<std::vector<int>> IE;
  // An empty CA or LN means that the table is not created at all, which is how a test leaves out
  // CAgg or LNgg for one group.
  std::vector<std::array<double, 3>> CA;
  std::vector<std::array<int, 2>> LN;
  int spare_rows = 0;  // rows beyond the elements, as a reader's untrimmed table would have
};

// Base of the conversion tests. A test puts the analysis arrays into the pool with nodes() and
// groups(), runs a conversion, and compares what shape(), ints() and doubles() read back under
// each prefix. The global state is reset on both sides of a test, because the conversions
// communicate through it.
class Conversion : public ::testing::Test, protected results_test::PoolArrays {
 protected:
  void SetUp() override {
    core::FICHSES = {};
    ASSERT_NO_FATAL_FAILURE(files_.open());
    core::STATUS = 0;
    core::ESTADO = {};
    core::TAMMODELO = {};
    core::GDLNUDO = {};
    core::INIMD();
    core::UNIMD();
    core::PONPREF("Vort", "ane ");
    core::HOOKS = {};
    // Only the texts sent to part 6 in mode "TEXTO" are kept. The tests compare the whole list, so
    // a missing, additional or reordered progress message fails them.
    core::HOOKS.EscBarraEstado = [this](int part, std::string_view mode, std::string_view text, int) {
      if (part == 6 && mode == "TEXTO") status_.emplace_back(text);
    };
    // Tests may install stress laws here; with laws left over, the bars' end stresses would come
    // from them and not from the TEnn arrays.
    results::LEYES_TENSION = {};
  }
  void TearDown() override {
    files_.close();
    // The status hook holds a pointer to this fixture, so it must be gone before the fixture is
    // destroyed.
    core::HOOKS = {};
    core::FICHSES = {};
    core::STATUS = 0;
    core::TAMMODELO = {};
    results::LEYES_TENSION = {};
    core::INIMD();
  }

  // The whole content of a standard file so far.
  std::string file(int unit) {
    // The file is read back through a separate stream, which sees only what has left the unit's
    // own buffer, hence the flush first.
    core::flush_unit(unit);
    std::ifstream in(files_.path(unit), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::string avs() { return file(kAvs); }
  std::string err() { return file(kErr); }

  // Shape and position of an array seen under a prefix ({0,0,0,0} when absent).
  static std::array<int, 4> shape(Set s, std::string_view name) {
    // The result holds the three dimensions and then the position in the pool. An absent array
    // leaves all four at 0, and callers take position 0 to mean "absent". Comparing two whole
    // results thus also tells whether an array has stayed in its place.
    std::array<int, 4> d{};
    under(s, [&] {
      int len = 0;
      std::string type(4, ' ');
      if (!core::EXISTE_L(name)) return;
      core::TAMANO(name, d[0], d[1], d[2], type, len);
      core::BUSCA(name, d[3]);
    });
    return d;
  }
  // Returns a copy, so the values stay comparable after later conversions have changed the pool.
  // The order is that of the pool: the first index varies fastest. An absent array gives an empty
  // vector.
  static std::vector<std::int32_t> ints(Set s, std::string_view name) {
    const auto d = shape(s, name);
    if (d[3] == 0) return {};
    // The cast comes first so that the whole product is computed as std::size_t and not as int.
    return {core::IA(d[3]), core::IA(d[3]) + static_cast<std::size_t>(d[0]) * d[1] * d[2]};
  }
  static std::vector<double> doubles(Set s, std::string_view name) {
    const auto d = shape(s, name);
    if (d[3] == 0) return {};
    return {core::DA(d[3]), core::DA(d[3]) + static_cast<std::size_t>(d[0]) * d[1] * d[2]};
  }

  // ---- the model -------------------------------------------------------------------

  // Node numbers 1, 2, 5, 7, 8 (3, 4, 6 not in use), renumbered internally;
  // node n stands at (n, 10 n, 100 n).
  static constexpr int kNUMNUD = 8, kNU = 5;
  // Entry n - 1 is the internal row of node n, and 0 marks a number not in use. Nodes 1, 2, 5, 7
  // and 8 stand in rows 3, 1, 5, 2 and 4. Since the rows are not in node order, a conversion that
  // confused row and number would give wrong values.
  const std::vector<std::int32_t> nudi_{3, 1, 0, 0, 5, 0, 2, 4};

  // Writes COOR by internal row, one column per coordinate. For node 7, row 2, the second
  // coordinate 70 goes to index 1 * 5 + 2 - 1 = 6.
  void nodes() {
    std::vector<double> coor(3 * kNU);
    for (int i = 1; i <= kNUMNUD; ++i) {
      const int r = nudi_[static_cast<std::size_t>(i - 1)];
      if (r == 0) continue;
      for (int c = 0; c < 3; ++c) coor[static_cast<std::size_t>(c * kNU + r - 1)] = i * (c == 0 ? 1 : c == 1 ? 10 : 100);
    }
    put_doubles(kUlvo, "COOR", kNU, 3, 1, coor);
    put_ints(kUlvo, "NUDI", kNUMNUD, 1, 1, nudi_);
    core::TAMMODELO.NumNudos = kNU;
    core::TAMMODELO.MaxNumNudo = kNUMNUD;
  }

  // Puts IGRU and the tables of each group into the pool and sets the element and group counts and
  // the kind flags of TAMMODELO to match. The conversions rely on both, so a test that changes the
  // groups must call this again and not edit one side alone. Elements are numbered through the
  // groups in order.
  void groups(const std::vector<Group>& gs) {
    core::TamModelo& t = core::TAMMODELO;
    std::vector<std::int32_t> igru;
    t.NumElementos = 0;
    // The flags are cleared first because the loop only ever sets them; after a change of model a
    // kind that has disappeared would otherwise still count as present.
    t.HayBNAE = t.HayBNRE = t.HayEPTP = t.HayEPDP = 0;
    for (std::size_t gi = 0; gi < gs.size(); ++gi) {
      const Group& g = gs[gi];
      // The row count, not the element count, is the distance between columns in the group's
      // tables. With 2 elements and 1 spare row, item k (from 0) of element j is at k * 3 + j.
      const int n = static_cast<int>(g.IE.size()), rows = n + g.spare_rows, gno = static_cast<int>(gi) + 1;
      igru.insert(igru.end(), {g.kind, n, g.plane, g.K});
      t.TipoGrupo[gi] = g.kind;
      // Spare rows are not counted, so the mixed model has 5 elements although its second group
      // has tables of 3 rows.
      t.NumElementos += n;
      (g.kind == 1 ? t.HayBNAE : g.kind == 2 ? t.HayBNRE : t.HayEPTP) = 1;
      // Everything starts at -99, a value no expected result contains. A conversion that read a
      // spare row, or used the element count as the column length, would carry it into the
      // results.
      std::vector<std::int32_t> ie(static_cast<std::size_t>(rows * (g.K + 4)), -99);
      for (int j = 0; j < n; ++j)
        for (int k = 0; k < g.K + 4; ++k) ie[static_cast<std::size_t>(k * rows + j)] = g.IE[static_cast<std::size_t>(j)][static_cast<std::size_t>(k)];
      put_ints(kUlvo, name("IE", gno), rows, g.K + 4, 1, ie);
      if (!g.CA.empty()) {
        std::vector<double> ca(static_cast<std::size_t>(rows * 3), -99.0);
        for (int j = 0; j < n; ++j)
          for (int c = 0; c < 3; ++c) ca[static_cast<std::size_t>(c * rows + j)] = g.CA[static_cast<std::size_t>(j)][static_cast<std::size_t>(c)];
        put_doubles(kUlvo, name("CA", gno), rows, 3, 1, ca);
      }
      if (!g.LN.empty()) {
        std::vector<std::int32_t> ln(static_cast<std::size_t>(rows * 2), -99);
        for (int j = 0; j < n; ++j)
          for (int c = 0; c < 2; ++c) ln[static_cast<std::size_t>(c * rows + j)] = g.LN[static_cast<std::size_t>(j)][static_cast<std::size_t>(c)];
        put_ints(kUlvo, name("LN", gno), rows, 2, 1, ln);
      }
    }
    t.NumGrupos = static_cast<int>(gs.size());
    put_ints(kUlvo, "IGRU", 4, t.NumGrupos, 1, igru);
  }
  // The names are four characters long with a two-digit number: stem "CA" and number 2 give
  // "CA02". NOMBRE writes into the text it is given, so that starts as four blanks.
  static std::string name(std::string_view stem, int n) {
    std::string s(4, ' ');
    core::NOMBRE(stem, n, s);
    return s;
  }

  // Two pinned bars, two rigid-jointed bars (the IE table of the second
  // group keeps a spare row) and one 4-node plane element.
  std::vector<Group> mixed() {
    // Elements 1 and 2. The items after the node numbers differ between rows (for instance 0 and 7
    // in the last one), so that swapped rows or columns show up.
    Group pin{1, 0, 2, {{1, 2, 1, 1, 0, 0}, {2, 5, 1, 2, 0, 7}}, {{0.1, 0.2, 0.3}, {1.1, 1.2, 1.3}}, {}, 0};
    // Elements 3 and 4, the only ones with a release table. Its two columns hold different values
    // for each bar, so an exchange of the ends is noticed.
    Group rig{2, 0, 2, {{5, 7, 2, 1, 8, 3}, {7, 8, 1, 1, 0, 4}}, {{2.1, 2.2, 2.3}, {3.1, 3.2, 3.3}},
              {{0, 111}, {100000, 11}}, 1};
    // Element 5. Its 8 items decide the width of INFE for the whole model, and it has neither CA
    // nor LN.
    Group pla{3, 1, 4, {{1, 2, 7, 5, 1, 3, 0, 9}}, {}, {}, 0};
    return {pin, rig, pla};
  }
  void model() {
    nodes();
    groups(mixed());
  }

  testsupport::StandardFiles files_{"vortane_conv", {.err = kErr, .avs = kAvs, .evd = kEvd}, testsupport::kLeavesByKind};
  std::vector<std::string> status_;
};

// ---- the model ------------------------------------------------------------------------

TEST_F(Conversion, ModelWithGapsIntoTheProgramsModel) {
  // The program's arrays do not exist before this conversion, so it has to create them all.
  model();
  results::MCI_ULVT();
  ASSERT_EQ(core::STATUS, 0) << avs() << err();
  EXPECT_EQ(prefix(), "Vortane ");
  EXPECT_EQ(status_, (std::vector<std::string>{S("Conversión de datos ..."_l1), S("Conversión de Coordenadas ..."_l1),
                                               S("Conversión de elementos ..."_l1)}));
  EXPECT_EQ(core::GDLNUDO.CoordsNudo, 3);

  // COOR: one row per node number, rows of numbers not in use 0; the
  // analysis COOR is still the one seen under the analysis prefix.
  EXPECT_EQ(shape(kVort, "COOR")[0], kNUMNUD);
  EXPECT_EQ(shape(kUlvo, "COOR")[0], kNU);
  const std::vector<double> coor = doubles(kVort, "COOR");
  for (int i = 1; i <= kNUMNUD; ++i) {
    const bool used = nudi_[static_cast<std::size_t>(i - 1)] != 0;
    for (int c = 0; c < 3; ++c)
      EXPECT_EQ(coor[static_cast<std::size_t>(c * kNUMNUD + i - 1)], used ? i * (c == 0 ? 1 : c == 1 ? 10 : 100) : 0.0)
          << "node " << i << " coordinate " << c + 1;
  }

  // INFE: wide enough for the plane element's 8 items; bars' items 7, 8 unwritten.
  const int NE = 5;
  ASSERT_EQ(shape(kComun, "INFE")[0], NE);
  ASSERT_EQ(shape(kComun, "INFE")[1], 8);
  // Rows are elements and columns are items here, whereas the pool stores items in columns of NE
  // values: item 3 of element 5 is at index 2 * 5 + 4 = 14, with the value 7.
  const std::vector<std::vector<int>> infe = {{1, 2, 1, 1, 0, 0, 0, 0},
                                              {2, 5, 1, 2, 0, 7, 0, 0},
                                              {5, 7, 2, 1, 8, 3, 0, 0},
                                              {7, 8, 1, 1, 0, 4, 0, 0},
                                              {1, 2, 7, 5, 1, 3, 0, 9}};
  const std::vector<std::int32_t> INFE = ints(kComun, "INFE");
  for (int e = 0; e < NE; ++e)
    for (int k = 0; k < 8; ++k)
      EXPECT_EQ(INFE[static_cast<std::size_t>(k * NE + e)], infe[static_cast<std::size_t>(e)][static_cast<std::size_t>(k)])
          << "element " << e + 1 << " item " << k + 1;

  // CAVT for the four bars, LIBE for the rigid-jointed ones only.
  const std::vector<double> CAVT = doubles(kComun, "CAVT");
  // Both tables have a row for every element, whether or not it has such data: 5 * 3 = 15 and 5 *
  // 2 = 10 values. This keeps the element number usable as the row in all of them; elements
  // without data have zeros.
  const std::vector<std::int32_t> LIBE = ints(kComun, "LIBE");
  ASSERT_EQ(CAVT.size(), 15u);
  ASSERT_EQ(LIBE.size(), 10u);
  const double ca[5][3] = {{0.1, 0.2, 0.3}, {1.1, 1.2, 1.3}, {2.1, 2.2, 2.3}, {3.1, 3.2, 3.3}, {0, 0, 0}};
  const int ln[5][2] = {{0, 0}, {0, 0}, {0, 111}, {100000, 11}, {0, 0}};
  for (int e = 0; e < NE; ++e) {
    for (int c = 0; c < 3; ++c) EXPECT_EQ(CAVT[static_cast<std::size_t>(c * NE + e)], ca[e][c]) << e + 1;
    for (int c = 0; c < 2; ++c) EXPECT_EQ(LIBE[static_cast<std::size_t>(c * NE + e)], ln[e][c]) << e + 1;
  }

  // A second conversion reuses the arrays in place with the same content.
  const auto infe_at = shape(kComun, "INFE"), coor_at = shape(kVort, "COOR");
  results::MCI_ULVT();
  EXPECT_EQ(core::STATUS, 0);
  // The compared shapes include the pool position, so this fails if the array is created anew
  // elsewhere, even with equal dimensions.
  EXPECT_EQ(shape(kComun, "INFE"), infe_at);
  EXPECT_EQ(shape(kVort, "COOR"), coor_at);
  EXPECT_EQ(ints(kComun, "INFE"), INFE);
  EXPECT_EQ(doubles(kVort, "COOR"), coor);
}

TEST_F(Conversion, RigidGroupWithoutReleaseTableHasNoReleases) {
  nodes();
  std::vector<Group> gs = mixed();
  // With LN empty, groups() creates no LN02. That is accepted and gives zeros in LIBE, unlike a
  // bar group without its CA table, which is an error (see the failure cases).
  gs[1].LN.clear();
  groups(gs);
  results::MCI_ULVT();
  ASSERT_EQ(core::STATUS, 0) << avs() << err();
  EXPECT_EQ(ints(kComun, "LIBE"), std::vector<std::int32_t>(10, 0));
}

TEST_F(Conversion, MovedNodesGoBackToTheirInternalRows) {
  model();
  results::MCI_ULVT();
  ASSERT_EQ(core::STATUS, 0);
  const std::vector<double> before = doubles(kUlvo, "COOR");
  // Node 7 moves; row 3 (a number not in use) holds garbage that must go nowhere.
  const auto at = shape(kVort, "COOR");
  // Offsets 6 and 2 in each column are the rows of nodes 7 and 3 in the program's table, which is
  // ordered by node number.
  for (int c = 0; c < 3; ++c) {
    *core::DA(at[3] + c * kNUMNUD + 6) = 70.5 + c;
    *core::DA(at[3] + c * kNUMNUD + 2) = -1.0;
  }
  // Zeroed so that the check after the call shows that the copy back sets the node count itself.
  core::TAMMODELO.NumNudos = 0;
  // A prefix none of the arrays belong to: the conversion must choose its own prefixes to find
  // them, and put this one back at the end.
  core::PONPREF("####", "####");
  results::MCI_VTUL();
  ASSERT_EQ(core::STATUS, 0) << avs();
  EXPECT_EQ(prefix(), "########");
  EXPECT_EQ(core::TAMMODELO.NumNudos, kNU);
  std::vector<double> expected = before;
  // Node 7 is internal row 2, so only the entries 1, 6 and 11 of the analysis COOR may change.
  // Node 3 has row 0, and its -1.0 must not appear anywhere.
  const int r = nudi_[6];  // internal row of node 7
  for (int c = 0; c < 3; ++c) expected[static_cast<std::size_t>(c * kNU + r - 1)] = 70.5 + c;
  EXPECT_EQ(doubles(kUlvo, "COOR"), expected);
}

// ---- equation numbers, gravity and results ---------------------------------------------

TEST_F(Conversion, EquationNumbersAndGravityByNodeNumber) {
  model();
  // The program's gravity table has a row per state of any sort, 2 + 1 + 1 = 4, while the analysis
  // gives rows only for the 2 simple ones.
  core::TAMMODELO.NumEstadosSimples = 2;
  core::TAMMODELO.NumEstadosCombinados = 1;
  core::TAMMODELO.NumEnvolventes = 1;
  // Each value tells its row and degree of freedom, and even rows are negative: row 2, k = 3 gives
  // -23. A wrong row, column or sign is thus visible in the result.
  std::vector<std::int32_t> necu(6 * kNU);
  for (int r = 1; r <= kNU; ++r)
    for (int k = 1; k <= 6; ++k) necu[static_cast<std::size_t>((k - 1) * kNU + r - 1)] = (r % 2 ? 1 : -1) * (10 * r + k);
  put_ints(kUlvo, "NECU", kNU, 6, 1, necu);
  // Stored by columns: state 1 is (0, 0, 0.5) and state 2 is (1, -1, -2).
  put_doubles(kUlvo, "VGRA", 2, 3, 1, {0.0, 1.0, 0.0, -1.0, 0.5, -2.0});
  // The table already has the shape needed, so it may be reused; any 9.0 still there afterwards is
  // a row that was not overwritten.
  put_doubles(kVort, "VGRA", 4, 3, 1, std::vector<double>(12, 9.0));  // stale rows of an earlier run

  core::PONPREF("Ulvo", "90  ");  // the driver's prefix
  results::MCIA_ULVT();
  ASSERT_EQ(core::STATUS, 0) << avs();
  EXPECT_EQ(prefix(), "Ulvo90  ");

  ASSERT_EQ(shape(kVort, "NECU")[0], kNUMNUD);
  const std::vector<std::int32_t> NECU = ints(kVort, "NECU");
  for (int i = 1; i <= kNUMNUD; ++i) {
    const int r = nudi_[static_cast<std::size_t>(i - 1)];
    for (int k = 1; k <= 6; ++k)
      EXPECT_EQ(NECU[static_cast<std::size_t>((k - 1) * kNUMNUD + i - 1)],
                r == 0 ? 0 : necu[static_cast<std::size_t>((k - 1) * kNU + r - 1)])
          << "node " << i << " dof " << k;
  }
  // Combination and envelope rows are 0 (columns X, Y, Z of states 1..4).
  EXPECT_EQ(doubles(kVort, "VGRA"), (std::vector<double>{0.0, 1.0, 0, 0, 0.0, -1.0, 0, 0, 0.5, -2.0, 0, 0}));
  EXPECT_EQ(doubles(kUlvo, "VGRA").size(), 6u);  // the analysis table is untouched
}

// Adds results for N = 3 states to the mixed model, with values that encode where they came from.
// The tests can therefore compute the expected entry from its indices.
class Results : public Conversion {
 protected:
  static constexpr int NE = 5, N = 3, D2 = 9;
  int NMES = 0, NMTE = 0;  // as the element-group service gives them for the model
  // Unique for each state, element and value: es(2, 3, 7) is 20307. The value number goes up to
  // 24, so the hundreds are free for the element.
  static double es(int s, int e, int k) { return s * 10000 + e * 100 + k; }
  // Likewise for component j at point p: te(1, 5, 3, 9) is 105039.
  static double te(int s, int e, int p, int j) { return s * 100000 + e * 1000 + p * 10 + j; }
  void SetUp() override {
    Conversion::SetUp();
    model();
    core::TAMMODELO.NumEstadosSimples = 2;
    core::TAMMODELO.NumEstadosCombinados = 1;
    double d = 0;
    std::string t;
    // The model must have been built before, since these sizes depend on it. The name before ::
    // finds the namespace and not the fixture's function model(), as functions are ignored in that
    // lookup.
    ASSERT_EQ(model::inf_pc_a(0, "NMES", NMES, d, t), 0);
    ASSERT_EQ(model::inf_pc_a(0, "NMTE", NMTE, d, t), 0);
    ASSERT_EQ(NMES, 12);
    // The stress law test needs at least the six components that the laws supply at each end.
    ASSERT_GE(NMTE, 6);
    for (int s = 1; s <= N; ++s) {
      forces(s, 0);
      stresses(s);
    }
  }
  // Writes the 24 force values of each element, element after element. The shift marks a second
  // set of forces so that it can be told from the first.
  void forces(int s, double shift) {
    std::vector<double> v(static_cast<std::size_t>(12 * 2 * NE));
    for (int e = 1; e <= NE; ++e)
      for (int k = 1; k <= 24; ++k) v[static_cast<std::size_t>((e - 1) * 24 + k - 1)] = es(s, e, k) + shift;
    put_doubles(kUlvo, name("ES", s), 12, 2, NE, v);
  }
  // The plane layout (10, nodes + 5, NE) of a model with plane elements.
  void stresses(int s) {
    std::vector<double> v(static_cast<std::size_t>(10 * D2 * NE));
    for (int e = 1; e <= NE; ++e)
      for (int p = 1; p <= D2; ++p)
        for (int j = 1; j <= 10; ++j) v[static_cast<std::size_t>(((e - 1) * D2 + p - 1) * 10 + j - 1)] = te(s, e, p, j);
    put_doubles(kUlvo, name("TE", s), 10, D2, NE, v);
  }
  // Reads the converted layout, where the element varies fastest, then the component, then the
  // state. With nc = 12, element 2, component 3 and state 2 are at (12 + 2) * 5 + 1 = 71.
  double at(const std::vector<double>& a, int nc, int e, int k, int s) const {
    return a[static_cast<std::size_t>(((s - 1) * nc + (k - 1)) * NE + e - 1)];
  }
};

TEST_F(Results, ForcesAndStressesOfEveryStateByElementKind) {
  results::MCIR_ULVT();
  ASSERT_EQ(core::STATUS, 0) << avs();
  EXPECT_EQ(prefix(), "Vortane ");
  EXPECT_EQ(status_, std::vector<std::string>{S("Conversión de datos ..."_l1)});
  // The position is taken from the array itself, so only the three dimensions are really compared.
  ASSERT_EQ(shape(kComun, "ESF"), (std::array<int, 4>{NE, NMES, N, shape(kComun, "ESF")[3]}));
  // Each row holds both ends of a bar: components 1 to NMTE for the first end, and the next NMTE
  // for the second.
  ASSERT_EQ(shape(kComun, "TEN")[1], 2 * NMTE);
  const std::vector<double> ESF = doubles(kComun, "ESF"), TEN = doubles(kComun, "TEN");
  for (int s = 1; s <= N; ++s)
    for (int e = 1; e <= NE; ++e) {
      // Bars: the first NMES values of the record; the plane element's first
      // five are its von Mises stresses at the centre and integration points.
      for (int k = 1; k <= NMES; ++k)
        EXPECT_EQ(at(ESF, NMES, e, k, s), e == 5 && k <= 5 ? te(s, e, k, 9) : es(s, e, k)) << s << " " << e << " " << k;
      // The plane element has zeros in TEN throughout; its stresses are found only in the first
      // five columns of ESF.
      for (int j = 1; j <= NMTE; ++j) {
        EXPECT_EQ(at(TEN, 2 * NMTE, e, j, s), e == 5 ? 0.0 : te(s, e, 1, j)) << s << " " << e << " " << j;
        EXPECT_EQ(at(TEN, 2 * NMTE, e, NMTE + j, s), e == 5 ? 0.0 : te(s, e, 2, j));
      }
    }
}

TEST_F(Results, StateWithForcesOnlyKeepsItsStressesAndArraysAreReused) {
  results::MCIR_ULVT();
  ASSERT_EQ(core::STATUS, 0);
  const auto esf_at = shape(kComun, "ESF");
  const std::vector<double> TEN = doubles(kComun, "TEN");
  // State 2 now has forces but no stresses. That is no failure: its part of TEN keeps the values
  // of the first conversion, while its forces are read anew.
  erase(kUlvo, name("TE", 2));
  forces(2, 0.5);
  results::MCIR_ULVT();
  ASSERT_EQ(core::STATUS, 0) << avs();
  EXPECT_EQ(shape(kComun, "ESF"), esf_at);
  EXPECT_EQ(doubles(kComun, "TEN"), TEN);
  const std::vector<double> ESF = doubles(kComun, "ESF");
  EXPECT_EQ(at(ESF, NMES, 1, 1, 2), es(2, 1, 1) + 0.5);
  // Without stresses the plane element's first forces are the record's own.
  EXPECT_EQ(at(ESF, NMES, 5, 1, 2), es(2, 5, 1) + 0.5);
}

TEST_F(Results, StressLawsGiveTheBarsEndStresses) {
  std::vector<std::array<int, 3>> asked;
  results::LEYES_TENSION.HayLeyes = [] { return true; };
  results::LEYES_TENSION.TensExtremosElem = [&](int e, int s, int c, double& first, double& last) {
    asked.push_back({e, s, c});
    // The two ends get opposite signs, so an exchange of them would be noticed: element 3, state
    // 2, component 4 gives -324 and 324.
    first = -(e * 100 + s * 10 + c);
    last = e * 100 + s * 10 + c;
  };
  results::MCIR_ULVT();
  ASSERT_EQ(core::STATUS, 0);
  const std::vector<double> TEN = doubles(kComun, "TEN");
  for (int s = 1; s <= N; ++s)
    for (int e = 1; e <= 4; ++e)
      for (int j = 1; j <= NMTE; ++j) {
        // The laws have six components; the further ones come from TEnn.
        const double i_end = j <= 6 ? -(e * 100 + s * 10 + j) : te(s, e, 1, j);
        const double j_end = j <= 6 ? e * 100 + s * 10 + j : te(s, e, 2, j);
        EXPECT_EQ(at(TEN, 2 * NMTE, e, j, s), i_end);
        EXPECT_EQ(at(TEN, 2 * NMTE, e, NMTE + j, s), j_end);
      }
  // 3 states * 4 bars * 6 components = 72 calls; a question about the plane element would raise
  // the count.
  EXPECT_EQ(asked.size(), static_cast<std::size_t>(N * 4 * 6));  // bars only
}

// ---- a model that changes shape -----------------------------------------------------------

TEST_F(Results, SecondConversionAfterTheModelChangedShapeRecreatesTheArrays) {
  results::MCI_ULVT();
  results::MCIR_ULVT();
  ASSERT_EQ(core::STATUS, 0);
  // Three pinned bars and one rigid-jointed bar: 4 elements of 6 items, no
  // plane elements, one simple load case.
  for (int g = 1; g <= 3; ++g)
    for (std::string_view stem : {"IE", "CA", "LN"})
      if (shape(kUlvo, name(stem, g))[3] != 0) erase(kUlvo, name(stem, g));
  // The old results have to go as well, since they were sized for 5 elements and for the plane
  // layout.
  for (int s = 1; s <= N; ++s) {
    erase(kUlvo, name("ES", s));
    erase(kUlvo, name("TE", s));
  }
  Group pin{1, 0, 2, {{1, 2, 1, 1, 0, 0}, {2, 5, 1, 1, 0, 0}, {5, 7, 1, 1, 0, 0}}, {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, {}, 0};
  Group rig{2, 0, 2, {{7, 8, 1, 1, 0, 0}}, {{4, 0, 0}}, {{1, 2}}, 0};
  groups({pin, rig});
  core::TAMMODELO.NumEstadosSimples = 1;
  core::TAMMODELO.NumEstadosCombinados = 0;
  std::vector<double> es01(12 * 2 * 4);
  for (std::size_t i = 0; i < es01.size(); ++i) es01[i] = static_cast<double>(i + 1);
  put_doubles(kUlvo, "ES01", 12, 2, 4, es01);
  // Without plane elements the stress record is (6, 2, NE): six components for each of the two
  // ends, 12 values per element. The values are negative so that they cannot be taken for forces.
  std::vector<double> te01(6 * 2 * 4);
  for (std::size_t i = 0; i < te01.size(); ++i) te01[i] = -static_cast<double>(i + 1);
  put_doubles(kUlvo, "TE01", 6, 2, 4, te01);

  results::MCI_ULVT();
  results::MCIR_ULVT();
  ASSERT_EQ(core::STATUS, 0) << avs() << err();
  EXPECT_EQ(shape(kComun, "INFE")[0], 4);
  EXPECT_EQ(shape(kComun, "INFE")[1], 6);
  // By columns: first nodes, second nodes, then the four further items. No column for items 7 and
  // 8 is left from the earlier, wider table.
  EXPECT_EQ(ints(kComun, "INFE"), (std::vector<std::int32_t>{1, 2, 5, 7, 2, 5, 7, 8, 1, 1, 1, 1,
                                                             1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(doubles(kComun, "CAVT"), (std::vector<double>{1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0}));
  // Only element 4 belongs to the rigid-jointed group, so its release values 1 and 2 end the two
  // columns and the pinned bars have 0.
  EXPECT_EQ(ints(kComun, "LIBE"), (std::vector<std::int32_t>{0, 0, 0, 1, 0, 0, 0, 2}));
  const auto esf = shape(kComun, "ESF"), ten = shape(kComun, "TEN");
  EXPECT_EQ((std::array<int, 3>{esf[0], esf[1], esf[2]}), (std::array<int, 3>{4, 12, 1}));
  EXPECT_EQ((std::array<int, 3>{ten[0], ten[1], ten[2]}), (std::array<int, 3>{4, 12, 1}));
  const std::vector<double> ESF = doubles(kComun, "ESF"), TEN = doubles(kComun, "TEN");
  for (int e = 1; e <= 4; ++e) {
    for (int k = 1; k <= 12; ++k) EXPECT_EQ(ESF[static_cast<std::size_t>((k - 1) * 4 + e - 1)], es01[static_cast<std::size_t>((e - 1) * 24 + k - 1)]);
    for (int j = 1; j <= 6; ++j) {
      EXPECT_EQ(TEN[static_cast<std::size_t>((j - 1) * 4 + e - 1)], te01[static_cast<std::size_t>((e - 1) * 12 + j - 1)]);
      // Second end, after the six components of the first. For element 2 and j = 1, entry 6 * 4 +
      // 1 = 25 must equal te01[18], which is -19.
      EXPECT_EQ(TEN[static_cast<std::size_t>((j + 5) * 4 + e - 1)], te01[static_cast<std::size_t>((e - 1) * 12 + 6 + j - 1)]);
    }
  }
}

// ---- failures -----------------------------------------------------------------------------

struct FailureCase {
  const char* what;
  std::function<void(Conversion&)> breaks;  // undoes part of the model
  std::function<void()> run;
  // The warnings must appear in the order given here; the error texts may come in any order.
  std::vector<std::string> avs, err;  // texts that must appear
};

class Failures : public Conversion, public ::testing::WithParamInterface<int> {
 public:
  static std::vector<FailureCase> cases() {
    // The lambda keeps a view of the name, not a copy, so gone() must be given text that outlives
    // the cases, such as a literal.
    const auto gone = [](Set s, std::string_view n) { return [s, n](Conversion&) { erase(s, n); }; };
    // Two cases need no damage, because model() builds only the analysis side and without NECU:
    // the copy back then finds no program COOR, and the analysis conversion finds no NECU.
    return {
        {"analysis COOR missing", gone(kUlvo, "COOR"), results::MCI_ULVT,
         {"Faltan COOR/NUDI de ULVO para convertir a VORTANE", "En MCID_ULVT"}, {}},
        {"IGRU missing", gone(kUlvo, "IGRU"), results::MCI_ULVT,
         {"Faltan IGRU de ULVO para convertir a VORTANE", "En mcELEM_ULVT"}, {}},
        {"bad group kind",
         [](Conversion&) {
           // IGRU has four items per group, so offset 4 is the kind of the second group. It
           // becomes 7, the number the error text must show.
           const auto d = shape(kUlvo, "IGRU");
           *core::IA(d[3] + 4) = 7;
         },
         results::MCI_ULVT, {"En ECID_MKG"}, {" **ERROR**", "Elementos del grupo", "de tipo incorrecto (", "7 )"}},
        {"bar group without CA", gone(kUlvo, "CA02"), results::MCI_ULVT, {"En ECID_MKG"},
         {" Faltan datos de ULVO, para convertir a datos de VORTANE CA02"}},
        {"program COOR missing", [](Conversion&) {}, results::MCI_VTUL,
         {"Falta COOR de VORTANE para convertir VT->UL", "En MCI_VTUL"}, {}},
        {"NUDI missing for the copy back",
         [](Conversion&) {
           // The nodes are converted first so that the program's COOR exists; otherwise the copy
           // back would stop at that error and never reach the missing NUDI.
           results::MCID_ULVT();
           erase(kUlvo, "NUDI");
         },
         results::MCI_VTUL, {"Falta COOR y/o NUDI de ULVO para convertir VT->UL", "En MCI_VTUL"}, {}},
        {"NUDI missing for the numbers", gone(kUlvo, "NUDI"), results::MCIA_ULVT,
         {"** ERROR **. Faltan datos de ULVO, para convertir a datos de VORTANE", "   Falta: NUDI, NECU y/o VGRA",
          S("En conversión inf. análisis UL->VT (MCIA_ULVT)"_l1)},
         {}},
        {"NECU missing", [](Conversion&) {}, results::MCIA_ULVT,
         {"** ERROR (150). No existe NECU", S("En conversión inf. análisis UL->VT (MCIA_ULVT)"_l1)}, {}},
        {"a state with no results",
         [](Conversion&) {
           // Two states are announced, but only the first has an array, so the report must name
           // state 2.
           core::TAMMODELO.NumEstadosSimples = 2;
           put_doubles(kUlvo, "ES01", 12, 2, 5, std::vector<double>(120, 1.0));
         },
         results::MCIR_ULVT,
         {"Faltan datos de ULVO (esfuerzos y tensiones)", "en el estado de carga", "2",
          "para convertir a datos de VORTANE", "En MCIR_MKH"},
         {}},
    };
  }
};

TEST_P(Failures, ReportSetStatusAndRestoreThePrefix) {
  const FailureCase c = cases()[static_cast<std::size_t>(GetParam())];
  SCOPED_TRACE(c.what);
  model();
  c.breaks(*this);
  // The failing paths must restore the prefix too, hence one that no conversion sets itself.
  core::PONPREF("####", "####");
  c.run();
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_EQ(prefix(), "########");
  const std::string w = avs(), e = err();
  std::size_t from = 0;
  for (const std::string& text : c.avs) {
    const std::size_t at = w.find(text, from);
    EXPECT_NE(at, std::string::npos) << "'" << text << "' in\n" << w;
    // The next search begins at the start of this match, not after it, so a text may overlap the
    // one before but cannot come earlier in the file.
    if (at != std::string::npos) from = at;
  }
  for (const std::string& text : c.err) EXPECT_NE(e.find(text), std::string::npos) << "'" << text << "' in\n" << e;
}
// The range follows the table, so a new case needs only an entry in cases().
INSTANTIATE_TEST_SUITE_P(Conversion, Failures, ::testing::Range(0, static_cast<int>(Failures::cases().size())));

// A failure in the nodes does not stop MCI_ULVT: INFE is still built for all 5 elements, STATUS
// stays 1, and the program's COOR is not created.
TEST_F(Conversion, ElementsAreConvertedEvenWhenTheNodesFail) {
  model();
  erase(kUlvo, "NUDI");
  results::MCI_ULVT();
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_EQ(shape(kComun, "INFE")[0], 5);
  EXPECT_EQ(shape(kVort, "COOR")[3], 0);
}

}  // namespace
