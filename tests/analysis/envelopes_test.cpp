// Envelopes: the criteria table with its value lists, the walk of a member
// list (out of order, naming an envelope state), unknown criteria and
// missing data, the results-in-work-files path against the pool path, the
// envelopes of a solved truss and of plane and nodal stresses, and the
// owner prefix.
#include "analysis/envelopes.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "analysis/combinations.hpp"
#include "core/saved_arrays.hpp"
#include "core/state.hpp"
#include "core/work_files.hpp"
#include "recovery_fixture.hpp"

namespace {

using recovery_test::Array;

constexpr std::string_view kSuccess = " * ATENCION * Envolventes de componentes de fuerzas en nudos no implementada";

class Envelopes : public recovery_test::Recovery {
 protected:
  void SetUp() override {
    Recovery::SetUp();
    core::ORDENES.MatricesEnArchivo = 0;
  }
  void TearDown() override {
    core::ORDENES.MatricesEnArchivo = 0;
    Recovery::TearDown();
  }

  // Two nodes with every degree of freedom free (equations 1..12) and the
  // simple states s = 1.. with DEs = FUs = values[s-1] (12 values each) and
  // REs = {0}.
  void synthetic(const std::vector<std::vector<double>>& values) {
    put_ints("NUDI", 2, 1, {1, 2});
    std::vector<std::int32_t> necu(12);
    for (int n = 1; n <= 2; ++n)
      for (int d = 1; d <= 6; ++d) necu[static_cast<std::size_t>((d - 1) * 2 + n - 1)] = 6 * (n - 1) + d;
    put_ints("NECU", 2, 6, necu);
    core::TamModelo& t = core::TAMMODELO;
    t.NumNudos = t.MaxNumNudo = 2;
    t.NumEcuaciones = 12;
    t.NumGdlRestringidos = 0;
    t.NumEstadosSimples = static_cast<int>(values.size());
    t.NumEstadosCombinados = 0;
    for (std::size_t s = 0; s < values.size(); ++s) {
      const int nn = static_cast<int>(s + 1);
      put_doubles(family("DE", nn), 12, 1, values[s]);
      put_doubles(family("FU", nn), 12, 1, values[s]);
      put_doubles(family("RE", nn), 1, 1, {0.0});
    }
  }
  // The envelopes after the simple and combined states: member list and the
  // 12 criteria of each (shorter lists are blank-padded).
  struct Envelope {
    std::vector<std::int32_t> members;
    std::vector<std::string> criteria;
  };
  void envelopes(const std::vector<Envelope>& env) {
    const int ne = static_cast<int>(env.size());
    const int base = core::TAMMODELO.NumEstadosSimples + core::TAMMODELO.NumEstadosCombinados;
    under_ulvo([&] {
      int pos = 0;
      ASSERT_EQ(core::CREA_C("CRIT", "A", ne, 12, 1, pos), 0);
      char* w = core::CHA(pos);
      for (int e = 0; e < ne; ++e)
        for (int k = 0; k < 12; ++k) {
          const auto& c = env[static_cast<std::size_t>(e)].criteria;
          const std::string word = core::padded(static_cast<std::size_t>(k) < c.size() ? c[static_cast<std::size_t>(k)] : "", 4);
          std::memcpy(w + 4 * (k * ne + e), word.data(), 4);
        }
    });
    for (int e = 0; e < ne; ++e) {
      const auto& m = env[static_cast<std::size_t>(e)].members;
      if (!m.empty()) put_ints(family("LE", base + e + 1), static_cast<int>(m.size()), 1, m);
    }
    core::TAMMODELO.NumEnvolventes = ne;
  }
  static std::vector<std::string> all(std::string_view word) { return std::vector<std::string>(12, std::string(word)); }
  void erase(std::string_view name) {
    under_ulvo([&] { ASSERT_EQ(core::BORRA(name), 0); });
  }
  std::vector<std::string> tail(const std::vector<std::string>& v, std::size_t n) {
    return std::vector<std::string>(v.end() - static_cast<long>(std::min(n, v.size())), v.end());
  }
};

TEST_F(Envelopes, CriteriaTable) {
  // One envelope per row, over the states 1..n of its values; row r keeps
  // its values in equation r of each state (the other states hold 999 there,
  // which must never be taken).  `from` is the state whose value is kept
  // (0: none qualifies).
  struct Row {
    const char* criterion;
    std::vector<double> values;
    double expected;
    int from;
  };
  const std::vector<Row> rows{
      {"MAXI", {-3, -5}, -3, 1},        {"MAXP", {-3, -5}, -3, 1},     {"MINI", {2, -5, 5}, -5, 2},
      {"MINN", {2, -5, 5}, -5, 2},      {"MAXA", {2, -5, 5}, -5, 2},   {"MINA", {-2, 3, 2}, -2, 1},
      {"ABMA", {2, -5, 5}, 5, 2},       {"ABMI", {-4, 3, -1}, 1, 3},   {"MINP", {-1, 0, 4, 2}, 2, 4},
      {"MINP", {-1, -2}, 0, 0},         {"MAXN", {3, -2, -7}, -2, 2},  {"MAXN", {1, 2}, 0, 0},
  };
  std::vector<std::vector<double>> states(4, std::vector<double>(12, 999.0));
  std::vector<Envelope> env;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::vector<std::int32_t> members;
    for (std::size_t s = 0; s < rows[r].values.size(); ++s) {
      states[s][r] = rows[r].values[s];
      members.push_back(static_cast<std::int32_t>(s + 1));
    }
    env.push_back({members, all(rows[r].criterion)});
  }
  synthetic(states);
  envelopes(env);
  ASSERT_EQ(analysis::ENVOL(1), 0);
  EXPECT_EQ(core::STATUS, 0);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const Row& row = rows[r];
    SCOPED_TRACE(std::string(row.criterion) + " row " + std::to_string(r + 1));
    const int s = 5 + static_cast<int>(r);
    EXPECT_EQ(array(family("DE", s)).v[r], row.expected);
    EXPECT_EQ(array(family("FU", s)).v[r], row.expected);
    if (row.from > 0) {
      const double v = row.values[static_cast<std::size_t>(row.from - 1)];
      const bool magnitude = std::string(row.criterion).rfind("AB", 0) == 0;
      EXPECT_EQ(row.expected, magnitude ? std::abs(v) : v);
    }
  }
  // A single covered state is reproduced, except by the magnitudes and the
  // signed-part criteria.
  for (auto [word, value, kept] : {std::tuple<const char*, double, double>{"MAXI", -7, -7}, {"MINA", -7, -7},
                                   {"ABMA", -7, 7}, {"MINP", -7, 0}, {"MAXN", 7, 0}, {"MAXN", -7, -7}}) {
    SCOPED_TRACE(word);
    synthetic({std::vector<double>(12, value)});
    envelopes({{{1}, all(word)}});
    ASSERT_EQ(analysis::ENVOL(1), 0);
    EXPECT_EQ(array("DE02").v, std::vector<double>(12, kept));
  }
  // The step: its status text, the notice of the missing element forces and
  // the closing record.
  EXPECT_NE(std::find(status_.begin(), status_.end(), "Estados envolventes ..."), status_.end());
  EXPECT_TRUE(err_has("   No hay informacion de esfuerzos"));
  EXPECT_EQ(evd().back(), kSuccess);
}

TEST_F(Envelopes, AMemberListIsWalkedInAscendingOrder) {
  // State s holds 10·s.  Column 1 keeps the largest, column 2 the smallest.
  std::vector<std::vector<double>> states;
  for (int s = 1; s <= 4; ++s) states.push_back(std::vector<double>(12, 10.0 * s));
  synthetic(states);
  std::vector<std::string> crit = all("MAXI");
  crit[1] = "MINI";
  struct Case {
    std::vector<std::int32_t> list;
    double largest, smallest;
  };
  const std::vector<Case> cases{
      {{1, 2, 4}, 40, 10},
      {{3, 1, 2}, 30, 30},  // out of order: only its ascending run, state 3
      {{1, 3, 2}, 30, 10},  // 1 and 3
      {{2, 5}, 20, 20},     // state 5 is an envelope: never taken
  };
  std::vector<Envelope> env;
  for (const Case& c : cases) env.push_back({c.list, crit});
  envelopes(env);
  ASSERT_EQ(analysis::ENVOL(1), 0);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    const Array de = array(family("DE", 5 + static_cast<int>(i)));
    EXPECT_EQ(de.v[0], cases[i].largest);
    EXPECT_EQ(de.v[1], cases[i].smallest);
  }
}

TEST_F(Envelopes, UnknownCriteriaStopTheStep) {
  std::vector<std::string> crit = all("MAXI");
  crit[2] = "";  // a blank word in a column the displacements read
  for (int report : {1, 0}) {
    SCOPED_TRACE(report);
    core::STATUS = 0;
    synthetic({std::vector<double>(12, 1.0)});
    envelopes({{{1}, crit}});
    const std::size_t before = evd().size();
    EXPECT_EQ(analysis::ENVOL(report), 1);
    EXPECT_EQ(core::STATUS, 1);
    const std::vector<std::string> w = avs();
    EXPECT_NE(std::find(w.begin(), w.end(), "  Criterio           3  del estado           1  incorrecto (    )"), w.end());
    EXPECT_NE(std::find(w.begin(), w.end(), " En lectura de criterios envolventes (ADEKH)"), w.end());
    EXPECT_EQ(evd().size(), before);  // no closing record
    EXPECT_FALSE(exists("FU02"));     // the nodal forces are not enveloped
    EXPECT_EQ(err_has("    Detectado en: ENVOL"), report == 0);
  }

  // The stress kernel writes its message to the errors file and leaves STATUS.
  core::STATUS = 0;
  synthetic({std::vector<double>(12, 1.0)});
  core::TAMMODELO.HayEPTP = 1;
  core::TAMMODELO.NumElementos = 1;
  put_doubles3("TE01", 10, 6, 1, std::vector<double>(60, 1.0));
  std::vector<std::string> nine = all("MAXI");
  nine.resize(9);  // components 10 .. have no criterion
  envelopes({{{1}, nine}});
  EXPECT_EQ(analysis::ENVOL(1), 1);
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(tail(err(), 2), (std::vector<std::string>{" ** ERROR ** En estados envolventes",
                                                       "    Criterio         10 del estado          1 incorrecto (    )"}));
}

TEST_F(Envelopes, MissingDataIsNamed) {
  struct Case {
    const char* what;
    std::function<void()> spoil;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases{
      {"criteria", [this] { erase("CRIT"); },
       {" ** ERROR ** En estados envolventes", "    Faltan datos (CRIT)    durante el calculo de desplazamientos"}},
      {"member list", [this] { erase("LE03"); },
       {" ** ERROR ** En estados envolventes", "    Faltan datos (LE03)    durante el calculo de desplazamientos"}},
      {"covered displacements", [this] { erase("DE02"); },
       {" ** ERROR ** En estados envolventes", "    Falta informacion de desplazamientos",
        "    Para el estado          2", ""}},
      {"covered nodal forces", [this] { erase("FU01"); },
       {" ** ERROR ** En estados envolventes", "    Falta informacion de fuerzas en nudos",
        "    Para el estado          1"}},
      {"covered reactions", [this] { erase("RE02"); },
       {" ** ERROR ** En estados envolventes", "    Falta informacion de reacciones", "    Para el estado          2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    core::STATUS = 0;
    synthetic({std::vector<double>(12, 1.0), std::vector<double>(12, 2.0)});
    envelopes({{{1, 2}, all("MAXI")}});
    c.spoil();
    EXPECT_EQ(analysis::ENVOL(1), 1);
    EXPECT_EQ(core::STATUS, 0);
    EXPECT_EQ(tail(err(), c.lines.size()), c.lines);
  }
  // The displacement array of the envelope is made before its list is looked for.
  EXPECT_TRUE(exists("DE03"));
}

TEST_F(Envelopes, ResultsInWorkFilesGiveTheSameEnvelopes) {
  // Displacements, forces, element and nodal stresses of four states.
  std::vector<std::vector<double>> states;
  for (int s = 1; s <= 4; ++s) {
    std::vector<double> v(12);
    for (int q = 0; q < 12; ++q) v[static_cast<std::size_t>(q)] = std::sin(1.3 * s + 0.7 * q) * (q + 1) / 3.0;
    states.push_back(v);
  }
  synthetic(states);
  core::TAMMODELO.HayEPTP = 1;
  core::TAMMODELO.NumElementos = 1;
  auto values = [](int s, int n, double f) {
    std::vector<double> v(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j) v[static_cast<std::size_t>(j)] = std::cos(f * s + 0.37 * j) * (1 + j % 5) - 0.1 * s;
    return v;
  };
  for (int s = 1; s <= 4; ++s) {
    put_doubles3(family("ES", s), 2, 2, 1, values(s, 4, 0.9));
    put_doubles3(family("TE", s), 10, 6, 1, values(s, 60, 1.7));
    put_doubles3(family("TN", s), 10, 2, 1, values(s, 20, 2.3));
  }
  std::vector<std::string> mixed{"MAXA", "MINI", "ABMA", "MINP", "MAXN", "ABMI",
                                 "MAXI", "MINA", "MAXP", "MINN", "MAXI", "MINI"};
  envelopes({{{1, 2, 3, 4}, mixed}, {{2, 4}, all("MINP")}});
  const std::vector<std::string> outputs{"DE", "ES", "TE", "TN", "FU", "RE"};
  ASSERT_EQ(analysis::ENVOL(1), 0);
  std::map<std::string, std::vector<double>> in_pool;
  for (int s : {5, 6})
    for (const std::string& stem : outputs) {
      const std::string name = family(stem, s);
      in_pool[name] = array(name).v;
      ASSERT_FALSE(in_pool[name].empty()) << name;
      erase(name);
    }

  // Every input to its work file, out of the pool: displacements and
  // criteria formatted, the rest unformatted.
  std::vector<std::string> inputs{"CRIT", "NECU", "NUDI", "LE05", "LE06"};
  for (int s = 1; s <= 4; ++s)
    for (const std::string& stem : outputs) inputs.push_back(family(stem, s));
  under_ulvo([&] {
    for (const std::string& name : inputs)
      ASSERT_EQ(core::GUARDA(name, name.rfind("DE", 0) == 0 || name == "CRIT" ? "F" : "U"), 0) << name;
  });
  core::ORDENES.MatricesEnArchivo = 1;
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    ASSERT_EQ(analysis::ENVOL(1), 0);
    EXPECT_EQ(core::STATUS, 0);
    for (const auto& [name, v] : in_pool) EXPECT_EQ(array(name).v, v) << name;
    // What was restored for the step has left the pool again; the files stay.
    for (const std::string& name : inputs) {
      EXPECT_FALSE(exists(name)) << name;
      int answer = 0;
      EXPECT_EQ(core::EXISTF(name, answer), 0);
      EXPECT_EQ(answer, 1) << name;
    }
    // The envelope displacements are in their work file and in the pool.
    for (const char* de : {"DE05", "DE06"}) {
      int answer = 0;
      EXPECT_EQ(core::EXISTF(de, answer), 0);
      EXPECT_EQ(answer, 1) << de;
      under_ulvo([&] {
        int pos = 0;
        ASSERT_EQ(core::COPIAM(de, pos), 0);
      });
      EXPECT_EQ(array(de).v, in_pool[de]) << de;
    }
  }
}

TEST_F(Envelopes, ASolvedTrussWithACombination) {
  triangle_truss(false, 2);
  point_loads(1, {{3, {0, -8, 0, 0, 0, 0}}});
  point_loads(2, {{3, {5, 0, 0, 0, 0, 0}}, {2, {0, 3, 0, 0, 0, 0}}});
  put_doubles("ESCO", 1, 2, {1.0, -1.0});
  core::TAMMODELO.NumEstadosCombinados = 1;
  envelopes({{{1, 2, 3}, all("MAXI")}, {{1, 2, 3}, all("ABMA")}});
  analyse();
  const std::vector<std::string> v = evd();
  EXPECT_EQ(v.back(), kSuccess);
  for (const char* stem : {"DE", "ES", "FU", "RE"}) {
    SCOPED_TRACE(stem);
    const Array a = array(family(stem, 1)), b = array(family(stem, 2)), c = array(family(stem, 3));
    const Array hi = array(family(stem, 4)), mag = array(family(stem, 5));
    ASSERT_EQ(hi.v.size(), a.v.size());
    EXPECT_EQ(hi.nf, a.nf);
    for (std::size_t j = 0; j < a.v.size(); ++j) {
      EXPECT_EQ(hi.v[j], std::max({a.v[j], b.v[j], c.v[j]})) << j;
      EXPECT_EQ(mag.v[j], std::max({std::abs(a.v[j]), std::abs(b.v[j]), std::abs(c.v[j])})) << j;
    }
  }
  // The reactions: the envelope keeps FU(NEQ + r) = RE(r); the displacement
  // array has no restrained entries at all.
  const Array fu = array("FU04"), re = array("RE04");
  ASSERT_EQ(array("DE04").v.size(), static_cast<std::size_t>(core::TAMMODELO.NumEcuaciones));
  for (std::size_t r = 0; r < re.v.size(); ++r)
    EXPECT_EQ(fu.v[static_cast<std::size_t>(core::TAMMODELO.NumEcuaciones) + r], re.v[r]);
  EXPECT_NE(re.v, std::vector<double>(re.v.size(), 0.0));
}

TEST_F(Envelopes, PlaneAndNodalStressesAreEnvelopedComponentByComponent) {
  nodes({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  restraints({{1, {1, 1, 1, 1, 1, 1}}, {2, {0, 1, 1, 1, 1, 1}}, {3, {0, 0, 1, 1, 1, 1}}, {4, {1, 0, 1, 1, 1, 1}}});
  groups({{3, 4, {{1, 2, 3, 4}}, 1}});
  long_values({1.0});
  materials({{1000, 400, 0.25, 0}});
  properties({{0.5, 0, 0, 0, 0, 0}});
  load_cases(2);
  point_loads(1, {{2, {0.5, 0, 0, 0, 0, 0}}, {3, {0.5, 0, 0, 0, 0, 0}}});
  point_loads(2, {{3, {0, 0.5, 0, 0, 0, 0}}, {4, {0, 0.5, 0, 0, 0, 0}}});
  envelopes({{{1, 2}, all("MAXI")}});
  analyse();
  for (const char* stem : {"TE", "TN"}) {
    SCOPED_TRACE(stem);
    const Array a = array(family(stem, 1)), b = array(family(stem, 2)), e = array(family(stem, 3));
    ASSERT_FALSE(e.empty());
    ASSERT_EQ(e.v.size(), a.v.size());
    for (std::size_t j = 0; j < a.v.size(); ++j) EXPECT_EQ(e.v[j], std::max(a.v[j], b.v[j])) << j;
  }
}

TEST_F(Envelopes, TheCallersPrefixComesBackOnEveryWayOut) {
  synthetic({std::vector<double>(12, 1.0)});
  for (bool good : {true, false}) {
    SCOPED_TRACE(good);
    core::STATUS = 0;
    envelopes({{{1}, good ? all("MAXI") : std::vector<std::string>{}}});
    core::PONPREF("Vort", "ane ");
    EXPECT_EQ(analysis::ENVOL(1), good ? 0 : 1);
    EXPECT_EQ(prefix(), "Vortane ");
    for (int (*routine)() : {analysis::MendE, analysis::MENES, analysis::MENTE, analysis::MENFU}) {
      routine();
      EXPECT_EQ(prefix(), "Vortane ");
    }
  }
}

}  // namespace
