// The constraint service on constraint tables built as the design model and
// the optimisation driver leave them: the table of orders, the constraint
// state around the tolerance, the searches, the reduced entries, a
// compaction between two calls, and the refusals.
#include "results/constraint_info.hpp"

#include <array>
#include <string>
#include <vector>

#include "model/info_services.hpp"
#include "platform/message_box.hpp"
#include "results/info_fixture.hpp"

namespace {

using info_test::S;
using namespace core::literals;

// Seven constraints (kind, entry, KHC, IRA):
//   1 TENS stress entry 1      2 PAND/PANE stress entry 2   3 ESBE/NORM slenderness entry 1
//   4 DESP                     5 TEVM stress entry 3        6 ESBE/ASCE slenderness entry 2
//   7 an unknown kind 99
// Stress entries: elements 5, 5, 7; slenderness entries: elements 7, 5;
// one local-buckling entry on element 7.  Element 5 has property set 2.
class Constraints : public info_test::InfoTest {
 protected:
  void SetUp() override {
    InfoTest::SetUp();
    bars_in_a_row({1, 1, 1, 1, 2, 1, 1});
    section(2e5, 8e4, 0.3, 0.01, 0, 0, 0, 2);
    const info_test::Set V = info_test::kVort;
    put_ints(V, "I_REST", 7, 4, 1,
             {1, 21, 31, 4, 17, 32, 99,   // kind
              1, 2, 1, 1, 3, 2, 1,        // entry
              1, 1, 2, 1, 2, 1, 1,        // KHC
              1, 2, 0, 3, 4, 5, 6});      // IRA
    put_doubles(V, "REST", 7, 1, 1, {0.5, -0.2, 0.8, 0.01, 0.3, 0.05, 1.0});
    put_ints(V, "IRES", 7, 1, 1, {1, 0, 1, 1, 0, 1, 1});
    put_ints(V, "ACTI", 6, 1, 1, {1, 0, 1, 1, 0, 1}, "L");
    put_doubles(V, "G", 3, 1, 1, {0.5, -0.2, 0.3});
    put_ints(V, "INDR", 3, 1, 1, {1, 2, 5});
    put_ints(V, "I_RT", 3, 3, 1, {5, 5, 7, 0, 0, 0, 1, 21, 17});
    put_ints(V, "I_RE", 2, 3, 1, {7, 5, 0, 0, 31, 32});
    put_ints(V, "I_RPL", 1, 1, 1, {7});
    put_doubles(V, "ACC", 1, 1, 1, {0.01});
  }
  struct Answer {
    int rc = 0;
    int i = -5;
    double r = -77.0;
    std::string w = "----";
  };
  static Answer ask(std::string_view order, int index, int second = 0) {
    Answer a;
    a.rc = results::inf_rests(index, second, order, a.i, a.r, a.w);
    return a;
  }
};

TEST_F(Constraints, TableOfOrders) {
  struct Case {
    std::string_view order;
    int index;
    int i;             // ivalue (-5: untouched)
    double r;          // rvalue (-77: untouched)
    std::string_view w;  // word ("----": untouched)
  };
  const Case cases[] = {
      {"NRD", 0, 7, -77, "----"},      {"NRO", 0, 3, -77, "----"},     {"EVRD", 2, 0, -77, "----"},
      {"ESTR", 1, 1, -77, "----"},     {"ESTR", 2, 0, -77, "----"},    {"ESTR", 3, 0, -77, "----"},
      {"TIPR", 2, -5, -77, "PAND"},    {"TIPR", 4, -5, -77, "DESP"},   {"TIPP", 1, -5, -77, "PANO"},
      {"TIPP", 2, -5, -77, "PANE"},    {"TIPE", 3, -5, -77, "NORM"},   {"TIPE", 6, -5, -77, "ASCE"},
      {"T_TP", 2, -5, -77, "PAND"},    {"T_TP", 3, -5, -77, "TEVM"},   {"T_RP", 1, -5, -77, "PANO"},
      {"T_RP", 2, -5, -77, "PANE"},    {"T_RE", 1, -5, -77, "NORM"},   {"T_RE", 2, -5, -77, "ASCE"},
      {"NERT", 3, 7, -77, "----"},     {"NERE", 2, 5, -77, "----"},    {"KERL", 1, 7, -77, "----"},
      {"NRTE", 5, 1, -77, "----"},     {"NRTE", 7, 3, -77, "----"},    {"NRTE", 9, 0, -77, "----"},
      {"NRTE", 0, 0, -77, "----"},     {"NREE", 5, 2, -77, "----"},    {"KRLE", 7, 1, -77, "----"},
      {"MRTE", 5, 2, -0.2, "----"},    {"MRTE", 9, -5, 1e20, "----"},
      // The least slenderness value of an element: over its entries' constraints.
      {"MREE", 7, -5, 0.8, "----"},    {"MREE", 5, -5, 0.05, "----"},
      // Stress entries of the elements of property set 2: element 5's;
      // ivalue keeps the property set of the last entry asked (element 7's).
      {"RTPG", 2, 1, -0.2, "----"},    {"RTPG", 3, 1, 1e20, "----"},
      {"IRL", 5, 3, -77, "----"},      {"KHC", 3, 2, -77, "----"},     {"IHC", 3, 2, -77, "----"},
      {"IRA", 6, 5, -77, "----"},      {"IRD", 5, 3, -77, "----"},     {"IRD", 4, 0, -77, "----"},
      {"RDRT", 3, 5, -77, "----"},     {"RDRE", 2, 6, -77, "----"},    {"RESD", 3, -5, 0.8, "----"},
      {"RESO", 2, -5, -0.2, "----"},
      // The state around the tolerance ACC = 0.01.
      {"ESTA", 4, 1, 0.01, "----"},    {"ESTA", 1, 0, 0.5, "----"},    {"ESTA", 2, -1, -0.2, "----"},
  };
  for (const Case& c : cases) {
    const Answer a = ask(c.order, c.index);
    EXPECT_EQ(a.rc, 0) << c.order << " " << c.index;
    EXPECT_EQ(a.i, c.i) << c.order << " " << c.index;
    EXPECT_EQ(a.r, c.r) << c.order << " " << c.index;
    EXPECT_EQ(a.w, c.w) << c.order << " " << c.index;
  }
  // Just above the tolerance the constraint is satisfied with room.
  under(info_test::kVort, [] {
    int pos = 0;
    core::BUSCA("REST", pos);
    core::DA(pos)[3] = 0.0100001;
  });
  EXPECT_EQ(ask("ESTA", 4).i, 0);
  EXPECT_EQ(prefix(), "Vortane ");
  EXPECT_EQ(core::STATUS, 0);
}

TEST_F(Constraints, OptionalTablesAndReducedEntries) {
  // Without ACTI every constraint with an ACTI entry counts as active; an
  // absent G counts one value.
  erase(info_test::kVort, "ACTI");
  erase(info_test::kVort, "G");
  EXPECT_EQ(ask("A_IM", 0).rc, 0);
  EXPECT_EQ(ask("ESTR", 2).i, 1);
  EXPECT_EQ(ask("ESTR", 3).i, 0);
  EXPECT_EQ(ask("NRO", 0).i, 1);
  // Reduced stress entries: the element of entry i in reduction k is IRED(i, k).
  put_ints(info_test::kVort, "LRED", 1, 1, 1, {1}, "L");
  put_ints(info_test::kVort, "IRED", 3, 2, 1, {5, 5, 7, 6, 6, 0});
  EXPECT_EQ(ask("A_IM", 0).rc, 0);
  EXPECT_EQ(ask("NERT", 1, 2).i, 6);
  EXPECT_EQ(ask("NERT", 3, 1).i, 7);
  // An element below 1 in the reduction is refused.
  EXPECT_EQ(ask("NERT", 3, 2).rc, 1);
  const std::vector<std::string> e = err();
  ASSERT_GE(e.size(), 4u);
  EXPECT_EQ(e[e.size() - 4], " **ERROR**. Orden KERT de INF_RESTS");
  EXPECT_EQ(e.back(), "  Fallo en peticion de informacion (INF_R)");
  // A reduction past the table is refused too.
  platform::clear_message_boxes();
  EXPECT_EQ(ask("NERT", 1, 3).rc, 1);
  ASSERT_EQ(platform::message_boxes().size(), 1u);
  EXPECT_NE(platform::message_boxes()[0].text.find(S("Valor de entrada 2 =      3 no válido"_l1)), std::string::npos);
  EXPECT_EQ(core::STATUS, 0);
}

TEST_F(Constraints, CompactionBetweenTwoCalls) {
  EXPECT_EQ(ask("RESD", 5).r, 0.3);
  compact();
  EXPECT_EQ(ask("RESD", 6).r, 0.05);
  EXPECT_EQ(ask("T_TP", 3).w, "TEVM");
  EXPECT_EQ(count(err(), "  * ATENCION * Movimiento de memoria en inf_rests"), 1);
}

TEST_F(Constraints, Refusals) {
  // An index below 1, or past the table the order reads: the "krest" box.
  for (const auto& [order, index] : {std::pair<std::string_view, int>{"EVRD", 0}, {"RESD", -2}, {"EVRD", 8},
                                     {"RESD", 8}, {"T_TP", 4}, {"T_RE", 3}, {"NERT", 4}, {"RESO", 4}}) {
    platform::clear_message_boxes();
    EXPECT_EQ(ask(order, index).rc, 1) << order << index;
    ASSERT_EQ(platform::message_boxes().size(), 1u) << order << index;
    const std::string& text = platform::message_boxes()[0].text;
    EXPECT_EQ(text.substr(0, 40), S(" ** ERROR ** En información de elementos"_l1));
    EXPECT_NE(text.find(core::fmt("('   Valor de entrada krest = ',I6,' no v')", {index})), std::string::npos);
    EXPECT_NE(text.find("   Orden: " + model::orden4(order)), std::string::npos);
    EXPECT_EQ(err().back(), "  Fallo en peticion de informacion (INF_R)");
  }
  // Refused codes and unknown orders are reported to the errors file.
  struct Case {
    std::string_view order;
    int index;
    std::vector<std::string> report;  // the lines before the failure line
  };
  const Case cases[] = {
      {"TIPP", 4, {"  **ERROR**", "  Indice pand *           4 * no valido", "  Operacion TIPP"}},
      {"TIPE", 1, {"  **ERROR**", "  Indice reste *           1 * no valido", "  Operacion TIPE"}},
      {"XXXX", 1, {"  ** ERROR **", S("     Orden *XXXX* no válida"_l1)}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ask(c.order, c.index).rc, 1) << c.order;
    const std::vector<std::string> e = err();
    ASSERT_GE(e.size(), c.report.size() + 1);
    for (std::size_t i = 0; i < c.report.size(); ++i) EXPECT_EQ(e[e.size() - 1 - c.report.size() + i], c.report[i]);
    EXPECT_EQ(e.back(), "  Fallo en peticion de informacion (INF_R)");
  }
  // "TIPR" of an unknown kind: a notice in the warnings file.
  EXPECT_EQ(ask("TIPR", 7).rc, 1);
  const std::vector<std::string> w = avs();
  ASSERT_GE(w.size(), 2u);
  EXPECT_EQ(w[w.size() - 2].substr(0, 25), S("  Indice de restricción  "_l1).substr(0, 25));
  EXPECT_EQ(w.back(), S(" Operación: TIPR"_l1));
  // No constraint of an entry: the report with the dump of I_REST.
  EXPECT_EQ(ask("RDRT", 9).rc, 1);
  const std::vector<std::string> e = err();
  EXPECT_EQ(count(e, "    Valor de entrada krest =           9"), 1);
  EXPECT_EQ(count(e, "    Valor de salida ent4 =           0  no valido. Orden: RDRT"), 1);
  EXPECT_EQ(e.back(), "  Fallo en peticion de informacion (INF_R)");
  // The service leaves STATUS to its caller, and the prefix as it was.
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(prefix(), "Vortane ");
  // Without I_REST nothing is answered.
  erase(info_test::kVort, "I_REST");
  EXPECT_EQ(ask("A_IM", 0).rc, 1);
  EXPECT_EQ(ask("NRD", 0).rc, 1);
  EXPECT_EQ(prefix(), "Vortane ");
}

}  // namespace
